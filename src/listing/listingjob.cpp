#include "listing/listingjob.h"

#include "listing/datetimetexts.h"
#include "listing/displayname.h"
#include "listing/gaptable.h"
#include "platform/pageallocator.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tolvane {

namespace {

// The large buffers of a listing come from whole pages, given back as soon as they are freed.
template <typename T> using Pages = std::vector<T, platform::PageAllocator<T>>;

constexpr std::uint32_t batchShift = 13;
constexpr std::uint32_t batchSize = 1U << batchShift;
// Batch numbers fit the rest of a 32-bit reference; the list of batches never moves.
constexpr std::size_t maxBatches = std::size_t{1} << (32 - batchShift);
constexpr std::uint32_t textBits = 24; // date-time texts are named in 24 bits,
constexpr std::uint32_t noTime = (1U << textBits) - 1;
constexpr std::int64_t progressStep = 1024;
constexpr qsizetype stopCheckStep = 65536;
constexpr int prefetchDistance = 16;

const QStringView crLf = u"\r\n";
const QStringView twoBlanks = u"  ";
const QStringView beforeSize = u"  \t\t";
const QStringView unknownFact = u"?";

qsizetype digitCount(std::int64_t value) {
    qsizetype count = 1;
    for (auto rest = static_cast<std::uint64_t>(value); rest >= 10; rest /= 10) {
        ++count;
    }
    return count;
}

QChar* writeDigits(std::int64_t value, QChar* out) {
    const qsizetype count = digitCount(value);
    auto rest = static_cast<std::uint64_t>(value);
    for (qsizetype i = count - 1; i >= 0; --i) {
        out[i] = QChar(static_cast<char16_t>(u'0' + rest % 10));
        rest /= 10;
    }
    return out + count;
}

QChar* write(QStringView piece, QChar* out) {
    return std::copy(piece.begin(), piece.end(), out);
}

// Asks for memory that will be read soon, so that the reads of a sorted walk through records
// spread over the heap overlap instead of waiting one after another.
inline void prefetch(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
}

// A name of plain ASCII letters, digits and signs shows as its bytes.
bool isPlainAscii(QByteArrayView raw) {
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            return false;
        }
    }
    return true;
}

QChar* writePlainAscii(QByteArrayView raw, QChar* out) {
    for (const char c : raw) {
        *out++ = QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

// Files in the order the scan found them, a few thousand to a batch, so that the scan can hand
// whole batches to the workers while it goes on.
struct ListingJob::Batch {
    struct Entry {
        std::uint32_t nameAt = 0;     // in names
        std::uint32_t date = 0;       // text number, with the worker in the top bits
        std::uint32_t time : 24;      // text number, noTime at midnight
        std::uint32_t width : 2;      // the WidthClass that chooses the gap after the name
        std::uint32_t surelyFile : 1; // the system said so without a look
        std::uint32_t noFile : 1;     // a directory after all, or gone: not listed
        std::uint32_t plainAscii : 1; // shown as its bytes
        std::uint32_t unused : 3;
        std::uint16_t nameBytes = 0;
        std::uint16_t shownLength = 0; // UTF-16 units of the shown name
        std::int64_t length = 0;       // -errno when the facts could not be read
    };

    [[nodiscard]] QByteArrayView name(const Entry& entry) const {
        return {names.data() + entry.nameAt, entry.nameBytes};
    }

    Pages<char> names;
    Pages<Entry> entries;
    Pages<std::uint8_t> keys; // each key: two bytes of length, then the key
};

struct ListingJob::SortItem {
    // The key's first sixteen bytes, so that most comparisons need no more: names share their
    // first words often enough that eight bytes leave many ties.
    std::uint64_t prefix;
    std::uint64_t prefix2;
    std::uint32_t ref;   // batch << batchShift | entry
    std::uint32_t keyAt; // in the batch's keys
};

// The batches waiting for a worker.
class ListingJob::Queue {
public:
    void push(std::uint32_t index, Batch* batch) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            waiting_.emplace_back(index, batch);
        }
        ready_.notify_one();
    }
    void close() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }
    // The next batch; nullptr once the queue is closed and empty.
    std::pair<std::uint32_t, Batch*> pop() {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return closed_ || !waiting_.empty(); });
        if (waiting_.empty()) {
            return {0, nullptr};
        }
        const auto next = waiting_.front();
        waiting_.pop_front();
        return next;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::pair<std::uint32_t, Batch*>> waiting_;
    bool closed_ = false;
};

