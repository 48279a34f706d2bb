#include "platform/textprinter.h"
#include "support/cupsserver.h"
#include "support/fixturedir.h"
#include "support/formdriver.h"
#include "support/modalanswerer.h"
#include "support/pdfreader.h"
#include "support/smalldisk.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace tolvane {
namespace {

using test::CupsServer;
using test::FixtureDir;
using test::FormDriver;
using test::ModalAnswerer;
using test::PdfLine;
using test::SeenMessage;
using test::SeenPrintDialog;

// Prints the text into a PDF file at a resolution; the file's path.
QString printToPdf(const QTemporaryDir& folder, const QString& text, int resolution,
                   int copies = 1) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(resolution);
    printer.setOutputFileName(folder.filePath(QStringLiteral("listing-%1.pdf").arg(resolution)));
    const platform::PrintOutcome outcome = platform::printText(printer, text, copies);
    EXPECT_TRUE(outcome.ok) << outcome.reason.toStdString();
    return printer.outputFileName();
}

// Where a tab stop of 720 twips (36 points) stands from the margin, give or take half a point.
bool onTabStop(double x, double margin) {
    const double stops = (x - margin) / 36.0;
    return stops > 0.5 && std::abs(stops - std::round(stops)) * 36.0 < 0.5;
}

const PdfLine* lineStartingWith(const std::vector<PdfLine>& lines, const QString& first) {
    for (const PdfLine& line : lines) {
        if (!line.words.empty() && line.words.front().text == first) {
            return &line;
        }
    }
    return nullptr;
}

struct PrintRun {
    SeenPrintDialog dialog;
    SeenMessage message;
    int unexpected = 0;
};

PrintRun print(FormDriver& driver, int copies, bool expectMessage = false,
               std::function<void()> beforeAccept = {}) {
    PrintRun run;
    ModalAnswerer answerer;
    answerer.expect(test::answerPrintDialog(&run.dialog, copies, std::move(beforeAccept)));
    if (expectMessage) {
        answerer.expect(test::answerMessage(&run.message));
    }
    driver.action("mnuPrint")->trigger();
    run.unexpected = answerer.unexpected();
    return run;
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cups.running());
        listed.addFiles({"alpha.txt", "Beta file.doc", "gamma"});
    }
    CupsServer cups; // first, so that the process prints to it
    FixtureDir listed;
    FormDriver driver;
};

TEST_F(Printing, EachCopyIsAJobHoldingTheWholeListing) {
    driver.list(listed.path(), false, true);
    const PrintRun run = print(driver, 3);
    EXPECT_TRUE(run.dialog.seen);
    EXPECT_EQ(run.dialog.printer, QStringLiteral("tolvane-test")); // the default, preselected
    const QStringList jobs = cups.jobs(3);
    ASSERT_EQ(jobs.size(), 3);
    for (const QString& job : jobs) {
        const QString text = CupsServer::jobText(job);
        for (const QString& expected : {listed.path(), QStringLiteral("alpha.txt"),
                                        QStringLiteral("Beta file.doc"), QStringLiteral("gamma")}) {
            EXPECT_TRUE(text.contains(expected))
                << expected.toStdString() << " in " << text.toStdString();
        }
    }
    EXPECT_EQ(driver.form.listingUnsaved(), 1);
    EXPECT_EQ(run.unexpected, 0);
}

TEST_F(Printing, TheNumberOfCopiesChosenIsOfferedAgainAndEntriesStayOnOneLine) {
    driver.list(listed.path(), false, true);
    const PrintRun twice = print(driver, 2);
    EXPECT_EQ(twice.dialog.copiesShown, 1);
    const QStringList jobs = cups.jobs(2);
    ASSERT_EQ(jobs.size(), 2);
    const PrintRun again = print(driver, 1);
    EXPECT_EQ(again.dialog.copiesShown, 2);
    // On the printer's paper each entry is one line: its name, date, time and size.
    const auto lines = test::pdfLines(jobs.first(), 1, 1).at(0);
    const PdfLine* heading = lineStartingWith(lines, listed.path());
    ASSERT_NE(heading, nullptr);
    const PdfLine* entry = lineStartingWith(lines, QStringLiteral("alpha.txt"));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->words.size(), 4U) << entry->text().toStdString();
    EXPECT_EQ(entry->words.back().text, QStringLiteral("0"));
    EXPECT_TRUE(onTabStop(entry->words[1].xMin, heading->words.front().xMin));
}

