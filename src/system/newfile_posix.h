// SPDX-License-Identifier: MIT
#pragma once

#include "system/posixfile_posix.h"

#include <QByteArray>

#include <atomic>

#include <sys/types.h>

namespace tolvane::system {

// A file being made: unnamed where the file system can, so that nothing is left behind if the
// process is killed; elsewhere under a hidden name beside its target. Once whole it is given
// its name, without replacing a file unless asked to; a file never named goes with it.
class NewFile final {
public:
    NewFile() = default;
    ~NewFile() { abandon(); }
    Q_DISABLE_COPY_MOVE(NewFile)

    // Makes the file in the directory; gives errno or 0.
    [[nodiscard]] int create(const QByteArray& directory, mode_t mode);

    [[nodiscard]] int fd() const { return file_.get(); }

    // Syncs the whole file and gives it the name; EEXIST when the name is taken and may not be
    // replaced, ECANCELED when `stop` (if given) was set by the time the file was synced, which
    // can take long: then it gets no name. Gives errno or 0.
    [[nodiscard]] int finish(const QByteArray& path, bool replace,
                             const std::atomic<bool>* stop = nullptr);

private:
    [[nodiscard]] int linkUnnamed(const QByteArray& path);
    [[nodiscard]] int linkUnnamedOver(const QByteArray& path);
    [[nodiscard]] int renameOver(const QByteArray& path);
    [[nodiscard]] int renameBeside(const QByteArray& path);
    void abandon();

    QByteArray directory_;
    QByteArray name_; // empty while the file has no name
    Descriptor file_;
};

} // namespace tolvane::system
