// SPDX-License-Identifier: MIT
#include "controls/fonts.h"
#include "controls/textprobe.h"
#include "support/fixturedir.h"
#include "support/formdriver.h"
#include "support/modalanswerer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tolvane::listing {
namespace {

using test::FixtureDir;
using test::FormDriver;
using test::ModalAnswerer;
using test::SeenMessage;

// Stamped on every fixture file that the date-size layout shows, so the date column is fixed text
// and does not follow the clock.
constexpr std::int64_t fixedTime = 1797156309; // 12/13/26 10:05:09 in UTC
const QString crLf = QStringLiteral("\r\n");
// Short names measure under 820 twips: eight blanks and three tabs.
const QString shortGap = QStringLiteral("        \t\t\t");
// This is the date text shown for fixedTime. Every expected date-size line embeds it, so the two
// must change together.
const QString when = QStringLiteral("12/13/26 10:05:09");

// Builds an expected date-size line for a short name. For example, dateSizeLine("a.txt") gives
// "a.txt", eight blanks, three tabs, the date, two blanks, two tabs and "0". The default "0" is
// what a file added without a size shows.
QString dateSizeLine(const QString& name, const QString& size = QStringLiteral("0")) {
    return name + shortGap + when + QStringLiteral("  \t\t") + size;
}

// One folder's contents, with the document expected from it in each layout.
struct ShapeCase {
    const char* label;
    std::vector<const char*> files;
    // Subdirectories are created here but never appear among the expected lines.
    std::vector<const char*> directories;
    QStringList lines; // the document without its heading line
    // The leading and trailing empty strings give the blank line after the heading and the final
    // CR LF. So "no files" comes out as the heading, CR LF, CR LF.
    QStringList dateSizeLines;
};

// The same driver lists each case twice, first in the line layout and then with dates and sizes.
TEST(ListingRun, DocumentShapesInLineAndDateSizeLayouts) {
    const std::vector<ShapeCase> cases = {
        {"no files", {}, {}, {"", ""}, {"", ""}},
        {"only subdirectories", {}, {"sub1", "sub2"}, {"", ""}, {"", ""}},
        {"one file", {"a.txt"}, {}, {"", "a.txt", ""}, {"", dateSizeLine("a.txt"), ""}},
        {"hidden files listed",
         {".profile", "x"},
         {"dir"},
         {"", ".profile", "x", ""},
         {"", dateSizeLine(".profile"), dateSizeLine("x"), ""}},
        {"case-insensitive order",
         {"b.txt", "A.txt", "c.txt"},
         {},
         {"", "A.txt", "b.txt", "c.txt", ""},
         {"", dateSizeLine("A.txt"), dateSizeLine("b.txt"), dateSizeLine("c.txt"), ""}},
        {"a name that begins another",
         {"ab.txt", "ab"},
         {},
         {"", "ab", "ab.txt", ""},
         {"", dateSizeLine("ab"), dateSizeLine("ab.txt"), ""}},
    };
    // A fresh folder and driver for each case, so no case's files or form state carry into the
    // next.
    for (const ShapeCase& c : cases) {
        FixtureDir dir;
        for (const char* name : c.files) {
            dir.addFile(name);
            dir.setModified(name, fixedTime);
        }
        for (const char* name : c.directories) {
            dir.addDirectory(name);
        }
        FormDriver driver;
        // The second argument of list is the two-column box and the third is the date-and-size
        // box. For "one file" the expected text is the path, CR LF, CR LF, "a.txt", CR LF.
        EXPECT_EQ(driver.list(dir.path()), dir.path() + crLf + c.lines.join(crLf)) << c.label;
        EXPECT_EQ(driver.list(dir.path(), false, true),
                  dir.path() + crLf + c.dateSizeLines.join(crLf))
            << c.label;
        // Even a listing with no entries leaves the document counted as unsaved.
        EXPECT_EQ(driver.form.listingUnsaved(), 1) << c.label;
    }
}

// Sizes are shown in full decimal with no separators. For example, 5 GiB + 7 = 5 × 1073741824 + 7
// = 5368709127. The sizes 16 GiB − 1 and 16 GiB sit on either side of the 16 GiB mark.
TEST(ListingRun, DateSizeShowsTrueSizesFromZeroToTerabytes) {
    // Sparse files: beyond 2 GiB, and about 16 GiB, beyond which a length is kept apart from
    // its file's record.
    constexpr std::int64_t gib = std::int64_t{1} << 30;
    const struct {
        const char* name;
        std::int64_t size;
        const char* shown;
    } cases[] = {
        {"a.bin", 0, "0"},
        {"b.bin", 5 * gib + 7, "5368709127"},
        {"c.bin", 16 * gib - 1, "17179869183"},
        {"d.bin", 16 * gib, "17179869184"},
        {"e.bin", 1024 * gib + 3, "1099511627779"},
    };
    FixtureDir dir;
    for (const auto& c : cases) {
        dir.addFile(c.name, c.size);
        dir.setModified(c.name, fixedTime);
    }
    FormDriver driver;
    const QStringList lines = driver.list(dir.path(), false, true).split(crLf);
    // The heading, the blank line, one line per file and the empty piece after the final CR LF: 3
    // + 5 = 8 pieces.
    ASSERT_EQ(lines.size(), 3 + static_cast<qsizetype>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // File lines start at index 2 and come in case order, because a.bin to e.bin sort that
        // way.
        EXPECT_EQ(lines[static_cast<qsizetype>(2 + i)],
                  dateSizeLine(cases[i].name, cases[i].shown));
    }
    // A zero-length file shows "0" and not an empty size column.
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\t\t0")));
}

// The gap after a name follows its probe width: below 820 it is eight blanks and three tabs, from
// 820 to 1500 it is three tabs, and above 1500 it is two tabs.
TEST(ListingRun, DateSizeGapFollowsTheProbeWidthOfTheName) {
    // Through the real probe: a short name, one of middle width and a long one.
    const QString middle = QStringLiteral("b_middle_name.txt");
    const QString wide = QStringLiteral("c_a_rather_long_file_name_for_the_wide_class.txt");
    controls::TextProbe probe(controls::windowFont());
    probe.setCaption(middle);
    // These asserts check that the chosen names fall in their classes under the font in use, so a
    // failure below points at the gap rule and not at the font.
    ASSERT_GE(probe.width(), 820.0F);
    ASSERT_LE(probe.width(), 1500.0F);
    probe.setCaption(wide);
    ASSERT_GT(probe.width(), 1500.0F);
    FixtureDir dir;
    // The names start with a, b and c so that listing order matches width order.
    for (const QString& name : {QStringLiteral("a.txt"), middle, wide}) {
        dir.addFile(name.toUtf8());
        dir.setModified(name.toUtf8(), fixedTime);
    }
    FormDriver driver;
    const QStringList lines = driver.list(dir.path(), false, true).split(crLf);
    ASSERT_EQ(lines.size(), 6);
    const QString rest = when + QStringLiteral("  \t\t0");
    EXPECT_EQ(lines[2], QStringLiteral("a.txt        \t\t\t") + rest);
    EXPECT_EQ(lines[3], middle + QStringLiteral("\t\t\t") + rest);
    EXPECT_EQ(lines[4], wide + QStringLiteral("\t\t") + rest);
    // The probe keeps the last name the scan measured, in the order the system gave them.
    EXPECT_TRUE((QStringList{"a.txt", middle, wide}).contains(driver.form.probeCaption()));
}

// The heading is the path box text unchanged, trailing slash included. The view holds five lines,
// the last one empty after the final CR LF.
TEST(ListingRun, HeadingIsThePathAsTypedAndTheViewShowsTheDocument) {
    FixtureDir dir;
    dir.addFiles({"one", "two"});
    FormDriver driver;
    const QString typed = dir.path() + QStringLiteral("/");
    EXPECT_EQ(driver.list(typed), typed + crLf + crLf + QStringLiteral("one\r\ntwo\r\n"));
    // The view shows the same lines.
    const view::DocumentView* view = driver.documentView();
    ASSERT_EQ(view->lineCount(), 5);
    const QStringList shown = {view->lineText(0), view->lineText(1), view->lineText(2),
                               view->lineText(3), view->lineText(4)};
    EXPECT_EQ(shown, (QStringList{typed, "", "one", "two", ""}));
    EXPECT_EQ(driver.documentView()->tabStopDistance(), 48.0);
}

// With help in view and the path box emptied, List Files only shows the message. The document, the
// help view, the help state and the unsaved count all stay as they were.
TEST(ListingRun, EmptyPathBoxGivesTheMessageAndChangesNothing) {
    FixtureDir dir;
    dir.addFile("kept.txt");
    FormDriver driver;
    const QString before = driver.list(dir.path());
    driver.action("mnuHelp")->trigger(); // help in view, help state 1
    driver.pathBox()->clear();

    // The answerer is armed before the click, because the click returns only after the modal
    // message is answered.
    ModalAnswerer answerer;
    SeenMessage seen;
    answerer.expect(test::answerMessage(&seen));
    driver.listFiles()->click();

    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.text, QStringLiteral("Select a directory first"));
    EXPECT_EQ(seen.title, QStringLiteral("Tolvane"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(driver.form.documentBox().Text(), before);
    EXPECT_TRUE(driver.helpBox()->isVisible());
    EXPECT_FALSE(driver.documentView()->isVisible());
    EXPECT_EQ(driver.form.helpState(), 1);
    EXPECT_EQ(driver.form.listingUnsaved(), 1);
    EXPECT_EQ(answerer.unexpected(), 0);
}

// Before any run the listing counts as saved, and a refused click leaves it saved with an empty
// document.
TEST(ListingRun, EmptyPathBoxBeforeAnyRunLeavesTheListingSaved) {
    FormDriver driver;
    ModalAnswerer answerer;
    SeenMessage seen;
    answerer.expect(test::answerMessage(&seen));
    driver.listFiles()->click();
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(driver.form.listingUnsaved(), 0);
    EXPECT_EQ(driver.form.documentBox().Text(), QString());
}

// The first run uses two columns, so any of its rows left over would stand out in the second,
// line-layout document.
TEST(ListingRun, SecondRunReplacesTheFirstWhole) {
    FixtureDir first;
    first.addFiles({"first1", "first2", "first3"});
    FixtureDir second;
    second.addFile("second");
    FormDriver driver;
    driver.list(first.path(), true);
    EXPECT_EQ(driver.list(second.path()), second.path() + QStringLiteral("\r\n\r\nsecond\r\n"));
}

TEST(ListingRun, ARunFromTheHelpViewShowsTheDocumentAndKeepsTheHelpState) {
    FixtureDir dir;
    FormDriver driver;
    driver.action("mnuHelp")->trigger();
    driver.list(dir.path());
    EXPECT_TRUE(driver.documentView()->isVisible());
    EXPECT_FALSE(driver.helpBox()->isVisible());
    EXPECT_EQ(driver.form.helpState(), 1);
}

// A path that cannot be listed, plus the system's error text that the message must contain.
struct FailureCase {
    const char* label;
    QString path;
    const char* reason;
};

TEST(ListingRun, APathThatNamesNoReadableDirectoryIsToldAndListsNothing) {
    FixtureDir dir;
    dir.addFile("plain");
    // 4000 characters exceed the name length limit. "~" is taken as a literal relative name, which
    // is not found.
    const std::vector<FailureCase> cases = {
        {"missing", dir.path() + QStringLiteral("/missing"), "No such file or directory"},
        {"a file", dir.path() + QStringLiteral("/plain"), "Not a directory"},
        {"too long", QString(4000, QLatin1Char('x')), "File name too long"},
        {"tilde is not expanded", QStringLiteral("~"), "No such file or directory"},
    };
    // An empty result means no document was made, and List Files must be usable again after the
    // message.
    for (const FailureCase& c : cases) {
        FormDriver driver;
        ModalAnswerer answerer;
        SeenMessage seen;
        answerer.expect(test::answerMessage(&seen));
        EXPECT_EQ(driver.list(c.path), QString()) << c.label;
        EXPECT_TRUE(seen.seen) << c.label;
        EXPECT_EQ(seen.title, QStringLiteral("Tolvane"));
        EXPECT_TRUE(seen.text.contains(c.path)) << c.label;
        EXPECT_TRUE(seen.text.contains(QLatin1String(c.reason))) << seen.text.toStdString();
        EXPECT_TRUE(driver.listFiles()->isEnabled());
    }
}

TEST(ListingRun, APathBoxTextWithANulNamesNoDirectory) {
    // Cut at the NUL the text would name the first folder, under a heading like the second.
    FixtureDir first;
    first.addFile("from-first.txt");
    FixtureDir second;
    second.addFile("from-second.txt");
    // The text is not cut at the NUL, so it names no directory and nothing from either folder is
    // listed.
    const QString pasted = first.path() + QChar(0) + QStringLiteral("/../") + second.path();
    FormDriver driver;
    ModalAnswerer answerer;
    SeenMessage seen;
    answerer.expect(test::answerMessage(&seen));
    EXPECT_EQ(driver.list(pasted), QString());
    EXPECT_TRUE(seen.seen);
    EXPECT_TRUE(seen.text.contains(QStringLiteral("No such file or directory")))
        << seen.text.toStdString();
    EXPECT_FALSE(seen.text.contains(QChar(0)));
}

TEST(ListingRun, TheHeadingKeepsTheDocumentsLinesWhateverTheFolderIsCalled) {
    FixtureDir dir;
    // A folder name holding a line break and U+202E, written as UTF-8 bytes. The QString below
    // builds the same name.
    dir.addDirectory("new\nline\xe2\x80\xae"
                     "end");
    dir.addFile("new\nline\xe2\x80\xae"
                "end/inside.txt");
    const QString folder = dir.path() + QStringLiteral("/new\nline\u202Eend");
    FormDriver driver;
    const QString document = driver.list(folder);
    // Each of those two characters becomes "?" in the heading, so the heading stays on one line.
    const QString shownHeading = dir.path() + QStringLiteral("/new?line?end");
    EXPECT_EQ(document, shownHeading + QStringLiteral("\r\n\r\ninside.txt\r\n"));
    // The view has four lines: heading, blank line, inside.txt and the empty last line. A raw line
    // break in the heading would make five.
    EXPECT_EQ(driver.documentView()->lineCount(), 4);
    EXPECT_EQ(driver.documentView()->lineText(0), shownHeading);
}

// The relative path is resolved from the current directory and kept as typed in the heading. The
// current directory is put back afterwards.
TEST(ListingRun, RelativePathIsTakenAgainstTheCurrentDirectory) {
    FixtureDir dir;
    dir.addDirectory("inner");
    dir.addFile("inner/found");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    FormDriver driver;
    EXPECT_EQ(driver.list(QStringLiteral("inner")), QStringLiteral("inner\r\n\r\nfound\r\n"));
    QDir::setCurrent(previous);
}

// A dangling link and a link to itself still get date-size lines, with "?" for their facts, and
// one message reports how many entries could not be read.
TEST(ListingRun, EntriesWhoseFactsCannotBeReadKeepTheirLineWithQuestionMarks) {
    FixtureDir dir;
    dir.addFile("good");
    dir.setModified("good", fixedTime);
    dir.addSymlink("dangling", "nowhere");
    dir.addSymlink("loop", "loop");
    FormDriver driver;
    ModalAnswerer answerer;
    SeenMessage seen;
    answerer.expect(test::answerMessage(&seen));
    const QStringList lines = driver.list(dir.path(), false, true).split(crLf);
    ASSERT_EQ(lines.size(), 6);
    // Each "?" takes the place of the date or the size, and the blanks and tabs around them are
    // kept.
    EXPECT_EQ(lines[2], QStringLiteral("dangling") + shortGap + QStringLiteral("?  \t\t?"));
    EXPECT_EQ(lines[3], dateSizeLine("good"));
    EXPECT_EQ(lines[4], QStringLiteral("loop") + shortGap + QStringLiteral("?  \t\t?"));
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QStringLiteral("Tolvane"));
    // The count of unreadable entries: dangling and loop.
    EXPECT_TRUE(seen.text.contains(QStringLiteral(" 2 "))) << seen.text.toStdString();
    // The line layout needs no facts and so has nothing to report.
    EXPECT_EQ(driver.list(dir.path()),
              dir.path() + QStringLiteral("\r\n\r\ndangling\r\ngood\r\nloop\r\n"));
    // Both runs together raised only the one expected message.
    EXPECT_EQ(answerer.unexpected(), 0);
}

} // namespace
} // namespace tolvane::listing
