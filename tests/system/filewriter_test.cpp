// SPDX-License-Identifier: MIT
#include "system/filewriter.h"
#include "text/documentformat.h"

#include "support/fixturedir.h"
#include "support/smalldisk.h"
#include "support/testprograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tolvane::system {
namespace {

using test::FixtureDir;

// An absent or unreadable file gives an empty array, so the comparison fails instead of the test
// aborting.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// CRLF ends, an empty line, a tab and é (U+00E9), which UTF-8 writes as the two bytes C3 A9.
const QString listing = QStringLiteral("/tmp\r\n\r\ncaf") + QChar(0xE9) + QStringLiteral("\t1\r\n");

// EXPECT, not ASSERT, since the helper returns a value; on failure the zeroed stat comes back.
struct stat statOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

// An unchanged inode shows a file written where it is; a new one shows it was replaced by a
// renamed file.
ino_t inode(const QString& path) {
    return statOf(path).st_ino;
}

// The names in a folder, to show that no copy or half-made file is left behind.
QStringList leftovers(const QString& folder) {
    // Hidden and system entries are listed too, so a leftover dot-file would show, sorted by name
    // to compare with an expected list.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Kept copies of old content in the temporary folder carry .tolvane-backup in their names; tests
// expect none once a save has ended.
QStringList keptCopies() {
    return QDir(QDir::tempPath())
        .entryList({QStringLiteral("*.tolvane-backup*")}, QDir::Files | QDir::Hidden);
}

// What the document box's SaveFile does with the document.
WriteOutcome writeDocument(const QString& path, const QString& text, text::DocumentFormat format) {
    // documentBytes chooses UTF-8 or RTF bytes by format; writeFileContents keeps its other
    // arguments' defaults.
    return writeFileContents(path, text::documentBytes(text, format));
}

// A failing ASSERT here returns from the helper only; the calling test goes on with the failure
// recorded.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives a file another name, a hard link, so that it is written where it is.
void giveSecondName(const QString& path, const QString& second) {
    // link fails if second already exists, so each test gives a fresh name in its own folder.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()),
              0);
}

// No byte-order mark: the file starts with the listing's own bytes, CRLFs and tab kept as given;
// rich text starts with the RTF header.
TEST(FileWriter, PlainTextIsUtf8WithoutMarkAndKeepsLineEnds) {
    FixtureDir dir;
    const QString path = dir.path() + QStringLiteral("/out.txt");
    ASSERT_TRUE(writeDocument(path, listing, text::DocumentFormat::PlainText).ok);
    EXPECT_EQ(contents(path), QByteArray("/tmp\r\n\r\ncaf\xc3\xa9\t1\r\n"));
    ASSERT_TRUE(writeDocument(path, listing, text::DocumentFormat::RichText).ok);
    EXPECT_TRUE(contents(path).startsWith("{\\rtf1"));
}

// A directory, a missing parent folder and /dev/full each fail, and each reason must hold part of
// the system's message, compared case-insensitively.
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
        const WriteOutcome outcome =
            writeDocument(c.path, listing, text::DocumentFormat::PlainText);
        EXPECT_FALSE(outcome.ok) << c.path.toStdString();
        EXPECT_TRUE(outcome.reason.contains(QLatin1String(c.reason), Qt::CaseInsensitive))
            << outcome.reason.toStdString();
    }
    // The /dev/full case counts only if it is a character device, the one that refuses writes for
    // lack of space.
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// Run as an unprivileged user (root may write everywhere); see tests/run-unprivileged.sh.
TEST(FileWriterUnprivileged, AFailedWriteLeavesTheExistingFileIntact) {
    // Root passes permission checks, so these refusals happen only for another user.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permission cases run as an unprivileged user";
    }
    FixtureDir dir;
    dir.addDirectory("locked");
    const QString inLocked = dir.path() + QStringLiteral("/locked/old.txt");
    const QString readOnly = dir.path() + QStringLiteral("/readonly.txt");
    // Both files are made before any lock, so inLocked stays writable while its folder will not
    // be.
    for (const QString& path : {inLocked, readOnly}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // readonly.txt can't be opened for writing, and 0555 on locked forbids making any new name
    // inside it.
    ASSERT_EQ(chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    ASSERT_EQ(chmod(QFile::encodeName(dir.path() + QStringLiteral("/locked")).constData(), 0555),
              0);
    // Both a read-only file and a new name in a locked folder must fail with the system's
    // Permission denied.
    for (const QString& path : {readOnly, dir.path() + QStringLiteral("/locked/new")}) {
        const WriteOutcome outcome = writeDocument(path, listing, text::DocumentFormat::RichText);
        EXPECT_FALSE(outcome.ok) << path.toStdString();
        EXPECT_TRUE(outcome.reason.contains(QStringLiteral("Permission denied")))
            << outcome.reason.toStdString();
    }
    EXPECT_EQ(contents(readOnly), QByteArray("old"));
    // A file the user may write is saved, in its place, though its directory is locked.
    const ino_t before = inode(inLocked);
    const WriteOutcome inPlace = writeDocument(inLocked, listing, text::DocumentFormat::PlainText);
    EXPECT_TRUE(inPlace.ok) << inPlace.reason.toStdString();
    EXPECT_EQ(contents(inLocked), listing.toUtf8());
    // The same inode shows the file was written where it is, since a locked folder allows no
    // rename.
    EXPECT_EQ(inode(inLocked), before);
    // No temporary file or kept copy was left in the locked folder.
    EXPECT_EQ(leftovers(dir.path() + QStringLiteral("/locked")), QStringList{"old.txt"});
    // Where the copy of the old content finds no folder, the reason is the copy's, naming the
    // folders and why, and the file is untouched.
    const QByteArray temporary = qgetenv("TMPDIR");
    // With TMPDIR naming a missing folder, neither the file's locked folder nor the temporary
    // folder can take the copy, and the reason lists both, in that order.
    qputenv("TMPDIR", QFile::encodeName(dir.path() + QStringLiteral("/missing")));
    const WriteOutcome noCopy = writeDocument(inLocked, listing, text::DocumentFormat::RichText);
    // TMPDIR is put back before any check, so a failing expectation doesn't leave it changed for
    // later tests.
    qputenv("TMPDIR", temporary);
    EXPECT_FALSE(noCopy.ok);
    // The whole reason is compared, and the file still holds what the earlier save wrote.
    EXPECT_EQ(noCopy.reason,
              QStringLiteral("it is written where it is, after a copy of its old content is kept, "
                             "and no folder would take the copy (\"%1/locked\": Permission "
                             "denied; \"%1/missing\": No such file or directory); nothing was "
                             "written")
                  .arg(dir.path()));
    EXPECT_EQ(contents(inLocked), listing.toUtf8());
    // Gives write permission back to locked, taken away above; the result is not checked.
    chmod(QFile::encodeName(dir.path() + QStringLiteral("/locked")).constData(), 0755);
}

// These run once as root and once more as an unprivileged user (tests/run-unprivileged.sh).
TEST(SavingTargetsUnprivilegedToo, ThatWaitForAPartnerOrAreNoFilesAreRefusedUntouched) {
    FixtureDir dir;
    const QString fifo = dir.path() + QStringLiteral("/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString socketPath = dir.path() + QStringLiteral("/socket");
    // Binding a Unix socket leaves a socket file at socketPath; no listen is needed for it to
    // exist.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray nativeSocket = QFile::encodeName(socketPath);
    // address was value-initialised, so sun_path ends with a NUL as long as the path is shorter
    // than it.
    std::copy(nativeSocket.begin(), nativeSocket.end(), address.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Case {
        QString path;
        const char* reason;
    };
    const Case cases[] = {{fifo, "named pipe"}, {socketPath, "socket"}};
    for (const Case& c : cases) {
        // Without a reader a pipe would hold an open for writing for ever.
        const WriteOutcome outcome =
            writeDocument(c.path, listing, text::DocumentFormat::PlainText);
        EXPECT_FALSE(outcome.ok) << c.path.toStdString();
        EXPECT_TRUE(outcome.reason.contains(QLatin1String(c.reason)))
            << outcome.reason.toStdString();
    }
    // The pipe and socket keep their kinds: no regular file took their place.
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
    EXPECT_TRUE(S_ISSOCK(statOf(socketPath).st_mode));
    ::close(listener);
    // Nothing else was made beside them.
    EXPECT_EQ(leftovers(dir.path()), (QStringList{"pipe", "socket"}));
}

// second.txt is another name of first.txt, so saving through it must reach first.txt too;
// alone.txt has a single name.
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
    // As root, the files are given to another user and group so that keeping the owner is really
    // tested; otherwise the test's own ids are expected.
    const uid_t owner = root ? 65534 : ::geteuid();
    const gid_t group = root ? 65534 : ::getegid();
    if (root) {
        for (const QString& path : {first, alone}) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, group), 0);
        }
    }
    for (const QString& path : {second, alone}) {
        const WriteOutcome outcome = writeDocument(path, listing, text::DocumentFormat::PlainText);
        ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
    }
    EXPECT_EQ(contents(first), listing.toUtf8());
    EXPECT_EQ(contents(second), listing.toUtf8());
    // One inode under both names: the save wrote the shared file rather than giving second.txt a
    // file of its own.
    EXPECT_EQ(inode(first), inode(second));
    EXPECT_EQ(contents(alone), listing.toUtf8());
    for (const QString& path : {first, alone}) {
        const struct stat info = statOf(path);
        // Masking with 07777 leaves out the file-type bits and keeps permissions, setuid, setgid
        // and sticky.
        EXPECT_EQ(info.st_mode & 07777, 0640U) << path.toStdString();
        EXPECT_EQ(info.st_uid, owner) << path.toStdString();
        EXPECT_EQ(info.st_gid, group) << path.toStdString();
    }
    EXPECT_EQ(leftovers(dir.path()), (QStringList{"alone.txt", "first.txt", "second.txt"}));
    // A copy of old content, if one was made, is gone after a save that succeeded.
    EXPECT_TRUE(keptCopies().isEmpty()) << keptCopies().join(QLatin1Char(' ')).toStdString();
}