// Looks at the files of each batch it takes, decodes, measures and keys their names, and sorts
// them into runs; each worker has its own probe, collation and date-time texts.
class ListingJob::Worker {
public:
    Worker(std::uint32_t number, const ListingJob& job, const platform::FileScan& scan)
        : number_(number), job_(job), scan_(scan), probe_(job.probe_->clone()),
          collation_(job.collation_->clone()) {
        items_.reserve(batchSize); // then it doubles as batches come
    }

    void work(Queue& queue, const std::atomic<bool>& stop) {
        for (auto [index, batch] = queue.pop(); batch != nullptr;
             std::tie(index, batch) = queue.pop()) {
            if (!stop.load(std::memory_order_relaxed)) {
                process(index, *batch);
            }
        }
        // One run per worker at the end, merged while the other workers still work.
        while (runStarts_.size() >= 2 && !stop.load(std::memory_order_relaxed)) {
            mergeLastTwo();
        }
        Pages<SortItem>().swap(scratch_);
    }

    // The worker's files in order, once its work is done and not stopped.
    [[nodiscard]] Pages<SortItem>& items() { return items_; }
    [[nodiscard]] const DateTimeTexts& texts() const { return texts_; }
    [[nodiscard]] qsizetype documentLength() const { return documentLength_; }
    [[nodiscard]] std::int64_t incomplete() const { return incomplete_; }
    // The first file, in the order found, whose facts could not be read, and why.
    [[nodiscard]] std::pair<std::uint64_t, int> firstFactsError() const { return firstError_; }

private:
    void process(std::uint32_t index, Batch& batch) {
        const ListingLayout layout = job_.request_.layout;
        const bool wantFacts = layout == ListingLayout::DateAndSize;
        const std::size_t start = items_.size();
        // Most keys take less than this; reserved pages that are never written cost nothing.
        batch.keys.reserve(batch.entries.size() * 96);
        for (std::size_t i = 0; i < batch.entries.size(); ++i) {
            Batch::Entry& entry = batch.entries[i];
            const QByteArrayView raw = batch.name(entry);
            const std::uint32_t ref = index << batchShift | static_cast<std::uint32_t>(i);
            if (wantFacts || entry.surelyFile == 0) {
                platform::FileFacts facts;
                if (scan_.look(raw, wantFacts ? &facts : nullptr) ==
                    platform::FileScan::Look::NoFile) {
                    entry.noFile = 1;
                    continue;
                }
                if (wantFacts) {
                    takeFacts(entry, facts, ref);
                }
            }
            shown_.resize(static_cast<std::size_t>(DisplayNameDecoder::maxLength(raw.size()) + 2));
            QChar* end = decoder_.decode(raw, shown_.data());
            const auto length = static_cast<qsizetype>(end - shown_.data());
            entry.shownLength = static_cast<std::uint16_t>(length);
            entry.plainAscii = length == raw.size() && isPlainAscii(raw) ? 1 : 0;
            const QStringView shown(shown_.data(), length);
            if (layout == ListingLayout::DateAndSize) {
                entry.width = static_cast<std::uint32_t>(dateSizeClass(probe_->measure(shown)));
            } else if (layout == ListingLayout::TwoColumns) {
                std::copy(twoBlanks.begin(), twoBlanks.end(), end);
                entry.width = static_cast<std::uint32_t>(
                    twoColumnClass(probe_->measure(QStringView(shown_.data(), length + 2))));
            }
            documentLength_ += lineLength(entry);
            items_.push_back(key(shown, ref, batch));
        }
        std::sort(items_.begin() + static_cast<std::ptrdiff_t>(start), items_.end(),
                  [this](const SortItem& a, const SortItem& b) { return job_.less(a, b); });
        runStarts_.push_back(start);
        // Runs of like size are merged as they come, so few are left at the end.
        while (runStarts_.size() >= 2 && runStarts_.back() - runStarts_[runStarts_.size() - 2] <=
                                             items_.size() - runStarts_.back()) {
            mergeLastTwo();
        }
    }

