// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace tolvane::system {

// The process's current directory in the system's bytes.
[[nodiscard]] QByteArray currentDirectory();

// Whether the exact name exists as something other than a directory.
[[nodiscard]] bool fileExists(const QByteArray& path);

struct Subdirectories {
    int error = 0; // errno when the directory could not be read
    std::vector<QByteArray> names;
};

// The subdirectories of a directory (links to directories included), unsorted.
[[nodiscard]] Subdirectories listSubdirectories(const QByteArray& directory);

struct Drive {
    QByteArray mountPoint;
    QByteArray volumeName; // empty when the file system has no label
};

// The mounted file systems that hold files, "/" first; pseudo file systems are left out.
[[nodiscard]] std::vector<Drive> mountedDrives();

} // namespace tolvane::system