// Saving through a symbolic link writes its target, and the link stays a link instead of becoming
// a regular file.
TEST(SavingTargetsUnprivilegedToo, ALinkIsFollowedAndStaysALink) {
    FixtureDir dir;
    const QString target = dir.path() + QStringLiteral("/target.txt");
    writeFile(target, "old");
    dir.addSymlink("link.txt", "target.txt");
    const QString link = dir.path() + QStringLiteral("/link.txt");
    ASSERT_TRUE(writeDocument(link, listing, text::DocumentFormat::PlainText).ok);
    EXPECT_EQ(contents(target), listing.toUtf8());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// Needs root to mount the small tmpfs; otherwise the test is skipped.
TEST(FileWriter, AFullDiskIsToldByItsReasonAndLeavesTheOldFileWhole) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    test::SmallDisk disk;
    ASSERT_TRUE(disk.mounted());
    const QString replaced = disk.path() + QStringLiteral("/replaced.txt");
    const QString linked = disk.path() + QStringLiteral("/linked.txt");
    // 20000 bytes twice, plus the link, fit the 96 KiB disk, but 200000 new bytes don't.
    const QByteArray old(20000, 'o');
    writeFile(replaced, old);
    writeFile(linked, old);
    ASSERT_EQ(
        ::link(QFile::encodeName(linked).constData(),
               QFile::encodeName(disk.path() + QStringLiteral("/other-name.txt")).constData()),
        0);
    // 200000 'n' characters are 200000 bytes of UTF-8.
    const QString big = QString(200000, QLatin1Char('n'));
    // Written beside and renamed, or written in place with the old content kept aside.
    for (const QString& path : {replaced, linked}) {
        const WriteOutcome outcome = writeDocument(path, big, text::DocumentFormat::PlainText);
        EXPECT_FALSE(outcome.ok) << path.toStdString();
        EXPECT_TRUE(outcome.reason.contains(QStringLiteral("No space left on device")))
            << outcome.reason.toStdString();
        // The old content survives, whether the new one was written beside and renamed or written
        // in place.
        EXPECT_EQ(contents(path), old) << path.toStdString();
    }
    // No temporary file or kept copy remains on the disk.
    EXPECT_EQ(leftovers(disk.path()),
              (QStringList{"linked.txt", "other-name.txt", "replaced.txt"}));
    EXPECT_TRUE(keptCopies().isEmpty());
}

