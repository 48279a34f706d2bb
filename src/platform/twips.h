#pragma once

namespace tolvane::platform {

// Twips are 1/1440 inch; pixels follow the primary screen's logical DPI (96 DPI: 15 twips).
[[nodiscard]] double twipsPerPixel();
[[nodiscard]] int toPixels(double twips);
[[nodiscard]] int toTwips(int pixels);

} // namespace tolvane::platform
