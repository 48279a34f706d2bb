// SPDX-License-Identifier: MIT
#include "system/filewriter.h"
#include "text/documentformat.h"

#include "support/fixturedir.h"
#include "support/smalldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tolvane {
namespace {

using test::FixtureDir;

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString listing = QStringLiteral("/tmp\r\n\r\ncaf") + QChar(0xE9) + QStringLiteral("\t1\r\n");

struct stat statOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

ino_t inode(const QString& path) {
    return statOf(path).st_ino;
}

// The names in a folder, to show that no copy or half-made file is left behind.
QStringList leftovers(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList keptCopies() {
    return QDir(QDir::tempPath())
        .entryList({QStringLiteral("tolvane-keep-*")}, QDir::Files | QDir::Hidden);
}

// What the document box's SaveFile does with the document.
platform::WriteOutcome writeDocument(const QString& path, const QString& text,
                                     DocumentFormat format) {
    return platform::writeFileContents(path, documentBytes(text, format));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(FileWriter, PlainTextIsUtf8WithoutMarkAndKeepsLineEnds) {
    FixtureDir dir;
    const QString path = dir.path() + QStringLiteral("/out.txt");
    ASSERT_TRUE(writeDocument(path, listing, DocumentFormat::PlainText).ok);
    EXPECT_EQ(contents(path), QByteArray("/tmp\r\n\r\ncaf\xc3\xa9\t1\r\n"));
    ASSERT_TRUE(writeDocument(path, listing, DocumentFormat::RichText).ok);
    EXPECT_TRUE(contents(path).startsWith("{\\rtf1"));
}

TEST(FileWriter, FailuresGiveTheSystemsReason) {
    FixtureDir dir;
    dir.addDirectory("folder");
    struct Case {
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {dir.path() + QStringLiteral("/folder"), "directory"},
        {dir.path() + QStringLiteral("/missing/x.txt"), "No such file"},
        {QStringLiteral("/dev/full"), "space"},
    };
    for (const Case& c : cases) {
        const platform::WriteOutcome outcome =
            writeDocument(c.path, listing, DocumentFormat::PlainText);
        EXPECT_FALSE(outcome.ok) << c.path.toStdString();
        EXPECT_TRUE(outcome.reason.contains(QLatin1String(c.reason), Qt::CaseInsensitive))
            << outcome.reason.toStdString();
    }
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// Run as an unprivileged user (root may write everywhere); see tests/run-unprivileged.sh.
TEST(FileWriterUnprivileged, AFailedWriteLeavesTheExistingFileIntact) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permission cases run as an unprivileged user";
    }
    FixtureDir dir;
    dir.addDirectory("locked");
    const QString inLocked = dir.path() + QStringLiteral("/locked/old.txt");
    const QString readOnly = dir.path() + QStringLiteral("/readonly.txt");
    for (const QString& path : {inLocked, readOnly}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    ASSERT_EQ(chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    ASSERT_EQ(chmod(QFile::encodeName(dir.path() + QStringLiteral("/locked")).constData(), 0555),
              0);
    for (const QString& path : {readOnly, dir.path() + QStringLiteral("/locked/new")}) {
        const platform::WriteOutcome outcome =
            writeDocument(path, listing, DocumentFormat::RichText);
        EXPECT_FALSE(outcome.ok) << path.toStdString();
        EXPECT_TRUE(outcome.reason.contains(QStringLiteral("Permission denied")))
            << outcome.reason.toStdString();
    }
    EXPECT_EQ(contents(readOnly), QByteArray("old"));
    // A file the user may write is saved, in its place, though its directory is locked.
    const ino_t before = inode(inLocked);
    const platform::WriteOutcome inPlace =
        writeDocument(inLocked, listing, DocumentFormat::PlainText);
    EXPECT_TRUE(inPlace.ok) << inPlace.reason.toStdString();
    EXPECT_EQ(contents(inLocked), listing.toUtf8());
    EXPECT_EQ(inode(inLocked), before);
    EXPECT_EQ(leftovers(dir.path() + QStringLiteral("/locked")), QStringList{"old.txt"});
    chmod(QFile::encodeName(dir.path() + QStringLiteral("/locked")).constData(), 0755);
}

// These run once as root and once more as an unprivileged user (tests/run-unprivileged.sh).
TEST(SavingTargetsUnprivilegedToo, ThatWaitForAPartnerOrAreNoFilesAreRefusedUntouched) {
    FixtureDir dir;
    const QString fifo = dir.path() + QStringLiteral("/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString socketPath = dir.path() + QStringLiteral("/socket");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray nativeSocket = QFile::encodeName(socketPath);
    std::copy(nativeSocket.begin(), nativeSocket.end(), address.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Case {
        QString path;
        const char* reason;
    };
    const Case cases[] = {{fifo, "named pipe"}, {socketPath, "socket"}};
    for (const Case& c : cases) {
        // Without a reader a pipe would hold an open for writing for ever.
        const platform::WriteOutcome outcome =
            writeDocument(c.path, listing, DocumentFormat::PlainText);
        EXPECT_FALSE(outcome.ok) << c.path.toStdString();
        EXPECT_TRUE(outcome.reason.contains(QLatin1String(c.reason)))
            << outcome.reason.toStdString();
    }
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
    EXPECT_TRUE(S_ISSOCK(statOf(socketPath).st_mode));
    ::close(listener);
    EXPECT_EQ(leftovers(dir.path()), (QStringList{"pipe", "socket"}));
}

TEST(SavingTargetsUnprivilegedToo, AReplacedFileKeepsItsOtherNamesItsModeAndItsOwner) {
    FixtureDir dir;
    const QString first = dir.path() + QStringLiteral("/first.txt");
    const QString second = dir.path() + QStringLiteral("/second.txt");
    const QString alone = dir.path() + QStringLiteral("/alone.txt");
    writeFile(first, "old content of two names");
    writeFile(alone, "old content");
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()),
              0);
    for (const QString& path : {first, alone}) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    }
    // Root saves a file that belongs to another user: the owner keeps it.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 65534 : ::geteuid();
    const gid_t group = root ? 65534 : ::getegid();
    if (root) {
        for (const QString& path : {first, alone}) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, group), 0);
        }
    }
    for (const QString& path : {second, alone}) {
        const platform::WriteOutcome outcome =
            writeDocument(path, listing, DocumentFormat::PlainText);
        ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
    }
    EXPECT_EQ(contents(first), listing.toUtf8());
    EXPECT_EQ(contents(second), listing.toUtf8());
    EXPECT_EQ(inode(first), inode(second));
    EXPECT_EQ(contents(alone), listing.toUtf8());
    for (const QString& path : {first, alone}) {
        const struct stat info = statOf(path);
        EXPECT_EQ(info.st_mode & 07777, 0640U) << path.toStdString();
        EXPECT_EQ(info.st_uid, owner) << path.toStdString();
        EXPECT_EQ(info.st_gid, group) << path.toStdString();
    }
    EXPECT_EQ(leftovers(dir.path()), (QStringList{"alone.txt", "first.txt", "second.txt"}));
    EXPECT_TRUE(keptCopies().isEmpty()) << keptCopies().join(QLatin1Char(' ')).toStdString();
}

