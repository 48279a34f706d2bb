// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace tolvane::controls {

// The window icon of the main window and the directory picker: a gloved hand writing on a
// notepad, drawn at 32 x 32 and 16 x 16 in 16 colours.
[[nodiscard]] QIcon tolvaneIcon();

} // namespace tolvane::controls
