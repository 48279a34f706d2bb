// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace tolvane::controls {

// A control's place in its window: position and size in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// Twips are 1/1440 inch; pixels follow the primary screen's logical DPI (96 DPI: 15 twips).
[[nodiscard]] double twipsPerPixel();
[[nodiscard]] int toPixels(double twips);
[[nodiscard]] int toTwips(int pixels);
// Places a widget in its parent, with the position and size given in twips.
void placeTwips(QWidget* widget, int left, int top, int width, int height);

} // namespace tolvane::controls
