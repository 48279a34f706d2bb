// SPDX-License-Identifier: MIT
#pragma once

#include "text/documentformat.h"

#include <QString>

namespace tolvane::output {

// A name whose last three characters are "txt" in any case is written as plain text, any other
// as rich text; no dot is needed before the three letters.
[[nodiscard]] text::DocumentFormat formatForName(const QString& fileName);

} // namespace tolvane::output
