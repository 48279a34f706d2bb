// SPDX-License-Identifier: MIT
#pragma once

#include "text/document.h"

#include <QString>

#include <atomic>

class QPrinter;

namespace tolvane::printing {

struct PrintOutcome {
    bool ok = true;
    QString reason;
    int copiesPrinted = 0;
    bool stopped = false; // stopped on request: nothing more was handed over, and nothing is told
};

// How far a print has come, for a window to show, and how it is stopped: at the next page,
// before any job is handed over for what is unfinished.
struct PrintProgress {
    std::atomic<bool> stop{false};
    std::atomic<int> page{0};  // pages painted so far
    std::atomic<int> pages{0}; // pages to paint in all, once they are counted
};

// Prints the document once per copy, each copy a print job of its own, on the printer chosen
// in the print dialog: the document font, tab stops every half inch on every printer, long
// lines wrapped, each line once, page numbers at the foot. Pages are laid out one at a time, so
// the cost per page and the memory do not grow with the length of the document. Printing to a
// PDF file puts all copies into that one file, which is written as a save writes a file: made
// aside and put in place once whole, so that a stop or a failure leaves an existing file as it
// was. A failure stops before the next copy; copies already handed over stay printed, and a
// copy that could not be made whole is never handed over. The printer's settings (the number
// of copies and the file's name among them) are left as they were. A print stopped through
// `progress` hands over no job it has not handed over already.
[[nodiscard]] PrintOutcome printText(QPrinter& printer, const text::Document& document, int copies,
                                     PrintProgress* progress = nullptr);

} // namespace tolvane::printing
