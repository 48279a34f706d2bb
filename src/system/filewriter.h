// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QString>

namespace tolvane::platform {

struct WriteOutcome {
    bool ok = false;
    QString reason; // the system's reason, or what makes the target no file to write
};

// Makes the file at the path hold exactly the bytes, never leaving an existing file half
// written, and never blocking on a target that waits for a partner:
// - a new file, or an existing one with a single name, in a directory that may be written, is
//   written beside it and renamed over it once whole, keeping its mode, owner and group;
// - a file with other names, one in a directory that may not be written, or one whose owner
//   could not be kept that way, is written where it is, after its old content has been copied
//   aside (beside it, else in the temporary directory) and put back if the write fails;
// - a character device (a terminal, /dev/null) is written to directly;
// - a named pipe, a socket, a block device or a directory is refused, and nothing is written.
// A file that the user may not write is not replaced.
[[nodiscard]] WriteOutcome writeFileContents(const QString& path, QByteArrayView bytes);

} // namespace tolvane::platform
