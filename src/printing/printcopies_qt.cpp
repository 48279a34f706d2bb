// SPDX-License-Identifier: MIT
#include "printing/printcopies.h"

#include "printing/printedpages.h"

#include <QPainter>
#include <QPrinter>

namespace tolvane::platform {

PrintOutcome printCopies(QPrinter& printer, const QString& text, int copies) {
    // Without a print system of our own to talk to, each copy is painted on the printer.
    PrintOutcome outcome;
    for (int copy = 0; copy < copies; ++copy) {
        QPainter painter;
        if (!painter.begin(&printer)) {
            return {false, QStringLiteral("the printer cannot be opened"), outcome.copiesPrinted};
        }
        PrintedPages pages(printer, paperOf(printer), text);
        const bool painted = pages.paint(painter, printer, chosenPages(printer, pages.pageCount()));
        if (!painter.end() || !painted) {
            return {false, QStringLiteral("the printer refused the job"), outcome.copiesPrinted};
        }
        ++outcome.copiesPrinted;
    }
    return outcome;
}

} // namespace tolvane::platform
