// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tolvane::test {

// A folder on a file system of the tests' own (slowfs, through FUSE) whose reading hangs, or
// crawls through many files. Mounting needs FUSE, which root has on the test machine.
class SlowFolder {
public:
    // Never finishes being read.
    static SlowFolder hanging();
    // An empty folder in which making a file never finishes.
    static SlowFolder hangingWrites();
    // Lists that many files, pausing before each chunk of a few hundred names.
    static SlowFolder crawling(int files, int pauseMs);

    ~SlowFolder();
    SlowFolder(SlowFolder&&) = delete;
    SlowFolder& operator=(SlowFolder&&) = delete;

    [[nodiscard]] bool mounted() const { return mounted_; }
    [[nodiscard]] QString path() const { return dir_.path(); }

private:
    explicit SlowFolder(const QStringList& arguments);
    QTemporaryDir dir_;
    QProcess daemon_;
    bool mounted_ = false;
};

} // namespace tolvane::test
