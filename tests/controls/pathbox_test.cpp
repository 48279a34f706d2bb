// SPDX-License-Identifier: MIT
#include "controls/pathbox.h"

#include "support/printers.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tolvane::controls {
namespace {

TEST(PathBox, KeepsTheBytesOfAPathSetWithThemUntilTheTextChanges) {
    PathBox box;
    const QByteArray latin1Name = "/srv/caf\xe9";
    box.setNativePath(latin1Name);
    EXPECT_EQ(box.text(), QStringLiteral("/srv/caf") + QChar(0xFFFD));
    EXPECT_EQ(box.nativePath(), latin1Name);
    // Set again to the same text, as typing it would: still the same bytes.
    box.setText(box.text());
    EXPECT_EQ(box.nativePath(), latin1Name);
    // Another text names what it says.
    box.setText(QStringLiteral("/srv/caf\u00e9"));
    EXPECT_EQ(box.nativePath(), QByteArray("/srv/caf\xc3\xa9"));
    box.setText(QStringLiteral("/srv/caf") + QChar(0xFFFD));
    EXPECT_EQ(box.nativePath(), latin1Name);
}

} // namespace
} // namespace tolvane::controls
