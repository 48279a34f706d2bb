// SPDX-License-Identifier: MIT
#include "listing/documentcomposer.h"

#include "listing/datetimetexts.h"
#include "listing/displayname.h"
#include "listing/gaptable.h"
#include "listing/linepieces.h"

#include <algorithm>
#include <thread>
#include <type_traits>

namespace tolvane {

namespace {

constexpr qsizetype stopCheckStep = 65536;
constexpr qsizetype prefetchDistance = 16;
// Below this many entries one thread lays the document out alone.
constexpr qsizetype splitFrom = 65536;

// Asks for memory that will be read soon, so that the reads of a sorted walk through records
// spread over the heap overlap instead of waiting one after another.
inline void prefetch(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
}

QChar* writePlainAscii(QByteArrayView raw, QChar* out) {
    for (const char c : raw) {
        *out++ = QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return out;
}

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
class DocumentFiller {
public:
    static constexpr bool readsNames = true;
    explicit DocumentFiller(QChar* out) : out_(out) {}
    void text(QStringView piece) { out_ = std::copy(piece.begin(), piece.end(), out_); }
    void name(QByteArrayView raw, qsizetype /*shownLength*/, bool plainAscii) {
        out_ = plainAscii ? writePlainAscii(raw, out_) : decoder_.decode(raw, out_);
    }
    void digits(std::int64_t value) { out_ = writeDigits(value, out_); }
    [[nodiscard]] QChar* end() const { return out_; }

private:
    QChar* out_;
    DisplayNameDecoder decoder_;
};

} // namespace

DocumentComposer::DocumentComposer(const ListingRequest& request, const EntryStore& store,
                                   std::vector<const DateTimeTexts*> texts)
    : request_(request), store_(store), texts_(std::move(texts)) {}

template <typename Sink>
bool DocumentComposer::composeRange(Sink& sink, const EntryOrder& order, qsizetype from,
                                    qsizetype to, const std::atomic<bool>& stop) const {
    const bool rows = request_.layout == ListingLayout::TwoColumns;
    const bool dated = request_.layout == ListingLayout::DateAndSize;
    const auto count = static_cast<qsizetype>(order.size());
    auto refAt = [&](qsizetype position) { return order[static_cast<std::size_t>(position)]; };
    for (qsizetype position = from; position < to; position += rows ? 2 : 1) {
        if (position % stopCheckStep == 0 && stop.load(std::memory_order_relaxed)) {
            return false;
        }
        // The records a little ahead, and the names of those a little less ahead where the
        // names are read; in two columns, of both names of a row.
        for (qsizetype ahead = position; ahead < position + (rows ? 2 : 1); ++ahead) {
            if (ahead + 2 * prefetchDistance < count) {
                prefetch(&store_.entryOf(refAt(ahead + 2 * prefetchDistance)));
            }
            if (Sink::readsNames && ahead + prefetchDistance < count) {
                prefetch(store_.nameOf(refAt(ahead + prefetchDistance)).data());
            }
        }
        const std::uint32_t ref = refAt(position);
        const EntryRecord& entry = store_.entryOf(ref);
        sink.text(crLf);
        sink.name(store_.nameOf(ref), entry.shownLength, entry.plainAscii != 0);
        if (rows) {
            sink.text(twoColumnGap(static_cast<WidthClass>(entry.width)));
            if (position + 1 < count) {
                const std::uint32_t rightRef = refAt(position + 1);
                const EntryRecord& right = store_.entryOf(rightRef);
                sink.name(store_.nameOf(rightRef), right.shownLength, right.plainAscii != 0);
            }
        } else if (dated) {
            sink.text(dateSizeGap(static_cast<WidthClass>(entry.width)));
            if (entry.length < 0) {
                sink.text(unknownFact);
                sink.text(beforeSize);
                sink.text(unknownFact);
                continue;
            }
            const DateTimeTexts& texts = *texts_[entry.date >> textBits];
            sink.text(texts.text(entry.date & textMask));
            if (entry.time != noTime) {
                sink.text(u" ");
                sink.text(texts.text(entry.time));
            }
            sink.text(beforeSize);
            sink.digits(entry.length);
        }
    }
    return true;
}

std::optional<QString> DocumentComposer::compose(const EntryOrder& order, qsizetype entriesLength,
                                                 const std::atomic<bool>& stop) const {
    const bool rows = request_.layout == ListingLayout::TwoColumns;
    const auto count = static_cast<qsizetype>(order.size());
    const qsizetype length =
        request_.heading.size() + crLf.size() + (rows ? 0 : crLf.size()) + entriesLength;
    QString document(length, Qt::Uninitialized);
    DocumentFiller head(document.data());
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
            DocumentFiller filler(head.end());
            firstDone = composeRange(filler, order, 0, middle, stop);
        });
    }
    LengthCounter before;
    bool secondDone = composeRange(before, order, 0, middle, stop);
    DocumentFiller second(head.end() + before.length());
    secondDone = secondDone && composeRange(second, order, middle, count, stop);
    // The pass one past the last entry ends the line layouts with a line break.
    if (!rows) {
        second.text(crLf);
    }
    if (first.joinable()) {
        first.join();
    }
    if (!firstDone || !secondDone) {
        return std::nullopt;
    }
    document.truncate(second.end() - document.constData());
    return document;
}

} // namespace tolvane
