// SPDX-License-Identifier: MIT
#include "printing/textprinter.h"

#include "printing/printcopies.h"
#include "printing/printedpages.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace tolvane::printing {

namespace {

// Paints the copies one after another onto a printer that is a PDF file.
PrintOutcome printToFile(QPrinter& printer, const text::Document& document, int copies,
                         PrintProgress* progress) {
    const QString incomplete = QStringLiteral("the file could not be written whole");
    QPainter painter;
    if (!painter.begin(&printer)) {
        return {false, QStringLiteral("the file cannot be written"), 0};
    }
    PrintedPages pages(printer, paperOf(printer), document);
    const std::vector<int> chosen = chosenPages(printer, pages.pageCount());
    if (progress != nullptr) {
        progress->pages.store(static_cast<int>(chosen.size()) * copies);
    }
    for (int copy = 0; copy < copies; ++copy) {
        if ((copy > 0 && !printer.newPage()) || !pages.paint(painter, printer, chosen, progress)) {
            painter.end();
            if (progress != nullptr && progress->stop.load()) {
                // A file stopped half way is no print of the listing.
                QFile::remove(printer.outputFileName());
                PrintOutcome stopped{false, {}, 0};
                stopped.stopped = true;
                return stopped;
            }
            return {false, incomplete, 0};
        }
    }
    if (!painter.end() || !isWholePdf(printer.outputFileName())) {
        return {false, incomplete, 0};
    }
    return {true, {}, copies};
}

} // namespace

PrintOutcome printText(QPrinter& printer, const text::Document& document, int copies,
                       PrintProgress* progress) {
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

    setPrintMargins(printer);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return printToFile(printer, document, copies, progress);
    }
    if (printer.printerName().isEmpty()) {
        return {false, QStringLiteral("no printer is available"), 0};
    }
    return printCopies(printer, document, copies, progress);
}

} // namespace tolvane::printing
