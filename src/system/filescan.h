// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace tolvane::system {

// Attribute masks of the enumeration: ordinary files only, or ordinary and hidden (dot) files.
inline constexpr int AttrNormal = 0;
inline constexpr int AttrHidden = 2;

struct FileFacts {
    int error = 0; // errno when the facts could not be read; then the rest is unknown
    std::int64_t length = 0;
    std::int64_t modified = 0; // seconds since 1970-01-01 UTC
};

// The files of one directory that match a pattern: a path ending in "/" names a directory and
// matches all of it, otherwise the last component is a wildcard pattern (* and ?) in the
// directory before it. A file is any entry that is no directory once links are followed; "."
// and ".." never come. A path holding a NUL byte names nothing.
//
// Reading the names and looking at each file are separate steps, so that the looks (one system
// call per file) can be spread over several threads while the names are still being read.
class FileScan final {
public:
    FileScan(const QByteArray& pathPattern, int attributeMask);
    ~FileScan();
    FileScan(const FileScan&) = delete;
    FileScan& operator=(const FileScan&) = delete;

    // errno when the directory cannot be read, else 0.
    [[nodiscard]] int error() const;

    // Called for each entry that may be a file, with its name as the system gave it (every
    // look uses these bytes); `surelyFile` when the system said so without a look.
    using NameVisitor = std::function<void(QByteArrayView name, bool surelyFile)>;
    // Reads the names in the order the system yields them. Gives errno: 0 when the directory
    // was read to its end, ECANCELED when stop was set first.
    [[nodiscard]] int readNames(const std::atomic<bool>& stop, const NameVisitor& visit);

    enum class Look { File, NoFile };
    // Looks at an entry readNames gave: NoFile for a directory or an entry gone since. With
    // facts, a file's length and modification time as well; a dangling link or a link loop is
    // a file whose facts cannot be had. Safe to call from several threads at once.
    [[nodiscard]] Look look(QByteArrayView name, FileFacts* facts) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tolvane::system
