// SPDX-License-Identifier: MIT
#include "listing/listinglog.h"

namespace tolvane {

Q_LOGGING_CATEGORY(listingLog, "tolvane.listing", QtWarningMsg)

} // namespace tolvane
