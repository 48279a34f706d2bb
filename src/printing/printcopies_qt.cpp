// SPDX-License-Identifier: MIT
#include "printing/printcopies.h"

#include "printing/printedpages.h"

#include <QPainter>
#include <QPrinter>

namespace tolvane::printing {

PrintOutcome printCopies(QPrinter& printer, const text::Document& document, int copies,
                         PrintProgress* progress) {
    // Without a print system of our own to talk to, each copy is painted on the printer.
    PrintOutcome outcome;
    for (int copy = 0; copy < copies; ++copy) {
        QPainter painter;
        if (!painter.begin(&printer)) {
            return {false, QStringLiteral("the printer cannot be opened"), outcome.copiesPrinted};
        }
        PrintedPages pages(printer, paperOf(printer), document);
        const std::vector<int> chosen = chosenPages(printer, pages.pageCount());
        if (progress != nullptr) {
            progress->pages.store(static_cast<int>(chosen.size()) * copies);
        }
        const bool painted = pages.paint(painter, printer, chosen, progress);
        if (progress != nullptr && progress->stop.load()) {
            printer.abort(); // the job is not handed over
            painter.end();
            PrintOutcome stopped{false, {}, outcome.copiesPrinted};
            stopped.stopped = true;
            return stopped;
        }
        if (!painter.end() || !painted) {
            return {false, QStringLiteral("the printer refused the job"), outcome.copiesPrinted};
        }
        ++outcome.copiesPrinted;
    }
    return outcome;
}

} // namespace tolvane::printing
