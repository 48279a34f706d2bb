// SPDX-License-Identifier: MIT
#include "listing/listingworker.h"

#include "listing/batchqueue.h"
#include "listing/gaptable.h"
#include "listing/linepieces.h"

#include <algorithm>
#include <tuple>

namespace tolvane {

namespace {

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

} // namespace

ListingWorker::ListingWorker(std::uint32_t number, ListingLayout layout, const EntryStore& store,
                             const platform::FileScan& scan, std::unique_ptr<WidthProbe> probe,
                             std::unique_ptr<platform::Collation> collation)
    : number_(number), layout_(layout), store_(store), scan_(scan), probe_(std::move(probe)),
      collation_(std::move(collation)) {
    items_.reserve(batchSize); // then it doubles as batches come
}

void ListingWorker::work(BatchQueue& queue, const std::atomic<bool>& stop) {
    for (auto [number, batch] = queue.pop(); batch != nullptr;
         std::tie(number, batch) = queue.pop()) {
        if (!stop.load(std::memory_order_relaxed)) {
            process(number, *batch);
        }
    }
    // The runs left are merged with the other workers' at once, which needs no room aside.
    PageVector<SortItem>().swap(scratch_);
}

std::vector<SortRun> ListingWorker::runs() const {
    std::vector<SortRun> runs;
    for (std::size_t i = 0; i < runStarts_.size(); ++i) {
        const std::size_t end = i + 1 < runStarts_.size() ? runStarts_[i + 1] : items_.size();
        runs.emplace_back(items_.data() + runStarts_[i], end - runStarts_[i]);
    }
    return runs;
}

void ListingWorker::process(std::uint32_t number, EntryBatch& batch) {
    const bool wantFacts = layout_ == ListingLayout::DateAndSize;
    const std::size_t start = items_.size();
    // Most keys take less than this; reserved pages that are never written cost nothing.
    batch.keys.reserve(batch.entries.size() * 96);
    for (std::size_t i = 0; i < batch.entries.size(); ++i) {
        EntryRecord& entry = batch.entries[i];
        const QByteArrayView raw = batch.name(entry);
        const std::uint32_t ref = number << batchShift | static_cast<std::uint32_t>(i);
        if (wantFacts || entry.surelyFile == 0) {
            platform::FileFacts facts;
            if (scan_.look(raw, wantFacts ? &facts : nullptr) == platform::FileScan::Look::NoFile) {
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
        if (layout_ == ListingLayout::DateAndSize) {
            entry.width = static_cast<std::uint32_t>(dateSizeClass(probe_->measure(shown)));
        } else if (layout_ == ListingLayout::TwoColumns) {
            std::copy(twoBlanks.begin(), twoBlanks.end(), end);
            entry.width = static_cast<std::uint32_t>(
                twoColumnClass(probe_->measure(QStringView(shown_.data(), length + 2))));
        }
        items_.push_back(key(shown, ref, batch));
    }
    std::sort(items_.begin() + static_cast<std::ptrdiff_t>(start), items_.end(),
              [this](const SortItem& a, const SortItem& b) { return store_.less(a, b); });
    runStarts_.push_back(start);
    // Runs of like size are merged as they come, so few are left at the end.
    while (runStarts_.size() >= 2 && runStarts_.back() - runStarts_[runStarts_.size() - 2] <=
                                         items_.size() - runStarts_.back()) {
        mergeLastTwo();
    }
}

// The earlier of the last two runs is moved aside and both are merged back into their place:
// the merge never writes over an item of the later run that it has yet to read. So the runs
// need no new memory however often they are merged.
void ListingWorker::mergeLastTwo() {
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
        *out++ = store_.less(*fromB, *fromA) ? *fromB++ : *fromA++;
    }
    std::copy(fromA, endA, out); // what is left of the later run is in place already
}

void ListingWorker::takeFacts(EntryRecord& entry, const platform::FileFacts& facts,
                              std::uint32_t ref) {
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
    const DateTimeTexts::When when = texts_->lookUp(facts.modified);
    entry.date = number_ << textBits | when.date;
    entry.time = when.time == DateTimeTexts::noText ? noTime : when.time;
}

SortItem ListingWorker::key(QStringView shown, std::uint32_t ref, EntryBatch& batch) {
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

} // namespace tolvane
