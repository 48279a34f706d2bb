// SPDX-License-Identifier: MIT
#include "system/newfile_posix.h"

#include "system/systemlog.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace tolvane::system {

namespace {

constexpr int attempts = 100;

// A name beside others in a directory that nobody uses yet.
QByteArray hiddenName(const QByteArray& directory) {
    // A leading dot hides the name; 64 random bits in base 36 make a taken name unlikely, and
    // create tries up to `attempts` names when one is taken.
    return directory + "/.tolvane-" +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

} // namespace

int NewFile::create(const QByteArray& directory, mode_t mode) {
    directory_ = directory;
    // O_TMPFILE makes a file with no name in the folder, so a killed save leaves nothing behind;
    // directory_ is kept for naming it later.
    const int fd = ::open(directory.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
        file_.reset(fd);
        return 0;
    }
    // EISDIR and EINVAL: a kernel or file system without unnamed files.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return errno;
    }
    qCDebug(writerLog, "no unnamed files in %s (%s): the new file is named while written",
            directory.constData(), qPrintable(qt_error_string(errno)));
    for (int attempt = 0; attempt < attempts; ++attempt) {
        name_ = hiddenName(directory);
        const int named =
            ::open(name_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (named >= 0) {
            file_.reset(named);
            return 0;
        }
        if (errno != EEXIST) {
            // Cleared so that abandon removes no name this object did not make.
            name_.clear();
            return errno;
        }
    }
    name_.clear();
    return EEXIST;
}

int NewFile::finish(const QByteArray& path, bool replace, const std::atomic<bool>* stop) {
    // Synced before the file gets its name, so the name never shows content that is not yet on
    // disk.
    if (::fsync(file_.get()) != 0) {
        return errno;
    }
    if (stopped(stop)) {
        return ECANCELED;
    }
    // An empty name_ means the file was made unnamed.
    if (name_.isEmpty()) {
        return replace ? linkUnnamedOver(path) : linkUnnamed(path);
    }
    if (const int error = file_.close()) {
        return error;
    }
    const int error = replace ? renameOver(path) : renameBeside(path);
    if (error == 0) {
        // The file now lives at the path, so abandon must not unlink it.
        name_.clear();
    }
    return error;
}

int NewFile::linkUnnamed(const QByteArray& path) {
    // Linking a descriptor takes a privilege; through /proc it takes none.
    if (::linkat(file_.get(), "", AT_FDCWD, path.constData(), AT_EMPTY_PATH) == 0) {
        return 0;
    }
    if (errno == EEXIST) {
        return EEXIST;
    }
    // Linking through /proc with AT_SYMLINK_FOLLOW reaches the same unnamed file without the
    // privilege.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file_.get());
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) != 0) {
        return errno;
    }
    return 0;
}

int NewFile::linkUnnamedOver(const QByteArray& path) {
    // No call puts an unnamed file over another: it is named beside it for an instant.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const QByteArray beside = hiddenName(directory_);
        // A random name beside the target, then rename, which replaces the target in one step; a
        // taken name is tried again.
        const int error = linkUnnamed(beside);
        if (error == EEXIST) {
            continue;
        }
        if (error != 0) {
            return error;
        }
        if (::rename(beside.constData(), path.constData()) != 0) {
            const int failed = errno;
            ::unlink(beside.constData());
            return failed;
        }
        return 0;
    }
    return EEXIST;
}

int NewFile::renameOver(const QByteArray& path) {
    return ::rename(name_.constData(), path.constData()) == 0 ? 0 : errno;
}

int NewFile::renameBeside(const QByteArray& path) {
    if (::renameat2(AT_FDCWD, name_.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) ==
        0) {
        return 0;
    }
    // EINVAL or ENOSYS mean this rename is not offered; a link followed by an unlink still refuses
    // a taken name.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    qCDebug(writerLog, "no rename without replacing in %s: the name is taken by a link",
            directory_.constData());
    // File systems without that rename still refuse a link to a name that is taken.
    if (::link(name_.constData(), path.constData()) != 0) {
        return errno;
    }
    ::unlink(name_.constData());
    return 0;
}

void NewFile::abandon() {
    // A close error is ignored; an unnamed file that was never linked vanishes with its
    // descriptor, and a named one is unlinked here.
    static_cast<void>(file_.close());
    if (!name_.isEmpty()) {
        ::unlink(name_.constData());
        name_.clear();
    }
}

} // namespace tolvane::system
