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

// Lays the text out on the device's pages and paints them, one page after another.
void paintText(QPainter& painter, QPrinter& device, const QString& text) {
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    document.setDefaultFont(documentFont());
    document.setDocumentMargin(0);
    QTextOption option;
    option.setTabStopDistance(device.logicalDpiX() / 2.0); // 720 twips
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(text);

    const QRectF page = device.pageLayout().paintRectPixels(device.resolution());
    const qreal footer = QFontMetricsF(documentFont(), &device).lineSpacing() * 2;
    const QSizeF body(page.width(), page.height() - footer);
    document.setPageSize(body);
    const int pages = document.pageCount();
    painter.setFont(QFont(documentFont(), &device));
    for (int index = 0; index < pages; ++index) {
        if (index > 0) {
            device.newPage();
        }
        painter.save();
        painter.translate(0, -index * body.height());
        document.drawContents(&painter, QRectF(QPointF(0, index * body.height()), body));
        painter.restore();
        painter.drawText(QRectF(0, body.height(), body.width(), footer), Qt::AlignCenter,
                         QStringLiteral("%1 / %2").arg(index + 1).arg(pages));
    }
}

PrintOutcome printToFile(QPrinter& printer, const QString& text, int copies) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return {false, QStringLiteral("the file cannot be written"), 0};
    }
    for (int copy = 0; copy < copies; ++copy) {
        if (copy > 0) {
            printer.newPage();
        }
        paintText(painter, printer, text);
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
    PrintOutcome outcome;
    for (int copy = 0; copy < copies; ++copy) {
        QPainter painter;
        if (!painter.begin(&printer)) {
            return {false, QStringLiteral("the printer cannot be opened"), outcome.copiesPrinted};
        }
        paintText(painter, printer, text);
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
    paintText(painter, pdf, text);
    if (!painter.end()) {
        return {false, QStringLiteral("the pages cannot be made"), 0};
    }
    PrintOutcome outcome;
    for (int copy = 0; copy < copies; ++copy) {
        const SubmitOutcome submitted = submitPrintJob(
            printer.printerName().toUtf8(), pdf.outputFileName(), QStringLiteral("Tolvane"));
        if (!submitted.ok) {
            return {false, submitted.reason, outcome.copiesPrinted};
        }
        ++outcome.copiesPrinted;
    }
    return outcome;
#endif
}

} // namespace tolvane::platform
