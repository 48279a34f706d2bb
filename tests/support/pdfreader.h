// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tolvane::test {

// A word of a PDF file as poppler's pdftotext places it, in points from the page's top left.
struct PdfWord {
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    QString text;
};

// A printed line: the words that stand at one height, from left to right.
struct PdfLine {
    double y = 0;
    std::vector<PdfWord> words;
    [[nodiscard]] QString text() const;
};

[[nodiscard]] int pdfPageCount(const QString& pdf);
// The lines of each page from firstPage to lastPage (counted from 1), top to bottom.
[[nodiscard]] std::vector<std::vector<PdfLine>> pdfLines(const QString& pdf, int firstPage,
                                                         int lastPage);
// The line whose first word is the text, or nullptr.
[[nodiscard]] const PdfLine* lineStartingWith(const std::vector<PdfLine>& lines,
                                              const QString& first);
// Whether x stands on a tab stop of 720 twips (36 points) from the margin, give or take half a
// point.
[[nodiscard]] bool onTabStop(double x, double margin);

} // namespace tolvane::test
