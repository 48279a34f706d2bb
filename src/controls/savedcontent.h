// SPDX-License-Identifier: MIT
#pragma once

#include "text/documentpieces.h"

#include <QString>

namespace tolvane::controls {

// What the document box saves for a document, made while it is written: its RTF names, for each
// line of several fields, where the screen starts them, so that other programs show the fields
// at the same stops as the screen and the printed page, whatever their measure of the text.
[[nodiscard]] text::DocumentPieces savedContent(text::SharedDocument document,
                                                text::DocumentFormat format);

} // namespace tolvane::controls
