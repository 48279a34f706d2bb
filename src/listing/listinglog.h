// SPDX-License-Identifier: MIT
// Where the listing says what it gave up; quiet unless turned on with
// QT_LOGGING_RULES="tolvane.*=true".
#pragma once

#include <QLoggingCategory>

namespace tolvane::listing {

Q_DECLARE_LOGGING_CATEGORY(listingLog)

} // namespace tolvane::listing
