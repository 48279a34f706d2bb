// SPDX-License-Identifier: MIT
#include "system/filesystem.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <mntent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::system {

namespace {

// The deleter lets unique_ptr close the directory on every return path of walkDirectory.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Calls visit(directory fd, entry) for every entry but "." and "..", until it returns false;
// gives errno, 0 when the directory was read to its end or the visit asked to stop.
template <typename Visit> int walkDirectory(const QByteArray& directory, Visit visit) {
    const std::unique_ptr<DIR, DirCloser> dir(opendir(directory.constData()));
    if (!dir) {
        return errno;
    }
    const int dirFd = dirfd(dir.get());
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (entry == nullptr) {
            return errno;
        }
        // A visit that returns false ends the walk with 0, the same result as reaching the end of
        // the directory.
        if (!isDotOrDotDot(entry->d_name) && !visit(dirFd, *entry)) {
            return 0;
        }
    }
}

} // namespace

QByteArray currentDirectory() {
    std::array<char, PATH_MAX> buffer{};
    // When getcwd fails, for instance on a path longer than PATH_MAX, "/" is given instead of an
    // error.
    if (getcwd(buffer.data(), buffer.size()) == nullptr) {
        return QByteArrayLiteral("/");
    }
    return QByteArray(buffer.data());
}

bool fileExists(const QByteArray& path) {
    struct stat info {};
    // stat follows links, so a link to a regular file exists and a link to a directory does not.
    if (stat(path.constData(), &info) == 0) {
        return !S_ISDIR(info.st_mode);
    }
    // A dangling link still occupies the name.
    return lstat(path.constData(), &info) == 0;
}

} // namespace tolvane::system

namespace tolvane::system {

Subdirectories listSubdirectories(const QByteArray& directory) {
    Subdirectories result;
    // Only a failure to open or read the directory is reported. An entry whose fstatat fails is
    // left out without any error.
    result.error = walkDirectory(directory, [&](int dirFd, const dirent& entry) {
        bool isDirectory = entry.d_type == DT_DIR;
        // Links and entries of unknown type are looked at through their target; other
        // non-directory types are taken as the system reported them.
        if (entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN) {
            struct stat info {};
            isDirectory = fstatat(dirFd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (isDirectory) {
            result.names.emplace_back(entry.d_name);
        }
        return true;
    });
    return result;
}

namespace {

bool isPseudoFileSystem(std::string_view type) {
    // The set is built once, on the first call, and lookups compare the contents of the strings.
    static const std::set<std::string_view> pseudo = {
        "proc",        "sysfs",           "cgroup",      "cgroup2",
        "devpts",      "devtmpfs",        "mqueue",      "debugfs",
        "tracefs",     "securityfs",      "pstore",      "bpf",
        "configfs",    "fusectl",         "hugetlbfs",   "autofs",
        "binfmt_misc", "efivarfs",        "rpc_pipefs",  "nsfs",
        "selinuxfs",   "fuse.gvfsd-fuse", "fuse.portal", "ramfs",
        "squashfs",    "overlay_internal"};
    return pseudo.count(type) != 0;
}

// Volume names by device, from the symbolic links under /dev/disk/by-label.
std::map<QByteArray, QByteArray> labelsByDevice() {
    std::map<QByteArray, QByteArray> labels;
    const QByteArray folder = "/dev/disk/by-label/";
    // Each label link is resolved to its device path, which becomes the key, with the link's name
    // as the value. A link that cannot be resolved is skipped. The walk's error is ignored, so a
    // missing folder simply leaves no labels.
    walkDirectory(folder, [&](int /*dirFd*/, const dirent& entry) {
        std::array<char, PATH_MAX> device{};
        if (realpath((folder + entry.d_name).constData(), device.data()) != nullptr) {
            labels[QByteArray(device.data())] = QByteArray(entry.d_name);
        }
        return true;
    });
    return labels;
}

} // namespace

std::vector<Drive> mountedDrives() {
    std::vector<Drive> drives;
    const std::map<QByteArray, QByteArray> labels = labelsByDevice();
    FILE* table = setmntent("/proc/self/mounts", "r");
    if (table == nullptr) {
        // When the mount table cannot be opened, "/" alone is given, without a label.
        return {{QByteArrayLiteral("/"), {}}};
    }
    std::set<QByteArray> seen;
    mntent entry{};
    std::array<char, 4096> buffer{};
    while (getmntent_r(table, &entry, buffer.data(), static_cast<int>(buffer.size())) != nullptr) {
        const QByteArray mountPoint(entry.mnt_dir);
        // A mount point listed more than once keeps only its first entry, because insert reports a
        // duplicate through .second being false.
        if (isPseudoFileSystem(entry.mnt_type) || !seen.insert(mountPoint).second) {
            continue;
        }
        std::array<char, PATH_MAX> device{};
        QByteArray label;
        // The mounted source is resolved so that a device named through a link matches the
        // resolved keys of labelsByDevice. A source that is no path fails realpath and gets no
        // label.
        if (realpath(entry.mnt_fsname, device.data()) != nullptr) {
            const auto found = labels.find(QByteArray(device.data()));
            if (found != labels.end()) {
                label = found->second;
            }
        }
        drives.push_back({mountPoint, label});
    }
    endmntent(table);
    // This comparator puts "/" before everything else and leaves all other pairs equal, so the
    // stable sort moves "/" first and keeps the rest in mount-table order.
    std::stable_sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) {
        return a.mountPoint == "/" && b.mountPoint != "/";
    });
    // Adds "/" at the front whenever the table had no usable entry for it, so the list always
    // starts with "/".
    if (drives.empty() || drives.front().mountPoint != "/") {
        drives.insert(drives.begin(), {QByteArrayLiteral("/"), {}});
    }
    return drives;
}

} // namespace tolvane::system
