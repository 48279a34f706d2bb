// SPDX-License-Identifier: MIT
#include "controls/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace tolvane::controls {

namespace {
constexpr double twipsPerInch = 1440.0;
constexpr double fallbackDpi = 96.0;
} // namespace

double twipsPerPixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : fallbackDpi;
    // Falls back to 96 DPI when there is no primary screen or the reading is not positive, so the
    // result is always positive; 96 DPI gives 1440 / 96 = 15.
    return twipsPerInch / (dpi > 0.0 ? dpi : fallbackDpi);
}

int toPixels(double twips) {
    // Rounds to the nearest whole pixel, for example 120 twips at 15 per pixel is 8.
    return static_cast<int>(std::lround(twips / twipsPerPixel()));
}

int toTwips(int pixels) {
    return static_cast<int>(std::lround(pixels * twipsPerPixel()));
}

void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

} // namespace tolvane::controls
