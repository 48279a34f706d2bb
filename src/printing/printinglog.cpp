// SPDX-License-Identifier: MIT
#include "printing/printinglog.h"

namespace tolvane::printing {

Q_LOGGING_CATEGORY(printingLog, "tolvane.printing", QtWarningMsg)

} // namespace tolvane::printing
