// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace tolvane::mainwindow {

// The help box's initial text, every line ended by CR LF.
[[nodiscard]] QString helpText();

} // namespace tolvane::mainwindow
