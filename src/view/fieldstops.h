// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QTextLayout>

#include "text/shownline.h"

#include <vector>

namespace tolvane::view {

// Lays a line out as the document view shows it, on one row: its shown text (fields isolated)
// left to right, in the font, with tab stops that far apart.
void layOutOnScreen(QTextLayout& layout, const QString& shownText, const QFont& font,
                    qreal tabStop);

// Where the fields of a line start as the document view lays the line out: each field (the text
// between two gaps) at the tab stop that the text and blanks before it reach on screen. Paper
// and saved files place the fields by these stops, so that they stand where the screen shows
// them whatever their own measure of the text.
class FieldStops final {
public:
    // The view's font and its distance between tab stops, in the screen's pixels.
    FieldStops(const QFont& font, qreal tabStop);

    // The x of each field's start, in the screen's pixels from the line's start; the first is 0.
    // The line's fields as ShownLine::fieldsOf gives them.
    [[nodiscard]] std::vector<qreal> starts(QStringView line,
                                            const std::vector<text::ShownLine::Field>& fields);
    [[nodiscard]] qreal tabStop() const { return tabStop_; }

private:
    // A text measured whole, kept when it is short enough to recur.
    [[nodiscard]] qreal advance(QStringView text);
    // A field's width: for Latin text the sum of its characters' advances and of the kerning of
    // each pair, which is what shaping gives it, from tables filled as characters are seen, as
    // names and sizes rarely recur; other text measured whole.
    [[nodiscard]] qreal fieldAdvance(QStringView text);
    [[nodiscard]] qreal characterAdvance(char16_t c);
    // The starts as the view's own layout gives them, to the last rounding.
    [[nodiscard]] std::vector<qreal> laidOutStarts(QStringView line) const;

    QFont font_;
    QFontMetricsF metrics_;
    qreal tabStop_;
    // Texts of other scripts that recur (dates, times) are measured once.
    QHash<QString, qreal> measured_;
    // Advances of the Latin characters, and the kerning of their pairs; NaN before measured.
    std::vector<float> advances_;
    std::vector<float> kerning_;
};

} // namespace tolvane::view
