// SPDX-License-Identifier: MIT
#include "printing/textprinter.h"
#include "support/cupsserver.h"
#include "support/fixturedir.h"
#include "support/formdriver.h"
#include "support/modalanswerer.h"
#include "support/pdfreader.h"
#include "support/smalldisk.h"
#include "text/shownline.h"
#include "text/textdocument.h"
#include "view/documentview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace tolvane::output {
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
               std::function<void(QWidget*)> beforeAccept = {}) {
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

// Enough files for a print that takes a few seconds: some 400 pages with dates and sizes.
void addReports(const FixtureDir& folder) {
    for (int i = 0; i < 30000; ++i) {
        folder.addFile(QStringLiteral("quarterly report %1 final.pdf")
                           .arg(i, 5, 10, QLatin1Char('0'))
                           .toUtf8());
    }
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

// A print that takes long: the window stays usable and shows the page it is at; Escape stops
// the print, which hands no job over and says nothing.
TEST_F(Printing, ALongPrintLeavesTheWindowUsableAndEscapeStopsItHandingNothingOver) {
    FixtureDir many;
    addReports(many);
    driver.list(many.path(), false, true);
    bool held = false;
    bool menuOpened = false;
    QString progress;
    driver.whenProgressShows([&] {
        held = !driver.listFiles()->isEnabled() && !driver.action("mnuPrint")->isEnabled() &&
               !driver.action("mnuSaveAs")->isEnabled();
        progress = driver.find<QLabel>("RunProgress")->text();
        menuOpened = driver.helpMenuOpens();
        QApplication::setActiveWindow(&driver.form); // the dialog had it
        QTest::keyClick(&driver.form, Qt::Key_Escape);
    });
    const PrintRun run = print(driver, 2);
    EXPECT_TRUE(run.dialog.seen);
    EXPECT_EQ(run.unexpected, 0); // a stopped print says nothing
    EXPECT_TRUE(held);
    EXPECT_TRUE(menuOpened);
    EXPECT_TRUE(progress.startsWith(QStringLiteral("Printing page "))) << progress.toStdString();
    EXPECT_TRUE(progress.endsWith(QStringLiteral("Press Esc to stop."))) << progress.toStdString();
    QTest::qWait(500);
    EXPECT_TRUE(cups.jobs(0).isEmpty());
    EXPECT_TRUE(driver.action("mnuPrint")->isEnabled());
    EXPECT_FALSE(driver.find<QLabel>("RunProgress")->isVisible());
}

// Closing the window during a long print stops the print, hands nothing over, and offers the
// unsaved listing before the window closes.
TEST_F(Printing, ClosingDuringAPrintStopsItAndOffersTheListing) {
    FixtureDir many;
    addReports(many);
    driver.list(many.path(), false, true);
    driver.whenProgressShows([&] { driver.form.close(); });
    ModalAnswerer answerer;
    SeenPrintDialog dialog;
    test::SeenSaveDialog offer;
    answerer.expect(test::answerPrintDialog(&dialog, 1));
    answerer.expect(test::answerSaveDialog(&offer, QString())); // cancelled: close unsaved
    driver.action("mnuPrint")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !driver.form.isVisible(); }, 5000));
    EXPECT_TRUE(offer.seen);
    EXPECT_EQ(answerer.unexpected(), 0);
    QTest::qWait(300);
    EXPECT_TRUE(cups.jobs(0).isEmpty());
}

// Stopped, a print to a PDF file leaves no file and a print on a printer hands no job over.
TEST_F(Printing, AStoppedPrintLeavesNoFileAndHandsNoJobOver) {
    QTemporaryDir out;
    const QString text = QStringLiteral("/heading\r\n\r\nalpha.txt\r\n");
    for (const bool toFile : {true, false}) {
        QPrinter printer(QPrinter::HighResolution);
        if (toFile) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out.filePath(QStringLiteral("listing.pdf")));
        } else {
            printer.setPrinterName(QStringLiteral("tolvane-test"));
        }
        printing::PrintProgress progress;
        progress.stop = true;
        const printing::PrintOutcome outcome =
            printing::printText(printer, text::TextDocument(text), 2, &progress);
        EXPECT_TRUE(outcome.stopped) << toFile;
        EXPECT_EQ(outcome.copiesPrinted, 0) << toFile;
    }
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("listing.pdf"))));
    QTest::qWait(300);
    EXPECT_TRUE(cups.jobs(0).isEmpty());
}