    // The earlier of the last two runs is moved aside and both are merged back into their
    // place: the merge never writes over an item of the later run that it has yet to read. So
    // the runs need no new memory however often they are merged.
    void mergeLastTwo() {
        const auto first = static_cast<std::ptrdiff_t>(runStarts_[runStarts_.size() - 2]);
        const auto second = static_cast<std::ptrdiff_t>(runStarts_.back());
        runStarts_.pop_back();
        scratch_.assign(items_.begin() + first, items_.begin() + second);
        const SortItem* fromA = scratch_.data();
        const SortItem* const endA = fromA + scratch_.size();
        const SortItem* fromB = items_.data() + second;
        const SortItem* const endB = items_.data() + items_.size();
        SortItem* out = items_.data() + first;
        while (fromA != endA && fromB != endB) {
            *out++ = job_.less(*fromB, *fromA) ? *fromB++ : *fromA++;
        }
        std::copy(fromA, endA, out); // what is left of the later run is in place already
    }

    void takeFacts(Batch::Entry& entry, const platform::FileFacts& facts, std::uint32_t ref) {
        if (facts.error != 0) {
            entry.length = -facts.error;
            ++incomplete_;
            // References of later batches are larger: the smallest is the first found.
            const std::uint64_t order = ref;
            if (firstError_.second == 0 || order < firstError_.first) {
                firstError_ = {order, facts.error};
            }
            return;
        }
        entry.length = facts.length;
        const DateTimeTexts::When when = texts_.lookUp(facts.modified);
        entry.date = number_ << textBits | when.date;
        entry.time = when.time == DateTimeTexts::noText ? noTime : when.time;
    }

    // The part of the document an entry makes in the line layouts; in two columns as much as
    // it may make, as its gap depends on which side of its row it falls.
    [[nodiscard]] qsizetype lineLength(const Batch::Entry& entry) const {
        const qsizetype shown = entry.shownLength;
        switch (job_.request_.layout) {
        case ListingLayout::Lines:
            return crLf.size() + shown;
        case ListingLayout::TwoColumns:
            return crLf.size() + shown + twoColumnGap(WidthClass::Middle).size();
        case ListingLayout::DateAndSize:
            break;
        }
        qsizetype length = crLf.size() + shown +
                           dateSizeGap(static_cast<WidthClass>(entry.width)).size() +
                           beforeSize.size();
        if (entry.length < 0) {
            return length + 2 * unknownFact.size();
        }
        length +=
            texts_.text(entry.date & ((1U << textBits) - 1)).size() + digitCount(entry.length);
        if (entry.time != noTime) {
            length += 1 + texts_.text(entry.time).size();
        }
        return length;
    }

    [[nodiscard]] SortItem key(QStringView shown, std::uint32_t ref, Batch& batch) {
        key_.clear();
        collation_->appendKey(shown, key_);
        const std::size_t keyAt = batch.keys.size();
        const std::size_t keyBytes = key_.size();
        batch.keys.push_back(static_cast<std::uint8_t>(keyBytes >> 8));
        batch.keys.push_back(static_cast<std::uint8_t>(keyBytes & 0xFF));
        batch.keys.insert(batch.keys.end(), key_.begin(), key_.end());
        std::uint64_t prefix = 0;
        std::uint64_t prefix2 = 0;
        for (std::size_t b = 0; b < 8; ++b) {
            prefix = (prefix << 8) | (b < keyBytes ? key_[b] : 0U);
            prefix2 = (prefix2 << 8) | (b + 8 < keyBytes ? key_[b + 8] : 0U);
        }
        return {prefix, prefix2, ref, static_cast<std::uint32_t>(keyAt)};
    }