// Once stopped, a write puts nothing in place, whichever way it would have gone: a new file, a
// file replaced by renaming, one written where it is (it has two names), and a device.
TEST(FileWriter, AStoppedWritePutsNothingInPlace) {
    FixtureDir dir;
    const QString single = dir.path() + QStringLiteral("/single.txt");
    const QString twoNames = dir.path() + QStringLiteral("/two.txt");
    writeFile(single, "old single");
    writeFile(twoNames, "old two");
    ASSERT_EQ(::link(QFile::encodeName(twoNames).constData(),
                     QFile::encodeName(dir.path() + QStringLiteral("/other.txt")).constData()),
              0);
    const QStringList before = leftovers(dir.path());
    // stop is already true before the write begins, so nothing may be written at all.
    const std::atomic<bool> stop{true};
    for (const QString& path :
         {dir.path() + QStringLiteral("/new.txt"), single, twoNames, QStringLiteral("/dev/null")}) {
        const WriteOutcome outcome =
            writeFileContents(path, QByteArray("new content"), Overwrite::Allowed, &stop);
        // Each of the four targets, /dev/null included, reports stopped and not ok.
        EXPECT_TRUE(outcome.stopped) << path.toStdString();
        EXPECT_FALSE(outcome.ok) << path.toStdString();
    }
    EXPECT_EQ(contents(single), QByteArray("old single"));
    EXPECT_EQ(contents(twoNames), QByteArray("old two"));
    // new.txt was never made and no temporary file remains.
    EXPECT_EQ(leftovers(dir.path()), before);
    EXPECT_TRUE(keptCopies().isEmpty()) << keptCopies().join(QLatin1Char(' ')).toStdString();
}

