// SPDX-License-Identifier: MIT
#pragma once

#include "printing/textprinter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringView>
#include <QTextOption>

#include "text/document.h"
#include "view/fieldstops.h"

#include <array>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;
class QPrinter;
class QTextLayout;

namespace tolvane::printing {

// The text laid out on a device's pages, one page at a time: the document font, long lines
// wrapped, each line once, page numbers at the foot. Every field of a line (the text between two
// gaps) starts at the tab stop where the screen shows it: where a tab goes is decided by the
// screen's measure of the text, the measure the gaps were chosen with, and the stops stand every
// half inch on every device.
class PrintedPages final {
public:
    PrintedPages(QPaintDevice& device, const QRectF& paper, const text::Document& document);
    Q_DISABLE_COPY_MOVE(PrintedPages)

    [[nodiscard]] int pageCount() const { return static_cast<int>(pageStarts_.size()); }

    // Paints the pages (counted from 0) in the order given, each with its number in the whole
    // at the foot, starting on the device's current page; false when the device would not start
    // a page, or when `progress` (counting each page painted) asks to stop.
    [[nodiscard]] bool paint(QPainter& painter, QPrinter& device, const std::vector<int>& pages,
                             PrintProgress* progress = nullptr);

private:
    // A line made ready for the page: its fields joined by single tabs, each tab going to where
    // the screen starts the next field.
    struct PrintedLine {
        QString text;
        QList<QTextOption::Tab> tabs;
    };
    // Where a page begins: a line, and a row of it when it wraps.
    struct PageStart {
        int line;
        int row;
    };

    void paintPage(QPainter& painter, int page);
    [[nodiscard]] bool fits(QStringView line);
    [[nodiscard]] PrintedLine printedLine(QStringView line);
    void layOut(QTextLayout& layout, const PrintedLine& line, bool wrap) const;
    [[nodiscard]] int rowsOf(QStringView line);
    void footer(QPainter& painter, int page) const;

    const text::Document& document_;
    QFont font_;
    view::FieldStops screen_;
    QFontMetricsF metrics_;
    qreal lineHeight_;
    qreal width_;
    qreal tabStop_;
    qreal deviceTabStop_;
    qreal footer_ = 0;
    qreal footerTop_ = 0;
    int linesPerPage_ = 1;
    std::vector<PageStart> pageStarts_;
    // The advance of each character seen, -1 before it is measured.
    std::unique_ptr<std::array<qreal, 0x10000>> advances_ =
        std::make_unique<std::array<qreal, 0x10000>>();
};

// The pages chosen in the print dialog, counted from 0, in the order they are to come out: those
// of the range "from … to" or of the list of pages, the odd or the even ones of those, and the
// last first where so chosen.
[[nodiscard]] std::vector<int> chosenPages(QPrinter& printer, int pageCount);
// Sets margins of half an inch on the printer's page, or the printer's least where it cannot
// print that near the edge.
void setPrintMargins(QPrinter& printer);
// The part of the printer's page that may be painted on, in its pixels.
[[nodiscard]] QRectF paperOf(QPrinter& printer);
// Whether a PDF file was written to its end.
[[nodiscard]] bool isWholePdf(const QString& path);

} // namespace tolvane::printing