    std::uint32_t number_;
    const ListingJob& job_;
    const platform::FileScan& scan_;
    std::unique_ptr<WidthProbe> probe_;
    std::unique_ptr<platform::Collation> collation_;
    DisplayNameDecoder decoder_;
    DateTimeTexts texts_;
    std::vector<QChar> shown_;
    std::vector<std::uint8_t> key_;
    // The sorted runs lie one after another, each from its start to the next one's.
    Pages<SortItem> items_;
    std::vector<std::size_t> runStarts_;
    Pages<SortItem> scratch_;
    qsizetype documentLength_ = 0;
    std::int64_t incomplete_ = 0;
    std::pair<std::uint64_t, int> firstError_{0, 0};
};

ListingJob::ListingJob(ListingRequest request, std::unique_ptr<WidthProbe> probe,
                       std::unique_ptr<platform::Collation> collation)
    : request_(std::move(request)), probe_(std::move(probe)), collation_(std::move(collation)) {}

ListingJob::~ListingJob() = default;

int ListingJob::RecurseTree(platform::FileScan& CurrentPath, const std::atomic<bool>& stop,
                            std::atomic<std::int64_t>& found, Queue& queue) {
    std::int64_t count = 0;
    Batch* batch = nullptr;
    auto handOn = [&] {
        queue.push(static_cast<std::uint32_t>(batches_.size() - 1), batch);
        batch = nullptr;
    };
    const int error = CurrentPath.readNames(stop, [&](QByteArrayView name, bool surelyFile) {
        if (batch == nullptr) {
            if (batches_.size() == maxBatches) {
                return; // more files than a listing can number
            }
            batches_.push_back(std::make_unique<Batch>());
            batch = batches_.back().get();
            batch->entries.reserve(batchSize);
            // Room for names of up to 255 bytes, the most most file systems allow, so that the
            // names are not copied to a larger buffer; pages never written cost no memory.
            batch->names.reserve(batchSize * 256);
        }
        Batch::Entry entry{};
        entry.nameAt = static_cast<std::uint32_t>(batch->names.size());
        entry.nameBytes = static_cast<std::uint16_t>(name.size());
        entry.surelyFile = surelyFile ? 1 : 0;
        entry.time = noTime;
        batch->names.insert(batch->names.end(), name.begin(), name.end());
        batch->entries.push_back(entry);
        if (batch->entries.size() == batchSize) {
            handOn();
        }
        if (++count % progressStep == 0) {
            found.store(count, std::memory_order_relaxed);
        }
    });
    if (batch != nullptr) {
        handOn();
    }
    found.store(count, std::memory_order_relaxed);
    return error;
}

bool ListingJob::less(const SortItem& a, const SortItem& b) const {
    if (a.prefix != b.prefix) {
        return a.prefix < b.prefix;
    }
    if (a.prefix2 != b.prefix2) {
        return a.prefix2 < b.prefix2;
    }
    const std::uint8_t* keyA = batches_[a.ref >> batchShift]->keys.data() + a.keyAt;
    const std::uint8_t* keyB = batches_[b.ref >> batchShift]->keys.data() + b.keyAt;
    const std::size_t sizeA = static_cast<std::size_t>(keyA[0] << 8 | keyA[1]);
    const std::size_t sizeB = static_cast<std::size_t>(keyB[0] << 8 | keyB[1]);
    const int byKey = std::memcmp(keyA + 2, keyB + 2, std::min(sizeA, sizeB));
    if (byKey != 0 || sizeA != sizeB) {
        return byKey != 0 ? byKey < 0 : sizeA < sizeB;
    }
    // Names that collate equal come in the order of their code units, then of their bytes, so
    // that the order is the same on every run.
    const Batch& batchA = *batches_[a.ref >> batchShift];
    const Batch& batchB = *batches_[b.ref >> batchShift];
    const QByteArrayView rawA = batchA.name(batchA.entries[a.ref & (batchSize - 1)]);
    const QByteArrayView rawB = batchB.name(batchB.entries[b.ref & (batchSize - 1)]);
    const int shown = QString::compare(displayName(rawA), displayName(rawB));
    return shown != 0 ? shown < 0 : rawA.compare(rawB) < 0;
}

