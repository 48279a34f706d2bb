// SPDX-License-Identifier: MIT
#include "controls/filefilter.h"

#include "support/printers.h"

#include <gtest/gtest.h>

namespace tolvane::controls {
namespace {

// Each "description|patterns" pair becomes "description (patterns)": ';' between patterns becomes
// a blank, "*.*" becomes "*", and parentheses already in the description stay. An empty filter
// string gives no filters.
TEST(FileFilter, KeepsTheDescriptionsAndLetStarDotStarMatchEveryFile) {
    EXPECT_EQ(toolkitNameFilters(QStringLiteral(
                  "All Files (*.*)|*.*|Rich Text(*.rtf)|*.rtf|Text Files (*.txt)|*.txt")),
              (QStringList{"All Files (*.*) (*)", "Rich Text(*.rtf) (*.rtf)",
                           "Text Files (*.txt) (*.txt)"}));
    EXPECT_EQ(toolkitNameFilters(QStringLiteral("Pictures|*.png;*.jpg")),
              QStringList{"Pictures (*.png *.jpg)"});
    EXPECT_EQ(toolkitNameFilters(QString()), QStringList());
}

} // namespace
} // namespace tolvane::controls
