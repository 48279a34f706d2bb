// SPDX-License-Identifier: MIT
#include "printing/printedpages.h"

#include "controls/fonts.h"
#include "controls/twips.h"
#include "text/shownline.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tolvane::printing {

namespace {

// The key under which Qt's print dialog leaves the print system's options with the printer.
const auto cupsOptionsKey = static_cast<QPrintEngine::PrintEnginePropertyKey>(0xfe00);
// Each field is placed between these two marks, so any right-to-left text in it is laid out on its
// own and cannot reorder the fields around it across the tabs.
constexpr char16_t firstStrongIsolate = 0x2068;
constexpr char16_t popDirectionalIsolate = 0x2069;

} // namespace

// Works through the whole document once to count rows. A line that fits takes one row; otherwise
// it takes as many rows as its wrapped layout makes. A page starts at every linesPerPage_-th row
// and is recorded as a line and a row within that line.
PrintedPages::PrintedPages(QPaintDevice& device, const QRectF& paper,
                           const text::Document& document)
    : document_(document), font_(controls::documentFont(), &device),
      screen_(controls::documentFont(), 720.0 / controls::twipsPerPixel()),
      metrics_(font_, &device), lineHeight_(metrics_.lineSpacing()), width_(paper.width()),
      // 720 twips. A layout takes tab stops in the screen's pixels and scales them by the
      // font's resolution itself; measuring, the device's own pixels count.
      tabStop_(720.0 / controls::twipsPerPixel()), deviceTabStop_(device.logicalDpiX() / 2.0) {
    // Two line heights are kept for the footer and the rest holds whole lines, at least one even
    // on paper too short for it: paper 1000 high with lines of 50 gives a footer of 100 and 18
    // lines per page.
    footer_ = 2 * lineHeight_;
    linesPerPage_ = std::max(1, static_cast<int>((paper.height() - footer_) / lineHeight_));
    footerTop_ = paper.height() - footer_;
    advances_->fill(-1);
    std::int64_t rows = 0;
    for (int line = 0; line < document_.lineCount(); ++line) {
        const int count = rowsOf(document_.line(line));
        for (int row = 0; row < count; ++row, ++rows) {
            // Rows are counted across the whole document, so a page can start partway through a
            // wrapped line; with 18 lines per page, rows 0, 18 and 36 each open a page. A document
            // with no lines records no page start.
            if (rows % linesPerPage_ == 0) {
                pageStarts_.push_back({line, row});
            }
        }
    }
}

// Paints the pages given by index, in the order given, and starts a new device page before each
// one but the first. It returns false when stopped or when the device refuses a page; pages
// already painted stay. Progress goes up by one for each page painted.
bool PrintedPages::paint(QPainter& painter, QPrinter& device, const std::vector<int>& pages,
                         PrintProgress* progress) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The stop flag is checked before each page, so a stop takes effect at the next page
        // boundary.
        if (progress != nullptr && progress->stop.load(std::memory_order_relaxed)) {
            return false;
        }
        if (i > 0 && !device.newPage()) {
            return false;
        }
        paintPage(painter, pages[i]);
        if (progress != nullptr) {
            progress->page.fetch_add(1, std::memory_order_relaxed);
        }
    }
    return true;
}

void PrintedPages::paintPage(QPainter& painter, int page) {
    painter.setFont(font_);
    // pageStarts_ is indexed without a bounds check, so page must be one of the pages counted in
    // the constructor.
    const PageStart start = pageStarts_[static_cast<std::size_t>(page)];
    int row = 0;
    // Painting resumes at the recorded line and row and stops when the page's rows are used up.
    // This only matches the page starts because fits decides here as it did in the constructor.
    for (int line = start.line; line < document_.lineCount() && row < linesPerPage_; ++line) {
        const QString text = document_.line(line);
        const bool wrap = !fits(text);
        QTextLayout layout;
        layOut(layout, printedLine(text), wrap);
        // Only the first line on a page may begin partway through its rows; every later line
        // begins at its first row.
        for (int i = line == start.line ? start.row : 0;
             i < layout.lineCount() && row < linesPerPage_; ++i) {
            layout.lineAt(i).draw(&painter, QPointF(0, row * lineHeight_));
            ++row;
        }
    }
    footer(painter, page);
}

