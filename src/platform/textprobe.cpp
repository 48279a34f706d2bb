/*
 * Measures text widths in twips for one font and caches each code point's pixel advance.
 * Basic-plane code points go in a table of 65536 entries that holds -1 until measured; other code
 * points go in a map. measure joins valid surrogate pairs, sums the advances in pixels, converts
 * the total to twips and adds a fixed 105, so empty text measures 105. clone makes a new probe
 * with the same font and scale but empty caches.
 */
#include "platform/textprobe.h"

#include "platform/twips.h"

#include <QFontMetrics>

namespace tolvane::platform {

namespace {
constexpr float emptyWidth = 105.0F;
constexpr short unknown = -1;
} // namespace

// This form reads the screen scale once, when the probe is built; later changes to that scale do
// not reach this probe.
TextProbe::TextProbe(const QFont& font) : TextProbe(font, twipsPerPixel()) {}

TextProbe::TextProbe(const QFont& font, double twipsPerPixel)
    : font_(font), twipsPerPixel_(twipsPerPixel),
      bmpAdvances_(std::make_unique<std::array<short, 0x10000>>()) {
    bmpAdvances_->fill(unknown);
}

std::unique_ptr<WidthProbe> TextProbe::clone() const {
    return std::make_unique<TextProbe>(font_, twipsPerPixel_);
}

int TextProbe::advance(char32_t codePoint) {
    if (codePoint < 0x10000) {
        short& cached = (*bmpAdvances_)[codePoint];
        if (cached == unknown) {
            // The advance is stored as a short so that it fits the table.
            cached = static_cast<short>(
                QFontMetrics(font_).horizontalAdvance(QChar(static_cast<char16_t>(codePoint))));
        }
        return cached;
    }
    const auto found = otherAdvances_.find(codePoint);
    if (found != otherAdvances_.end()) {
        return found->second;
    }
    const int measured = QFontMetrics(font_).horizontalAdvance(QString::fromUcs4(&codePoint, 1));
    otherAdvances_.emplace(codePoint, measured);
    return measured;
}

float TextProbe::measure(QStringView text) {
    int pixels = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t codePoint = text[i].unicode();
        // A high surrogate with no low surrogate after it is measured alone, as its own code unit.
        if (QChar::isHighSurrogate(codePoint) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            codePoint =
                QChar::surrogateToUcs4(static_cast<char16_t>(codePoint), text[i + 1].unicode());
            ++i;
        }
        pixels += advance(codePoint);
    }
    // Pixels are summed as integers before scaling: 10 pixels at 15 twips per pixel give 105 + 150
    // = 255.
    return emptyWidth + static_cast<float>(pixels * twipsPerPixel_);
}

} // namespace tolvane::platform