// A print system that stops answering while the pages are handed over: Escape gives the print
// up within seconds and the window is usable again; when the print system answers again, the
// job it was handed is cancelled, never printed.
TEST_F(Printing, APrintGivenUpOnAHungPrintSystemNeverComesOut) {
    FixtureDir many;
    addReports(many);
    driver.list(many.path(), false, true);
    QString progress;
    QElapsedTimer sinceEscape;
    driver.whenProgressShows([&] {
        // The print system hangs while the pages are still being made (the print dialog
        // itself asks it about the printer), so that handing them over is what hangs.
        cups.freeze();
        auto* label = driver.find<QLabel>("RunProgress");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QStringList words = label->text().split(QLatin1Char(' '));
                return words.size() > 4 && words[2] == words[4].chopped(1); // "page N of N…"
            },
            60000));
        QTest::qWait(2000); // the last page is made and handed over
        progress = label->text();
        QApplication::setActiveWindow(&driver.form); // the dialog had it
        sinceEscape.start();
        QTest::keyClick(&driver.form, Qt::Key_Escape);
    });
    const PrintRun run = print(driver, 1);
    const qint64 elapsed = sinceEscape.elapsed();
    EXPECT_TRUE(run.dialog.seen);
    EXPECT_EQ(run.unexpected, 0); // given up, as stopped: nothing is said
    EXPECT_TRUE(progress.startsWith(QStringLiteral("Printing page "))) << progress.toStdString();
    EXPECT_LT(elapsed, 4000); // given up two seconds after Escape
    EXPECT_TRUE(driver.action("mnuPrint")->isEnabled());
    EXPECT_TRUE(driver.listFiles()->isEnabled());
    EXPECT_FALSE(driver.find<QLabel>("RunProgress")->isVisible());
    EXPECT_TRUE(driver.helpMenuOpens());
    EXPECT_EQ(driver.form.listingUnsaved(), 1);

    cups.thaw();
    std::vector<int> states;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            states = CupsServer::jobStates();
            return !states.empty() && states.back() >= IPP_JSTATE_CANCELED;
        },
        20000));
    ASSERT_EQ(states.size(), 1U);
    EXPECT_EQ(states.front(), IPP_JSTATE_CANCELED);
    EXPECT_TRUE(cups.jobs(0).isEmpty());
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
        const printing::PrintOutcome outcome =
            printing::printText(printer, text::TextDocument(QStringLiteral("x\r\n")), copies);
        EXPECT_TRUE(outcome.ok);
        EXPECT_EQ(outcome.copiesPrinted, 0);
    }
    EXPECT_TRUE(cups.jobs(0).isEmpty());
}

// Printed to a file that cannot be written whole, the window names the file and the system's
// reason, and the file it was to replace is as it was.
TEST(PrintingToAFile, AFailureNamesTheFileAndTheSystemsReasonAndLeavesTheFileAsItWas) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    test::SmallDisk disk;
    ASSERT_TRUE(disk.mounted());
    const QString path = disk.path() + QStringLiteral("/listing.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("last week's listing");
    }
    FixtureDir listed;
    addReports(listed);
    FormDriver driver;
    driver.list(listed.path(), false, true);
    ModalAnswerer answerer;
    SeenPrintDialog dialog;
    SeenMessage failure;
    answerer.expect(test::answerPrintDialog(&dialog, 1, [&](QWidget* modal) {
        auto* printers = modal->findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
        modal->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(path);
    }));
    answerer.expect(test::answerMessage(&failure));
    driver.action("mnuPrint")->trigger();
    EXPECT_EQ(answerer.unexpected(), 0);
    EXPECT_EQ(failure.text,
              QStringLiteral("Could not print to \"%1\": %2").arg(path, qt_error_string(ENOSPC)));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "last week's listing");
}

