#include "platform/textprinter.h"

#include "platform/fonts.h"
#include "platform/printjob.h"
#include "platform/shownline.h"
#include "platform/twips.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextLayout>

#include <array>
#include <cmath>
#include <memory>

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

// The text laid out on the device's pages, one page at a time.
class Pages {
public:
    Pages(QPaintDevice& device, const QRectF& paper, QStringView text)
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

    [[nodiscard]] int pageCount() const { return pageCount_; }

    // Paints every page, from the current one on; false when the device would not start a page.
    bool paint(QPainter& painter, QPrinter& device) {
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

private:
    // A line fits when even the plain sum of its advances leaves room; only other lines are
    // laid out to find where they wrap. Both passes decide alike.
    [[nodiscard]] bool fits(QStringView line) {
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

    void layOut(QTextLayout& layout, const QString& shown, bool fits) const {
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

    [[nodiscard]] int rowsOf(QStringView line) {
        if (fits(line)) {
            return 1;
        }
        QTextLayout layout;
        layOut(layout, ShownLine(line).text(), false);
        return std::max(1, layout.lineCount());
    }

    void footer(QPainter& painter, int page) const {
        painter.drawText(QRectF(0, footerTop_, width_, footer_), Qt::AlignCenter,
                         QStringLiteral("%1 / %2").arg(page + 1).arg(pageCount_));
    }

    QStringView text_;
    QFont font_;
    QFontMetricsF metrics_;
    qreal lineHeight_;
    qreal width_;
    qreal tabStop_;
    qreal deviceTabStop_;
    qreal footer_ = 0;
    qreal footerTop_ = 0;
    int linesPerPage_ = 1;
    int pageCount_ = 1;
    // The advance of each character seen, -1 before it is measured.
    std::unique_ptr<std::array<qreal, 0x10000>> advances_ =
        std::make_unique<std::array<qreal, 0x10000>>();
};

// Whether a PDF file was written to its end.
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

// Paints the copies one after another onto a printer that is a PDF file.
PrintOutcome printToFile(QPrinter& printer, const QString& text, int copies) {
    const QString incomplete = QStringLiteral("the file could not be written whole");
    QPainter painter;
    if (!painter.begin(&printer)) {
        return {false, QStringLiteral("the file cannot be written"), 0};
    }
    Pages pages(printer, paperOf(printer), text);
    for (int copy = 0; copy < copies; ++copy) {
        if ((copy > 0 && !printer.newPage()) || !pages.paint(painter, printer)) {
            painter.end();
            return {false, incomplete, 0};
        }
    }
    if (!painter.end() || !isWholePdf(printer.outputFileName())) {
        return {false, incomplete, 0};
    }
    return {true, {}, copies};
}

} // namespace

PrintOutcome printText(QPrinter& printer, const QString& text, int copies) {
    if (copies < 1) {
        return {};
    }
    // One copy per job or per pass: the dialog's count stays for the next time it opens.
    const int chosenCopies = printer.copyCount();
    printer.setCopyCount(1);
    struct Restore {
        QPrinter& printer;
        int copies;
        ~Restore() { printer.setCopyCount(copies); }
    } restore{printer, chosenCopies};

    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return printToFile(printer, text, copies);
    }
    if (printer.printerName().isEmpty()) {
        return {false, QStringLiteral("no printer is available"), 0};
    }
#ifdef TOLVANE_PORTABLE_PLATFORM
    // Without a print system of our own to talk to, each copy is painted on the printer.
    PrintOutcome outcome;
    for (int copy = 0; copy < copies; ++copy) {
        QPainter painter;
        if (!painter.begin(&printer)) {
            return {false, QStringLiteral("the printer cannot be opened"), outcome.copiesPrinted};
        }
        Pages pages(printer, paperOf(printer), text);
        const bool painted = pages.paint(painter, printer);
        if (!painter.end() || !painted) {
            return {false, QStringLiteral("the printer refused the job"), outcome.copiesPrinted};
        }
        ++outcome.copiesPrinted;
    }
    return outcome;
#else
    // The pages are made once, as PDF, and handed to the print system once per copy, so that
    // each copy is a job whose failure can be told.
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        return {false, folder.errorString(), 0};
    }
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(folder.filePath(QStringLiteral("listing.pdf")));
    pdf.setPageLayout(printer.pageLayout());
    pdf.setDocName(printer.docName());
    const QString unmade = QStringLiteral("the pages could not be made whole");
    QPainter painter;
    if (!painter.begin(&pdf)) {
        return {false, unmade, 0};
    }
    Pages pages(pdf, paperOf(pdf), text);
    const bool painted = pages.paint(painter, pdf);
    if (!painter.end() || !painted || !isWholePdf(pdf.outputFileName())) {
        return {false, unmade, 0};
    }
    PrintOutcome outcome;
    for (int copy = 0; copy < copies; ++copy) {
        const SubmitOutcome submitted =
            submitPrintJob(printer.printerName().toUtf8(), pdf.outputFileName(), printer.docName());
        if (!submitted.ok) {
            return {false, submitted.reason, outcome.copiesPrinted};
        }
        ++outcome.copiesPrinted;
    }
    return outcome;
#endif
}

} // namespace tolvane::platform
