// SPDX-License-Identifier: MIT
#include "system/filewriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::platform {

namespace {

constexpr std::size_t copyBlock = 1 << 16;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void reset(int fd) {
        close();
        fd_ = fd;
    }
    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Closes now, as a failed close can mean lost data; gives errno or 0.
    int close() {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_;
};

WriteOutcome failure(int error) {
    return {false, qt_error_string(error)};
}

// Writes all the bytes, one call of `write` after another as each writes some; gives errno or 0.
template <typename Write> int writeAll(const char* data, std::size_t size, Write write) {
    while (size > 0) {
        const ssize_t written = write(data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return EIO;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Writes all the bytes at an offset; gives errno or 0.
int writeAt(int fd, const char* data, std::size_t size, off_t offset) {
    return writeAll(data, size, [&](const char* from, std::size_t count) {
        const ssize_t written = ::pwrite(fd, from, count, offset);
        offset += written > 0 ? written : 0;
        return written;
    });
}

// Writes all the bytes where the file stands, for devices that have no offsets.
int writeSequentially(int fd, const char* data, std::size_t size) {
    return writeAll(data, size,
                    [fd](const char* from, std::size_t count) { return ::write(fd, from, count); });
}

// Copies one open file's whole content into another from their starts; gives errno or 0.
int copyContent(int from, int to, off_t& copied) {
    QByteArray block(static_cast<qsizetype>(copyBlock), Qt::Uninitialized);
    copied = 0;
    for (;;) {
        const ssize_t read = ::pread(from, block.data(), copyBlock, copied);
        if (read < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (read == 0) {
            return 0;
        }
        if (const int error =
                writeAt(to, block.constData(), static_cast<std::size_t>(read), copied)) {
            return error;
        }
        copied += read;
    }
}

QByteArray directoryOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0    ? QByteArrayLiteral(".")
           : slash == 0 ? QByteArrayLiteral("/")
                        : path.left(slash);
}

// Makes a new file of our own in a directory, under a name nobody uses; gives errno or 0.
int createBeside(const QByteArray& directory, const char* stem, mode_t mode, Descriptor& file,
                 QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = directory + '/' + stem +
               QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            file.reset(fd);
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

void syncDirectory(const QByteArray& directory) {
    const Descriptor dir(::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        ::fsync(dir.get());
    }
}

WriteOutcome writeDevice(const QByteArray& path, QByteArrayView bytes) {
    // Not blocking while it opens, in case the device waits for a partner; then as usual.
    Descriptor device(::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!device.valid()) {
        return failure(errno);
    }
    const int flags = ::fcntl(device.get(), F_GETFL);
    ::fcntl(device.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (const int error =
            writeSequentially(device.get(), bytes.data(), static_cast<std::size_t>(bytes.size()))) {
        return failure(error);
    }
    if (const int error = device.close()) {
        return failure(error);
    }
    return {true, {}};
}

enum class Rename { Done, Failed, NotThisWay };

// Writes a new file beside the target and renames it over the target once whole.
Rename replaceByRename(const QByteArray& path, const struct stat* old, QByteArrayView bytes,
                       WriteOutcome& result) {
    const QByteArray directory = directoryOf(path);
    Descriptor file;
    QByteArray temporary;
    if (const int error = createBeside(directory, ".tolvane-", 0666, file, temporary)) {
        // An existing file in a directory that may not be written is written where it is.
        if (old != nullptr && (error == EACCES || error == EPERM || error == EROFS)) {
            return Rename::NotThisWay;
        }
        result = failure(error);
        return Rename::Failed;
    }
    auto abandon = [&](int error) {
        file.close();
        ::unlink(temporary.constData());
        result = failure(error);
        return Rename::Failed;
    };
    if (old != nullptr) {
        if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
            ::fchown(file.get(), old->st_uid, old->st_gid) != 0) {
            // Renaming would hand the file to us; written in place it stays its owner's.
            file.close();
            ::unlink(temporary.constData());
            return Rename::NotThisWay;
        }
        if (::fchmod(file.get(), old->st_mode & 07777) != 0) {
            return abandon(errno);
        }
    }
    if (const int error =
            writeAt(file.get(), bytes.data(), static_cast<std::size_t>(bytes.size()), 0)) {
        return abandon(error);
    }
    if (::fsync(file.get()) != 0) {
        return abandon(errno);
    }
    if (const int error = file.close()) {
        ::unlink(temporary.constData());
        result = failure(error);
        return Rename::Failed;
    }
    if (::rename(temporary.constData(), path.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        result = failure(error);
        return Rename::Failed;
    }
    syncDirectory(directory);
    result = {true, {}};
    return Rename::Done;
}

// Writes the file where it is, with its old content kept aside until the new one is whole.
WriteOutcome rewriteInPlace(const QByteArray& path, const struct stat& old, QByteArrayView bytes) {
    Descriptor target(::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!target.valid()) {
        return failure(errno);
    }
    struct stat opened {};
    if (::fstat(target.get(), &opened) != 0) {
        return failure(errno);
    }
    if (!S_ISREG(opened.st_mode) || opened.st_ino != old.st_ino || opened.st_dev != old.st_dev) {
        return {false, QStringLiteral("it was replaced by something else while being saved")};
    }
    const Descriptor reader(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!reader.valid()) {
        const int error = errno;
        return {false, qt_error_string(error) +
                           QStringLiteral(" (it is read to keep a copy while it is replaced)")};
    }
    Descriptor backup;
    QByteArray backupName;
    if (createBeside(directoryOf(path), ".tolvane-keep-", 0600, backup, backupName) != 0) {
        if (const int error = createBeside(QFile::encodeName(QDir::tempPath()), "tolvane-keep-",
                                           0600, backup, backupName)) {
            return failure(error);
        }
    }
    off_t oldSize = 0;
    if (const int error = copyContent(reader.get(), backup.get(), oldSize)) {
        ::unlink(backupName.constData());
        return failure(error);
    }
    if (::fsync(backup.get()) != 0) {
        const int error = errno;
        ::unlink(backupName.constData());
        return failure(error);
    }

    int error = writeAt(target.get(), bytes.data(), static_cast<std::size_t>(bytes.size()), 0);
    if (error == 0 && ::ftruncate(target.get(), static_cast<off_t>(bytes.size())) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(target.get()) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = target.close();
    }
    if (error == 0) {
        backup.close();
        ::unlink(backupName.constData());
        return {true, {}};
    }
    // The old content goes back into the room it had.
    const Descriptor restore(::open(path.constData(), O_WRONLY | O_CLOEXEC));
    const Descriptor saved(::open(backupName.constData(), O_RDONLY | O_CLOEXEC));
    off_t restored = 0;
    const bool putBack = restore.valid() && saved.valid() &&
                         copyContent(saved.get(), restore.get(), restored) == 0 &&
                         ::ftruncate(restore.get(), oldSize) == 0 && ::fsync(restore.get()) == 0;
    if (putBack) {
        ::unlink(backupName.constData());
        return failure(error);
    }
    return {false, qt_error_string(error) + QStringLiteral("; its old content is kept in \"%1\"")
                                                .arg(QFile::decodeName(backupName))};
}

} // namespace

WriteOutcome writeFileContents(const QString& path, QByteArrayView bytes) {
    QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || native.contains('\0')) {
        return failure(ENOENT);
    }
    struct stat target {};
    if (::stat(native.constData(), &target) != 0) {
        if (errno != ENOENT) {
            return failure(errno);
        }
        WriteOutcome result;
        replaceByRename(native, nullptr, bytes, result);
        return result;
    }
    switch (target.st_mode & S_IFMT) {
    case S_IFREG:
        break;
    case S_IFCHR:
        return writeDevice(native, bytes);
    case S_IFDIR:
        return failure(EISDIR);
    case S_IFIFO:
        return {false,
                QStringLiteral("it is a named pipe (FIFO), not a file; nothing was written")};
    case S_IFSOCK:
        return {false, QStringLiteral("it is a socket, not a file; nothing was written")};
    case S_IFBLK:
        return {false, QStringLiteral("it is a block device, not a file; nothing was written")};
    default:
        return {false, QStringLiteral("it is not a file; nothing was written")};
    }
    // A file the user may not write is not replaced either, whatever its directory allows.
    if (::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0) {
        return failure(errno);
    }
    // Through a symbolic link the file it names is written, and the link stays.
    char resolved[PATH_MAX];
    if (::realpath(native.constData(), resolved) != nullptr) {
        native = QByteArray(resolved);
    }
    if (target.st_nlink == 1) {
        WriteOutcome result;
        if (replaceByRename(native, &target, bytes, result) != Rename::NotThisWay) {
            return result;
        }
    }
    return rewriteInPlace(native, target, bytes);
}

} // namespace tolvane::platform
