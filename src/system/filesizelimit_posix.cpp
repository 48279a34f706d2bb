// SPDX-License-Identifier: MIT
#include "system/filesizelimit.h"

#include <csignal>

namespace tolvane::system {

void failWritesPastTheSizeLimit() {
    // SIGXFSZ would end the process; ignored, the write fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace tolvane::system
