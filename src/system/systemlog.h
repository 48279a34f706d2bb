// SPDX-License-Identifier: MIT
// Where the system layer says what it chose or gave up; quiet unless turned on with
// QT_LOGGING_RULES="tolvane.*=true".
#pragma once

#include <QLoggingCategory>

namespace tolvane::system {

// Writing files: fallbacks where a file system lacks a feature, copies of old content kept.
Q_DECLARE_LOGGING_CATEGORY(writerLog)

} // namespace tolvane::system
