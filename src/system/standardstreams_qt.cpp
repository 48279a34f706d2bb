// SPDX-License-Identifier: MIT
// Without POSIX descriptors the standard streams cannot be taken by another file.
#include "system/standardstreams.h"

namespace tolvane::system {

ClosedStreams occupyClosedStandardStreams() {
    return {};
}

} // namespace tolvane::system
