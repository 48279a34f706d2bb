// SPDX-License-Identifier: MIT
#pragma once

#include "text/documentformat.h"

#include <QByteArray>
#include <QString>

namespace tolvane::platform {

// The bytes the document box saves for a document: its RTF names, for each line of several
// fields, where the screen starts them, so that other programs show the fields at the same stops
// as the screen and the printed page, whatever their measure of the text.
[[nodiscard]] QByteArray savedBytes(const QString& text, DocumentFormat format);

} // namespace tolvane::platform
