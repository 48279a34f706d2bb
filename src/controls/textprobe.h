// SPDX-License-Identifier: MIT
#pragma once

#include "text/widthprobe.h"

#include <QFont>
#include <QString>

#include <array>
#include <memory>
#include <unordered_map>

namespace tolvane::controls {

// A hidden self-sizing label with a single-line border, used to measure how wide a text is in
// the window font. The width is the plain sum of the characters' advances (no kerning) plus the
// border, in twips; the empty caption measures 105 twips.
class TextProbe final : public text::WidthProbe {
public:
    explicit TextProbe(const QFont& font);

    void setCaption(const QString& caption) { caption_ = caption; }
    [[nodiscard]] const QString& caption() const { return caption_; }
    // The width with the current caption.
    [[nodiscard]] float width() { return measure(caption_); }

    [[nodiscard]] float measure(QStringView text) override;
    [[nodiscard]] std::unique_ptr<text::WidthProbe> clone() const override;

private:
    [[nodiscard]] int advance(char32_t codePoint);
    // A probe of the same font with what this one has measured already, for another thread.
    TextProbe(const TextProbe& other);

    QFont font_;
    double twipsPerPixel_;
    QString caption_;
    // Advances are cached per character: one font-metrics call per name would dominate a
    // listing of a million files.
    std::unique_ptr<std::array<short, 0x10000>> bmpAdvances_;
    std::unordered_map<char32_t, int> otherAdvances_;
};

} // namespace tolvane::controls
