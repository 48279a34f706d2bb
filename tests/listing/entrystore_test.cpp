// SPDX-License-Identifier: MIT
#include "listing/entrystore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <limits>

namespace tolvane::listing {
namespace {

TEST(EntryBatch, GivesBackEveryLengthExactlyThoseTooLargeForTheRecordFromBesideIt) {
    constexpr std::int64_t gib = std::int64_t{1} << 30;
    // Lengths about the largest a record holds (16 GiB less a byte), the errors that stand
    // for lengths, and lengths far beyond, in an order that mixes those kept aside with the rest.
    const std::int64_t lengths[] = {
        0,
        16 * gib - 1,
        16 * gib,
        -ENOENT,
        1,
        1024 * gib + 3,
        5 * gib,
        -EACCES,
        16 * gib + 1,
        std::numeric_limits<std::int64_t>::max(),
        -(16 * gib - 1),
        4095,
    };
    EntryBatch batch;
    for (std::uint32_t i = 0; i < std::size(lengths); ++i) {
        batch.entries.push_back(EntryRecord{});
        batch.setLength(i, lengths[i]);
    }
    for (std::uint32_t i = 0; i < std::size(lengths); ++i) {
        EXPECT_EQ(batch.length(i), lengths[i]) << i;
    }
    EXPECT_EQ(batch.longLengths.size(), 4U); // only the four beyond 16 GiB take room aside
}

} // namespace
} // namespace tolvane::listing