// A line fits when even the plain sum of its advances, tabs at the device's own stops, leaves
// room; only other lines are laid out to find where they wrap. Both passes decide alike.
bool PrintedPages::fits(QStringView line) {
    qreal x = 0;
    for (const QChar c : line) {
        if (c == QLatin1Char('\t')) {
            // A tab jumps to the next multiple of the device's stop: at x 130 with stops of 100 it
            // moves to 200.
            x = (std::floor(x / deviceTabStop_) + 1) * deviceTabStop_;
        } else if (c.isSurrogate()) {
            // A surrogate counts as the font's widest advance, so such text is overestimated
            // rather than measured.
            x += metrics_.maxWidth();
        } else {
            qreal& advance = (*advances_)[c.unicode()];
            // -1 marks a character not yet measured, so each character is measured only once.
            if (advance < 0) {
                advance = metrics_.horizontalAdvance(c);
            }
            x += advance;
        }
    }
    // A line fits only within nine tenths of the width: 900 of a 1000-wide page.
    return x <= width_ * 0.9;
}

// Turns a line into the text that is laid out. A line with fewer than two fields prints as
// ShownLine shows it, with no tabs of its own. Otherwise each field after the first follows a tab
// whose left stop is the position screen_.starts gives for that field.
PrintedPages::PrintedLine PrintedPages::printedLine(QStringView line) {
    const std::vector<text::ShownLine::Field> fields = text::ShownLine::fieldsOf(line);
    if (fields.size() < 2) {
        return {text::ShownLine(line).text(), {}};
    }
    const std::vector<qreal> starts = screen_.starts(line, fields);
    // A line that cannot run right to left shows the same without isolates, and prints in
    // three quarters of the time.
    const bool isolate = !text::ShownLine::leftToRightOnly(line);
    PrintedLine printed;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            printed.tabs.append(QTextOption::Tab(starts[i], QTextOption::LeftTab));
            printed.text += QLatin1Char('\t');
        }
        if (isolate) {
            printed.text += QChar(firstStrongIsolate);
        }
        // Only each field's span from..to is copied, so text outside the spans is dropped and each
        // gap between fields becomes one tab.
        printed.text += line.mid(fields[i].from, fields[i].to - fields[i].from);
        if (isolate) {
            printed.text += QChar(popDirectionalIsolate);
        }
    }
    return printed;
}

void PrintedPages::layOut(QTextLayout& layout, const PrintedLine& line, bool wrap) const {
    layout.setText(line.text);
    layout.setFont(font_);
    QTextOption option;
    // The base direction is fixed left to right, so a line that opens with right-to-left text is
    // not aligned to the right.
    option.setTextDirection(Qt::LeftToRight);
    option.setTabStopDistance(tabStop_);
    option.setTabs(line.tabs);
    // With wrapping off, the whole text is one row, however long it is.
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(width_);
    }
    layout.endLayout();
}

// This must match paintPage's choice. A line that fits takes one row without a layout; otherwise
// it takes its wrapped row count, and at least one, so even an empty layout uses a row.
int PrintedPages::rowsOf(QStringView line) {
    if (fits(line)) {
        return 1;
    }
    QTextLayout layout;
    layOut(layout, printedLine(line), true);
    return std::max(1, layout.lineCount());
}

void PrintedPages::footer(QPainter& painter, int page) const {
    painter.drawText(QRectF(0, footerTop_, width_, footer_), Qt::AlignCenter,
                     QStringLiteral("%1 / %2").arg(page + 1).arg(pageCount()));
}

