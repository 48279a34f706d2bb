// SPDX-License-Identifier: MIT
#include "printing/textprinter.h"

#include "printing/printedpages.h"
#include "support/pdfreader.h"
#include "support/smalldisk.h"
#include "text/textdocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tolvane::printing {
namespace {

using test::lineStartingWith;
using test::onTabStop;
using test::PdfLine;

// Prints the text into a PDF file at a resolution; the file's path.
QString printToPdf(const QTemporaryDir& folder, const QString& text, int resolution,
                   int copies = 1) {
    // HighResolution together with an explicit setResolution lets each test choose the device
    // resolution the printer draws at.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(resolution);
    // The resolution is part of the file name, so each resolution's output gets its own file in
    // the folder.
    printer.setOutputFileName(folder.filePath(QStringLiteral("listing-%1.pdf").arg(resolution)));
    const PrintOutcome outcome = printText(printer, text::TextDocument(text), copies);
    // A failed print is recorded but the path is still returned, so the caller's later PDF checks
    // also show what went wrong.
    EXPECT_TRUE(outcome.ok) << outcome.reason.toStdString();
    return printer.outputFileName();
}

// A listing long enough for several pages, each line naming itself.
QString longListing(int lines) {
    QString text = QStringLiteral("/heading\r\n\r\n");
    for (int i = 0; i < lines; ++i) {
        // Numbers are padded to four digits (7 gives line0007), so every line is distinct and its
        // name shows its place.
        text += QStringLiteral("line%1\r\n").arg(i, 4, 10, QLatin1Char('0'));
    }
    return text;
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // An ASSERT in a void helper only returns from the helper; the calling test carries on.
    ASSERT_EQ(file.write(content), content.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // An unreadable file yields a marker text, so a comparison fails with a readable value instead
    // of empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

TEST(PrintedColumns, TabsStopEveryHalfInchOnEveryResolutionAndEachEntryIsOneLine) {
    // The date and time are followed by two spaces and two tabs before the size field.
    const QString when = QStringLiteral("12/13/26 10:05:09  \t\t");
    const QString text =
        QStringLiteral("/the/heading\r\n\r\n") + QStringLiteral("a.txt        \t\t\t") + when +
        QStringLiteral("13\r\n") + QStringLiteral("middle_name.txt\t\t\t") + when +
        QStringLiteral("4096\r\n") +
        QStringLiteral("a_rather_long_name_for_the_wide_class.txt\t\t") + when +
        QStringLiteral("5368709120\r\n") + QStringLiteral("left.txt\t\t\t\tright.txt\r\n") +
        QStringLiteral("b_middle.txt   \t\t\tc.txt\r\n");
    QTemporaryDir folder;
    // The same layout is printed at three resolutions, so tab stops must be placed in page units,
    // whatever the device pixel size.
    for (const int resolution : {300, 600, 1200}) {
        const QString pdf = printToPdf(folder, text, resolution);
        const std::vector<PdfLine> lines = test::pdfLines(pdf, 1, 1).at(0);
        const PdfLine* heading = lineStartingWith(lines, QStringLiteral("/the/heading"));
        ASSERT_NE(heading, nullptr) << resolution;
        // The heading's left edge gives the margin from which every tab stop is measured.
        const double margin = heading->words.front().xMin;
        struct Expected {
            const char* first;
            QStringList words;
        };
        const Expected entries[] = {
            {"a.txt", {"a.txt", "12/13/26", "10:05:09", "13"}},
            {"middle_name.txt", {"middle_name.txt", "12/13/26", "10:05:09", "4096"}},
            {"a_rather_long_name_for_the_wide_class.txt",
             {"a_rather_long_name_for_the_wide_class.txt", "12/13/26", "10:05:09", "5368709120"}},
        };
        for (const Expected& entry : entries) {
            // Name, date, time and size on one printed line; the date and the size at stops.
            const PdfLine* line = lineStartingWith(lines, QString::fromLatin1(entry.first));
            ASSERT_NE(line, nullptr) << resolution << " " << entry.first;
            // Joined with single spaces, the line must read as exactly its four fields, so no tab
            // leaves text behind and no entry wraps.
            ASSERT_EQ(line->text(), entry.words.join(QLatin1Char(' '))) << resolution;
            EXPECT_TRUE(onTabStop(line->words[1].xMin, margin))
                << resolution << " date at " << line->words[1].xMin - margin;
            EXPECT_TRUE(onTabStop(line->words[3].xMin, margin))
                << resolution << " size at " << line->words[3].xMin - margin;
        }
        for (const auto& [left, right] :
             {std::pair{"left.txt", "right.txt"}, std::pair{"b_middle.txt", "c.txt"}}) {
            const PdfLine* row = lineStartingWith(lines, QString::fromLatin1(left));
            ASSERT_NE(row, nullptr) << resolution << " " << left;
            // Exactly two words: the four tabs put nothing between the names.
            ASSERT_EQ(row->words.size(), 2U) << resolution << " " << row->text().toStdString();
            EXPECT_EQ(row->words[1].text, QString::fromLatin1(right));
            EXPECT_TRUE(onTabStop(row->words[1].xMin, margin)) << resolution;
        }
    }
}

TEST(PrintedPages, EachLineIsPrintedOnceInOrderAcrossPageBreaksAndWraps) {
    QString text = QStringLiteral("/heading\r\n\r\n");
    for (int i = 0; i < 400; ++i) {
        // Every 37th line (0, 37, 74 and so on) gets 60 extra words, enough to wrap over several
        // printed lines.
        text += QStringLiteral("line%1").arg(i, 3, 10, QLatin1Char('0'));
        if (i % 37 == 0) {
            // Long enough to wrap onto further printed lines, over page breaks too.
            for (int word = 0; word < 60; ++word) {
                text += QStringLiteral(" wrapword%1").arg(i);
            }
        }
        text += QStringLiteral("\r\n");
    }
    QTemporaryDir folder;
    const QString pdf = printToPdf(folder, text, 1200);
    const int pages = test::pdfPageCount(pdf);
    // More than three pages ensures the wrapped lines also meet page breaks.
    ASSERT_GT(pages, 3);
    QStringList seen;
    const auto all = test::pdfLines(pdf, 1, pages);
    ASSERT_EQ(static_cast<int>(all.size()), pages);
    for (int page = 0; page < pages; ++page) {
        for (const PdfLine& line : all[static_cast<std::size_t>(page)]) {
            for (const auto& word : line.words) {
                // Only words that are exactly "line" plus three digits are gathered; wrap words
                // never match, so each listed line should appear once.
                if (QRegularExpression(QStringLiteral("^line\\d{3}$"))
                        .match(word.text)
                        .hasMatch()) {
                    seen << word.text;
                }
            }
        }
        // The page's number stands last, at its foot.
        EXPECT_EQ(all[static_cast<std::size_t>(page)].back().text(),
                  QStringLiteral("%1 / %2").arg(page + 1).arg(pages));
    }
    QStringList expected;
    for (int i = 0; i < 400; ++i) {
        expected << QStringLiteral("line%1").arg(i, 3, 10, QLatin1Char('0'));
    }
    // The words are gathered page by page, so matching 000 through 399 shows that no line was
    // lost, doubled or reordered.
    EXPECT_EQ(seen, expected);
}

TEST(PrintedPages, AListingOfThreeHundredThousandLinesPrintsEveryLineOnce) {
    constexpr int entries = 300000;
    QString text = QStringLiteral("/heading\r\n\r\n");
    // Reserving about 48 characters per entry avoids repeated reallocation while the large text is
    // built.
    text.reserve(entries * 48);
    for (int i = 0; i < entries; ++i) {
        text += QStringLiteral("entry%1\t\t12/13/26 10:05:09  \t\t%2\r\n")
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .arg(i);
    }
    QTemporaryDir folder;
    const QString pdf = printToPdf(folder, text, 1200);
    const int pages = test::pdfPageCount(pdf);
    // Rows per page from the first page: the heading, the empty line and the entries.
    const auto first = test::pdfLines(pdf, 1, 1).at(0);
    // The heading, the entries and the page number have words; the empty line has none.
    const int rows = static_cast<int>(first.size());
    ASSERT_GT(rows, 20);
    // Pages are the ceiling of (entries + 2) / rows, since the heading and the empty line take two
    // rows; with 60 rows, 300002 rows give 5001 pages.
    EXPECT_EQ(pages, (entries + 2 + rows - 1) / rows);
    // The entry number starts after the five letters of "entry".
    auto entryOf = [](const PdfLine& line) { return line.words.front().text.mid(5).toInt(); };
    for (const int page : {1, 2, pages / 2, pages - 1, pages}) {
        const auto lines = test::pdfLines(pdf, page, page).at(0);
        ASSERT_GE(lines.size(), 2U) << page;
        // Page 1 loses two rows to the heading and the empty line, so with 60 rows page 2 runs
        // from entry 58 to 117; the last page is capped at entry 299999.
        const int firstEntry = std::max(0, (page - 1) * rows - 2);
        const int lastEntry = std::min(entries - 1, page * rows - 3);
        const PdfLine& top = page == 1 ? lines[1] : lines.front();
        EXPECT_EQ(entryOf(top), firstEntry) << "page " << page;
        // The line just before the page-number line holds the page's last entry.
        EXPECT_EQ(entryOf(lines[lines.size() - 2]), lastEntry) << "page " << page;
        EXPECT_EQ(lines.back().text(), QStringLiteral("%1 / %2").arg(page).arg(pages));
    }
}

TEST(PrintedPages, APdfFileThatCannotBeWrittenWholeIsToldWithTheSystemsReasonAndChangesNothing) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    test::SmallDisk disk;
    ASSERT_TRUE(disk.mounted());
    QString text;
    // 20000 lines make a PDF meant to outgrow the small disk.
    for (int i = 0; i < 20000; ++i) {
        text += QStringLiteral("entry %1 on a disk too small for it\r\n").arg(i);
    }
    const QString path = disk.path() + QStringLiteral("/listing.pdf");
    // The old content is written first, so the test can show that a failed print leaves it
    // untouched.
    writeFile(path, "the listing printed last week");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const PrintOutcome outcome = printText(printer, text::TextDocument(text), 1);
    EXPECT_FALSE(outcome.ok);
    // The reason must be the system's text for ENOSPC, as qt_error_string gives it.
    EXPECT_EQ(outcome.reason, qt_error_string(ENOSPC));
    EXPECT_EQ(readFile(path), "the listing printed last week");
    // The printer still names the target path after the failure.
    EXPECT_EQ(printer.outputFileName(), path);
}

// Printing to a file replaces it as a save does: only once the new file is whole. Stopped, the
// file it was to replace is as it was, and a link to it stays a link.
TEST(PrintedPages, AStoppedPrintToAFileLeavesTheFileItWasToReplaceAndALinkToIt) {
    QTemporaryDir folder;
    const QString precious = folder.filePath(QStringLiteral("precious.pdf"));
    const QString link = folder.filePath(QStringLiteral("link.pdf"));
    // link.pdf is made as a symbolic link to precious.pdf before that file exists.
    ASSERT_TRUE(QFile::link(precious, link));
    for (const QString& named : {precious, link}) {
        // precious.pdf is rewritten on each pass, so both passes start from the same content.
        writeFile(precious, "precious");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(named);
        PrintProgress progress;
        // stop is set before the call, so this print is a stopped one.
        progress.stop = true;
        const PrintOutcome stopped =
            printText(printer, text::TextDocument(longListing(400)), 1, &progress);
        EXPECT_TRUE(stopped.stopped) << named.toStdString();
        EXPECT_EQ(readFile(precious), "precious") << named.toStdString();
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), precious);
        // Only the two names remain, so the stopped print leaves no other file behind, hidden or
        // not.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  (QStringList{"link.pdf", "precious.pdf"}));
    }
    // Printed whole through the link: the file it names holds the PDF, and the link stays.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(link);
    ASSERT_TRUE(printText(printer, text::TextDocument(longListing(400)), 1).ok);
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), precious);
    EXPECT_TRUE(isWholePdf(precious));
    // Reading through the link and reading the target directly give the same page count.
    EXPECT_EQ(test::pdfPageCount(precious), test::pdfPageCount(link));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"link.pdf", "precious.pdf"}));
}

