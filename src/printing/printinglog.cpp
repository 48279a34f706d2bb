// SPDX-License-Identifier: MIT
#include "printing/printinglog.h"

namespace tolvane::platform {

Q_LOGGING_CATEGORY(printingLog, "tolvane.printing", QtWarningMsg)

} // namespace tolvane::platform
