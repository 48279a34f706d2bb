// SPDX-License-Identifier: MIT
#include "listing/entrystore.h"

#include "listing/displayname.h"

#include <QVarLengthArray>


namespace tolvane {

EntryStore::EntryStore(const platform::Collation& collation) : collation_(collation) {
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

// The shown text of a name, made in the caller's buffer.
QStringView shownName(QByteArrayView raw, QVarLengthArray<QChar, 256>& buffer) {
    buffer.resize(DisplayNameDecoder::maxLength(raw.size()));
    DisplayNameDecoder decoder;
    const QChar* end = decoder.decode(raw, buffer.data());
    return {buffer.data(), end - buffer.data()};
}

} // namespace

bool EntryStore::lessBeyondPrefix(const SortItem& a, const SortItem& b) const {
    const QByteArrayView rawA = nameOf(a.ref);
    const QByteArrayView rawB = nameOf(b.ref);
    QVarLengthArray<QChar, 256> bufferA;
    QVarLengthArray<QChar, 256> bufferB;
    const QStringView shownA = shownName(rawA, bufferA);
    const QStringView shownB = shownName(rawB, bufferB);
    if (const int collated = collation_.compare(shownA, shownB); collated != 0) {
        return collated < 0;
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

std::vector<PageVector<char>> EntryStore::takeNames() {
    std::vector<PageVector<char>> names;
    names.reserve(batches_.size());
    for (const auto& batch : batches_) {
        names.push_back(std::move(batch->names));
    }
    return names;
}

} // namespace tolvane
