// SPDX-License-Identifier: MIT
#include "printing/printedpages.h"

#include "controls/fonts.h"
#include "controls/twips.h"
#include "text/shownline.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <cmath>

namespace tolvane::platform {

namespace {

// Calls visit(line) for each line of the text, without an index of the lines.
template <typename Visit> bool forEachLine(QStringView text, Visit visit) {
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) {
            continue;
        }
        if (!visit(text.mid(start, i - start))) {
            return false;
        }
        if (i + 1 < size && text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n')) {
            ++i;
        }
        start = i + 1;
    }
    return true;
}

} // namespace

PrintedPages::PrintedPages(QPaintDevice& device, const QRectF& paper, QStringView text)
    : text_(text), font_(documentFont(), &device), metrics_(font_, &device),
      lineHeight_(metrics_.lineSpacing()), width_(paper.width()),
      // 720 twips. A layout takes tab stops in the screen's pixels and scales them by the
      // font's resolution itself; measuring, the device's own pixels count.
      tabStop_(720.0 / twipsPerPixel()), deviceTabStop_(device.logicalDpiX() / 2.0) {
    footer_ = 2 * lineHeight_;
    linesPerPage_ = std::max(1, static_cast<int>((paper.height() - footer_) / lineHeight_));
    footerTop_ = paper.height() - footer_;
    advances_->fill(-1);
    std::int64_t rows = 0;
    forEachLine(text_, [&](QStringView line) {
        rows += rowsOf(line);
        return true;
    });
    pageCount_ =
        static_cast<int>(std::max<std::int64_t>(1, (rows + linesPerPage_ - 1) / linesPerPage_));
}

bool PrintedPages::paint(QPainter& painter, QPrinter& device) {
    painter.setFont(font_);
    int page = 0;
    int row = 0;
    auto nextRow = [&]() {
        if (row < linesPerPage_) {
            return true;
        }
        footer(painter, page);
        if (!device.newPage()) {
            return false;
        }
        ++page;
        row = 0;
        return true;
    };
    const bool painted = forEachLine(text_, [&](QStringView line) {
        const ShownLine shown(line);
        QTextLayout layout;
        layOut(layout, shown.text(), fits(line));
        for (int i = 0; i < layout.lineCount(); ++i) {
            if (!nextRow()) {
                return false;
            }
            layout.lineAt(i).draw(&painter, QPointF(0, row * lineHeight_));
            ++row;
        }
        return true;
    });
    if (painted) {
        footer(painter, page);
    }
    return painted;
}

// A line fits when even the plain sum of its advances leaves room; only other lines are
// laid out to find where they wrap. Both passes decide alike.
bool PrintedPages::fits(QStringView line) {
    qreal x = 0;
    for (const QChar c : line) {
        if (c == QLatin1Char('\t')) {
            x = (std::floor(x / deviceTabStop_) + 1) * deviceTabStop_;
        } else if (c.isSurrogate()) {
            x += metrics_.maxWidth();
        } else {
            qreal& advance = (*advances_)[c.unicode()];
            if (advance < 0) {
                advance = metrics_.horizontalAdvance(c);
            }
            x += advance;
        }
    }
    return x <= width_ * 0.9;
}

void PrintedPages::layOut(QTextLayout& layout, const QString& shown, bool fits) const {
    layout.setText(shown);
    layout.setFont(font_);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setTabStopDistance(tabStop_);
    option.setWrapMode(fits ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width_);
    }
    layout.endLayout();
}

int PrintedPages::rowsOf(QStringView line) {
    if (fits(line)) {
        return 1;
    }
    QTextLayout layout;
    layOut(layout, ShownLine(line).text(), false);
    return std::max(1, layout.lineCount());
}

void PrintedPages::footer(QPainter& painter, int page) const {
    painter.drawText(QRectF(0, footerTop_, width_, footer_), Qt::AlignCenter,
                     QStringLiteral("%1 / %2").arg(page + 1).arg(pageCount_));
}

bool isWholePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16) {
        return false;
    }
    file.seek(std::max<qint64>(0, file.size() - 1024));
    return file.readAll().contains("%%EOF");
}

QRectF paperOf(QPrinter& printer) {
    return printer.pageLayout().paintRectPixels(printer.resolution());
}

} // namespace tolvane::platform
