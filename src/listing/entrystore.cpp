// SPDX-License-Identifier: MIT
#include "listing/entrystore.h"

#include "listing/displayname.h"

#include <algorithm>
#include <cstring>

namespace tolvane {

EntryStore::EntryStore() {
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

bool EntryStore::less(const SortItem& a, const SortItem& b) const {
    if (a.prefix != b.prefix) {
        return a.prefix < b.prefix;
    }
    if (a.prefix2 != b.prefix2) {
        return a.prefix2 < b.prefix2;
    }
    const std::uint8_t* keyA = batchOf(a.ref).keys.data() + a.keyAt;
    const std::uint8_t* keyB = batchOf(b.ref).keys.data() + b.keyAt;
    const auto sizeA = static_cast<std::size_t>(keyA[0] << 8 | keyA[1]);
    const auto sizeB = static_cast<std::size_t>(keyB[0] << 8 | keyB[1]);
    // The prefixes are alike, so the keys are alike as far as the shorter one goes there: what
    // follows decides, and then the length.
    const std::size_t shorter = std::min(sizeA, sizeB);
    const int byKey = shorter > SortItem::prefixBytes
                          ? std::memcmp(keyA + 2, keyB + 2, shorter - SortItem::prefixBytes)
                          : 0;
    if (byKey != 0 || sizeA != sizeB) {
        return byKey != 0 ? byKey < 0 : sizeA < sizeB;
    }
    const QByteArrayView rawA = nameOf(a.ref);
    const QByteArrayView rawB = nameOf(b.ref);
    const int shown = QString::compare(displayName(rawA), displayName(rawB));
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

void EntryStore::dropKeys() {
    for (const auto& batch : batches_) {
        PageVector<std::uint8_t>().swap(batch->keys);
    }
}

void EntryStore::dropEntries() {
    for (const auto& batch : batches_) {
        PageVector<EntryRecord>().swap(batch->entries);
    }
}

} // namespace tolvane
