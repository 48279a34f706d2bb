#pragma once

#include <QString>

class QPrinter;

namespace tolvane::platform {

struct PrintOutcome {
    bool ok = true;
    QString reason;
    int copiesPrinted = 0;
};

// Prints the plain text once per copy, each copy a print job of its own, on the printer chosen
// in the print dialog: the document font, tab stops every half inch, long lines wrapped, page
// numbers at the foot. Printing to a PDF file puts all copies into that one file. A failure
// stops before the next copy; copies already handed over stay printed.
[[nodiscard]] PrintOutcome printText(QPrinter& printer, const QString& text, int copies);

} // namespace tolvane::platform
