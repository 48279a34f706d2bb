// SPDX-License-Identifier: MIT
#include "support/fixturedir.h"
#include "support/formdriver.h"
#include "support/modalanswerer.h"
#include "support/rtfreader.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::listing {
namespace {

using test::FixtureDir;
using test::FormDriver;
using test::ModalAnswerer;
using test::SeenMessage;

// Every document is split on CR LF, so a name that let a CR or an LF through would add a line and
// upset the counts below.
const QString crLf = QStringLiteral("\r\n");

// Pairs the bytes a file is created with and the text the listing must show for it.
struct Hostile {
    QByteArray raw;
    QString shown;
};

std::vector<Hostile> hostileNames() {
    std::vector<Hostile> names = {
        {" blank at both ends ", QStringLiteral(" blank at both ends ")},
        {"-dash-first", QStringLiteral("-dash-first")},
        {"*", QStringLiteral("*")},
        {"?", QStringLiteral("?")},
        {"[x]", QStringLiteral("[x]")},
        {"\"quoted\"", QStringLiteral("\"quoted\"")},
        {"'single'", QStringLiteral("'single'")},
        {"back\\slash", QStringLiteral("back\\slash")},
        {"{\\rtf1 \\par}", QStringLiteral("{\\rtf1 \\par}")},
        {"\\b bold\\b0", QStringLiteral("\\b bold\\b0")},
        {"}{", QStringLiteral("}{")},
        {"\\'e9 \\u1234?", QStringLiteral("\\'e9 \\u1234?")},
        {"caf\xc3\xa9 na\xc3\xafve", QStringLiteral("café naïve")},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt", QStringLiteral("日本語.txt")},
        {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d.txt", QStringLiteral("שלום.txt")},
        {"e\xcc\x81 combined", QString::fromUtf8("e\xcc\x81 combined")},
        {"\xf0\x9f\x98\x80 emoji.png", QString::fromUtf8("\xf0\x9f\x98\x80 emoji.png")},
        {"Case.txt", QStringLiteral("Case.txt")},
        {"case.txt", QStringLiteral("case.txt")},
        {"CASE.TXT", QStringLiteral("CASE.TXT")},
        {"bad\xff\xfe.bin",
         QStringLiteral("bad") + QChar(0xFFFD) + QChar(0xFFFD) + QStringLiteral(".bin")},
        {"tab\there", QStringLiteral("tab?here")},
        {"cr\rhere", QStringLiteral("cr?here")},
        {"lf\nhere", QStringLiteral("lf?here")},
        // Whatever a view or a printer takes for a line break or a control shows as "?" too:
        // C1 controls (NEL among them), the line and paragraph separators, and the bidi
        // embeddings, overrides and isolates that could reverse a line.
        {"nel\xc2\x85here", QStringLiteral("nel?here")},
        {"c1\xc2\x80\xc2\x9f", QStringLiteral("c1??")},
        {"ls\xe2\x80\xa8x", QStringLiteral("ls?x")},
        {"ps\xe2\x80\xa9x", QStringLiteral("ps?x")},
        {"invoice\xe2\x80\xaetxt.exe", QStringLiteral("invoice?txt.exe")},
        {"lre\xe2\x80\xaax\xe2\x80\xac", QStringLiteral("lre?x?")},
        {"fsi\xe2\x81\xa8y\xe2\x81\xa9", QStringLiteral("fsi?y?")},
        // A name never reads as another name or as nothing: a byte-order mark, at the start or
        // alone, and the zero-width space show as "?".
        {"bom", QStringLiteral("bom")},
        {"\xef\xbb\xbf"
         "bom",
         QStringLiteral("?bom")},
        {"\xef\xbb\xbf", QStringLiteral("?")},
        {"x\xe2\x80\x8by", QStringLiteral("x?y")},
    };
    // 251 letters plus ".txt" make a 255-byte name; being plain ASCII, it shows unchanged.
    const QByteArray longest = QByteArray(251, 'L') + ".txt";
    names.push_back({longest, QString::fromLatin1(longest)});
    return names;
}

// Takes the list by value and sorts the copy with QString's code-unit order. Expected and listed
// names can then be compared whatever order the listing used.
QStringList sorted(QStringList names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The names of a document's entry lines; in the date-and-size form, the part before the gap.
QStringList lineNames(const QString& document, bool dateSize) {
    // A document is the heading, a blank line, the entries, and an empty piece after the final CR
    // LF. So mid(2, size - 3) keeps only the entries; for example, 5 pieces give mid(2, 2).
    QStringList lines = document.split(crLf);
    EXPECT_GE(lines.size(), 3);
    EXPECT_EQ(lines.at(1), QString());
    EXPECT_EQ(lines.last(), QString());
    lines = lines.mid(2, lines.size() - 3);
    if (dateSize) {
        for (QString& line : lines) {
            // The fixture files are empty, so every dated line ends with two blanks, two tabs and
            // the size 0.
            EXPECT_TRUE(line.endsWith(QStringLiteral("  \t\t0"))) << line.toStdString();
            // The name is everything before the first tab, since any tab inside a name shows as
            // '?'. A short name's gap starts with eight blanks, which are chopped off.
            line = line.left(line.indexOf(QLatin1Char('\t')));
            if (line.endsWith(QStringLiteral("        "))) {
                line.chop(8);
            }
        }
    }
    return lines;
}

QStringList rowNames(const QString& document, int* rows) {
    // Every piece after the heading and the blank line counts as a row. This relies on the
    // two-column text having no empty piece after its last row, as the row count check below
    // expects.
    const QStringList lines = document.split(crLf).mid(2);
    *rows = static_cast<int>(lines.size());
    QStringList names;
    for (const QString& line : lines) {
        // The first tab ends the left name, and the run of tabs after it is the gap. Three tabs
        // mean the "   \t\t\t" gap, whose three blanks belong to the gap and are chopped off; gaps
        // of two or four tabs have no blanks.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        EXPECT_GT(tab, 0) << line.toStdString();
        qsizetype tabs = 0;
        while (tab + tabs < line.size() && line.at(tab + tabs) == QLatin1Char('\t')) {
            ++tabs;
        }
        QString left = line.left(tab);
        if (tabs == 3) {
            EXPECT_TRUE(left.endsWith(QStringLiteral("   ")));
            left.chop(3);
        }
        names << left;
        const QString right = line.mid(tab + tabs);
        // The last row of an odd count keeps its gap but has no right name, so the empty remainder
        // adds nothing.
        if (!right.isEmpty()) {
            names << right;
        }
    }
    return names;
}

class HostileNames : public ::testing::Test {
protected:
    // Each test gets a fresh fixture holding every hostile name as a file, with expected holding
    // the shown forms in code-unit order.
    void SetUp() override {
        for (const Hostile& name : hostileNames()) {
            dir.addFile(name.raw);
            expected << name.shown;
        }
        expected = sorted(expected);
    }
    FixtureDir dir;
    FixtureDir out;
    QStringList expected;
    FormDriver driver;
};

// The same folder is listed in all three layouts. Because both sides are sorted, this checks that
// each name appears exactly once and shows as expected, not the order.
TEST_F(HostileNames, EveryLayoutListsEveryFileOnceWithItsStructureIntact) {
    const QString lines = driver.list(dir.path());
    EXPECT_EQ(sorted(lineNames(lines, false)), expected);

    // The third argument asks for date and size, the form lineNames reads with dateSize set.
    const QString dateSize = driver.list(dir.path(), false, true);
    EXPECT_EQ(sorted(lineNames(dateSize, true)), expected); // measured by the real names

    int rows = 0;
    const QString twoColumns = driver.list(dir.path(), true);
    EXPECT_EQ(sorted(rowNames(twoColumns, &rows)), expected);
    // Two names per row, rounded up: for example, 7 names give 4 rows.
    EXPECT_EQ(rows, (expected.size() + 1) / 2);
}

// Each layout is saved as both .txt and .rtf through the Save As action. The text file must equal
// the document's UTF-8 bytes and the RTF must read back to the same lines, so names full of braces
// and backslashes must survive RTF escaping.
TEST_F(HostileNames, NamesComeBackFromPlainTextAndRtf) {
    for (const bool twoColumns : {false, true}) {
        const QString document = driver.list(dir.path(), twoColumns);
        for (const char* name : {"/hostile.txt", "/hostile.rtf"}) {
            const QString path = out.path() + QLatin1String(name);
            ModalAnswerer answerer;
            test::SeenSaveDialog dialog;
            test::SeenMessage question;
            answerer.expect(test::answerSaveDialog(&dialog, path));
            // The second layout writes to the same paths, so the overwrite question is expected
            // only once the file already exists.
            if (QFile::exists(path)) {
                answerer.expect(test::answerMessage(&question, QMessageBox::Yes));
            }
            driver.action("mnuSaveAs")->trigger();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            if (path.endsWith(QLatin1String(".txt"))) {
                EXPECT_EQ(file.readAll(), document.toUtf8());
            } else {
                EXPECT_EQ(test::readRtfLines(path), test::foldedLines(document));
            }
        }
    }
}

TEST_F(HostileNames, FilesThatVanishDuringTheScanAreLeftOut) {
    FixtureDir busy;
    // With 20000 files, the remover has time to unlink some of them while the scan runs. How many
    // are gone is not fixed, hence the bounds below.
    constexpr int count = 20000;
    for (int i = 0; i < count; ++i) {
        busy.addFile(QByteArray("vanishing-") + QByteArray::number(i));
    }
    // go holds the remover back until the main thread is about to list, so that removal overlaps
    // the scan.
    std::atomic<bool> go{false};
    std::thread remover([&] {
        while (!go) {
            std::this_thread::yield();
        }
        // Only even-numbered files are removed, so at least count / 2 always remain.
        for (int i = 0; i < count; i += 2) {
            ::unlink((busy.encodedPath() + "/vanishing-" + QByteArray::number(i)).constData());
        }
    });
    go = true;
    const QString document = driver.list(busy.path(), false, true);
    remover.join();
    const QStringList names = lineNames(document, true); // every line has its facts
    EXPECT_GE(names.size(), count / 2);
    EXPECT_LE(names.size(), count);
    // A file whose date and size could not be read shows "?" for both, as the read-only case below
    // shows; a vanished file must instead be left out.
    EXPECT_FALSE(document.contains(QStringLiteral("?  \t\t?")));
}

// Run as an unprivileged user (root may read everything); see tests/run-unprivileged.sh.
TEST(HostileNamesUnprivileged, UnreadableAndUnsearchableDirectoriesAreTold) {
    // Root is not held back by the permission bits set below, so the checks only mean something
    // for other users.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permission cases run as an unprivileged user";
    }
    FixtureDir dir;
    dir.addDirectory("closed");
    dir.addDirectory("readonly");
    dir.addFile("readonly/one");
    dir.addFile("readonly/two");
    // Mode 0 lets the directory be neither read nor searched. Mode 0444 lets it be read but not
    // searched, so its names can be listed but their facts cannot be fetched.
    ASSERT_EQ(::chmod((dir.encodedPath() + "/closed").constData(), 0), 0);
    ASSERT_EQ(::chmod((dir.encodedPath() + "/readonly").constData(), 0444), 0);
    FormDriver driver;
    {
        ModalAnswerer answerer;
        SeenMessage seen;
        answerer.expect(test::answerMessage(&seen));
        // Listing the closed folder gives an empty document and one message carrying the system's
        // error text, and listingUnsaved() reads 1 afterwards.
        EXPECT_EQ(driver.list(dir.path() + QStringLiteral("/closed")), QString());
        EXPECT_TRUE(seen.text.contains(QStringLiteral("Permission denied")))
            << seen.text.toStdString();
        EXPECT_EQ(driver.form.listingUnsaved(), 1);
    }
    {
        // Read but not searched: the names are there, their facts are not.
        ModalAnswerer answerer;
        SeenMessage seen;
        answerer.expect(test::answerMessage(&seen));
        const QString document = driver.list(dir.path() + QStringLiteral("/readonly"), false, true);
        // The short name "one" takes the eight-blank gap, then "?" stands for both the unknown
        // time and the unknown size.
        EXPECT_TRUE(document.contains(QStringLiteral("one        \t\t\t?  \t\t?")))
            << document.toStdString();
        // The message states the count of files whose facts were missing, here 2, set off by
        // blanks.
        EXPECT_TRUE(seen.text.contains(QStringLiteral(" 2 ")));
        EXPECT_TRUE(seen.text.contains(QStringLiteral("Permission denied")));
    }
    ::chmod((dir.encodedPath() + "/closed").constData(), 0755);
    ::chmod((dir.encodedPath() + "/readonly").constData(), 0755);
}

} // namespace
} // namespace tolvane::listing
