// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace tolvane::platform {

// Makes assistive technology present a top-level widget of our own as a window (a frame), as
// it would a dialog or main window, rather than as a filler.
void presentAsWindow(QWidget* window);

} // namespace tolvane::platform
