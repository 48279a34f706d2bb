// SPDX-License-Identifier: MIT
#include "system/pageallocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#ifndef TOLVANE_PORTABLE_PLATFORM
#include <unistd.h>
#endif

namespace tolvane::system {
namespace {

bool allAre(const unsigned char* from, const unsigned char* to, unsigned char value) {
    return std::all_of(from, to, [value](unsigned char b) { return b == value; });
}

TEST(Pages, GivingBackPagesLosesNothingOutsideTheWholePagesDoneWith) {
    constexpr std::size_t size = std::size_t{256} * 1024; // several pages of any size in use
    auto* const pages = static_cast<unsigned char*>(allocatePages(size));
    ASSERT_NE(pages, nullptr);
    std::memset(pages, 0x5A, size);
    // Done with everything from a little into the buffer to a little before its end.
    const unsigned char* const from = pages + 100;
    const unsigned char* const to = pages + size - 100;
    const auto* const next = static_cast<const unsigned char*>(releasePages(from, to));
    // The next call starts within what was done with; nothing outside it is lost, nor what
    // lies beyond where the next call starts.
    EXPECT_GE(next, from);
    EXPECT_LE(next, to);
    EXPECT_TRUE(allAre(pages, from, 0x5A));
    EXPECT_TRUE(allAre(next, pages + size, 0x5A));
#ifndef TOLVANE_PORTABLE_PLATFORM
    // The whole pages within are given back and read as zeros; the part of the first page
    // that shares it with bytes in use is kept.
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const unsigned char* const firstWhole = pages + page;
    EXPECT_EQ(next, pages + (size - 100) / page * page);
    EXPECT_TRUE(allAre(from, firstWhole, 0x5A));
    EXPECT_TRUE(allAre(firstWhole, next, 0));
#endif
    freePages(pages, size);
}

} // namespace
} // namespace tolvane::system
