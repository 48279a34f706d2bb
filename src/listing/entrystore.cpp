// SPDX-License-Identifier: MIT
#include "listing/entrystore.h"

#include "listing/displayname.h"

#include <QVarLengthArray>

#include <algorithm>

namespace tolvane::listing {

std::int64_t EntryBatch::length(std::uint32_t index) const {
    const std::int64_t length = entries[index].length();
    if (length != EntryRecord::keptAside) {
        return length;
    }
    const auto kept = std::lower_bound(longLengths.begin(), longLengths.end(), index,
                                       [](const std::pair<std::uint32_t, std::int64_t>& kept,
                                          std::uint32_t at) { return kept.first < at; });
    return kept->second;
}

void EntryBatch::setLength(std::uint32_t index, std::int64_t length) {
    if (!entries[index].setLength(length)) {
        longLengths.emplace_back(index, length); // a worker completes a batch in order
    }
}

EntryStore::EntryStore(const text::Collation& collation) : collation_(collation) {
    batches_.reserve(maxBatches);
}

EntryBatch* EntryStore::addBatch() {
    if (batches_.size() == maxBatches) {
        return nullptr; // more files than a listing can number
    }
    batches_.push_back(std::make_unique<EntryBatch>());
    EntryBatch* batch = batches_.back().get();
    batch->entries.reserve(batchSize);
    // Room for names of up to 255 bytes, the most most file systems allow, so that the names
    // are not copied to a larger buffer; pages never written cost no memory.
    batch->names.reserve(batchSize * 256);
    return batch;
}

std::uint32_t EntryStore::lastBatchNumber() const {
    return static_cast<std::uint32_t>(batches_.size() - 1);
}

namespace {

// The shown text of a name, made in the caller's buffer. Each thread keeps its decoder: making
// one costs more than decoding a name of plain ASCII.
QStringView shownName(QByteArrayView raw, QVarLengthArray<QChar, 256>& buffer) {
    thread_local DisplayNameDecoder decoder;
    buffer.resize(DisplayNameDecoder::maxLength(raw.size()));
    const QChar* end = decoder.decode(raw, buffer.data());
    return {buffer.data(), end - buffer.data()};
}

} // namespace

bool EntryStore::lessBeyondPrefix(const SortItem& a, const SortItem& b) const {
    const EntryRecord& entryA = entryOf(a.ref);
    const EntryRecord& entryB = entryOf(b.ref);
    const QByteArrayView rawA = batchOf(a.ref).name(entryA);
    const QByteArrayView rawB = batchOf(b.ref).name(entryB);
    // Names shown as they are decoded are collated as they are, which spares decoding them
    // unless they collate alike.
    const bool asDecoded = entryA.asDecoded != 0 && entryB.asDecoded != 0;
    if (asDecoded) {
        if (const int collated = collation_.compareUtf8(rawA, rawB); collated != 0) {
            return collated < 0;
        }
    }
    QVarLengthArray<QChar, 256> bufferA;
    QVarLengthArray<QChar, 256> bufferB;
    const QStringView shownA = shownName(rawA, bufferA);
    const QStringView shownB = shownName(rawB, bufferB);
    if (!asDecoded) {
        if (const int collated = collation_.compare(shownA, shownB); collated != 0) {
            return collated < 0;
        }
    }
    const int shown = shownA.compare(shownB);
    return shown != 0 ? shown < 0 : rawA.compare(rawB) < 0;
}

std::optional<QByteArrayView> EntryStore::lastListedName() const {
    for (auto batch = batches_.rbegin(); batch != batches_.rend(); ++batch) {
        for (auto entry = (*batch)->entries.rbegin(); entry != (*batch)->entries.rend(); ++entry) {
            if (entry->noFile == 0) {
                return (*batch)->name(*entry);
            }
        }
    }
    return std::nullopt;
}

} // namespace tolvane::listing
