// SPDX-License-Identifier: MIT
// Writing a file on POSIX: each kind of target written its own way (see writeFileContents).
#include "system/filewriter.h"

#include "system/inplacewrite_posix.h"
#include "system/linkwalk_posix.h"
#include "system/newfile_posix.h"
#include "system/posixfile_posix.h"
#include "system/systemlog.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::system {

namespace {

WriteOutcome writeDevice(const QByteArray& path, ContentPieces& content,
                         const std::atomic<bool>* stop) {
    // Not blocking while it opens, in case the device waits for a partner; then as usual.
    Descriptor device(::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!device.valid()) {
        return failure(errno);
    }
    if (stopped(stop)) {
        return stoppedOutcome();
    }
    const int flags = ::fcntl(device.get(), F_GETFL);
    ::fcntl(device.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (const int error = writeContentSequentially(device.get(), content)) {
        return failure(error);
    }
    if (const int error = device.close()) {
        return failure(error);
    }
    return {true, {}};
}

enum class Rename { Done, Failed, NotThisWay };

// Writes the content as a new file and puts it at the path once whole: over the old file when
// there is one, else without replacing anything unless that is allowed.
Rename replaceByRename(const QByteArray& path, const struct stat* old, ContentPieces& content,
                       Overwrite overwrite, const std::atomic<bool>* stop, WriteOutcome& result) {
    const QByteArray directory = directoryOf(path);
    NewFile file;
    if (const int error = file.create(directory, 0666)) {
        // An existing file in a directory that may not be written is written where it is.
        if (old != nullptr && (error == EACCES || error == EPERM || error == EROFS)) {
            return Rename::NotThisWay;
        }
        result = failure(error);
        return Rename::Failed;
    }
    if (old != nullptr) {
        if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
            ::fchown(file.fd(), old->st_uid, old->st_gid) != 0) {
            // Renaming would hand the file to us; written in place it stays its owner's.
            qCDebug(writerLog, "the owner of %s cannot be kept by a new file", path.constData());
            return Rename::NotThisWay;
        }
        if (::fchmod(file.fd(), old->st_mode & 07777) != 0) {
            result = failure(errno);
            return Rename::Failed;
        }
    }
    off_t written = 0;
    if (const int error = writeContentAt(file.fd(), content, written, stop)) {
        result = failure(error);
        return Rename::Failed;
    }
    if (stopped(stop)) {
        result = stoppedOutcome(); // the new file goes with `file`
        return Rename::Failed;
    }
    const bool replace = old != nullptr || overwrite == Overwrite::Allowed;
    if (const int error = file.finish(path, replace, stop)) {
        if (error == ECANCELED) {
            result = stoppedOutcome(); // the new file goes with `file`
            return Rename::Failed;
        }
        result = failure(error);
        result.existed = error == EEXIST && !replace;
        return Rename::Failed;
    }
    syncDirectory(directory);
    result = {true, {}, false};
    return Rename::Done;
}

} // namespace

WriteOutcome writeFileContents(const QByteArray& path, ContentPieces& content, Overwrite overwrite,
                               const std::atomic<bool>* stop) {
    if (path.isEmpty() || path.contains('\0')) {
        return failure(ENOENT);
    }
    const Target target = resolve(path);
    if (target.refusal) {
        return {false, *target.refusal, false};
    }
    if (target.exists) {
        if (const std::optional<QString> refusal = refusalOfKind(target.info.st_mode)) {
            return {false, *refusal, false};
        }
    }
    if (overwrite == Overwrite::Never) {
        struct stat taken {};
        if (::lstat(path.constData(), &taken) == 0) {
            return {false, qt_error_string(EEXIST), true}; // a dangling link takes the name too
        }
    }
    if (target.error != 0) {
        return failure(target.error);
    }
    if (!target.exists) {
        WriteOutcome result;
        replaceByRename(target.path, nullptr, content, overwrite, stop, result);
        return result;
    }
    if (S_ISCHR(target.info.st_mode)) {
        return writeDevice(target.path, content, stop);
    }
    // A file the user may not write is not replaced either, whatever its directory allows.
    if (::faccessat(AT_FDCWD, target.path.constData(), W_OK, AT_EACCESS) != 0) {
        return failure(errno);
    }
    if (target.info.st_nlink == 1) {
        WriteOutcome result;
        if (replaceByRename(target.path, &target.info, content, overwrite, stop, result) !=
            Rename::NotThisWay) {
            return result;
        }
    }
    return rewriteInPlace(target.path, target.info, content, stop);
}

WriteOutcome writeFileContents(const QString& path, ContentPieces& content, Overwrite overwrite,
                               const std::atomic<bool>* stop) {
    return writeFileContents(QFile::encodeName(path), content, overwrite, stop);
}

std::optional<QString> refusalOf(const QByteArray& path) {
    const Target target = resolve(path);
    if (target.refusal) {
        return target.refusal;
    }
    return target.exists ? refusalOfKind(target.info.st_mode) : std::nullopt;
}

} // namespace tolvane::system
