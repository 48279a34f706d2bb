// SPDX-License-Identifier: MIT
#include "text/document.h"

namespace tolvane::text {

qsizetype Document::lineEnd(int line) const {
    const qsizetype next = line + 1 < lineCount() ? lineStart(line + 1) : size();
    return next - lineBreak(line).size();
}

} // namespace tolvane::text