TEST_F(Printing, AnUnreachablePrintServerIsTold) {
    driver.list(listed.path());
    const PrintRun run = print(driver, 2, true, [this](QWidget*) { cups.stop(); });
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
    const PrintRun run = print(driver, 1, true, [this](QWidget*) { cups.deleteQueue(); });
    EXPECT_TRUE(run.message.seen);
    EXPECT_TRUE(run.message.text.contains(QStringLiteral("tolvane-test")));
    EXPECT_TRUE(run.message.text.contains(QStringLiteral("does not exist"), Qt::CaseInsensitive))
        << run.message.text.toStdString();
    EXPECT_FALSE(run.message.text.contains(QStringLiteral("No such file or directory")))
        << run.message.text.toStdString();
}

TEST_F(Printing, TheDialogsRangeOrderAndPageSetAreHonouredAndCollatingIsNotOffered) {
    FixtureDir many;
    for (int i = 0; i < 400; ++i) {
        many.addFile(QStringLiteral("file%1.txt").arg(i, 3, 10, QLatin1Char('0')).toLatin1());
    }
    driver.list(many.path());
    bool collateShown = true;
    const PrintRun run = print(driver, 1, false, [&collateShown](QWidget* dialog) {
        dialog->findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
        dialog->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(1);
        dialog->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(5);
        dialog->findChild<QCheckBox*>(QStringLiteral("reverse"))->setChecked(true);
        auto* pageSet = dialog->findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
        pageSet->setCurrentIndex(pageSet->findText(QStringLiteral("Odd Pages")));
        collateShown =
            dialog->findChild<QCheckBox*>(QStringLiteral("collate"))->isVisibleTo(dialog);
    });
    EXPECT_TRUE(run.dialog.seen);
    EXPECT_FALSE(collateShown);
    const QStringList jobs = cups.jobs(1);
    ASSERT_EQ(jobs.size(), 1);
    QStringList numbers;
    const int pages = test::pdfPageCount(jobs.front());
    for (const std::vector<PdfLine>& page : test::pdfLines(jobs.front(), 1, pages)) {
        ASSERT_FALSE(page.empty());
        numbers << page.back().words.front().text;
    }
    EXPECT_EQ(numbers, (QStringList{"5", "3", "1"}));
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
    ASSERT_TRUE(printing::printText(printer, text::TextDocument(text), 1).ok);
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
    ASSERT_TRUE(printing::printText(printer, text::TextDocument(text), 2).ok);
    EXPECT_EQ(test::pdfPageCount(printer.outputFileName()), 2 * pages);
}

// The C library's time texts in a locale, for as long as it lives.
class TimeLocale {
public:
    explicit TimeLocale(const char* name) : before_(std::setlocale(LC_TIME, nullptr)) {
        ok_ = std::setlocale(LC_TIME, name) != nullptr;
    }
    ~TimeLocale() { std::setlocale(LC_TIME, before_.c_str()); }
    TimeLocale(const TimeLocale&) = delete;
    TimeLocale& operator=(const TimeLocale&) = delete;
    [[nodiscard]] bool ok() const { return ok_; }

private:
    std::string before_;
    bool ok_ = false;
};

// Names of every width class, some whose width on screen ends just short of a stop, dated with
// narrow and wide digits, at midnight and not; gives how many.
int addNamesOfEveryWidth(const FixtureDir& listed) {
    const std::pair<const char*, std::int64_t> files[] = {
        {"a.txt", 1610363471},                                     // 01/11/2021 11:11:11 AM
        {"middle_name.txt", 1219954088},                           // 08/28/2008 08:08:08 PM
        {"a_rather_long_name_for_the_wide_class.txt", 1219881600}, // midnight: the date alone
        {"IMG_00000000.jpg", 1797156309},
        {"IMG_0000.jpg", 1797156309},
        {"iiiiiiiiiiii.txt", 1000000000},
        {"Mmmm_mmm.doc", 1234567890},
        {"x", 946684799},
        // Letters that kern against each other and against the blanks after them.
        {"AVAVAVAVAVAVY", 946684800},
        {"LT.Yo WAY", 1500000000},
        // Short of a stop by less than the layout rounds away, and by more.
        {"setup.exe", 1500000000},
        {"README", 1500000000},
    };
    for (const auto& [name, modified] : files) {
        listed.addFile(name, static_cast<std::int64_t>(std::strlen(name)) * 12345);
        listed.setModified(name, modified);
    }
    return static_cast<int>(std::size(files));
}