TEST(PrintedText, RightToLeftNamesStayInTheirFieldsOnPaper) {
    // A Hebrew name turns neither its line nor the date and size after it, and in two columns
    // the right-hand name stays on the right.
    const QString text =
        QStringLiteral("/heading\r\n\r\n") + QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d") +
        QStringLiteral("        \t\t\t12/13/26 10:05:09  \t\t13\r\n") +
        QString::fromUtf8("\xd7\x90\xd7\x91") + QStringLiteral("\t\t\t\tzebra.txt\r\n");
    QTemporaryDir folder;
    const auto lines = test::pdfLines(printToPdf(folder, text, 1200), 1, 1).at(0);
    const PdfLine* dated = nullptr;
    const PdfLine* row = nullptr;
    for (const PdfLine& line : lines) {
        for (const auto& word : line.words) {
            // Each match overwrites the earlier one, so dated ends up as the last line holding the
            // word "13", and row as the last holding "zebra.txt".
            dated = word.text == QStringLiteral("13") ? &line : dated;
            row = word.text == QStringLiteral("zebra.txt") ? &line : row;
        }
    }
    ASSERT_NE(dated, nullptr);
    // Left to right: the name (its letters, however the reader splits them), the date, the
    // time, then the size, which reads 13.
    const std::size_t count = dated->words.size();
    ASSERT_GE(count, 4U) << dated->text().toStdString();
    EXPECT_EQ(dated->words[count - 3].text, QStringLiteral("12/13/26"));
    EXPECT_EQ(dated->words[count - 2].text, QStringLiteral("10:05:09"));
    EXPECT_EQ(dated->words[count - 1].text, QStringLiteral("13"));
    for (std::size_t i = 0; i + 3 < count; ++i) {
        // Every word of the name lies left of the date, so the right-to-left run was not moved
        // past it.
        EXPECT_LT(dated->words[i].xMax, dated->words[count - 3].xMin) << i;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->words.back().text, QStringLiteral("zebra.txt"));
}