// Returns the zero-based page indices to print, in print order. A page must pass both the dialog's
// from/to range and the print system's page-ranges. page-set then counts odd and even among the
// pages that passed, and last-page-first reverses the result.
std::vector<int> chosenPages(QPrinter& printer, int pageCount) {
    // The print system's choices that the dialog leaves with the printer, as name, value, ...
    const QStringList options = printer.printEngine()->property(cupsOptionsKey).toStringList();
    QString pageRanges;
    QString pageSet;
    // The list alternates name and value. A trailing name with no value is ignored, and a later
    // duplicate replaces an earlier one.
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == QLatin1String("page-ranges")) {
            pageRanges = options[i + 1];
        } else if (options[i] == QLatin1String("page-set")) {
            pageSet = options[i + 1];
        }
    }
    auto wanted = [&](int page) { // from 1
        if (printer.printRange() == QPrinter::PageRange &&
            (page < printer.fromPage() || page > printer.toPage())) {
            return false;
        }
        if (pageRanges.isEmpty()) {
            return true;
        }
        for (const QString& range : pageRanges.split(QLatin1Char(','))) {
            // The ranges are comma-separated: "3" is page 3, "2-5" is pages 2 to 5, and "7-" is
            // page 7 to the last. A part that is not a number reads as 0, so "-4" covers pages 1
            // to 4.
            const QStringList ends = range.split(QLatin1Char('-'));
            const int first = ends.first().trimmed().toInt();
            const int last = ends.size() > 1 && !ends.last().trimmed().isEmpty()
                                 ? ends.last().trimmed().toInt()
                                 : (ends.size() > 1 ? pageCount : first);
            if (page >= first && page <= last) {
                return true;
            }
        }
        return false;
    };
    std::vector<int> pages;
    for (int page = 1; page <= pageCount; ++page) {
        if (wanted(page)) {
            pages.push_back(page - 1);
        }
    }
    // Odd and even count within the pages chosen, as the print system counts a job's pages.
    if (pageSet == QLatin1String("odd") || pageSet == QLatin1String("even")) {
        // keep picks position 0 for odd and 1 for even: with pages 2, 3, 5 and 8 chosen, "odd"
        // keeps 2 and 5.
        const std::size_t keep = pageSet == QLatin1String("odd") ? 0 : 1;
        std::vector<int> set;
        for (std::size_t i = keep; i < pages.size(); i += 2) {
            set.push_back(pages[i]);
        }
        pages = std::move(set);
    }
    // The reversal comes after odd and even are picked, so they are counted in document order.
    if (printer.pageOrder() == QPrinter::LastPageFirst) {
        std::reverse(pages.begin(), pages.end());
    }
    return pages;
}

// Raises each margin to at least half an inch, or to the printer's minimum when that is larger.
// Margins that were set before are replaced even when they were wider.
void setPrintMargins(QPrinter& printer) {
    constexpr qreal halfInch = 36.0;
    QPageLayout layout = printer.pageLayout();
    // The units are switched to points first, so that 36 is half an inch and the minimum margins
    // are read in points.
    layout.setUnits(QPageLayout::Point);
    const QMarginsF least = layout.minimumMargins();
    layout.setMargins(QMarginsF(std::max(halfInch, least.left()), std::max(halfInch, least.top()),
                                std::max(halfInch, least.right()),
                                std::max(halfInch, least.bottom())));
    printer.setPageLayout(layout);
}

// A file counts as whole when it is at least 16 bytes long and its last 1024 bytes contain the PDF
// end-of-file marker; a file that is missing or cannot be read is not whole.
bool isWholePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16) {
        return false;
    }
    file.seek(std::max<qint64>(0, file.size() - 1024));
    return file.readAll().contains("%%EOF");
}

QRectF paperOf(QPrinter& printer) {
    // The rectangle inside the margins, in device pixels at the printer's resolution, which is the
    // area PrintedPages lays out on.
    return printer.pageLayout().paintRectPixels(printer.resolution());
}

} // namespace tolvane::printing
