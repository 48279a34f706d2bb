// SPDX-License-Identifier: MIT
#include "controls/textprobe.h"

#include "controls/twips.h"

#include <QFontMetrics>

namespace tolvane::controls {

namespace {
// The width of the empty caption in twips, which every measure starts from.
constexpr float emptyWidth = 105.0F;
// Marks a table entry that has not been measured yet.
constexpr short unknown = -1;
} // namespace

// One slot for each code point below 0x10000, all marked unknown; then printable ASCII is measured
// at once.
TextProbe::TextProbe(const QFont& font)
    : font_(font), twipsPerPixel_(twipsPerPixel()),
      bmpAdvances_(std::make_unique<std::array<short, 0x10000>>()) {
    bmpAdvances_->fill(unknown);
    // The characters of most names, measured now, so that the probes made from this one for
    // each listing seldom load the font on a thread of their own.
    const QFontMetrics metrics(font_);
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        (*bmpAdvances_)[c] = static_cast<short>(metrics.horizontalAdvance(QChar(c)));
    }
}

// The copy gets its own table and map, so each thread's probe fills its cache without touching the
// other's.
TextProbe::TextProbe(const TextProbe& other)
    : text::WidthProbe(other), font_(other.font_), twipsPerPixel_(other.twipsPerPixel_),
      bmpAdvances_(std::make_unique<std::array<short, 0x10000>>(*other.bmpAdvances_)),
      otherAdvances_(other.otherAdvances_) {}

std::unique_ptr<text::WidthProbe> TextProbe::clone() const {
    return std::unique_ptr<text::WidthProbe>(new TextProbe(*this));
}

// Basic-plane code points are looked up in the table and others in the map; on a miss, either way,
// the character is measured once with the font's metrics and stored.
int TextProbe::advance(char32_t codePoint) {
    if (codePoint < 0x10000) {
        short& cached = (*bmpAdvances_)[codePoint];
        if (cached == unknown) {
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
        // A high surrogate followed by a low one is joined into one code point and both units are
        // consumed; an unpaired surrogate is measured as it stands.
        if (QChar::isHighSurrogate(codePoint) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            codePoint =
                QChar::surrogateToUcs4(static_cast<char16_t>(codePoint), text[i + 1].unicode());
            ++i;
        }
        pixels += advance(codePoint);
    }
    // The pixel sum becomes twips, for example 40 px at 15 twips per pixel is 600, plus 105 gives
    // 705.
    return emptyWidth + static_cast<float>(pixels * twipsPerPixel_);
}

} // namespace tolvane::controls
