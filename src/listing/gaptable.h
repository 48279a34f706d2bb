#pragma once

#include <QString>

namespace tolvane {

// The gap after a name in the date-and-size form, chosen from the probe width (twips)
// of the bare name. The comparisons are strict on purpose: 1500 and 820 fall in the middle class.
[[nodiscard]] QString dateSizeGap(float probeWidth);

struct TwoColumnGap {
    QString gap;
    // Narrow and middle rows let the window catch up before the row is written.
    bool processEvents = false;
};

// The gap between the two names of a row, chosen from the probe width (twips) of the left
// name followed by two blanks.
[[nodiscard]] TwoColumnGap twoColumnGap(float probeWidth);

} // namespace tolvane