ListingJob::Order ListingJob::merged(const std::atomic<bool>& stop) {
    // Each worker left one sorted run; they are merged two at a time, each merge split in two
    // halves that two threads make at once.
    std::vector<Pages<SortItem>> runs;
    for (const auto& worker : workers_) {
        if (!worker->items().empty()) {
            runs.push_back(std::move(worker->items()));
        }
    }
    auto byKey = [this](const SortItem& a, const SortItem& b) { return less(a, b); };
    while (runs.size() > 2 && !stop.load()) {
        Pages<SortItem> both(runs[runs.size() - 2].size() + runs.back().size());
        std::merge(runs[runs.size() - 2].begin(), runs[runs.size() - 2].end(), runs.back().begin(),
                   runs.back().end(), both.begin(), byKey);
        runs.pop_back();
        runs.back() = std::move(both);
    }
    if (stop.load() || runs.empty()) {
        return {};
    }
    if (runs.size() == 1) {
        runs.emplace_back();
    }
    const Pages<SortItem>& a = runs[0];
    const Pages<SortItem>& b = runs[1];
    Order order(a.size() + b.size());
    // Everything before a's middle item, wherever it is in b, comes before it in the order.
    const auto middleA = a.begin() + static_cast<std::ptrdiff_t>(a.size() / 2);
    const auto middleB =
        middleA == a.end() ? b.end() : std::lower_bound(b.begin(), b.end(), *middleA, byKey);
    auto mergeRefs = [&](auto fromA, auto toA, auto fromB, auto toB, std::uint32_t* out) {
        while (fromA != toA && fromB != toB) {
            *out++ = less(*fromB, *fromA) ? (fromB++)->ref : (fromA++)->ref;
        }
        for (; fromA != toA; ++fromA) {
            *out++ = fromA->ref;
        }
        for (; fromB != toB; ++fromB) {
            *out++ = fromB->ref;
        }
    };
    std::uint32_t* second = order.data() + (middleA - a.begin()) + (middleB - b.begin());
    std::thread lower([&] { mergeRefs(a.begin(), middleA, b.begin(), middleB, order.data()); });
    mergeRefs(middleA, a.end(), middleB, b.end(), second);
    lower.join();
    return order;
}

void ListingJob::endStates(const Order& order, ListingOutcome& outcome) const {
    auto shownName = [this](std::uint32_t ref) {
        const Batch& batch = *batches_[ref >> batchShift];
        return displayName(batch.name(batch.entries[ref & (batchSize - 1)]));
    };
    outcome.pairToggle = QStringLiteral("0");
    if (request_.layout == ListingLayout::DateAndSize) {
        // The probe keeps the last name measured: the last file found.
        for (auto batch = batches_.rbegin(); batch != batches_.rend() && !outcome.probeCaption;
             ++batch) {
            for (auto entry = (*batch)->entries.rbegin(); entry != (*batch)->entries.rend();
                 ++entry) {
                if (entry->noFile == 0) {
                    outcome.probeCaption = displayName((*batch)->name(*entry));
                    break;
                }
            }
        }
    } else if (request_.layout == ListingLayout::TwoColumns) {
        // A left step with the empty text ends an even count, a right step an odd one.
        const bool odd = order.size() % 2 == 1;
        outcome.pairToggle = odd ? QStringLiteral("0") : QStringLiteral("1");
        QString caption = odd ? shownName(order.back()) : QString();
        outcome.probeCaption = caption.append(twoBlanks);
    }
}

