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
#include <utility>
#include <vector>

namespace tolvane::listing {

// The large buffers of a listing come from whole pages, given back as soon as they are freed.
template <typename T> using PageVector = std::vector<T, system::PageAllocator<T>>;

// A file is referred to by 32 bits: its batch's number, then its place in the batch.
inline constexpr std::uint32_t batchShift = 13;
inline constexpr std::uint32_t batchSize = 1U << batchShift;
inline constexpr std::size_t maxBatches = std::size_t{1} << (32 - batchShift);
[[nodiscard]] constexpr std::uint32_t batchNumberOf(std::uint32_t ref) {
    return ref >> batchShift;
}
[[nodiscard]] constexpr std::uint32_t placeOf(std::uint32_t ref) {
    return ref & (batchSize - 1);
}
// Date texts are named in 24 bits, under the number of the worker that made them.
inline constexpr std::uint32_t textBits = 24;
inline constexpr std::uint32_t textMask = (1U << textBits) - 1;
// The longest name a record holds: file systems allow 255 bytes, or 255 UTF-16 units, which
// are at most 765 bytes of UTF-8.
inline constexpr std::uint32_t maxNameBytes = 1023;

// One file as the scan found it and a worker completed it, in sixteen bytes: a million of them
// are held while the listing is sorted.
struct EntryRecord {
    // The length a record holds, in 35 bits (up to 16 GiB); a larger one is kept aside by its
    // batch. An error's length is -errno.
    static constexpr int lengthBits = 35;
    static constexpr std::int64_t keptAside = -(std::int64_t{1} << (lengthBits - 1));

    [[nodiscard]] std::int64_t length() const {
        const auto bits = static_cast<std::int64_t>(
            static_cast<std::uint64_t>(lengthHigh) << lowBits | lengthLow);
        return bits >= -keptAside ? bits + 2 * keptAside : bits;
    }
    // Gives false, and leaves keptAside, where the length does not fit.
    bool setLength(std::int64_t length) {
        const bool fits = length > keptAside && length < -keptAside;
        const auto bits = static_cast<std::uint64_t>(fits ? length : keptAside);
        lengthHigh = bits >> lowBits & ((std::uint64_t{1} << (lengthBits - lowBits)) - 1);
        lengthLow = bits & ((std::uint64_t{1} << lowBits) - 1);
        return fits;
    }

    std::uint64_t nameAt : 23;      // in the batch's names
    std::uint64_t nameBytes : 10;   // up to maxNameBytes
    std::uint64_t shownLength : 10; // UTF-16 units of the shown name
    std::uint64_t width : 2;        // the WidthClass that chooses the gap after the name
    std::uint64_t surelyFile : 1;   // the system said so without a look
    std::uint64_t noFile : 1;       // a directory after all, or gone: not listed
    std::uint64_t plainAscii : 1;   // shown as its bytes
    std::uint64_t asDecoded : 1;    // shown as its bytes decoded as UTF-8
    std::uint64_t lengthHigh : 15;
    std::uint64_t date : 27;        // text number, with the worker in the top bits
    std::uint64_t secondOfDay : 17; // of the modification time, local; 0 shows no time
    std::uint64_t lengthLow : 20;

private:
    static constexpr int lowBits = 20;
};
static_assert(sizeof(EntryRecord) == 16);
static_assert(std::uint64_t{batchSize} * maxNameBytes < std::uint64_t{1} << 23,
              "a batch's names are reached from a record");

// Files in the order the scan found them, a few thousand to a batch, so that the scan can hand
// whole batches to the workers while it goes on.
struct EntryBatch {
    [[nodiscard]] QByteArrayView name(const EntryRecord& entry) const {
        return {names.data() + entry.nameAt, static_cast<qsizetype>(entry.nameBytes)};
    }
    // The length of the file at a place in the batch, from its record or from beside it.
    [[nodiscard]] std::int64_t length(std::uint32_t index) const;
    void setLength(std::uint32_t index, std::int64_t length);

    PageVector<char> names;
    PageVector<EntryRecord> entries;
    // The lengths that do not fit in their records, by the file's place, in order.
    std::vector<std::pair<std::uint32_t, std::int64_t>> longLengths;
};

// What the sort moves: a file's reference with the start of its sort key, in two numbers. It
// is packed to twenty bytes: a million of them are held at the listing's peak.
#pragma pack(push, 4)
struct SortItem {
    // The key's first sixteen bytes, so that almost every comparison needs no more: names
    // share their first words often enough that eight bytes leave many ties.
    std::uint64_t prefix;
    std::uint64_t prefix2;
    std::uint32_t ref; // batch << batchShift | entry

    static constexpr std::size_t prefixBytes = sizeof(prefix) + sizeof(prefix2);
};
#pragma pack(pop)
static_assert(sizeof(SortItem) == 20);

// Files in sorted order, as a worker leaves them.
using SortRun = std::span<const SortItem>;

// The files' references in sorted order.
using EntryOrder = PageVector<std::uint32_t>;

// The batches of one listing. Batches are added by the scan while workers read earlier ones:
// the list of batches is made large enough at once, so that it never moves.
class EntryStore final {
public:
    // The collation breaks the ties of key starts; it outlives the store.
    explicit EntryStore(const text::Collation& collation);
    EntryStore(const EntryStore&) = delete;
    EntryStore& operator=(const EntryStore&) = delete;

    // A new empty batch, or nullptr when the store holds as many as a reference can number.
    [[nodiscard]] EntryBatch* addBatch();
    [[nodiscard]] std::uint32_t lastBatchNumber() const;

    [[nodiscard]] const EntryBatch& batchOf(std::uint32_t ref) const {
        return *batches_[batchNumberOf(ref)];
    }
    [[nodiscard]] const EntryRecord& entryOf(std::uint32_t ref) const {
        return batchOf(ref).entries[placeOf(ref)];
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
        return lessBeyondPrefix(a, b);
    }
    // The name of the last file found that is listed, if any.
    [[nodiscard]] std::optional<QByteArrayView> lastListedName() const;

    // Hands over every batch, by batch number, once the files are sorted.
    [[nodiscard]] std::vector<std::unique_ptr<EntryBatch>> takeBatches() {
        return std::move(batches_);
    }

private:
    // The order of two files whose sort keys start alike: their shown names are collated.
    [[nodiscard]] bool lessBeyondPrefix(const SortItem& a, const SortItem& b) const;

    const text::Collation& collation_;
    std::vector<std::unique_ptr<EntryBatch>> batches_;
};

} // namespace tolvane::listing
