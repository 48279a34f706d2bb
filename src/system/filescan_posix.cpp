// SPDX-License-Identifier: MIT
#include "system/filescan.h"

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace tolvane::system {

namespace {

// Only the exact names "." and ".." give true, while ".x" or "..." give false; name[2] is read
// only when name[1] is '.', so the read never passes the NUL.
bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

struct FileScan::Impl {
    DIR* dir = nullptr;
    int error = 0;
    QByteArray pattern;
    bool includeHidden = false;
    // readdir gives NUL-ended names; a look needs one too, without a copy where it can.
    static constexpr std::size_t nameRoom = 1024;
};

FileScan::FileScan(const QByteArray& pathPattern, int attributeMask)
    : impl_(std::make_unique<Impl>()) {
    if (pathPattern.contains('\0')) {
        impl_->error = ENOENT;
        return;
    }
    const qsizetype slash = pathPattern.lastIndexOf('/');
    const QByteArray directory = slash < 0 ? QByteArrayLiteral(".") : pathPattern.left(slash + 1);
    impl_->pattern = slash < 0 ? pathPattern : pathPattern.mid(slash + 1);
    impl_->includeHidden = (attributeMask & AttrHidden) != 0;
    impl_->dir = opendir(directory.constData());
    if (impl_->dir == nullptr) {
        impl_->error = errno;
    }
}

FileScan::~FileScan() {
    if (impl_->dir != nullptr) {
        closedir(impl_->dir);
    }
}

int FileScan::error() const {
    return impl_->error;
}

int FileScan::readNames(const std::atomic<bool>& stop, const NameVisitor& visit) {
    if (impl_->dir == nullptr) {
        return impl_->error;
    }
    for (;;) {
        if (stop.load(std::memory_order_relaxed)) {
            return ECANCELED;
        }
        // errno is cleared so that a null from readdir gives 0 at the end of the directory and the
        // read's own errno on a failure.
        errno = 0;
        const dirent* entry = readdir(impl_->dir);
        if (entry == nullptr) {
            return errno;
        }
        const char* name = entry->d_name;
        // Only an entry the system reports as a directory is dropped here; links and DT_UNKNOWN
        // entries pass with surelyFile false, and look() decides them.
        if (isDotOrDotDot(name) || (!impl_->includeHidden && name[0] == '.') ||
            entry->d_type == DT_DIR ||
            (!impl_->pattern.isEmpty() && fnmatch(impl_->pattern.constData(), name, 0) != 0)) {
            continue;
        }
        visit(QByteArrayView(name), entry->d_type == DT_REG);
    }
}

FileScan::Look FileScan::look(QByteArrayView name, FileFacts* facts) const {
    char buffer[Impl::nameRoom];
    QByteArray longName;
    const char* path = buffer;
    // Names shorter than the buffer are copied with a closing NUL; the strict "less than" keeps
    // room for it. Longer names get a heap copy.
    if (static_cast<std::size_t>(name.size()) < sizeof buffer) {
        std::copy(name.begin(), name.end(), buffer);
        buffer[name.size()] = '\0';
    } else {
        longName = name.toByteArray();
        path = longName.constData();
    }
    const int dirFd = dirfd(impl_->dir);
    struct stat info {};
    // fstatat relative to the directory fd follows links, so a link to a directory counts as
    // NoFile and a link's facts are its target's.
    if (fstatat(dirFd, path, &info, 0) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return Look::NoFile;
        }
        if (facts != nullptr) {
            *facts = {0, static_cast<std::int64_t>(info.st_size),
                      static_cast<std::int64_t>(info.st_mtime)};
        }
        return Look::File;
    }
    const int error = errno;
    struct stat linkInfo {};
    // An entry counts as gone only when the followed look fails with ENOENT and the entry itself
    // cannot be found either. A dangling link, ELOOP or EACCES falls through and is kept as a
    // file, with the errno recorded.
    if (error == ENOENT && fstatat(dirFd, path, &linkInfo, AT_SYMLINK_NOFOLLOW) != 0) {
        return Look::NoFile; // gone since its name was read
    }
    // A dangling link or a link loop stays a file; so does an entry of a directory that may be
    // read but not searched. Their facts cannot be had.
    if (facts != nullptr) {
        *facts = {error, 0, 0};
    }
    return Look::File;
}

} // namespace tolvane::system
