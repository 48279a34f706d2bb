// SPDX-License-Identifier: MIT
#pragma once

namespace tolvane::controls {

// Makes assistive technology read a drop-down list box (a QComboBox that cannot be typed in)
// with its value: the box offers its current text as its text, which a screen reader speaks
// after the box's label, as it does for the drop-down lists of other toolkits. The box is read
// without its list of items, which it shows in a window of its own when it opens. Called once,
// before such a box is made.
void readComboBoxValues();

} // namespace tolvane::controls
