// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace tolvane::controls {

// Button styles and results with the Windows message box's values.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbYesNo = 4;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbOK = 1;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// The width a message box needs for its title and the title bar around it, in pixels.
[[nodiscard]] int titleRoom(const QWidget& box, const QString& title);

// A modal message box over the parent; returns the value of the button pressed.
int MsgBox(QWidget* parent, const QString& text, int style, const QString& title);

} // namespace tolvane::controls