// Where each field of each entry line stands on paper, counted in half-inch stops from the
// margin, against where the view shows it, in its own stops: names of every width class, some
// whose width on screen ends just short of a stop, dates and times of narrow and wide digits in
// the C locale's form and in English, midnight, sizes short and long.
TEST(PrintedListing, EveryFieldStandsAtTheStopWhereTheViewShowsIt) {
    FixtureDir listed;
    const int files = addNamesOfEveryWidth(listed);
    FormDriver driver;
    QTemporaryDir out;
    for (const char* locale : {"C.UTF-8", "en_US.UTF-8"})
        for (const bool columns : {false, true}) {
            const TimeLocale times(locale);
            ASSERT_TRUE(times.ok()) << locale;
            const QString document = driver.list(listed.path(), columns, !columns);
            const view::DocumentView* view = driver.form.documentBox().view();
            for (const int resolution : {300, 1200}) {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setResolution(resolution);
                printer.setOutputFileName(out.filePath(QStringLiteral("%1.pdf").arg(resolution)));
                ASSERT_TRUE(printing::printText(printer, *view->document(), 1).ok);
                const std::vector<PdfLine> printed =
                    test::pdfLines(printer.outputFileName(), 1, 1).at(0);
                ASSERT_FALSE(printed.empty());
                const double margin = printed.front().words.front().xMin;
                int checked = 0;
                for (int line = 2; line < view->lineCount(); ++line) {
                    const QString text = view->lineText(line);
                    const text::ShownLine shown(text);
                    const auto& fields = shown.fields();
                    if (fields.empty()) {
                        continue;
                    }
                    auto firstWord = [&](const text::ShownLine::Field& field) {
                        return text.mid(field.from, field.to - field.from)
                            .section(QLatin1Char(' '), 0, 0);
                    };
                    const PdfLine* onPaper = lineStartingWith(printed, firstWord(fields.front()));
                    ASSERT_NE(onPaper, nullptr) << text.toStdString();
                    const qsizetype lineStart = view->lineStart(line);
                    const int viewLeft = view->characterRect(lineStart).left();
                    std::size_t word = 1;
                    for (std::size_t f = 1; f < fields.size(); ++f) {
                        const double inView =
                            (view->characterRect(lineStart + fields[f].from).left() - viewLeft) /
                            view->tabStopDistance();
                        while (word < onPaper->words.size() &&
                               onPaper->words[word].text != firstWord(fields[f])) {
                            ++word;
                        }
                        ASSERT_LT(word, onPaper->words.size()) << text.toStdString();
                        const double onPage = (onPaper->words[word].xMin - margin) / 36.0;
                        EXPECT_NEAR(onPage, std::round(inView), 0.02)
                            << locale << ", " << resolution << " dpi, field " << f << " of "
                            << text.toStdString() << " (view: " << inView << " stops)";
                        ++checked;
                    }
                }
                // Date and size: two fields after each name; two columns: a right name in all rows
                // but the last of an odd count.
                EXPECT_EQ(checked, columns ? files / 2 : 2 * files);
            }
        }
}

// The field starts of each line of a PDF file, in half-inch stops from the margin (the heading's
// start), by the line's first word; the fields are found by the first words of the document's.
std::map<QString, std::vector<double>> fieldStops(const QString& pdf, const QString& document) {
    std::map<QString, std::vector<double>> stops;
    const std::vector<PdfLine> lines = test::pdfLines(pdf, 1, 1).at(0);
    if (lines.empty()) {
        return stops;
    }
    const double margin = lines.front().words.front().xMin;
    for (const QString& text : document.split(QStringLiteral("\r\n")).mid(2)) {
        const text::ShownLine shown(text);
        if (shown.fields().size() < 2) {
            continue;
        }
        auto firstWord = [&](const text::ShownLine::Field& field) {
            return text.mid(field.from, field.to - field.from).section(QLatin1Char(' '), 0, 0);
        };
        const PdfLine* line = lineStartingWith(lines, firstWord(shown.fields().front()));
        if (line == nullptr) {
            continue;
        }
        std::vector<double>& found = stops[text];
        std::size_t word = 0;
        for (const text::ShownLine::Field& field : shown.fields()) {
            while (word < line->words.size() && line->words[word].text != firstWord(field)) {
                ++word;
            }
            if (word < line->words.size()) {
                found.push_back((line->words[word].xMin - margin) / 36.0);
            }
        }
    }
    return stops;
}

