#include "listing/gaptable.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

struct DateSizeCase {
    float width;
    const char* gap;
};

TEST(GapTable, DateSizeGapIsChosenByStrictThresholds) {
    const DateSizeCase cases[] = {
        {1501.0F, "\t\t"},          {1500.0F, "\t\t\t"},        {820.0F, "\t\t\t"},
        {819.0F, "        \t\t\t"}, {105.0F, "        \t\t\t"}, {5000.0F, "\t\t"},
        {819.5F, "        \t\t\t"}, {1500.5F, "\t\t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateSizeGap(c.width), QString::fromLatin1(c.gap)) << c.width;
    }
}

struct TwoColumnCase {
    float width;
    const char* gap;
    bool processEvents;
};

TEST(GapTable, TwoColumnGapAndEventPointsAreChosenByStrictThresholds) {
    const TwoColumnCase cases[] = {
        {1601.0F, "\t\t", false},   {1600.0F, "   \t\t\t", true}, {820.0F, "   \t\t\t", true},
        {819.0F, "\t\t\t\t", true}, {1600.5F, "\t\t", false},     {135.0F, "\t\t\t\t", true},
    };
    for (const auto& c : cases) {
        const TwoColumnGap gap = twoColumnGap(c.width);
        EXPECT_EQ(gap.gap, QString::fromLatin1(c.gap)) << c.width;
        EXPECT_EQ(gap.processEvents, c.processEvents) << c.width;
    }
}

} // namespace
} // namespace tolvane
