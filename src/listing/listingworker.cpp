// SPDX-License-Identifier: MIT
#include "listing/listingworker.h"

#include "listing/batchqueue.h"
#include "listing/gaptable.h"
#include "listing/layouttraits.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace tolvane::listing {

namespace {

// Files to a group of runs: sixteen batches, so that the room a merge sets aside stays small.
constexpr std::size_t groupSize = std::size_t{16} * batchSize;

} // namespace

ListingWorker::ListingWorker(std::uint32_t number, ListingLayout layout, const EntryStore& store,
                             const system::FileScan& scan, std::unique_ptr<text::WidthProbe> probe,
                             std::unique_ptr<text::Collation> collation)
    : number_(number), layout_(layout), store_(store), scan_(scan), probe_(std::move(probe)),
      collation_(std::move(collation)) {}

void ListingWorker::work(BatchQueue& queue, const std::atomic<bool>& stop) {
    for (auto [number, batch] = queue.pop(); batch != nullptr;
         std::tie(number, batch) = queue.pop()) {
        if (!stop.load(std::memory_order_relaxed)) {
            process(number, *batch);
        }
    }
}

std::vector<SortRun> ListingWorker::runs() const {
    std::vector<SortRun> runs;
    for (const RunGroup& group : groups_) {
        for (std::size_t i = 0; i < group.starts.size(); ++i) {
            const std::size_t end =
                i + 1 < group.starts.size() ? group.starts[i + 1] : group.items.size();
            runs.emplace_back(group.items.data() + group.starts[i], end - group.starts[i]);
        }
    }
    return runs;
}

void ListingWorker::process(std::uint32_t number, EntryBatch& batch) {
    const bool wantFacts = traitsOf(layout_).readsFacts;
    if (groups_.empty() || groups_.back().items.size() + batch.entries.size() > groupSize) {
        groups_.emplace_back().items.reserve(groupSize);
    }
    RunGroup& group = groups_.back();
    PageVector<SortItem>& items = group.items;
    const std::size_t start = items.size();
    for (std::size_t i = 0; i < batch.entries.size(); ++i) {
        EntryRecord& entry = batch.entries[i];
        const QByteArrayView raw = batch.name(entry);
        const std::uint32_t ref = number << batchShift | static_cast<std::uint32_t>(i);
        if (wantFacts || entry.surelyFile == 0) {
            system::FileFacts facts;
            if (scan_.look(raw, wantFacts ? &facts : nullptr) == system::FileScan::Look::NoFile) {
                entry.noFile = 1;
                continue;
            }
            if (wantFacts) {
                takeFacts(batch, static_cast<std::uint32_t>(i), facts, ref);
            }
        }
        shown_.resize(static_cast<std::size_t>(DisplayNameDecoder::maxLength(raw.size()) +
                                               twoColumnTrail.size()));
        QChar* end = decoder_.decode(raw, shown_.data());
        const auto length = static_cast<qsizetype>(end - shown_.data());
        entry.shownLength = static_cast<std::uint64_t>(length);
        // Shown as decoded, with a character for each byte: plain ASCII, shown as its bytes.
        entry.asDecoded = decoder_.lastAsDecoded() ? 1 : 0;
        entry.plainAscii = entry.asDecoded != 0 && length == raw.size() ? 1 : 0;
        const QStringView shown(shown_.data(), length);
        entry.width = static_cast<std::uint32_t>(gapClass(length));
        items.push_back(key(shown, ref));
    }
    std::sort(items.begin() + static_cast<std::ptrdiff_t>(start), items.end(),
              [this](const SortItem& a, const SortItem& b) { return store_.less(a, b); });
    std::vector<std::size_t>& starts = group.starts;
    starts.push_back(start);
    // Runs of like size are merged as they come, so few are left at the end.
    while (starts.size() >= 2 &&
           starts.back() - starts[starts.size() - 2] <= items.size() - starts.back()) {
        mergeLastTwo(group, store_);
    }
}

// The earlier of the last two runs is moved aside and both are merged back into their place:
// the merge never writes over an item of the later run that it has yet to read. The room aside
// is given back at once; kept, it would add half a run to the listing's peak.
void ListingWorker::mergeLastTwo(RunGroup& group, const EntryStore& store) {
    PageVector<SortItem>& items = group.items;
    const auto first = static_cast<std::ptrdiff_t>(group.starts[group.starts.size() - 2]);
    const auto second = static_cast<std::ptrdiff_t>(group.starts.back());
    group.starts.pop_back();
    const PageVector<SortItem> earlier(items.begin() + first, items.begin() + second);
    const SortItem* fromA = earlier.data();
    const SortItem* const endA = fromA + earlier.size();
    const SortItem* fromB = items.data() + second;
    const SortItem* const endB = items.data() + items.size();
    SortItem* out = items.data() + first;
    while (fromA != endA && fromB != endB) {
        *out++ = store.less(*fromB, *fromA) ? *fromB++ : *fromA++;
    }
    std::copy(fromA, endA, out); // what is left of the later run is in place already
}

WidthClass ListingWorker::gapClass(qsizetype shownLength) {
    switch (layout_) {
    case ListingLayout::Lines:
        break;
    case ListingLayout::TwoColumns:
        return measureLeftName(*probe_, shown_.data(), shownLength);
    case ListingLayout::DateAndSize:
        return dateSizeClass(probe_->measure(QStringView(shown_.data(), shownLength)));
    }
    return WidthClass::Wide; // never read: nothing follows a name on its line
}

void ListingWorker::takeFacts(EntryBatch& batch, std::uint32_t index,
                              const system::FileFacts& facts, std::uint32_t ref) {
    if (facts.error != 0) {
        batch.setLength(index, -facts.error);
        ++incomplete_;
        // References of later batches are larger: the smallest is the first found.
        const std::uint64_t order = ref;
        if (firstError_.second == 0 || order < firstError_.first) {
            firstError_ = {order, facts.error};
        }
        return;
    }
    batch.setLength(index, facts.length);
    const DateTimeTexts::When when = texts_->lookUp(facts.modified);
    EntryRecord& entry = batch.entries[index];
    entry.date = number_ << textBits | when.date;
    entry.secondOfDay = static_cast<std::uint64_t>(when.secondOfDay);
}

SortItem ListingWorker::key(QStringView shown, std::uint32_t ref) {
    std::array<std::uint8_t, SortItem::prefixBytes> start;
    collation_->keyStart(shown, start);
    // Big-endian, so that the numbers compare as the bytes do.
    auto number = [&start](std::size_t from, std::size_t bytes) {
        std::uint64_t value = 0;
        for (std::size_t b = from; b < from + bytes; ++b) {
            value = value << 8 | start[b];
        }
        return value;
    };
    SortItem item{};
    item.prefix = number(0, sizeof(item.prefix));
    item.prefix2 = number(sizeof(item.prefix), sizeof(item.prefix2));
    item.ref = ref;
    return item;
}

} // namespace tolvane::listing
