// SPDX-License-Identifier: MIT
#include "system/systemlog.h"

namespace tolvane::platform {

Q_LOGGING_CATEGORY(writerLog, "tolvane.writer", QtWarningMsg)

} // namespace tolvane::platform
