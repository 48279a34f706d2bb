// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace tolvane::mainwindow {

// What a print that takes long shows while it goes on: the page it is at, once the pages are
// counted (pages > 0).
[[nodiscard]] QString printingMessage(int page, int pages);

} // namespace tolvane::mainwindow
