// SPDX-License-Identifier: MIT
#pragma once

#include "system/contentpieces.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <optional>

namespace tolvane::system {

struct WriteOutcome {
    bool ok = false;
    QString reason; // the system's reason, or what makes the target no file to write
    // The name was taken when the file was to be made, and it was left as it was.
    bool existed = false;
    // Stopped before the new content was put in place: the target is as it was.
    bool stopped = false;
};

// Whether a file that exists at the name, or appears there while the new one is written, may be
// replaced.
enum class Overwrite { Allowed, Never };

// Makes the file at the path (in the system's bytes) hold exactly the bytes, never leaving an
// existing file half written, and never blocking on a target that waits for a partner:
// - a new file is written unnamed (or under a hidden name where the file system cannot) and
//   linked to its name once whole, so that a save that is killed leaves nothing behind; with
//   Overwrite::Never a file that appeared meanwhile is kept and `existed` is set;
// - an existing file with a single name, in a directory that may be written, is replaced the
//   same way, keeping its mode, owner and group;
// - a file with other names, one in a directory that may not be written, or one whose owner
//   could not be kept that way, is written where it is, after its old content has been copied
//   to "NAME.tolvane-backup" beside it (else in the temporary directory; a number is added
//   where that name is taken), which is removed once the new content is whole or the old one
//   put back, and stays only when neither could be done;
// - a character device (a terminal, /dev/null) is written to directly;
// - a symbolic link is written through, its target made if it is missing, except where the
//   kernel would not follow it: in a sticky folder that others may write to, a link that
//   belongs neither to the saver nor to the folder's owner is refused;
// - what refusalOf() names is refused, and nothing is written.
// A file that the user may not write is not replaced. Once `stop` (when given) is set, the
// write puts nothing in place, even if it had hung in the file system meanwhile (a file written
// where it is gets its old content back), and says `stopped`. The content is written as its pieces
// are made.
[[nodiscard]] WriteOutcome writeFileContents(const QByteArray& path, ContentPieces& content,
                                             Overwrite overwrite = Overwrite::Allowed,
                                             const std::atomic<bool>* stop = nullptr);
// The same for a path as the user sees it.
[[nodiscard]] WriteOutcome writeFileContents(const QString& path, ContentPieces& content,
                                             Overwrite overwrite = Overwrite::Allowed,
                                             const std::atomic<bool>* stop = nullptr);
// The same for content already whole.
[[nodiscard]] WriteOutcome writeFileContents(const QByteArray& path, QByteArrayView bytes,
                                             Overwrite overwrite = Overwrite::Allowed,
                                             const std::atomic<bool>* stop = nullptr);
[[nodiscard]] WriteOutcome writeFileContents(const QString& path, QByteArrayView bytes,
                                             Overwrite overwrite = Overwrite::Allowed,
                                             const std::atomic<bool>* stop = nullptr);

// Why nothing can be written at the path whatever the user answers: a named pipe, a socket, a
// block device, a directory, or a link that is not followed; nothing when a write may be tried.
[[nodiscard]] std::optional<QString> refusalOf(const QByteArray& path);

} // namespace tolvane::system