// Content made a piece at a time, as a long listing is saved; it can stop the write after a
// number of pieces, as Escape would in the middle of a save.
class CountedPieces final : public ContentPieces {
public:
    // Hands out bytes_ in pieces of size_; once a piece has been given, the next call raises stop_
    // before returning its own piece, so a writer checking stop after each piece asks at most
    // twice.
    CountedPieces(QByteArray bytes, qsizetype size, std::atomic<bool>* stopAfterFirst = nullptr)
        : bytes_(std::move(bytes)), size_(size), stop_(stopAfterFirst) {}
    [[nodiscard]] QByteArrayView next() override {
        if (given_ > 0 && stop_ != nullptr) {
            stop_->store(true);
        }
        // The last piece is shorter when size_ doesn't divide the length, and past the end the
        // slice is empty, which ends the content: 2400 bytes in pieces of 7 give 342 full pieces,
        // one of 6, then an empty one.
        const QByteArrayView piece =
            QByteArrayView(bytes_).sliced(given_).first(std::min(size_, bytes_.size() - given_));
        given_ += piece.size();
        ++calls_;
        return piece;
    }
    [[nodiscard]] int calls() const { return calls_; }

private:
    QByteArray bytes_;
    qsizetype size_;
    std::atomic<bool>* stop_;
    // Bytes given so far; the next slice starts here.
    qsizetype given_ = 0;
    int calls_ = 0;
};

// Content in many pieces reaches each kind of target whole, and a file written where it is
// shrinks to it.
TEST(FileWriter, ContentInPiecesReachesEveryKindOfTargetWhole) {
    FixtureDir dir;
    const QString single = dir.path() + QStringLiteral("/single.txt");
    const QString twoNames = dir.path() + QStringLiteral("/two.txt");
    // The old files, 5000 bytes, are longer than the 2400 new ones, so a file written in place
    // must be cut to the new length.
    const QByteArray longer(5000, 'o');
    writeFile(single, longer);
    writeFile(twoNames, longer);
    ASSERT_EQ(::link(QFile::encodeName(twoNames).constData(),
                     QFile::encodeName(dir.path() + QStringLiteral("/other.txt")).constData()),
              0);
    const QByteArray bytes = QByteArray("/srv\r\n\r\n").repeated(300);
    for (const QString& path :
         {dir.path() + QStringLiteral("/new.txt"), single, twoNames, QStringLiteral("/dev/null")}) {
        // Fresh pieces for each target: 2400 bytes in pieces of 7 take over 340 calls.
        CountedPieces content(bytes, 7);
        const WriteOutcome outcome = writeFileContents(path, content);
        EXPECT_TRUE(outcome.ok) << path.toStdString() << outcome.reason.toStdString();
        // Over 100 calls shows the writer took the content piece by piece.
        EXPECT_GT(content.calls(), 100) << path.toStdString();
        // /dev/null can't be read back, so only its outcome is checked.
        if (path != QStringLiteral("/dev/null")) {
            EXPECT_EQ(contents(path), bytes) << path.toStdString();
        }
    }
    EXPECT_TRUE(keptCopies().isEmpty());
}

