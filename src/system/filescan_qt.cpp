// SPDX-License-Identifier: MIT
// The file scan on Qt alone, for platforms without POSIX. Names travel as the bytes
// QFile::encodeName gives, so the rest of the program treats them as on POSIX.
#include "system/filescan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace tolvane::system {

struct FileScan::Impl {
    QString directory;
    QString pattern;
    QDir::Filters filters;
    int error = 0;
};

FileScan::FileScan(const QByteArray& pathPattern, int attributeMask)
    : impl_(std::make_unique<Impl>()) {
    if (pathPattern.contains('\0')) {
        impl_->error = ENOENT;
        return;
    }
    const QString path = QFile::decodeName(pathPattern);
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    impl_->directory = slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
    impl_->pattern = slash < 0 ? path : path.mid(slash + 1);
    impl_->filters = QDir::Files | QDir::System | QDir::NoDotAndDotDot;
    if ((attributeMask & AttrHidden) != 0) {
        impl_->filters |= QDir::Hidden;
    }
    // Without its trailing separator, so that a file named as a directory counts as a file.
    const QFileInfo info(QDir::cleanPath(impl_->directory));
    impl_->error = !info.exists()       ? ENOENT
                   : !info.isDir()      ? ENOTDIR
                   : !info.isReadable() ? EACCES
                                        : 0;
}

FileScan::~FileScan() = default;

int FileScan::error() const {
    return impl_->error;
}

int FileScan::readNames(const std::atomic<bool>& stop, const NameVisitor& visit) {
    if (impl_->error != 0) {
        return impl_->error;
    }
    const QStringList patterns =
        impl_->pattern.isEmpty() ? QStringList() : QStringList{impl_->pattern};
    QDirIterator entries(impl_->directory, patterns, impl_->filters);
    while (entries.hasNext()) {
        if (stop.load(std::memory_order_relaxed)) {
            return ECANCELED;
        }
        visit(QFile::encodeName(entries.nextFileInfo().fileName()), false);
    }
    return 0;
}

FileScan::Look FileScan::look(QByteArrayView name, FileFacts* facts) const {
    const QFileInfo info(QDir(impl_->directory).filePath(QFile::decodeName(name.toByteArray())));
    if (info.exists()) {
        if (info.isDir()) {
            return Look::NoFile;
        }
        if (facts != nullptr) {
            *facts = {0, info.size(), info.lastModified().toSecsSinceEpoch()};
        }
        return Look::File;
    }
    if (!info.isSymLink()) {
        return Look::NoFile; // gone since its name was read
    }
    if (facts != nullptr) {
        *facts = {ENOENT, 0, 0}; // a dangling link stays a file
    }
    return Look::File;
}

} // namespace tolvane::system
