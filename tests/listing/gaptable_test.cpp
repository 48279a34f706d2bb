// SPDX-License-Identifier: MIT
#include "listing/gaptable.h"

#include <QString>

#include <gtest/gtest.h>

namespace tolvane::listing {
namespace {

struct DateSizeCase {
    float width;
    const char* gap;
};

// Widths above 1500 take two tabs and widths from 820 through 1500 take three. Anything narrower
// takes eight blanks before three tabs. 1500.5 and 819.5 show that the width is compared as a
// float and never rounded to a bound.
TEST(GapTable, DateSizeGapIsChosenByStrictThresholds) {
    const DateSizeCase cases[] = {
        {1501.0F, "\t\t"},          {1500.0F, "\t\t\t"},        {820.0F, "\t\t\t"},
        {819.0F, "        \t\t\t"}, {105.0F, "        \t\t\t"}, {5000.0F, "\t\t"},
        {819.5F, "        \t\t\t"}, {1500.5F, "\t\t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateSizeGap(dateSizeClass(c.width)), QString::fromLatin1(c.gap)) << c.width;
    }
}

struct TwoColumnCase {
    float width;
    const char* gap;
};

// Here the bounds are 1600 and 820: above 1600 two tabs, 820 through 1600 three blanks and three
// tabs, below 820 four tabs.
TEST(GapTable, TwoColumnGapIsChosenByStrictThresholds) {
    const TwoColumnCase cases[] = {
        {1601.0F, "\t\t"},    {1600.0F, "   \t\t\t"}, {820.0F, "   \t\t\t"},
        {819.0F, "\t\t\t\t"}, {1600.5F, "\t\t"},      {135.0F, "\t\t\t\t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(twoColumnGap(twoColumnClass(c.width)), QString::fromLatin1(c.gap)) << c.width;
    }
}

} // namespace
} // namespace tolvane::listing
