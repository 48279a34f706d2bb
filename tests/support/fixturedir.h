// SPDX-License-Identifier: MIT
#pragma once

#include "support/printers.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <initializer_list>

namespace tolvane::test {

// A temporary directory with crafted files, removed with the object.
class FixtureDir {
public:
    FixtureDir();

    [[nodiscard]] QString path() const { return dir_.path(); }
    [[nodiscard]] QByteArray encodedPath() const;
    // A file of the given size (a sparse file for large sizes) with the given raw name.
    void addFile(const QByteArray& name, std::int64_t size = 0) const;
    void addFiles(std::initializer_list<const char*> names) const;
    void addDirectory(const QByteArray& name) const;
    void addSymlink(const QByteArray& name, const QByteArray& target) const;
    // Sets the modification time of a file, in seconds since the epoch.
    void setModified(const QByteArray& name, std::int64_t seconds) const;

private:
    [[nodiscard]] QByteArray full(const QByteArray& name) const;
    QTemporaryDir dir_;
};

} // namespace tolvane::test
