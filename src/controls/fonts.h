// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace tolvane::controls {

// "MS Sans Serif" where the system has it; otherwise a stand-in close to it in width, so the
// tab columns line up as designed.
[[nodiscard]] QFont sansSerif(double pointSize, bool bold = false);

[[nodiscard]] inline QFont windowFont() {
    return sansSerif(8.25);
}
[[nodiscard]] inline QFont documentFont() {
    return sansSerif(8.5);
}

} // namespace tolvane::controls
