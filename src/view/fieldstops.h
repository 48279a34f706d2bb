// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QStringView>

#include <vector>

namespace tolvane::platform {

// Where the fields of a line start as the document view lays the line out: each field (the text
// between two gaps) at the tab stop that the text and blanks before it reach on screen. Paper
// and saved files place the fields by these stops, so that they stand where the screen shows
// them whatever their own measure of the text. The line is laid out as the view lays it out,
// since the layout's own rounding decides at the edge of a stop.
class FieldStops final {
public:
    // The view's font and its distance between tab stops, in the screen's pixels.
    FieldStops(const QFont& font, qreal tabStop);

    // The x of each field's start, in the screen's pixels from the line's start; the first is 0.
    [[nodiscard]] std::vector<qreal> starts(QStringView line) const;
    [[nodiscard]] qreal tabStop() const { return tabStop_; }

private:
    QFont font_;
    qreal tabStop_;
};

} // namespace tolvane::platform
