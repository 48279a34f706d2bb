// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace tolvane {

// The rich-text form of a plain-text document: the document font (8.5 pt) and tab stops every
// 720 twips, each line break as \par, each tab as \tab. The result is 7-bit ASCII; characters
// of code page 1252 are written as \'hh and all others as \uN with a "?" fallback.
[[nodiscard]] QByteArray toRtf(const QString& text);

} // namespace tolvane
