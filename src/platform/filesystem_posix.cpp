#include "platform/filesystem.h"

#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace tolvane::platform {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool isHidden(const char* name) {
    return name[0] == '.';
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

Enumeration enumerateFiles(const QByteArray& pathPattern, int attributeMask, bool wantFacts) {
    Enumeration result;
    const qsizetype slash = pathPattern.lastIndexOf('/');
    QByteArray directory = slash < 0 ? QByteArrayLiteral(".") : pathPattern.left(slash + 1);
    const QByteArray pattern = slash < 0 ? pathPattern : pathPattern.mid(slash + 1);

    const std::unique_ptr<DIR, DirCloser> dir(opendir(directory.constData()));
    if (!dir) {
        result.error = errno;
        return result;
    }
    const int dirFd = dirfd(dir.get());
    const bool includeHidden = (attributeMask & AttrHidden) != 0;

    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (entry == nullptr) {
            result.error = errno;
            break;
        }
        const char* name = entry->d_name;
        if (isDotOrDotDot(name) || (!includeHidden && isHidden(name))) {
            continue;
        }
        if (!pattern.isEmpty() && fnmatch(pattern.constData(), name, FNM_PERIOD) != 0) {
            continue;
        }
        if (entry->d_type == DT_DIR) {
            continue;
        }
        FileEntry file;
        file.name = QByteArray(name);
        // A regular file's type is known without a stat; links and unknown types need one
        // to tell a directory from a file, and facts need one anyway.
        if (wantFacts || entry->d_type != DT_REG) {
            struct stat info {};
            if (fstatat(dirFd, name, &info, 0) == 0) {
                if (S_ISDIR(info.st_mode)) {
                    continue;
                }
                file.factsKnown = true;
                file.length = static_cast<std::int64_t>(info.st_size);
                file.modified = info.st_mtime;
            } else {
                const int error = errno;
                struct stat linkInfo {};
                if (error == ENOENT && fstatat(dirFd, name, &linkInfo, AT_SYMLINK_NOFOLLOW) != 0) {
                    continue; // vanished since readdir
                }
                // A dangling link or a link loop stays a file; so does an entry of a directory
                // that may be read but not searched. Their facts cannot be had.
                file.factsError = error;
            }
        }
        result.files.push_back(std::move(file));
    }
    return result;
}

bool fileExists(const QByteArray& path) {
    struct stat info {};
    if (stat(path.constData(), &info) == 0) {
        return !S_ISDIR(info.st_mode);
    }
    // A dangling link still occupies the name.
    return lstat(path.constData(), &info) == 0;
}

} // namespace tolvane::platform