// Stopped in the middle, a new file, a replacement or a file written where it is is given up at
// once: the rest of the content is never made, nothing is put in place, and a file written
// where it is gets its old content back, under every name.
TEST(FileWriter, AWriteStoppedHalfWayMakesNoMoreAndLeavesEveryTargetAsItWas) {
    FixtureDir dir;
    const QString single = dir.path() + QStringLiteral("/single.txt");
    const QString twoNames = dir.path() + QStringLiteral("/two.txt");
    const QString other = dir.path() + QStringLiteral("/other.txt");
    writeFile(single, "old single");
    writeFile(twoNames, "old two");
    ASSERT_EQ(::link(QFile::encodeName(twoNames).constData(), QFile::encodeName(other).constData()),
              0);
    const QStringList before = leftovers(dir.path());
    for (const QString& path : {dir.path() + QStringLiteral("/new.txt"), single, twoNames}) {
        std::atomic<bool> stop{false};
        // 100000 bytes in pieces of 1000: the second call of next() raises stop, so the writer
        // must give up long before the end.
        CountedPieces content(QByteArray(100000, 'n'), 1000, &stop);
        const WriteOutcome outcome = writeFileContents(path, content, Overwrite::Allowed, &stop);
        EXPECT_TRUE(outcome.stopped) << path.toStdString() << outcome.reason.toStdString();
        // At most two calls: after stop is raised, no further piece is asked for.
        EXPECT_LE(content.calls(), 2) << path.toStdString();
    }
    EXPECT_EQ(contents(single), QByteArray("old single"));
    EXPECT_EQ(contents(twoNames), QByteArray("old two"));
    // other.txt shares two.txt's inode, so the old content came back under both names.
    EXPECT_EQ(contents(other), QByteArray("old two"));
    EXPECT_EQ(leftovers(dir.path()), before);
    EXPECT_TRUE(keptCopies().isEmpty()) << keptCopies().join(QLatin1Char(' ')).toStdString();
}

// Stopped while the new file is being synced, which on a slow disk or a network share can take
// seconds, a save still puts nothing in place once the sync ends (the sync is slowed here by
// strace, 1.5 s each).
TEST(FileWriter, ASaveStoppedWhileTheNewFileIsSyncedIsNeverPutInPlace) {
    // strace delays each fsync by 1.5 s, with 1500000 µs passed as delay_enter; without strace the
    // test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty()) {
        GTEST_SKIP() << "needs strace";
    }
    // LeakSanitizer cannot work in a traced process; the sanitized build's helper goes without.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    FixtureDir dir;
    const QString replaced = dir.path() + QStringLiteral("/replaced.txt");
    writeFile(replaced, "old content");
    for (const QString& path : {dir.path() + QStringLiteral("/new.txt"), replaced}) {
        QProcess writer;
        writer.setProcessEnvironment(environment);
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // writefile writes 1 MiB and raises its stop after 500 ms, less than one slowed fsync; -f
        // follows the child threads and -o /dev/null drops strace's log.
        writer.start(QStringLiteral("strace"),
                     {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                      QStringLiteral("/dev/null"), QStringLiteral("-e"),
                      QStringLiteral("inject=fsync:delay_enter=1500000"),
                      test::testProgram("TOLVANE_WRITEFILE", TOLVANE_WRITEFILE), path,
                      QStringLiteral("1"), QStringLiteral("500")});
        ASSERT_TRUE(writer.waitForFinished(30000)) << path.toStdString();
        // 3 is writefile's exit status for a stopped save.
        EXPECT_EQ(writer.exitCode(), 3) << path.toStdString() << " was not stopped";
    }
    // new.txt was never made, and replaced.txt keeps its old content.
    EXPECT_EQ(leftovers(dir.path()), QStringList{QStringLiteral("replaced.txt")});
    EXPECT_EQ(contents(replaced), QByteArray("old content"));
}