// The saved RTF as another program shows it: LibreOffice turns it into PDF, with the system's
// fonts and the font rule Tolvane installs, and every field stands at the stop where it stands on
// Tolvane's printed page (and so on screen), in every layout, in the C and English time formats.
TEST(SavedListing, LibreOfficeShowsEveryFieldAtTheStopOfThePrintedPage) {
    FixtureDir listed;
    const int files = addNamesOfEveryWidth(listed);
    QTemporaryDir out;
    // The system's font configuration with Tolvane's rule, as installing Tolvane makes it.
    const QString fonts = out.filePath(QStringLiteral("fonts.conf"));
    {
        QFile conf(fonts);
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
            "<fontconfig><include>/etc/fonts/fonts.conf</include><include>" TOLVANE_RESOURCES_DIR
            "/linux/ms-sans-serif.conf</include></fontconfig>\n");
    }
    FormDriver driver;
    std::map<QString, QString> documents; // by the RTF file's name
    QStringList saved;
    for (const char* locale : {"C.UTF-8", "en_US.UTF-8"}) {
        for (const bool columns : {false, true}) {
            const TimeLocale times(locale);
            ASSERT_TRUE(times.ok()) << locale;
            const QString document = driver.list(listed.path(), columns, !columns);
            const QString name = QStringLiteral("%1-%2").arg(QLatin1String(locale).left(5),
                                                             columns ? QStringLiteral("columns")
                                                                     : QStringLiteral("datesize"));
            const QString rtf = out.filePath(name + QStringLiteral(".rtf"));
            ASSERT_TRUE(driver.form.documentBox().SaveFile(rtf).ok);
            saved << rtf;
            documents[name] = document;
        }
    }
    QProcess office;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), fonts);
    office.setProcessEnvironment(environment);
    office.start(QStringLiteral("soffice"),
                 QStringList{QStringLiteral("-env:UserInstallation=file://") +
                                 out.filePath(QStringLiteral("profile")),
                             QStringLiteral("--headless"), QStringLiteral("--norestore"),
                             QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                             QStringLiteral("--outdir"), out.filePath(QStringLiteral("office"))} +
                     saved);
    ASSERT_TRUE(office.waitForFinished(240000));
    ASSERT_EQ(office.exitCode(), 0) << office.readAllStandardError().toStdString();
    for (const auto& [name, document] : documents) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.filePath(name + QStringLiteral("-printed.pdf")));
        ASSERT_TRUE(printing::printText(printer, text::TextDocument(document), 1).ok);
        const auto onPaper = fieldStops(printer.outputFileName(), document);
        const auto inOffice = fieldStops(
            out.filePath(QStringLiteral("office/") + name + QStringLiteral(".pdf")), document);
        const bool columns = name.endsWith(QStringLiteral("columns"));
        EXPECT_EQ(static_cast<int>(onPaper.size()), columns ? files / 2 : files)
            << name.toStdString();
        for (const auto& [line, stops] : onPaper) {
            const auto other = inOffice.find(line);
            ASSERT_NE(other, inOffice.end()) << name.toStdString() << ": " << line.toStdString();
            ASSERT_EQ(other->second.size(), stops.size()) << line.toStdString();
            for (std::size_t field = 1; field < stops.size(); ++field) {
                EXPECT_NEAR(other->second[field], std::round(stops[field]), 0.05)
                    << name.toStdString() << ", field " << field << " of " << line.toStdString()
                    << " (printed page: " << stops[field] << ")";
            }
        }
    }
}

} // namespace
} // namespace tolvane::output
