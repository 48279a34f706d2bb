#include "platform/textprinter.h"

#include "platform/fonts.h"
#include "platform/printjob.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

namespace tolvane::platform {

namespace {

// The text laid out on the device's pages once, to be painted as often as there are copies.
class PagedText {
public:
    PagedText(QPrinter& device, const QString& text) {
        document_.documentLayout()->setPaintDevice(&device);
        document_.setDefaultFont(documentFont());
        document_.setDocumentMargin(0);
        QTextOption option;
        option.setTabStopDistance(device.logicalDpiX() / 2.0); // 720 twips
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document_.setDefaultTextOption(option);
        document_.setPlainText(text);

        const QRectF page = device.pageLayout().paintRectPixels(device.resolution());
        footer_ = QFontMetricsF(documentFont(), &device).lineSpacing() * 2;
        body_ = QSizeF(page.width(), page.height() - footer_);
        document_.setPageSize(body_);
        pages_ = document_.pageCount();
        font_ = QFont(documentFont(), &device);
    }

    // Paints every page, each with its number at the foot, starting on the current page.
    void paint(QPainter& painter, QPrinter& device) {
        painter.setFont(font_);
        for (int index = 0; index < pages_; ++index) {
            if (index > 0) {
                device.newPage();
            }
            painter.save();
            painter.translate(0, -index * body_.height());
            document_.drawContents(&painter, QRectF(QPointF(0, index * body_.height()), body_));
            painter.restore();
            painter.drawText(QRectF(0, body_.height(), body_.width(), footer_), Qt::AlignCenter,
                             QStringLiteral("%1 / %2").arg(index + 1).arg(pages_));
        }
    }

private:
    QTextDocument document_;
    QSizeF body_;
    qreal footer_ = 0;
    int pages_ = 0;
    QFont font_;
};

PrintOutcome printToFile(QPrinter& printer, const QString& text, int copies) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return {false, QStringLiteral("the file cannot be written"), 0};
    }
    PagedText pages(printer, text);
    for (int copy = 0; copy < copies; ++copy) {
        if (copy > 0) {
            printer.newPage();
        }
        pages.paint(painter, printer);
    }
    if (!painter.end()) {
        return {false, QStringLiteral("the file cannot be written"), 0};
    }
    return {true, {}, copies};
}

} // namespace

PrintOutcome printText(QPrinter& printer, const QString& text, int copies) {
    if (copies < 1) {
        return {};
    }
    printer.setCopyCount(1);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return printToFile(printer, text, copies);
    }
    if (printer.printerName().isEmpty()) {
        return {false, QStringLiteral("no printer is available"), 0};
    }
#ifdef TOLVANE_PORTABLE_PLATFORM
    // Without a print system of our own to talk to, each copy is painted on the printer.
    PagedText pages(printer, text);
    PrintOutcome outcome;
    for (int copy = 0; copy < copies; ++copy) {
        QPainter painter;
        if (!painter.begin(&printer)) {
            return {false, QStringLiteral("the printer cannot be opened"), outcome.copiesPrinted};
        }
        pages.paint(painter, printer);
        if (!painter.end()) {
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
    QPainter painter;
    if (!painter.begin(&pdf)) {
        return {false, QStringLiteral("the pages cannot be made"), 0};
    }
    PagedText(pdf, text).paint(painter, pdf);
    if (!painter.end()) {
        return {false, QStringLiteral("the pages cannot be made"), 0};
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