namespace {

// Counts how long a stretch of the document is, without writing it.
class LengthCounter {
public:
    static constexpr bool readsNames = false;
    void text(QStringView piece) { length_ += piece.size(); }
    void name(QByteArrayView /*raw*/, qsizetype shownLength, bool /*plainAscii*/) {
        length_ += shownLength;
    }
    void digits(std::int64_t value) { length_ += digitCount(value); }
    [[nodiscard]] qsizetype length() const { return length_; }

private:
    qsizetype length_ = 0;
};

// Writes a stretch of the document into its place.
class DocumentWriter {
public:
    static constexpr bool readsNames = true;
    explicit DocumentWriter(QChar* out) : out_(out) {}
    void text(QStringView piece) { out_ = write(piece, out_); }
    void name(QByteArrayView raw, qsizetype /*shownLength*/, bool plainAscii) {
        out_ = plainAscii ? writePlainAscii(raw, out_) : decoder_.decode(raw, out_);
    }
    void digits(std::int64_t value) { out_ = writeDigits(value, out_); }
    [[nodiscard]] QChar* end() const { return out_; }

private:
    QChar* out_;
    DisplayNameDecoder decoder_;
};

// Below this many entries one thread lays the document out alone.
constexpr qsizetype splitFrom = 65536;

} // namespace

void ListingJob::layOut(const Order& order, const std::atomic<bool>& stop,
                        ListingOutcome& outcome) {
    const bool rows = request_.layout == ListingLayout::TwoColumns;
    const bool dated = request_.layout == ListingLayout::DateAndSize;
    const auto count = static_cast<qsizetype>(order.size());
    auto entryOf = [&](qsizetype position) -> std::pair<const Batch*, const Batch::Entry*> {
        const std::uint32_t ref = order[static_cast<std::size_t>(position)];
        const Batch* batch = batches_[ref >> batchShift].get();
        return {batch, &batch->entries[ref & (batchSize - 1)]};
    };
    // The entries from `from` up to `to`, each a line or a row; false when stopped.
    auto compose = [&](auto& sink, qsizetype from, qsizetype to) {
        for (qsizetype position = from; position < to; position += rows ? 2 : 1) {
            if (position % stopCheckStep == 0 && stop.load(std::memory_order_relaxed)) {
                return false;
            }
            // The records a little ahead, and the names of those a little less ahead where the
            // names are read; in two columns, of both names of a row.
            for (qsizetype ahead = position; ahead < position + (rows ? 2 : 1); ++ahead) {
                if (ahead + 2 * prefetchDistance < count) {
                    prefetch(entryOf(ahead + 2 * prefetchDistance).second);
                }
                if (std::decay_t<decltype(sink)>::readsNames && ahead + prefetchDistance < count) {
                    const auto [batch, entry] = entryOf(ahead + prefetchDistance);
                    prefetch(batch->names.data() + entry->nameAt);
                }
            }
            const auto [batch, entry] = entryOf(position);
            sink.text(crLf);
            sink.name(batch->name(*entry), entry->shownLength, entry->plainAscii != 0);
            if (rows) {
                sink.text(twoColumnGap(static_cast<WidthClass>(entry->width)));
                if (position + 1 < count) {
                    const auto [rightBatch, right] = entryOf(position + 1);
                    sink.name(rightBatch->name(*right), right->shownLength, right->plainAscii != 0);
                }
            } else if (dated) {
                sink.text(dateSizeGap(static_cast<WidthClass>(entry->width)));
                if (entry->length < 0) {
                    sink.text(unknownFact);
                    sink.text(beforeSize);
                    sink.text(unknownFact);
                    continue;
                }
                const DateTimeTexts& texts = workers_[entry->date >> textBits]->texts();
                sink.text(texts.text(entry->date & ((1U << textBits) - 1)));
                if (entry->time != noTime) {
                    sink.text(u" ");
                    sink.text(texts.text(entry->time));
                }
                sink.text(beforeSize);
                sink.digits(entry->length);
            }
        }
        return true;
    };

    qsizetype length = request_.heading.size() + crLf.size() + (rows ? 0 : crLf.size());
    for (const auto& worker : workers_) {
        length += worker->documentLength();
    }
    QString document(length, Qt::Uninitialized);
    DocumentWriter head(document.data());
    head.text(request_.heading);
    head.text(crLf);
    // Two threads write the two halves at once; the second first counts where its half begins.
    // A row never straddles the halves.
    qsizetype middle = count < splitFrom ? 0 : count / 2;
    middle -= rows ? middle % 2 : 0;
    bool firstDone = true;
    std::thread first;
    if (middle > 0) {
        first = std::thread([&] {
            DocumentWriter writer(head.end());
            firstDone = compose(writer, 0, middle);
        });
    }
    LengthCounter before;
    bool secondDone = compose(before, 0, middle);
    DocumentWriter second(head.end() + before.length());
    secondDone = secondDone && compose(second, middle, count);
    // The pass one past the last entry ends the line layouts with a line break.
    if (!rows) {
        second.text(crLf);
    }
    if (first.joinable()) {
        first.join();
    }
    if (!firstDone || !secondDone) {
        outcome.status = ListingOutcome::Status::Stopped;
        return;
    }
    document.truncate(second.end() - document.constData());
    outcome.document = std::move(document);
}

