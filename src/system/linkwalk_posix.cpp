// SPDX-License-Identifier: MIT
#include "system/linkwalk_posix.h"

#include "system/posixfile_posix.h"

#include <cerrno>
#include <climits>

#include <unistd.h>

namespace tolvane::system {

namespace {

// The loop looks at up to 41 names: a chain of 40 links to a file resolves, while a 41st link
// gives ELOOP without being read.
constexpr int maxLinks = 40; // as the kernel follows at most

// Whether the kernel would follow a link that stands in a directory.
bool followed(const struct stat& link, const struct stat& folder) {
    // A folder counts as shared only when it is both sticky and writable by others, as /tmp
    // usually is.
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

} // namespace

Target resolve(const QByteArray& path) {
    Target target;
    target.path = path;
    for (int hops = 0; hops <= maxLinks; ++hops) {
        struct stat link {};
        if (::lstat(target.path.constData(), &link) != 0) {
            // A missing name is no error: `exists` stays false and `path` is the last name
            // reached, so a dangling link's target is what gets made.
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
        // stat rather than lstat, so a folder reached through a link is judged by what it is.
        if (::stat(directory.constData(), &folder) != 0) {
            target.error = errno;
            return target;
        }
        if (!followed(link, folder)) {
            target.refusal = QStringLiteral(
                "it is a symbolic link that another user made in a folder that everyone may "
                "write to, so it is not followed; nothing was written");
            return target;
        }
        QByteArray to(PATH_MAX, Qt::Uninitialized);
        // readlink writes no terminating zero, so the buffer is cut to the length it gives.
        const ssize_t length = ::readlink(target.path.constData(), to.data(), PATH_MAX);
        if (length < 0) {
            target.error = errno;
            return target;
        }
        to.truncate(length);
        if (directory.startsWith("/proc/") && !to.startsWith('/')) {
            // The kernel's own name for what a descriptor holds ("pipe:[4026]"), not a path:
            // what it names is looked at through the link.
            target.exists = ::stat(target.path.constData(), &target.info) == 0;
            target.error = target.exists ? 0 : errno;
            return target;
        }
        // A relative target is taken from the link's own folder: "/home/u/a" pointing to "b/c"
        // gives "/home/u/b/c".
        target.path = to.startsWith('/') ? to : directory + '/' + to;
    }
    target.error = ELOOP;
    return target;
}

std::optional<QString> refusalOfKind(mode_t mode) {
    switch (mode & S_IFMT) {
    // Only regular files and character devices may be written; every other kind gets a reason, and
    // the default covers kinds not named here.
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

} // namespace tolvane::system
