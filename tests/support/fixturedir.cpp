// SPDX-License-Identifier: MIT
#include "support/fixturedir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::test {

FixtureDir::FixtureDir() {
    EXPECT_TRUE(dir_.isValid());
}

QByteArray FixtureDir::encodedPath() const {
    return QFile::encodeName(dir_.path());
}

// The path is joined as encoded bytes, so raw names that are not valid in the locale's encoding
// reach the system calls unchanged.
QByteArray FixtureDir::full(const QByteArray& name) const {
    return encodedPath() + '/' + name;
}

// O_TRUNC resets a file that already exists. ftruncate sets the size without writing data, which
// is how large sizes stay sparse.
void FixtureDir::addFile(const QByteArray& name, std::int64_t size) const {
    const int fd = ::open(full(name).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << name.constData();
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
}

void FixtureDir::addFiles(std::initializer_list<const char*> names) const {
    for (const char* name : names) {
        addFile(QByteArray(name));
    }
}

void FixtureDir::addDirectory(const QByteArray& name) const {
    ASSERT_EQ(::mkdir(full(name).constData(), 0755), 0);
}

void FixtureDir::addSymlink(const QByteArray& name, const QByteArray& target) const {
    ASSERT_EQ(::symlink(target.constData(), full(name).constData()), 0);
}

// Both the access time and the modification time get the same value. AT_SYMLINK_NOFOLLOW changes a
// symlink's own time, not its target's.
void FixtureDir::setModified(const QByteArray& name, std::int64_t seconds) const {
    const timespec times[2] = {{static_cast<time_t>(seconds), 0},
                               {static_cast<time_t>(seconds), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, full(name).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

} // namespace tolvane::test
