// SPDX-License-Identifier: MIT
#pragma once

#include "printing/textprinter.h"

#include <QString>

class QPrinter;

namespace tolvane::printing {

// Prints the copies on a printer of the print system, each copy a job of its own, stopping at
// the first that fails; a copy that could not be made whole is never handed over.
[[nodiscard]] PrintOutcome printCopies(QPrinter& printer, const text::Document& document,
                                       int copies, PrintProgress* progress);

} // namespace tolvane::printing
