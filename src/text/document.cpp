// SPDX-License-Identifier: MIT
#include "text/document.h"

#include <algorithm>

namespace tolvane::platform {

qsizetype Document::lineEnd(int line) const {
    const qsizetype next = line + 1 < lineCount() ? lineStart(line + 1) : size();
    return next - lineBreak(line).size();
}

int Document::lineOf(qsizetype offset) const {
    const std::vector<qsizetype>& starts = index().starts;
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    return std::max(0, static_cast<int>(after - starts.begin()) - 1);
}

} // namespace tolvane::platform
