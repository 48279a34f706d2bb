// SPDX-License-Identifier: MIT
#pragma once

#include "printing/textprinter.h"

#include <QString>

class QPrinter;

namespace tolvane::platform {

// Prints the copies on a printer of the print system, each copy a job of its own, stopping at
// the first that fails; a copy that could not be made whole is never handed over.
[[nodiscard]] PrintOutcome printCopies(QPrinter& printer, const Document& document, int copies,
                                       PrintProgress* progress);

} // namespace tolvane::platform
