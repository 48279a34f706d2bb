/*
 * Tests writeDocument. Plain text must come out as UTF-8 with no byte order mark and with its CR
 * LF endings kept, and rich text must start with an RTF header. A failed write must report ok
 * false with the system's reason, and must leave any file already at the path unchanged.
 */
#include "output/documentwriter.h"

#include "support/fixturedir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {
namespace {

using test::FixtureDir;

// Gives an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Holds CR LF endings, a blank line, a tab and one non-ASCII character (U+00E9), so encoding and
// line ends are both checked.
const QString listing = QStringLiteral("/tmp\r\n\r\ncaf") + QChar(0xE9) + QStringLiteral("\t1\r\n");

TEST(DocumentWriter, PlainTextIsUtf8WithoutMarkAndKeepsLineEnds) {
    FixtureDir dir;
    const QString path = dir.path() + QStringLiteral("/out.txt");
    ASSERT_TRUE(writeDocument(path, listing, DocumentFormat::PlainText).ok);
    // U+00E9 becomes the two bytes C3 A9, and nothing comes before "/tmp".
    EXPECT_EQ(contents(path), QByteArray("/tmp\r\n\r\ncaf\xc3\xa9\t1\r\n"));
    ASSERT_TRUE(writeDocument(path, listing, DocumentFormat::RichText).ok);
    EXPECT_TRUE(contents(path).startsWith("{\\rtf1"));
}

TEST(DocumentWriter, FailuresGiveTheSystemsReason) {
    FixtureDir dir;
    dir.addDirectory("folder");
    struct Case {
        QString path;
        const char* reason;
    };
    // The cases are a directory as the target, a missing parent directory, and /dev/full, where
    // writes fail with ENOSPC.
    const Case cases[] = {
        {dir.path() + QStringLiteral("/folder"), "directory"},
        {dir.path() + QStringLiteral("/missing/x.txt"), "No such file"},
        {QStringLiteral("/dev/full"), "space"},
    };
    for (const Case& c : cases) {
        const WriteOutcome outcome = writeDocument(c.path, listing, DocumentFormat::PlainText);
        EXPECT_FALSE(outcome.ok) << c.path.toStdString();
        EXPECT_TRUE(outcome.reason.contains(QLatin1String(c.reason), Qt::CaseInsensitive))
            << outcome.reason.toStdString();
    }
    // Confirms /dev/full is a character device, so the "space" case really wrote to a full device.
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// Run as an unprivileged user (root may write everywhere); see tests/run-unprivileged.sh.
TEST(DocumentWriterUnprivileged, AFailedWriteLeavesTheExistingFileIntact) {
    // Root ignores permission bits, so these writes would succeed and the checks would be
    // meaningless.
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
    // The third path is a new file that cannot be created in the read-only directory.
    for (const QString& path : {inLocked, readOnly, dir.path() + QStringLiteral("/locked/new")}) {
        const WriteOutcome outcome = writeDocument(path, listing, DocumentFormat::RichText);
        EXPECT_FALSE(outcome.ok) << path.toStdString();
        EXPECT_FALSE(outcome.reason.isEmpty());
    }
    EXPECT_EQ(contents(inLocked), QByteArray("old"));
    EXPECT_EQ(contents(readOnly), QByteArray("old"));
    // Gives write permission back, since files in a 0555 directory cannot be deleted.
    chmod(QFile::encodeName(dir.path() + QStringLiteral("/locked")).constData(), 0755);
}

} // namespace
} // namespace tolvane
