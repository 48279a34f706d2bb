// SPDX-License-Identifier: MIT
#include "system/inplacewrite_posix.h"

#include "system/newfile_posix.h"
#include "system/posixfile_posix.h"
#include "system/systemlog.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tolvane::system {

namespace {

constexpr int copyNumbers = 100;

// The temporary folder; where TMPDIR names one that does not exist (Qt then gives none), that
// name, so that a failure names it.
QByteArray temporaryFolder() {
    const QString temporary = QDir::tempPath();
    return temporary.isEmpty() ? qgetenv("TMPDIR") : QFile::encodeName(temporary);
}

// Copies the old content of a file aside, beside it or else in the temporary directory, under
// the file's name and ".tolvane-backup" (and a number where that name is taken). The copy gets
// its name only once it is whole. Gives errno or 0; where no folder would take the copy, why
// each would not, in `refused`.
int keepCopy(const QByteArray& path, int reader, off_t& oldSize, QByteArray& copyName,
             QStringList& refused) {
    const QByteArray stem = baseNameOf(path).left(200) + ".tolvane-backup";
    int error = 0;
    for (const QByteArray& directory : {directoryOf(path), temporaryFolder()}) {
        NewFile copy;
        error = copy.create(directory, 0600);
        if (error != 0) {
            refused << QStringLiteral("\"%1\": %2")
                           .arg(QFile::decodeName(directory), qt_error_string(error));
            continue;
        }
        refused.clear();
        error = copyContent(reader, copy.fd(), oldSize);
        if (error != 0) {
            return error;
        }
        for (int number = 1; number <= copyNumbers; ++number) {
            copyName = directory + '/' + stem +
                       (number == 1 ? QByteArray() : '-' + QByteArray::number(number));
            error = copy.finish(copyName, false);
            if (error != EEXIST) {
                return error;
            }
        }
    }
    return error;
}

// Opens the file to be rewritten, and makes sure it is still the one that was looked at.
WriteOutcome openSameFile(const QByteArray& path, const struct stat& old, Descriptor& target) {
    target.reset(::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!target.valid()) {
        return failure(errno);
    }
    struct stat opened {};
    if (::fstat(target.get(), &opened) != 0) {
        return failure(errno);
    }
    if (!S_ISREG(opened.st_mode) || opened.st_ino != old.st_ino || opened.st_dev != old.st_dev) {
        return {false, QStringLiteral("it was replaced by something else while being saved")};
    }
    return {true, {}};
}

// Takes the file for this save alone: another save that writes it in place, in this process
// or another, goes first. Gives 0, also where the file system has no such locks, or ECANCELED
// where `stop` was set while waiting.
int takeAlone(int fd, const std::atomic<bool>* stop) {
    constexpr auto pause = std::chrono::milliseconds(20);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            qCDebug(writerLog, "no lock on the file written in place: %s",
                    qPrintable(qt_error_string(errno)));
            return 0;
        }
        if (stopped(stop)) {
            return ECANCELED;
        }
        std::this_thread::sleep_for(pause);
    }
    return 0;
}

// Writes the new content over the old, whole; gives errno or 0, and ECANCELED where `stop` was
// set before the content was all written.
int writeOver(Descriptor& target, ContentPieces& content, const std::atomic<bool>* stop) {
    off_t written = 0;
    int error = writeContentAt(target.get(), content, written, stop);
    if (error == 0 && stopped(stop)) {
        error = ECANCELED;
    }
    if (error == 0 && ::ftruncate(target.get(), written) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(target.get()) != 0) {
        error = errno;
    }
    return error != 0 ? error : target.close();
}

// Puts the old content back from its copy into the room it had, after a failed write.
bool putBack(const QByteArray& path, const QByteArray& copyName, off_t oldSize) {
    const Descriptor restore(::open(path.constData(), O_WRONLY | O_CLOEXEC));
    const Descriptor saved(::open(copyName.constData(), O_RDONLY | O_CLOEXEC));
    off_t restored = 0;
    return restore.valid() && saved.valid() &&
           copyContent(saved.get(), restore.get(), restored) == 0 &&
           ::ftruncate(restore.get(), oldSize) == 0 && ::fsync(restore.get()) == 0;
}

} // namespace

WriteOutcome rewriteInPlace(const QByteArray& path, const struct stat& old, ContentPieces& content,
                            const std::atomic<bool>* stop) {
    Descriptor target;
    if (WriteOutcome opened = openSameFile(path, old, target); !opened.ok) {
        return opened;
    }
    if (takeAlone(target.get(), stop) != 0 || stopped(stop)) {
        return stoppedOutcome();
    }
    const Descriptor reader(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!reader.valid()) {
        const int error = errno;
        return {false, qt_error_string(error) +
                           QStringLiteral(" (it is read to keep a copy while it is replaced)")};
    }
    // A name a person recognises, in case the process dies before the copy is removed again.
    QByteArray copyName;
    off_t oldSize = 0;
    QStringList refused;
    if (const int error = keepCopy(path, reader.get(), oldSize, copyName, refused)) {
        if (refused.isEmpty()) {
            return failure(error);
        }
        // The reason is the copy's, not the file's: the file was not touched.
        return {false, QStringLiteral("it is written where it is, after a copy of its old "
                                      "content is kept, and no folder would take the copy (%1); "
                                      "nothing was written")
                           .arg(refused.join(QStringLiteral("; ")))};
    }
    // Stopped while the copy was made, which may have waited long on the file system: nothing
    // was written, so nothing is put back.
    if (stopped(stop)) {
        ::unlink(copyName.constData());
        return stoppedOutcome();
    }
    qCDebug(writerLog, "%s is written in place; its old content is kept in %s meanwhile",
            path.constData(), copyName.constData());
    // The old content is put back on a failure, and where the save is stopped half way.
    const int error = writeOver(target, content, stop);
    if (error == 0 || putBack(path, copyName, oldSize)) {
        ::unlink(copyName.constData());
        if (error == ECANCELED) {
            return stoppedOutcome();
        }
        return error == 0 ? WriteOutcome{true, {}} : failure(error);
    }
    qCInfo(writerLog, "%s could not be put back; its old content stays in %s", path.constData(),
           copyName.constData());
    return {
        false,
        qt_error_string(error) +
            QStringLiteral("; its old content is kept in \"%1\"").arg(QFile::decodeName(copyName))};
}

} // namespace tolvane::system