// Overwrite::Never refuses a name in use, a dangling link included, and reports existed; a free
// name is made.
TEST(FileWriter, NeverReplacingKeepsANameThatIsTakenAndMakesOneThatIsFree) {
    FixtureDir dir;
    const QString taken = dir.path() + QStringLiteral("/taken.txt");
    writeFile(taken, "theirs");
    dir.addSymlink("dangling.txt", "nowhere.txt");
    const QString dangling = dir.path() + QStringLiteral("/dangling.txt");
    for (const QString& path : {taken, dangling}) {
        const WriteOutcome outcome = writeFileContents(path, "mine", Overwrite::Never);
        EXPECT_FALSE(outcome.ok) << path.toStdString();
        // existed tells the caller the refusal came from a name in use, not from a failed write.
        EXPECT_TRUE(outcome.existed) << path.toStdString();
    }
    EXPECT_EQ(contents(taken), QByteArray("theirs"));
    // The dangling link is neither followed nor replaced.
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    const QString free = dir.path() + QStringLiteral("/free.txt");
    const WriteOutcome made = writeFileContents(free, "mine", Overwrite::Never);
    EXPECT_TRUE(made.ok) << made.reason.toStdString();
    EXPECT_FALSE(made.existed);
    EXPECT_EQ(contents(free), QByteArray("mine"));
    EXPECT_EQ(leftovers(dir.path()), (QStringList{"dangling.txt", "free.txt", "taken.txt"}));
}

TEST(FileWriter, TheNamesBytesReachTheFileSystemAsGiven) {
    FixtureDir dir;
    // Not UTF-8: decoded and encoded again it would name U+FFFD's three bytes instead.
    const QByteArray name = QFile::encodeName(dir.path()) + "/out\xe9.txt";
    const QByteArray replacement = QFile::encodeName(dir.path()) + "/out\xef\xbf\xbd.txt";
    // The path goes in as bytes; the file must then be found under exactly those bytes and not
    // under the U+FFFD spelling.
    ASSERT_TRUE(writeFileContents(name, "mine", Overwrite::Never).ok);
    struct stat info {};
    EXPECT_EQ(::stat(name.constData(), &info), 0);
    EXPECT_NE(::stat(replacement.constData(), &info), 0);
}

// A link to a missing file is written through: its target is made and the link stays. In a chain,
// each relative target is read from that link's folder, so step.txt's end.txt lands in sub.
TEST(SavingTargetsUnprivilegedToo, ADanglingLinkIsWrittenThroughAndItsTargetMade) {
    FixtureDir dir;
    dir.addDirectory("sub");
    dir.addSymlink("dang.txt", "nowhere.txt");
    dir.addSymlink("chain.txt", "sub/step.txt");
    dir.addSymlink("sub/step.txt", "end.txt"); // relative to the link's own folder
    for (const char* link : {"dang.txt", "chain.txt"}) {
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(link);
        const WriteOutcome outcome = writeDocument(path, listing, text::DocumentFormat::PlainText);
        EXPECT_TRUE(outcome.ok) << link << ": " << outcome.reason.toStdString();
        // The link path still names a link after the save.
        EXPECT_TRUE(QFileInfo(path).isSymLink()) << link;
    }
    EXPECT_EQ(contents(dir.path() + QStringLiteral("/nowhere.txt")), listing.toUtf8());
    EXPECT_EQ(contents(dir.path() + QStringLiteral("/sub/end.txt")), listing.toUtf8());
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/sub/step.txt")).isSymLink());
    // nowhere.txt is the only new name at the top level; end.txt was made inside sub.
    EXPECT_EQ(leftovers(dir.path()), (QStringList{"chain.txt", "dang.txt", "nowhere.txt", "sub"}));
}

