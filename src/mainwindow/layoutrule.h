// SPDX-License-Identifier: MIT
#pragma once

#include "controls/twips.h"

namespace tolvane::mainwindow {

// Where the document box and the help box go for an inner area of the given size in twips:
// below the 800-twip control band, leaving a 100-twip strip at the bottom. An inner area under
// 900 twips high gives height 0 instead of a negative one.
[[nodiscard]] controls::TwipsRect boxPlacement(int innerWidth, int innerHeight);

} // namespace tolvane::mainwindow
