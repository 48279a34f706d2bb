// SPDX-License-Identifier: MIT
#include "printing/printcopies.h"

#include "printing/printedpages.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cups/cups.h>

namespace tolvane::platform {

namespace {

struct SubmitOutcome {
    bool ok = false;
    QString reason; // the print system's reason when !ok
};

// Hands a finished PDF file to the print system as one job of one copy on the named queue.
SubmitOutcome submitPrintJob(const QByteArray& printerName, const QString& pdfFile,
                             const QString& title) {
    cups_option_t* options = nullptr;
    int optionCount = cupsAddOption("copies", "1", 0, &options);
    optionCount = cupsAddOption("document-format", "application/pdf", optionCount, &options);
    const int job = cupsPrintFile(printerName.constData(), QFile::encodeName(pdfFile).constData(),
                                  title.toUtf8().constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0) {
        return {false, QString::fromUtf8(cupsLastErrorString())};
    }
    return {true, {}};
}

} // namespace

PrintOutcome printCopies(QPrinter& printer, const QString& text, int copies) {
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
    PrintedPages pages(pdf, paperOf(pdf), text);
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
}

} // namespace tolvane::platform
