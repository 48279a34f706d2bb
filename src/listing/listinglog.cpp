// SPDX-License-Identifier: MIT
#include "listing/listinglog.h"

namespace tolvane::listing {

Q_LOGGING_CATEGORY(listingLog, "tolvane.listing", QtWarningMsg)

} // namespace tolvane::listing
