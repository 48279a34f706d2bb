// SPDX-License-Identifier: MIT
#include "mainwindow/layoutrule.h"

#include <algorithm>

namespace tolvane::mainwindow {

controls::TwipsRect boxPlacement(int innerWidth, int innerHeight) {
    constexpr int bandHeight = 800;
    constexpr int heightLoss = 900;
    // The box starts at twip 800 and is 900 twips shorter than the inner area, so an inner height
    // of 5000 gives a box 4100 high.
    return {0, bandHeight, innerWidth, std::max(0, innerHeight - heightLoss)};
}

} // namespace tolvane::mainwindow
