// SPDX-License-Identifier: MIT
#pragma once

namespace tolvane::system {

struct ClosedStreams {
    bool input = false;
    bool output = false;
    bool error = false;
};

// Opens the null device in the place of each of standard input, output and error that the
// process was started without, so that no descriptor the program or its libraries open later
// takes that place and receives what was meant for the stream. Tells which were closed; call it
// before anything else opens a file.
[[nodiscard]] ClosedStreams occupyClosedStandardStreams();

} // namespace tolvane::system
