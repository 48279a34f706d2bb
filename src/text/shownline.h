// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace tolvane::text {

// A line of the document as it is laid out on screen and on paper: every field (a run of text
// between gaps, a gap being blanks and tabs with at least one tab) is wrapped in a first-strong
// isolate, so that no name can move or reverse the characters around it; the line itself is
// laid out left to right. The shown text differs from the line only by those marks.
class ShownLine final {
public:
    explicit ShownLine(QStringView line);

    [[nodiscard]] const QString& text() const { return text_; }
    // A column of the line as a column of the shown text, and back; a column on a mark goes
    // to the nearest column of the line.
    [[nodiscard]] qsizetype toShown(qsizetype column) const;
    [[nodiscard]] qsizetype toLine(qsizetype shownColumn) const;

    // A run of text between gaps, by its columns in the line.
    struct Field {
        qsizetype from;
        qsizetype to;
    };
    [[nodiscard]] const std::vector<Field>& fields() const { return fields_; }
    // The fields alone, without making the shown text.
    [[nodiscard]] static std::vector<Field> fieldsOf(QStringView line);
    // Whether nothing in the line can run right to left or change direction, so that it shows
    // the same without the isolates.
    [[nodiscard]] static bool leftToRightOnly(QStringView line);

private:
    QString text_;
    std::vector<Field> fields_;
};

} // namespace tolvane::text
