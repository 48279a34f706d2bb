// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

namespace tolvane::platform {

// Where the fields of a line start as the document view lays the line out: each field (the text
// between two gaps) at the tab stop that the text and blanks before it reach on screen. Paper
// and saved files place the fields by these stops, so that they stand where the screen shows
// them whatever their own measure of the text.
class FieldStops final {
public:
    // The view's font and its distance between tab stops, in the screen's pixels.
    FieldStops(const QFont& font, qreal tabStop);

    // The x of each field's start, in the screen's pixels from the line's start; the first is 0.
    [[nodiscard]] std::vector<qreal> starts(QStringView line);
    [[nodiscard]] qreal tabStop() const { return tabStop_; }

private:
    [[nodiscard]] qreal advance(QStringView text);

    QFontMetricsF metrics_;
    qreal tabStop_;
    // Texts that recur (dates, times, blanks) are measured once.
    QHash<QString, qreal> measured_;
};

} // namespace tolvane::platform
