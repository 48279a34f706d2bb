// SPDX-License-Identifier: MIT
// Without POSIX signals a write past a size limit fails as any other write does.
#include "system/filesizelimit.h"

namespace tolvane::system {

void failWritesPastTheSizeLimit() {}

} // namespace tolvane::system