// The page number at the foot of each page of a PDF file ("3 / 7" gives 3).
std::vector<int> footers(const QString& pdf) {
    std::vector<int> numbers;
    const int pages = test::pdfPageCount(pdf);
    for (const std::vector<PdfLine>& page : test::pdfLines(pdf, 1, pages)) {
        EXPECT_FALSE(page.empty());
        // toInt of the first word reads "3" from "3 / 7"; an empty page gives 0, and the EXPECT
        // above flags it.
        numbers.push_back(page.empty() ? 0 : page.back().words.front().text.toInt());
    }
    return numbers;
}

TEST(PrintedPages, TextKeepsHalfAnInchFromEveryEdgeOrThePrintersLeastMargin) {
    QTemporaryDir folder;
    const QString text = longListing(120);
    struct Paper {
        QPageSize::PageSizeId size;
        double least; // the printer's least margin, in points
    };
    for (const Paper paper :
         {Paper{QPageSize::A4, 0}, Paper{QPageSize::Letter, 0}, Paper{QPageSize::A4, 54}}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("margins.pdf")));
        // The same margins serve as both the layout's margins and its minimum margins, which
        // models a printer that cannot print closer to the edge.
        const QMarginsF least(paper.least, paper.least, paper.least, paper.least);
        printer.setPageLayout(QPageLayout(QPageSize(paper.size), QPageLayout::Portrait, least,
                                          QPageLayout::Point, least));
        ASSERT_TRUE(printText(printer, text::TextDocument(text), 1).ok);
        const QSizeF page = QPageSize(paper.size).size(QPageSize::Point);
        // Half an inch is 36 points; a least margin of 54 points wins over it.
        const double margin = std::max(36.0, paper.least);
        const int pages = test::pdfPageCount(printer.outputFileName());
        ASSERT_GE(pages, 2);
        double left = page.width();
        double top = page.height();
        double right = 0;
        double bottom = 0;
        for (const std::vector<PdfLine>& lines :
             test::pdfLines(printer.outputFileName(), 1, pages)) {
            for (const PdfLine& line : lines) {
                for (const test::PdfWord& word : line.words) {
                    left = std::min(left, word.xMin);
                    top = std::min(top, word.yMin);
                    right = std::max(right, word.xMax);
                    bottom = std::max(bottom, word.yMax);
                }
            }
        }
        // On the left, the text must start within half a point of the margin, not merely inside
        // it.
        EXPECT_GE(left, margin - 0.5) << paper.size;
        EXPECT_LE(left, margin + 0.5) << paper.size;
        EXPECT_GE(top, margin - 0.5) << paper.size;
        EXPECT_LE(right, page.width() - margin + 0.5) << paper.size;
        EXPECT_LE(bottom, page.height() - margin + 0.5) << paper.size;
        // The page number stands in the bottom margin's reach, not at the paper's edge.
        EXPECT_GE(bottom, page.height() - margin - 40) << paper.size;
    }
}