// The kernel's rule for links in folders like /tmp, which a save must not get round by
// following the link itself; needs root to make links and folders of other users.
TEST(FileWriter, ALinkThatAnotherUserPlantedInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "links of other users need root to make";
    }
    FixtureDir dir;
    dir.addDirectory("shared");
    const QString shared = dir.path() + QStringLiteral("/shared");
    const QString victim = dir.path() + QStringLiteral("/victim.txt");
    writeFile(victim, "precious");
    // Two ids other than root: the folder is given to one and made sticky and writable by all
    // (01777), as /tmp is.
    const uid_t folderOwner = 65534;
    const uid_t planter = 64999;
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), folderOwner, folderOwner), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    struct Case {
        const char* link;
        uid_t owner;
        bool followed;
    };
    // Under the kernel's rule, a link in a sticky, world-writable folder is followed only when it
    // belongs to the follower or to the folder's owner: root's own link and the folder owner's
    // are, the planter's is not.
    const Case cases[] = {
        {"planted.txt", planter, false},
        {"own.txt", 0, true},
        {"folder-owners.txt", folderOwner, true},
    };
    for (const Case& c : cases) {
        // The victim is reset each case, so a followed write from one case can't carry over into
        // the next.
        writeFile(victim, "precious");
        const QByteArray link = QFile::encodeName(shared) + '/' + c.link;
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), link.constData()), 0);
        // lchown changes the link's own owner, not its target's.
        ASSERT_EQ(::lchown(link.constData(), c.owner, c.owner), 0);
        const WriteOutcome outcome =
            writeDocument(QFile::decodeName(link), listing, text::DocumentFormat::PlainText);
        EXPECT_EQ(outcome.ok, c.followed) << c.link << ": " << outcome.reason.toStdString();
        EXPECT_EQ(contents(victim), c.followed ? listing.toUtf8() : QByteArray("precious"))
            << c.link;
        // Whether followed or not, the link stays a link.
        EXPECT_TRUE(QFileInfo(QFile::decodeName(link)).isSymLink()) << c.link;
        if (!c.followed) {
            EXPECT_TRUE(outcome.reason.contains(QStringLiteral("symbolic link")))
                << outcome.reason.toStdString();
        }
    }
    // The same links in a folder that is not shared are followed.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    // Without the sticky bit the kernel's rule no longer applies, so the planter's link is
    // followed.
    writeFile(victim, "precious");
    EXPECT_TRUE(writeDocument(shared + QStringLiteral("/planted.txt"), listing,
                              text::DocumentFormat::PlainText)
                    .ok);
    EXPECT_EQ(leftovers(shared), (QStringList{"folder-owners.txt", "own.txt", "planted.txt"}));
}

// Each round kills a writefile saving 160 MiB, after a wait that grows by 15 ms per round (0 to
// 165 ms), so the kill lands at different moments of the save.
TEST(SavingTargetsUnprivilegedToo, AKilledSaveLeavesNothingButARecognisableCopyOfTheOldContent) {
    FixtureDir dir;
    const QString alone = dir.path() + QStringLiteral("/alone.txt");
    const QString linked = dir.path() + QStringLiteral("/linked.txt");
    const QString other = dir.path() + QStringLiteral("/other-name.txt");
    const QString fresh = dir.path() + QStringLiteral("/fresh.txt");
    const QByteArray old("the old content");
    // Rounds where the kill landed while the process still ran.
    int killedWriting = 0;
    for (int round = 0; round < 12; ++round) {
        writeFile(alone, old);
        writeFile(linked, old);
        ::unlink(QFile::encodeName(other).constData());
        // other-name.txt is made afresh each round as a second name of linked.txt, so linked.txt
        // is written in place.
        ASSERT_EQ(
            ::link(QFile::encodeName(linked).constData(), QFile::encodeName(other).constData()), 0);
        // Replaced beside, written in place, and made anew.
        for (const QString& path : {alone, linked, fresh}) {
            ::unlink(QFile::encodeName(fresh).constData());
            // fresh.txt was unlinked just before, so that save makes a new file.
            QProcess writer;
            writer.start(test::testProgram("TOLVANE_WRITEFILE", TOLVANE_WRITEFILE),
                         {path, QStringLiteral("160")});
            // Returns once writefile prints "writing", just before its save begins.
            ASSERT_TRUE(writer.waitForReadyRead(20000));
            QThread::msleep(static_cast<unsigned long>(round * 15));
            writer.kill();
            writer.waitForFinished(20000);
            // CrashExit means the kill came before the process ended on its own; a save that
            // finished first doesn't count.
            killedWriting += writer.exitStatus() == QProcess::CrashExit ? 1 : 0;
            QStringList left = leftovers(dir.path());
            // What a killed in-place save leaves: the old content, under a name a person knows.
            for (const QString& name : left) {
                // A killed in-place save may leave a copy beside the file, named after it with
                // .tolvane-backup; it must hold the old content and is removed so the next round
                // starts clean.
                if (name.startsWith(QStringLiteral("linked.txt.tolvane-backup"))) {
                    EXPECT_EQ(contents(dir.path() + QLatin1Char('/') + name), old);
                    QFile::remove(dir.path() + QLatin1Char('/') + name);
                    left.removeOne(name);
                }
            }
            // fresh.txt may or may not exist, depending on when the kill came.
            left.removeOne(QStringLiteral("fresh.txt"));
            EXPECT_EQ(left, (QStringList{"alone.txt", "linked.txt", "other-name.txt"}))
                << "round " << round << ", " << path.toStdString();
            const QByteArray now = contents(alone);
            // alone.txt is either untouched or fully replaced by the 160 MiB (160 << 20 bytes),
            // never half written.
            EXPECT_TRUE(now == old || now.size() == (160 << 20)) << "round " << round;
        }
    }
    // At least one kill must have landed during a save, or the checks above tested nothing.
    EXPECT_GT(killedWriting, 0);
}

