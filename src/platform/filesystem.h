#pragma once

#include <QByteArray>

#include <cstdint>
#include <ctime>
#include <vector>

namespace tolvane::platform {

// Attribute masks of the enumeration: ordinary files only, or ordinary and hidden (dot) files.
inline constexpr int AttrNormal = 0;
inline constexpr int AttrHidden = 2;

struct FileEntry {
    QByteArray name; // the bytes the system gave; every query uses these
    bool factsKnown = false;
    int factsError = 0; // errno of the failed stat when !factsKnown
    std::int64_t length = 0;
    std::time_t modified = 0;
};

struct Enumeration {
    int error = 0; // errno; 0 when the directory was read to its end
    std::vector<FileEntry> files;
};

// Every file matching the pattern: a path ending in "/" names a directory and matches all of
// it, otherwise the last component is a wildcard pattern (* and ?) in the directory before it.
// A file is any entry that is no directory once links are followed; "." and ".." never come.
// With wantFacts each file's length and modification time are read as well; a file that
// vanishes before that is left out.
[[nodiscard]] Enumeration enumerateFiles(const QByteArray& pathPattern, int attributeMask,
                                         bool wantFacts);

// Whether the exact name exists as something other than a directory.
[[nodiscard]] bool fileExists(const QByteArray& path);

} // namespace tolvane::platform

namespace tolvane::platform {

struct Subdirectories {
    int error = 0; // errno when the directory could not be read
    std::vector<QByteArray> names;
};

// The subdirectories of a directory (links to directories included), unsorted.
[[nodiscard]] Subdirectories listSubdirectories(const QByteArray& directory);

struct Drive {
    QByteArray mountPoint;
    QByteArray volumeName; // empty when the file system has no label
};

// The mounted file systems that hold files, "/" first; pseudo file systems are left out.
[[nodiscard]] std::vector<Drive> mountedDrives();

} // namespace tolvane::platform
