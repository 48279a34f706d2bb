// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>

class QWidget;

namespace tolvane::controls {

// Makes assistive technology present a top-level widget of our own as a window (a frame), as
// it would a main window, or as a dialog, whose texts a screen reader reads when it opens,
// rather than as a filler.
void presentAsWindow(QWidget* window, QAccessible::Role role = QAccessible::Window);

} // namespace tolvane::controls
