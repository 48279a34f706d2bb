// SPDX-License-Identifier: MIT
#include "controls/textprobe.h"

#include "controls/fonts.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace tolvane::controls {
namespace {

// An empty caption measures 105 twips, the border that the next case adds to every measured width.
TEST(TextProbe, EmptyCaptionMeasures105Twips) {
    TextProbe probe(windowFont());
    EXPECT_FLOAT_EQ(probe.width(), 105.0F);
}

TEST(TextProbe, WidthIsTheSumOfAdvancesInTwipsPlusTheBorder) {
    TextProbe probe(windowFont());
    const QFontMetrics metrics(windowFont());
    const QString text = QStringLiteral("Hello, World.txt");
    int pixels = 0;
    for (QChar c : text) {
        pixels += metrics.horizontalAdvance(c);
    }
    probe.setCaption(text);
    // Expected width: the advances of the characters, each in whole pixels, summed and multiplied
    // by 15, plus the 105 border. For example, 100 pixels of advance gives 1605.
    EXPECT_FLOAT_EQ(probe.width(), 105.0F + static_cast<float>(pixels * 15));
    EXPECT_EQ(probe.caption(), text);
}

TEST(TextProbe, LongerTextMeasuresWiderAndCharactersOutsideTheBmpCount) {
    TextProbe probe(windowFont());
    probe.setCaption(QStringLiteral("ab"));
    const float shortWidth = probe.width();
    probe.setCaption(QStringLiteral("abababababab"));
    EXPECT_GT(probe.width(), shortWidth);
    // A single character outside the BMP, stored as a surrogate pair, must still measure wider
    // than the empty caption.
    probe.setCaption(QString::fromUtf8("\xf0\x9f\x98\x80"));
    EXPECT_GT(probe.width(), 105.0F);
}

} // namespace
} // namespace tolvane::controls
