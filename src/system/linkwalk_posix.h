// SPDX-License-Identifier: MIT
// What a path to be written names, once its links are followed as the kernel would follow them.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/stat.h>

namespace tolvane::system {

// What the path names once its links are followed: the file to write, and what stands there.
struct Target {
    QByteArray path;
    bool exists = false;
    struct stat info {};
    int error = 0; // errno when it could not be told
    std::optional<QString> refusal;
};

// Follows the links of the path's last part one by one, as the kernel would: in a sticky
// directory that others may write to, a link is followed only when it belongs to the saver or
// to the directory's owner (the rule of fs.protected_symlinks), so that a link planted there
// cannot send a save elsewhere.
[[nodiscard]] Target resolve(const QByteArray& path);

// Why a target of that kind is never written; nothing for a file or a character device.
[[nodiscard]] std::optional<QString> refusalOfKind(mode_t mode);

} // namespace tolvane::system