// Two saves at once to a file with two names, which both write where it is, take their turns:
// the file ends whole, as one of them wrote it, and each says it is saved.
TEST(SavingTargets, TwoRewritesInPlaceAtOnceTakeTurns) {
    FixtureDir dir;
    const QString linked = dir.path() + QStringLiteral("/linked.txt");
    writeFile(linked, "old");
    giveSecondName(linked, dir.path() + QStringLiteral("/second.txt"));
    // 40 MiB of 'a' and 30 MiB of 'b': different letters and lengths, so a mix or a longer tail
    // left after a shorter write would show.
    const QByteArray first(40 << 20, 'a');
    const QByteArray second(30 << 20, 'b');
    for (int round = 0; round < 8; ++round) {
        QProcess a;
        QProcess b;
        const QString program = test::testProgram("TOLVANE_WRITEFILE", TOLVANE_WRITEFILE);
        // A stop time of 0 means no stop; the fourth argument is the fill character.
        a.start(program, {linked, QStringLiteral("40"), QStringLiteral("0"), QStringLiteral("a")});
        b.start(program, {linked, QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("b")});
        // Both saves must end, within a minute each.
        ASSERT_TRUE(a.waitForFinished(60000) && b.waitForFinished(60000));
        EXPECT_EQ(a.exitCode(), 0) << "round " << round;
        EXPECT_EQ(b.exitCode(), 0) << "round " << round;
        const QByteArray now = contents(linked);
        // The file must be wholly one writer's content, with no letters of the other.
        EXPECT_TRUE(now == first || now == second)
            << "round " << round << ": " << now.count('a') << " a, " << now.count('b') << " b";
        // The other name shows the same content, so both saves wrote where the file is.
        EXPECT_EQ(contents(dir.path() + QStringLiteral("/second.txt")), now);
    }
    EXPECT_EQ(leftovers(dir.path()), (QStringList{"linked.txt", "second.txt"}));
}

// A file that already holds the name linked.txt.tolvane-backup must not be taken for the copy; the
// save succeeds and leaves that file as it was.
TEST(SavingTargetsUnprivilegedToo, TheCopyOfTheOldContentTakesNoNameThatIsInUse) {
    FixtureDir dir;
    const QString linked = dir.path() + QStringLiteral("/linked.txt");
    writeFile(linked, "old");
    giveSecondName(linked, dir.path() + QStringLiteral("/second.txt"));
    const QString someones = dir.path() + QStringLiteral("/linked.txt.tolvane-backup");
    writeFile(someones, "someone's own file");
    ASSERT_TRUE(writeDocument(linked, listing, text::DocumentFormat::PlainText).ok);
    EXPECT_EQ(contents(linked), listing.toUtf8());
    EXPECT_EQ(contents(someones), QByteArray("someone's own file"));
    EXPECT_EQ(leftovers(dir.path()),
              (QStringList{"linked.txt", "linked.txt.tolvane-backup", "second.txt"}));
}

} // namespace
} // namespace tolvane::system
