// SPDX-License-Identifier: MIT
#pragma once

#include "system/pageallocator.h"
#include "text/collation.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tolvane {

// The large buffers of a listing come from whole pages, given back as soon as they are freed.
template <typename T> using PageVector = std::vector<T, platform::PageAllocator<T>>;

// A file is referred to by 32 bits: its batch's number, then its place in the batch.
inline constexpr std::uint32_t batchShift = 13;
inline constexpr std::uint32_t batchSize = 1U << batchShift;
inline constexpr std::size_t maxBatches = std::size_t{1} << (32 - batchShift);
// Date-time texts are named in 24 bits, under the number of the worker that made them.
inline constexpr std::uint32_t textBits = 24;
inline constexpr std::uint32_t textMask = (1U << textBits) - 1;
inline constexpr std::uint32_t noTime = textMask;

// One file as the scan found it and a worker completed it.
struct EntryRecord {
    std::uint32_t nameAt = 0;     // in the batch's names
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

// Files in the order the scan found them, a few thousand to a batch, so that the scan can hand
// whole batches to the workers while it goes on.
struct EntryBatch {
    [[nodiscard]] QByteArrayView name(const EntryRecord& entry) const {
        return {names.data() + entry.nameAt, entry.nameBytes};
    }

    PageVector<char> names;
    PageVector<EntryRecord> entries;
};

// What the sort moves: a file's reference with the start of its sort key, in three numbers.
struct SortItem {
    // The key's first twenty bytes, so that almost every comparison needs no more: names share
    // their first words often enough that eight bytes leave many ties.
    std::uint64_t prefix;
    std::uint64_t prefix2;
    std::uint32_t prefix3;
    std::uint32_t ref; // batch << batchShift | entry

    static constexpr std::size_t prefixBytes = sizeof(prefix) + sizeof(prefix2) + sizeof(prefix3);
};

// Files in sorted order, as a worker leaves them.
using SortRun = std::span<const SortItem>;

// The files' references in sorted order.
using EntryOrder = PageVector<std::uint32_t>;

// The batches of one listing. Batches are added by the scan while workers read earlier ones:
// the list of batches is made large enough at once, so that it never moves.
class EntryStore final {
public:
    // The collation breaks the ties of key starts; it outlives the store.
    explicit EntryStore(const platform::Collation& collation);
    EntryStore(const EntryStore&) = delete;
    EntryStore& operator=(const EntryStore&) = delete;

    // A new empty batch, or nullptr when the store holds as many as a reference can number.
    [[nodiscard]] EntryBatch* addBatch();
    [[nodiscard]] std::uint32_t lastBatchNumber() const;

    [[nodiscard]] const EntryBatch& batchOf(std::uint32_t ref) const {
        return *batches_[ref >> batchShift];
    }
    [[nodiscard]] const EntryRecord& entryOf(std::uint32_t ref) const {
        return batchOf(ref).entries[ref & (batchSize - 1)];
    }
    [[nodiscard]] QByteArrayView nameOf(std::uint32_t ref) const {
        return batchOf(ref).name(entryOf(ref));
    }

    // The order of two files: by sort key, then by the code units of the shown name, then by
    // the name's bytes, so that the order is total and the same on every run. The prefixes
    // decide almost every comparison, so that part is inline.
    [[nodiscard]] bool less(const SortItem& a, const SortItem& b) const {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        if (a.prefix2 != b.prefix2) {
            return a.prefix2 < b.prefix2;
        }
        if (a.prefix3 != b.prefix3) {
            return a.prefix3 < b.prefix3;
        }
        return lessBeyondPrefix(a, b);
    }
    // The name of the last file found that is listed, if any.
    [[nodiscard]] std::optional<QByteArrayView> lastListedName() const;

    // Hands over the names of every batch, by batch number, once the records are copied.
    [[nodiscard]] std::vector<PageVector<char>> takeNames();

private:
    // The order of two files whose sort keys start alike: their shown names are collated.
    [[nodiscard]] bool lessBeyondPrefix(const SortItem& a, const SortItem& b) const;

    const platform::Collation& collation_;
    std::vector<std::unique_ptr<EntryBatch>> batches_;
};

} // namespace tolvane
