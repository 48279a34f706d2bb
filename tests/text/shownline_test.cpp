// SPDX-License-Identifier: MIT
#include "text/shownline.h"

#include <QString>

#include <gtest/gtest.h>

namespace tolvane::text {
namespace {

// A line shows the same without isolates only when nothing in it runs right to left or
// changes direction, also beyond the first plane.
TEST(ShownLine, OnlyLinesThatCannotTurnAreLeftToRightOnly) {
    const struct {
        QString line;
        bool leftToRightOnly;
    } cases[] = {
        {QStringLiteral("alpha.txt\t\t12/13/2026 10:05:09 AM  \t\t4,096"), true},
        {QStringLiteral("\u03A9\u03BC\u03AD\u03B3\u03B1.txt\t\t\t\t\u65E5\u672C.doc"), true},
        {QStringLiteral("\U0001D400\U0001F600 math and faces"), true},
        {QStringLiteral("\u05E9\u05DC\u05D5\u05DD.txt"), false},  // Hebrew
        {QStringLiteral("report \u0627\u0644\u0641.pdf"), false}, // Arabic
        {QStringLiteral("size \u0661\u0662\u0663"), false},       // Arabic-Indic digits
        {QStringLiteral("name\u202Etxt.exe"), false},             // an override
        {QStringLiteral("a\u2066b\u2069"), false},                // an isolate
        {QStringLiteral("old \U00010900 letters"), false},        // Phoenician
        {QString(), true},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(ShownLine::leftToRightOnly(line), expected) << line.toStdString();
    }
}

} // namespace
} // namespace tolvane::text
