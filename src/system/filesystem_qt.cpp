// SPDX-License-Identifier: MIT
// The file system layer on Qt alone, for platforms without POSIX. Names travel as the bytes
// QFile::encodeName gives, so the rest of the program treats them as on POSIX.
#include "system/filesystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>

namespace tolvane::system {

namespace {

// The reason a directory cannot be listed, in errno's terms, or 0.
int directoryError(const QString& directory) {
    // Without its trailing separator, so that a file named as a directory counts as a file.
    const QFileInfo info(QDir::cleanPath(directory));
    if (!info.exists()) {
        return ENOENT;
    }
    if (!info.isDir()) {
        return ENOTDIR;
    }
    return info.isReadable() ? 0 : EACCES;
}

} // namespace

QByteArray currentDirectory() {
    return QFile::encodeName(QDir::currentPath());
}

bool fileExists(const QByteArray& path) {
    const QFileInfo info(QFile::decodeName(path));
    return (info.exists() && !info.isDir()) || (info.isSymLink() && !info.exists());
}

Subdirectories listSubdirectories(const QByteArray& directory) {
    Subdirectories result;
    const QString path = QFile::decodeName(directory);
    result.error = directoryError(path);
    if (result.error != 0) {
        return result;
    }
    QDirIterator entries(path, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        result.names.push_back(QFile::encodeName(entries.nextFileInfo().fileName()));
    }
    return result;
}

std::vector<Drive> mountedDrives() {
    std::vector<Drive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady()) {
            drives.push_back({QFile::encodeName(volume.rootPath()), volume.name().toUtf8()});
        }
    }
    std::stable_sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) {
        return a.mountPoint == "/" && b.mountPoint != "/";
    });
    if (drives.empty()) {
        drives.push_back({QFile::encodeName(QDir::rootPath()), {}});
    }
    return drives;
}

} // namespace tolvane::system
