// SPDX-License-Identifier: MIT
#include "support/slowfolder.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace tolvane::test {

namespace {

// A mount point lies on another device than its parent, so differing st_dev for path and path/..
// shows the FUSE mount has taken hold; a failing stat counts as not mounted.
bool isMountPoint(const QString& path) {
    struct stat inside {};
    struct stat parent {};
    return ::stat(QFile::encodeName(path).constData(), &inside) == 0 &&
           ::stat(QFile::encodeName(path + QStringLiteral("/..")).constData(), &parent) == 0 &&
           inside.st_dev != parent.st_dev;
}

} // namespace

SlowFolder SlowFolder::hanging() {
    return SlowFolder({QStringLiteral("--hang")});
}

SlowFolder SlowFolder::hangingWrites() {
    return SlowFolder({QStringLiteral("--hang-writes")});
}

SlowFolder SlowFolder::crawling(int files, int pauseMs) {
    return SlowFolder({QStringLiteral("--files"), QString::number(files),
                       QStringLiteral("--pause-ms"), QString::number(pauseMs)});
}

// Starts slowfs with the mode's arguments and the temporary folder last, then polls every 10 ms,
// up to 200 times (about two seconds), until the folder is a mount point; if the daemon exits
// first, mounted_ stays false for the caller to check.
SlowFolder::SlowFolder(const QStringList& arguments) {
    // ForwardedChannels lets the daemon's own messages reach the test's output.
    daemon_.setProcessChannelMode(QProcess::ForwardedChannels);
    daemon_.start(QStringLiteral(TOLVANE_SLOWFS), arguments + QStringList{dir_.path()});
    for (int waited = 0; waited < 200 && !mounted_; ++waited) {
        if (daemon_.state() == QProcess::NotRunning) {
            return;
        }
        QTest::qWait(10);
        mounted_ = isMountPoint(dir_.path());
    }
}

SlowFolder::~SlowFolder() {
    // Killing the daemon ends every call still waiting in it.
    daemon_.kill();
    // umount -l detaches lazily, so it does not fail on a folder still busy with a stuck call; it
    // runs whether or not the mount ever took hold.
    daemon_.waitForFinished(5000);
    QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dir_.path()});
}

} // namespace tolvane::test
