// SPDX-License-Identifier: MIT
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
// in the print dialog: the document font, tab stops every half inch on every printer, long
// lines wrapped, each line once, page numbers at the foot. Pages are laid out one at a time, so
// the cost per page and the memory do not grow with the length of the document. Printing to a
// PDF file puts all copies into that one file. A failure stops before the next copy; copies
// already handed over stay printed, and a copy that could not be made whole is never handed
// over. The printer's settings (the number of copies among them) are left as they were.
[[nodiscard]] PrintOutcome printText(QPrinter& printer, const QString& text, int copies);

} // namespace tolvane::platform