TEST_F(Printing, CancelPrintsNothing) {
    driver.list(listed.path());
    const PrintRun run = print(driver, 0);
    EXPECT_TRUE(run.dialog.seen);
    EXPECT_TRUE(cups.jobs(0).isEmpty());
    EXPECT_EQ(run.unexpected, 0);
}

TEST_F(Printing, TheListingIsPrintedWhileTheHelpTextIsInView) {
    driver.list(listed.path());
    driver.action("mnuHelp")->trigger();
    print(driver, 1);
    const QStringList jobs = cups.jobs(1);
    ASSERT_EQ(jobs.size(), 1);
    const QString text = CupsServer::jobText(jobs.first());
    EXPECT_TRUE(text.contains(QStringLiteral("alpha.txt")));
    EXPECT_FALSE(text.contains(QStringLiteral("Simply click browse")));
}

TEST_F(Printing, BeforeAnyRunTheEmptyDocumentIsPrintedOncePerCopy) {
    print(driver, 2);
    EXPECT_EQ(cups.jobs(2).size(), 2);
    EXPECT_EQ(driver.form.listingUnsaved(), 0);
}

TEST_F(Printing, FewerThanOneCopyPrintsNothing) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QStringLiteral("tolvane-test"));
    for (int copies : {0, -1}) {
        const platform::PrintOutcome outcome =
            platform::printText(printer, QStringLiteral("x\r\n"), copies);
        EXPECT_TRUE(outcome.ok);
        EXPECT_EQ(outcome.copiesPrinted, 0);
    }
    EXPECT_TRUE(cups.jobs(0).isEmpty());
}

TEST_F(Printing, AnUnreachablePrintServerIsTold) {
    driver.list(listed.path());
    const PrintRun run = print(driver, 2, true, [this] { cups.stop(); });
    EXPECT_TRUE(run.message.seen);
    EXPECT_EQ(run.message.title, QStringLiteral("Tolvane"));
    EXPECT_TRUE(run.message.text.contains(QStringLiteral("tolvane-test")))
        << run.message.text.toStdString();
    EXPECT_GT(run.message.text.size(),
              QStringLiteral("Could not print on \"tolvane-test\": ").size());
    EXPECT_EQ(driver.form.listingUnsaved(), 1);
}

TEST_F(Printing, AQueueThatRejectsJobsIsTold) {
    driver.list(listed.path());
    cups.rejectJobs();
    const PrintRun run = print(driver, 2, true);
    EXPECT_TRUE(run.message.seen);
    EXPECT_TRUE(run.message.text.contains(QStringLiteral("tolvane-test")));
    EXPECT_TRUE(run.message.text.contains(QStringLiteral("not accepting"), Qt::CaseInsensitive))
        << run.message.text.toStdString();
    EXPECT_TRUE(cups.jobs(0).isEmpty());
}

TEST_F(Printing, LongListingsBreakIntoNumberedPagesAndCopiesToAFileFollowEachOther) {
    QString text = QStringLiteral("/heading\r\n\r\n");
    for (int i = 0; i < 150; ++i) {
        text +=
            QStringLiteral("file number %1 with a name long enough to need a wide column"
                           "\t\t\t12/13/26 10:00:00  \t\t%2 and more words to wrap the line\r\n")
                .arg(i)
                .arg(i * 1000);
    }
    QTemporaryDir out;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath(QStringLiteral("listing.pdf")));
    ASSERT_TRUE(platform::printText(printer, text, 1).ok);
    const int pages = test::pdfPageCount(printer.outputFileName());
    EXPECT_GT(pages, 1);
    const QString printed = CupsServer::jobText(printer.outputFileName());
    // The page numbers stand at the foot of each page (pdftotext may drop the blanks).
    QString compact = printed;
    compact.remove(QLatin1Char(' '));
    EXPECT_TRUE(compact.contains(QStringLiteral("1/%1").arg(pages)));
    EXPECT_TRUE(compact.contains(QStringLiteral("%1/%1").arg(pages)));
    EXPECT_TRUE(printed.contains(QStringLiteral("file number 149")));

    printer.setOutputFileName(out.filePath(QStringLiteral("copies.pdf")));
    ASSERT_TRUE(platform::printText(printer, text, 2).ok);
    EXPECT_EQ(test::pdfPageCount(printer.outputFileName()), 2 * pages);
}

