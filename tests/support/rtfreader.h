// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace tolvane::test {

// Reads an RTF file back through an independent reader (unrtf) and gives its lines, each with
// runs of white space (tabs included) folded to one blank.
QStringList readRtfLines(const QString& path);

// The same folding for an expected text.
QStringList foldedLines(const QString& text);

} // namespace tolvane::test