TEST(SavingTargetsUnprivilegedToo, ALinkIsFollowedAndStaysALink) {
    FixtureDir dir;
    const QString target = dir.path() + QStringLiteral("/target.txt");
    writeFile(target, "old");
    dir.addSymlink("link.txt", "target.txt");
    const QString link = dir.path() + QStringLiteral("/link.txt");
    ASSERT_TRUE(writeDocument(link, listing, DocumentFormat::PlainText).ok);
    EXPECT_EQ(contents(target), listing.toUtf8());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST(FileWriter, AFullDiskIsToldByItsReasonAndLeavesTheOldFileWhole) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    test::SmallDisk disk;
    ASSERT_TRUE(disk.mounted());
    const QString replaced = disk.path() + QStringLiteral("/replaced.txt");
    const QString linked = disk.path() + QStringLiteral("/linked.txt");
    const QByteArray old(20000, 'o');
    writeFile(replaced, old);
    writeFile(linked, old);
    ASSERT_EQ(
        ::link(QFile::encodeName(linked).constData(),
               QFile::encodeName(disk.path() + QStringLiteral("/other-name.txt")).constData()),
        0);
    const QString big = QString(200000, QLatin1Char('n'));
    // Written beside and renamed, or written in place with the old content kept aside.
    for (const QString& path : {replaced, linked}) {
        const platform::WriteOutcome outcome = writeDocument(path, big, DocumentFormat::PlainText);
        EXPECT_FALSE(outcome.ok) << path.toStdString();
        EXPECT_TRUE(outcome.reason.contains(QStringLiteral("No space left on device")))
            << outcome.reason.toStdString();
        EXPECT_EQ(contents(path), old) << path.toStdString();
    }
    EXPECT_EQ(leftovers(disk.path()),
              (QStringList{"linked.txt", "other-name.txt", "replaced.txt"}));
    EXPECT_TRUE(keptCopies().isEmpty());
}

} // namespace
} // namespace tolvane
