// SPDX-License-Identifier: MIT
#include "system/standardstreams.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace tolvane::system {

namespace {

// True when the descriptor was closed and now holds the null device.
bool occupy(int fd, int flags) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
        return false;
    }
    // The lowest free descriptor is taken: this one, as those below it are open by now.
    const int opened = ::open("/dev/null", flags | O_CLOEXEC);
    if (opened >= 0 && opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
    }
    return true;
}

} // namespace

ClosedStreams occupyClosedStandardStreams() {
    ClosedStreams closed;
    closed.input = occupy(0, O_RDONLY);
    closed.output = occupy(1, O_WRONLY);
    closed.error = occupy(2, O_WRONLY);
    return closed;
}

} // namespace tolvane::system