ListingOutcome ListingJob::run(const std::atomic<bool>& stop, std::atomic<std::int64_t>& found) {
    ListingOutcome outcome;
    platform::FileScan scan(request_.directory, platform::AttrHidden);
    if (scan.error() != 0) {
        outcome.status = ListingOutcome::Status::Failed;
        outcome.error = scan.error();
        return outcome;
    }
    batches_.reserve(maxBatches);
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2U, 8U);
    for (std::uint32_t number = 0; number < threads; ++number) {
        workers_.push_back(std::make_unique<Worker>(number, *this, scan));
    }
    Queue queue;
    std::vector<std::thread> helpers;
    for (std::size_t number = 1; number < workers_.size(); ++number) {
        helpers.emplace_back([&, number] { workers_[number]->work(queue, stop); });
    }
    const int error = RecurseTree(scan, stop, found, queue);
    queue.close();
    workers_.front()->work(queue, stop); // the scan's thread helps once the names are read
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (error == ECANCELED || stop.load()) {
        outcome.status = ListingOutcome::Status::Stopped;
        return outcome;
    }
    if (error != 0) {
        outcome.status = ListingOutcome::Status::Failed;
        outcome.error = error;
        return outcome;
    }
    std::pair<std::uint64_t, int> firstError{0, 0};
    for (const auto& worker : workers_) {
        outcome.incomplete += worker->incomplete();
        const auto first = worker->firstFactsError();
        if (first.second != 0 && (firstError.second == 0 || first.first < firstError.first)) {
            firstError = first;
        }
    }
    outcome.firstFactsError = firstError.second;

    const Order order = merged(stop);
    for (const auto& batch : batches_) {
        Pages<std::uint8_t>().swap(batch->keys);
    }
    outcome.entries = static_cast<std::int64_t>(order.size());
    if (stop.load()) {
        outcome.status = ListingOutcome::Status::Stopped;
        return outcome;
    }
    endStates(order, outcome);
    layOut(order, stop, outcome);
    batches_.clear();
    batches_.shrink_to_fit();
    if (outcome.status == ListingOutcome::Status::Stopped) {
        return outcome;
    }
    outcome.index = platform::indexText(outcome.document);
    return outcome;
}

} // namespace tolvane
