// SPDX-License-Identifier: MIT
#include "printing/textprinter.h"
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

namespace tolvane {
namespace {

using test::CupsServer;
using test::FixtureDir;
using test::FormDriver;
using test::lineStartingWith;
using test::ModalAnswerer;
using test::onTabStop;
using test::PdfLine;
using test::SeenMessage;
using test::SeenPrintDialog;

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
    EXPECT_TRUE(run.message.text.contains(QStringLiteral("The print system cannot be reached")))
        << run.message.text.toStdString();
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

TEST_F(Printing, APrinterDeletedWhileTheDialogIsOpenIsToldInThePrintSystemsWords) {
    driver.list(listed.path());
    const PrintRun run = print(driver, 1, true, [this] { cups.deleteQueue(); });
    EXPECT_TRUE(run.message.seen);
    EXPECT_TRUE(run.message.text.contains(QStringLiteral("tolvane-test")));
    EXPECT_TRUE(run.message.text.contains(QStringLiteral("does not exist"), Qt::CaseInsensitive))
        << run.message.text.toStdString();
    EXPECT_FALSE(run.message.text.contains(QStringLiteral("No such file or directory")))
        << run.message.text.toStdString();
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

} // namespace
} // namespace tolvane