TEST(PrintedColumns, TabsStopEveryHalfInchOnEveryResolutionAndEachEntryIsOneLine) {
    const QString when = QStringLiteral("12/13/26 10:05:09  \t\t");
    const QString text =
        QStringLiteral("/the/heading\r\n\r\n") + QStringLiteral("a.txt        \t\t\t") + when +
        QStringLiteral("13\r\n") + QStringLiteral("middle_name.txt\t\t\t") + when +
        QStringLiteral("4096\r\n") +
        QStringLiteral("a_rather_long_name_for_the_wide_class.txt\t\t") + when +
        QStringLiteral("5368709120\r\n") + QStringLiteral("left.txt\t\t\t\tright.txt\r\n") +
        QStringLiteral("b_middle.txt   \t\t\tc.txt\r\n");
    QTemporaryDir folder;
    for (const int resolution : {300, 600, 1200}) {
        const QString pdf = printToPdf(folder, text, resolution);
        const std::vector<PdfLine> lines = test::pdfLines(pdf, 1, 1).at(0);
        const PdfLine* heading = lineStartingWith(lines, QStringLiteral("/the/heading"));
        ASSERT_NE(heading, nullptr) << resolution;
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
            ASSERT_EQ(row->words.size(), 2U) << resolution << " " << row->text().toStdString();
            EXPECT_EQ(row->words[1].text, QString::fromLatin1(right));
            EXPECT_TRUE(onTabStop(row->words[1].xMin, margin)) << resolution;
        }
    }
}

TEST(PrintedPages, EachLineIsPrintedOnceInOrderAcrossPageBreaksAndWraps) {
    QString text = QStringLiteral("/heading\r\n\r\n");
    for (int i = 0; i < 400; ++i) {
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
    ASSERT_GT(pages, 3);
    QStringList seen;
    const auto all = test::pdfLines(pdf, 1, pages);
    ASSERT_EQ(static_cast<int>(all.size()), pages);
    for (int page = 0; page < pages; ++page) {
        for (const PdfLine& line : all[static_cast<std::size_t>(page)]) {
            for (const auto& word : line.words) {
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
    EXPECT_EQ(seen, expected);
}

TEST(PrintedPages, AListingOfThreeHundredThousandLinesPrintsEveryLineOnce) {
    constexpr int entries = 300000;
    QString text = QStringLiteral("/heading\r\n\r\n");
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
    EXPECT_EQ(pages, (entries + 2 + rows - 1) / rows);
    auto entryOf = [](const PdfLine& line) { return line.words.front().text.mid(5).toInt(); };
    for (const int page : {1, 2, pages / 2, pages - 1, pages}) {
        const auto lines = test::pdfLines(pdf, page, page).at(0);
        ASSERT_GE(lines.size(), 2U) << page;
        const int firstEntry = std::max(0, (page - 1) * rows - 2);
        const int lastEntry = std::min(entries - 1, page * rows - 3);
        const PdfLine& top = page == 1 ? lines[1] : lines.front();
        EXPECT_EQ(entryOf(top), firstEntry) << "page " << page;
        EXPECT_EQ(entryOf(lines[lines.size() - 2]), lastEntry) << "page " << page;
        EXPECT_EQ(lines.back().text(), QStringLiteral("%1 / %2").arg(page).arg(pages));
    }
}

TEST(PrintedPages, APdfFileThatCannotBeWrittenWholeIsTold) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    test::SmallDisk disk;
    ASSERT_TRUE(disk.mounted());
    QString text;
    for (int i = 0; i < 20000; ++i) {
        text += QStringLiteral("entry %1 on a disk too small for it\r\n").arg(i);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(disk.path() + QStringLiteral("/listing.pdf"));
    const platform::PrintOutcome outcome = platform::printText(printer, text, 1);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.reason.contains(QStringLiteral("whole"))) << outcome.reason.toStdString();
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
        EXPECT_LT(dated->words[i].xMax, dated->words[count - 3].xMin) << i;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->words.back().text, QStringLiteral("zebra.txt"));
}

} // namespace
} // namespace tolvane
