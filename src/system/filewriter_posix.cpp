// SPDX-License-Identifier: MIT
#include "system/filewriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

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

bool stopped(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load(std::memory_order_acquire);
}

WriteOutcome stoppedOutcome() {
    WriteOutcome outcome;
    outcome.stopped = true;
    return outcome;
}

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

// Writes the content from the file's start, a piece at a time as it is made; gives errno or 0,
// and how much was written. With `stop` given, a write that is stopped ends early: what it
// wrote is then dropped by the caller.
int writeContentAt(int fd, ContentPieces& content, off_t& written,
                   const std::atomic<bool>* stop = nullptr) {
    written = 0;
    for (QByteArrayView piece = content.next(); !piece.isEmpty(); piece = content.next()) {
        if (const int error =
                writeAt(fd, piece.data(), static_cast<std::size_t>(piece.size()), written)) {
            return error;
        }
        written += static_cast<off_t>(piece.size());
        if (stop != nullptr && stop->load(std::memory_order_acquire)) {
            return 0;
        }
    }
    return 0;
}

// Writes the content where the file stands, for devices that have no offsets.
int writeContentSequentially(int fd, ContentPieces& content) {
    for (QByteArrayView piece = content.next(); !piece.isEmpty(); piece = content.next()) {
        if (const int error = writeAll(
                piece.data(), static_cast<std::size_t>(piece.size()),
                [fd](const char* from, std::size_t count) { return ::write(fd, from, count); })) {
            return error;
        }
    }
    return 0;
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

QByteArray baseNameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// A name beside others in a directory that nobody uses yet.
QByteArray hiddenName(const QByteArray& directory) {
    return directory + "/.tolvane-" +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

constexpr int maxLinks = 40; // as the kernel follows at most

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
Target resolve(const QByteArray& path) {
    Target target;
    target.path = path;
    for (int hops = 0; hops <= maxLinks; ++hops) {
        struct stat link {};
        if (::lstat(target.path.constData(), &link) != 0) {
            target.error = errno == ENOENT ? 0 : errno;
            return target;
        }
        if (!S_ISLNK(link.st_mode)) {
            target.exists = true;
            target.info = link;
            return target;
        }
        const QByteArray directory = directoryOf(target.path);
        struct stat folder {};
        if (::stat(directory.constData(), &folder) != 0) {
            target.error = errno;
            return target;
        }
        if ((folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0 &&
            link.st_uid != ::geteuid() && link.st_uid != folder.st_uid) {
            target.refusal = QStringLiteral(
                "it is a symbolic link that another user made in a folder that everyone may "
                "write to, so it is not followed; nothing was written");
            return target;
        }
        QByteArray to(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(target.path.constData(), to.data(), PATH_MAX);
        if (length < 0) {
            target.error = errno;
            return target;
        }
        to.truncate(length);
        target.path = to.startsWith('/') ? to : directory + '/' + to;
    }
    target.error = ELOOP;
    return target;
}

// Why a target of that kind is never written.
std::optional<QString> refusalOfKind(mode_t mode) {
    switch (mode & S_IFMT) {
    case S_IFREG:
    case S_IFCHR:
        return std::nullopt;
    case S_IFDIR:
        return qt_error_string(EISDIR);
    case S_IFIFO:
        return QStringLiteral("it is a named pipe (FIFO), not a file; nothing was written");
    case S_IFSOCK:
        return QStringLiteral("it is a socket, not a file; nothing was written");
    case S_IFBLK:
        return QStringLiteral("it is a block device, not a file; nothing was written");
    default:
        return QStringLiteral("it is not a file; nothing was written");
    }
}

// A file being made: unnamed where the file system can, so that nothing is left behind if the
// process is killed; elsewhere under a hidden name beside its target.
class NewFile {
public:
    NewFile() = default;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() { abandon(); }

    // Gives errno or 0.
    int create(const QByteArray& directory, mode_t mode) {
        directory_ = directory;
        const int fd = ::open(directory.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0) {
            file_.reset(fd);
            return 0;
        }
        // EISDIR and EINVAL: a kernel or file system without unnamed files.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return errno;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            name_ = hiddenName(directory);
            const int named = ::open(name_.constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
            if (named >= 0) {
                file_.reset(named);
                return 0;
            }
            if (errno != EEXIST) {
                name_.clear();
                return errno;
            }
        }
        name_.clear();
        return EEXIST;
    }

    [[nodiscard]] int fd() const { return file_.get(); }

    // Syncs the whole file and gives it the name; EEXIST when the name is taken and may not be
    // replaced. Gives errno or 0.
    int finish(const QByteArray& path, bool replace) {
        if (::fsync(file_.get()) != 0) {
            return errno;
        }
        if (name_.isEmpty()) {
            return replace ? linkUnnamedOver(path) : linkUnnamed(path);
        }
        if (const int error = file_.close()) {
            return error;
        }
        const int error = replace ? renameOver(path) : renameBeside(path);
        if (error == 0) {
            name_.clear();
        }
        return error;
    }

private:
    int linkUnnamed(const QByteArray& path) {
        // Linking a descriptor takes a privilege; through /proc it takes none.
        if (::linkat(file_.get(), "", AT_FDCWD, path.constData(), AT_EMPTY_PATH) == 0) {
            return 0;
        }
        if (errno == EEXIST) {
            return EEXIST;
        }
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(file_.get());
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) !=
            0) {
            return errno;
        }
        return 0;
    }

    int linkUnnamedOver(const QByteArray& path) {
        // No call puts an unnamed file over another: it is named beside it for an instant.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray beside = hiddenName(directory_);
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

    int renameOver(const QByteArray& path) {
        return ::rename(name_.constData(), path.constData()) == 0 ? 0 : errno;
    }

    int renameBeside(const QByteArray& path) {
        if (::renameat2(AT_FDCWD, name_.constData(), AT_FDCWD, path.constData(),
                        RENAME_NOREPLACE) == 0) {
            return 0;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return errno;
        }
        // File systems without that rename still refuse a link to a name that is taken.
        if (::link(name_.constData(), path.constData()) != 0) {
            return errno;
        }
        ::unlink(name_.constData());
        return 0;
    }

    void abandon() {
        file_.close();
        if (!name_.isEmpty()) {
            ::unlink(name_.constData());
            name_.clear();
        }
    }

    QByteArray directory_;
    QByteArray name_; // empty while the file has no name
    Descriptor file_;
};

// Copies the old content of a file aside, beside it or else in the temporary directory, under
// the file's name and ".tolvane-backup" (and a number where that name is taken). The copy gets
// its name only once it is whole. Gives errno or 0.
int keepCopy(const QByteArray& path, int reader, off_t& oldSize, QByteArray& copyName) {
    const QByteArray stem = baseNameOf(path).left(200) + ".tolvane-backup";
    int error = 0;
    for (const QByteArray& directory : {directoryOf(path), QFile::encodeName(QDir::tempPath())}) {
        NewFile copy;
        error = copy.create(directory, 0600);
        if (error != 0) {
            continue;
        }
        error = copyContent(reader, copy.fd(), oldSize);
        if (error != 0) {
            return error;
        }
        for (int number = 1; number <= 100; ++number) {
            copyName = directory + '/' + stem +
                       (number == 1 ? QByteArray() : '-' + QByteArray::number(number));
            error = copy.finish(copyName, false);
            if (error != EEXIST) {
                return error;
            }
        }
    }
    return error;
}

void syncDirectory(const QByteArray& directory) {
    const Descriptor dir(::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        ::fsync(dir.get());
    }
}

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
    if (const int error = file.finish(path, replace)) {
        result = failure(error);
        result.existed = error == EEXIST && !replace;
        return Rename::Failed;
    }
    syncDirectory(directory);
    result = {true, {}, false};
    return Rename::Done;
}

// Writes the file where it is, with its old content kept aside until the new one is whole.
WriteOutcome rewriteInPlace(const QByteArray& path, const struct stat& old, ContentPieces& content,
                            const std::atomic<bool>* stop) {
    Descriptor target(::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!target.valid()) {
        return failure(errno);
    }
    if (stopped(stop)) {
        return stoppedOutcome();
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
    // A name a person recognises, in case the process dies before the copy is removed again.
    QByteArray backupName;
    off_t oldSize = 0;
    if (const int error = keepCopy(path, reader.get(), oldSize, backupName)) {
        return failure(error);
    }

    // Written whole once begun: the old content is put back only on a failure.
    off_t written = 0;
    int error = writeContentAt(target.get(), content, written);
    if (error == 0 && ::ftruncate(target.get(), written) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(target.get()) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = target.close();
    }
    if (error == 0) {
        ::unlink(backupName.constData());
        return {true, {}, false};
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
    return {false,
            qt_error_string(error) + QStringLiteral("; its old content is kept in \"%1\"")
                                         .arg(QFile::decodeName(backupName)),
            false};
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

} // namespace tolvane::platform