TEST(PrintedPages, ARangeOfPagesPrintsThosePagesNumberedAsInTheWholeInTheOrderChosen) {
    QTemporaryDir folder;
    const QString text = longListing(500);
    QPrinter whole(QPrinter::HighResolution);
    whole.setOutputFormat(QPrinter::PdfFormat);
    whole.setOutputFileName(folder.filePath(QStringLiteral("whole.pdf")));
    ASSERT_TRUE(printText(whole, text::TextDocument(text), 1).ok);
    const int pages = test::pdfPageCount(whole.outputFileName());
    // At least six pages, so that the range 3 to 5 lies wholly inside the document.
    ASSERT_GE(pages, 6);
    const auto wholeLines = test::pdfLines(whole.outputFileName(), 1, pages);
    struct Case {
        int from;
        int to;
        QPrinter::PageOrder order;
        std::vector<int> expected;
        int copies;
    };
    const Case cases[] = {
        {3, 5, QPrinter::FirstPageFirst, {3, 4, 5}, 1},
        {3, 5, QPrinter::LastPageFirst, {5, 4, 3}, 1},
        {0, 0, QPrinter::LastPageFirst, {}, 1}, // all pages, the last first
        {2, 3, QPrinter::FirstPageFirst, {2, 3, 2, 3}, 2},
    };
    for (const Case& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("range.pdf")));
        std::vector<int> expected = c.expected;
        if (c.from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
        } else {
            // For the whole-document case, the expected order counts down from the last page to 1.
            for (int page = pages; page >= 1; --page) {
                expected.push_back(page);
            }
        }
        printer.setPageOrder(c.order);
        ASSERT_TRUE(printText(printer, text::TextDocument(text), c.copies).ok);
        EXPECT_EQ(footers(printer.outputFileName()), expected) << c.from << "-" << c.to;
        // Each page holds what the same page of the whole holds.
        const auto printed = test::pdfLines(printer.outputFileName(), 1,
                                            test::pdfPageCount(printer.outputFileName()));
        for (std::size_t i = 0; i < printed.size() && i < expected.size(); ++i) {
            ASSERT_FALSE(printed[i].empty());
            // Each printed page's first line must match the first line of the page with the same
            // number in the whole print.
            EXPECT_EQ(printed[i].front().text(),
                      wholeLines[static_cast<std::size_t>(expected[i] - 1)].front().text());
        }
    }
}

} // namespace
} // namespace tolvane::printing
