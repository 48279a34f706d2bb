// SPDX-License-Identifier: MIT
#pragma once

#include "system/contentpieces.h"
#include "system/filewriter.h"

#include <QByteArray>

#include <atomic>

#include <sys/stat.h>

namespace tolvane::system {

// Writes the file where it is, keeping its inode, owner, mode and other names: its old content
// is first copied aside (see writeFileContents) and put back if the new content cannot be
// written whole or `stop` is set before it is; the copy is removed once either is done.
[[nodiscard]] WriteOutcome rewriteInPlace(const QByteArray& path, const struct stat& old,
                                          ContentPieces& content, const std::atomic<bool>* stop);

} // namespace tolvane::system
