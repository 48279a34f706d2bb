// SPDX-License-Identifier: MIT
#include "system/systemlog.h"

namespace tolvane::system {

Q_LOGGING_CATEGORY(writerLog, "tolvane.writer", QtWarningMsg)

} // namespace tolvane::system
