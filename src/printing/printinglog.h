// SPDX-License-Identifier: MIT
// Where printing says what it gave up; quiet unless turned on with
// QT_LOGGING_RULES="tolvane.*=true".
#pragma once

#include <QLoggingCategory>

namespace tolvane::printing {

Q_DECLARE_LOGGING_CATEGORY(printingLog)

} // namespace tolvane::printing
