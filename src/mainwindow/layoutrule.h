#pragma once

namespace tolvane {

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// Where the document box and the help box go for an inner area of the given size in twips:
// below the 800-twip control band, leaving a 100-twip strip at the bottom. An inner area under
// 900 twips high gives height 0 instead of a negative one.
[[nodiscard]] TwipsRect boxPlacement(int innerWidth, int innerHeight);

} // namespace tolvane
