// SPDX-License-Identifier: MIT
#include "listing/listingtask.h"
#include "support/fixturedir.h"
#include "support/formdriver.h"
#include "support/modalanswerer.h"
#include "support/slowfolder.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tolvane::listing {
namespace {

using test::FixtureDir;
using test::FormDriver;
using test::SlowFolder;

// Each test starts from a finished, unsaved line-layout listing of two files, so a stopped run can
// be checked to give that listing back.
class RunControl : public ::testing::Test {
protected:
    void SetUp() override {
        previous.addFiles({"kept.txt", "other.txt"});
        previousListing = driver.list(previous.path());
        ASSERT_EQ(driver.form.listingUnsaved(), 1);
    }
    FixtureDir previous;
    QString previousListing;
    FormDriver driver;
};

// The click returns only when the run ends. So the timer, set up before the click, fires during
// the hung scan and makes every check from inside the run, ending with Escape.
TEST_F(RunControl, TheWindowStaysUsableDuringAHungScanAndEscapeStopsItLeavingTheListing) {
    SlowFolder hung = SlowFolder::hanging();
    ASSERT_TRUE(hung.mounted());
    test::ModalAnswerer answerer; // any message would be counted as unexpected
    bool heldOff = false;
    bool helpShown = false;
    bool menuOpened = false;
    QString progress;
    QPoint labelCentre;
    QPoint boxCentre;
    QTimer::singleShot(800, &driver.form, [&] {
        heldOff = driver.form.listingRunning() && !driver.listFiles()->isEnabled() &&
                  !driver.twoColumns()->isEnabled() && !driver.action("mnuSaveAs")->isEnabled();
        auto* label = driver.find<QLabel>("RunProgress");
        progress = label->isVisible() ? label->text() : QString();
        // The progress stays centred on the document box when the window changes size.
        driver.form.resize(driver.form.size() + QSize(300, 200));
        QTest::qWait(20);
        labelCentre = label->geometry().center();
        boxCentre = driver.documentView()->geometry().center();
        // Menus, the help text and the About box all answer meanwhile.
        menuOpened = driver.helpMenuOpens();
        driver.action("mnuHelp")->trigger();
        helpShown = driver.helpBox()->isVisible();
        driver.action("mnuHelp")->trigger();
        driver.action("mnuAbout")->trigger();
        QTest::keyClick(&driver.form, Qt::Key_Escape);
    });
    driver.pathBox()->setText(hung.path());
    driver.listFiles()->click();

    EXPECT_TRUE(heldOff);
    EXPECT_TRUE(menuOpened);
    EXPECT_TRUE(helpShown);
    EXPECT_NE(driver.form.aboutBox(), nullptr);
    // The hung scan has found nothing yet, so the count is 0, and the text names Esc as the way to
    // stop.
    EXPECT_TRUE(progress.contains(QStringLiteral("0 files found"))) << progress.toStdString();
    EXPECT_TRUE(progress.contains(QStringLiteral("Esc"))) << progress.toStdString();
    // The two centres may differ through rounding, by up to 2 pixels in x and y together.
    EXPECT_LE((labelCentre - boxCentre).manhattanLength(), 2)
        << labelCentre.x() << "," << labelCentre.y() << " against " << boxCentre.x() << ","
        << boxCentre.y();
    // Stopped: the listing before the run is back, as unsaved as it was, and nothing is told.
    EXPECT_FALSE(driver.form.listingRunning());
    // Stopping restores the earlier document and its unsaved count of 1, not an empty or partial
    // one.
    EXPECT_EQ(driver.form.documentBox().Text(), previousListing);
    EXPECT_EQ(driver.documentView()->lineText(2), QStringLiteral("kept.txt"));
    EXPECT_EQ(driver.form.listingUnsaved(), 1);
    EXPECT_TRUE(driver.listFiles()->isEnabled());
    EXPECT_FALSE(driver.find<QLabel>("RunProgress")->isVisible());
    EXPECT_EQ(answerer.unexpected(), 0);
    // Escape does nothing once no run is going on.
    QTest::keyClick(&driver.form, Qt::Key_Escape);
    EXPECT_EQ(driver.form.documentBox().Text(), previousListing);
}

// With no earlier listing, a stopped run leaves the count at 0 and the document empty.
TEST_F(RunControl, AStoppedRunDoesNotMarkASavedListingUnsaved) {
    SlowFolder hung = SlowFolder::hanging();
    ASSERT_TRUE(hung.mounted());
    FormDriver fresh;
    QTimer::singleShot(300, &fresh.form, [&] { QTest::keyClick(&fresh.form, Qt::Key_Escape); });
    fresh.pathBox()->setText(hung.path());
    fresh.listFiles()->click();
    EXPECT_EQ(fresh.form.listingUnsaved(), 0);
    EXPECT_EQ(fresh.form.documentBox().Text(), QString());
}

// The threads of this process, as the system counts them.
qsizetype threadCount() {
    // Each entry under /proc/self/task is one thread of this process, so this count works on Linux
    // only.
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

// settle(ms) waits up to that many milliseconds for listing threads to end and returns whether
// they did. The first call clears threads left from earlier runs before the baseline is taken.
TEST_F(RunControl, NoListingThreadOutlivesTheRunsSettlingAndAHungOneIsNotWaitedFor) {
    ASSERT_TRUE(ListingTask::settle(5000));
    const qsizetype before = threadCount();
    {
        SlowFolder hung = SlowFolder::hanging();
        ASSERT_TRUE(hung.mounted());
        QTimer::singleShot(300, &driver.form,
                           [&] { QTest::keyClick(&driver.form, Qt::Key_Escape); });
        driver.pathBox()->setText(hung.path());
        driver.listFiles()->click();
        // Given up, its scan still hangs.
        EXPECT_FALSE(ListingTask::settle(200));
        // The stopped scan's thread is still alive, so the count is above the baseline.
        EXPECT_GT(threadCount(), before);
    }
    // Unmounted, the scan fails and its threads end; settling joins them.
    EXPECT_TRUE(ListingTask::settle(5000));
    EXPECT_EQ(threadCount(), before);
    // A run that ends leaves no thread behind once settled either.
    driver.list(previous.path());
    EXPECT_TRUE(ListingTask::settle(5000));
    EXPECT_EQ(threadCount(), before);
}

// Closing during the run first offers to save the earlier listing. The file saved must hold
// exactly that listing, with CR LF kept and nothing from the hung run.
TEST_F(RunControl, ClosingTheWindowDuringAHungScanClosesItAfterTheOfferForTheListingBefore) {
    SlowFolder hung = SlowFolder::hanging();
    ASSERT_TRUE(hung.mounted());
    test::ModalAnswerer answerer;
    test::SeenSaveDialog offer;
    const QString saved = previous.path() + QStringLiteral("/offer.txt");
    answerer.expect(test::answerSaveDialog(&offer, saved));
    QTimer::singleShot(300, &driver.form, [&] { driver.form.close(); });
    driver.pathBox()->setText(hung.path());
    driver.listFiles()->click();
    // Polls for up to 300 × 10 ms = 3 s, since the window may close only after the click has
    // returned.
    for (int waited = 0; waited < 300 && driver.form.isVisible(); ++waited) {
        QTest::qWait(10);
    }
    EXPECT_FALSE(driver.form.isVisible());
    EXPECT_TRUE(offer.seen);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), previousListing.toUtf8());
}

// A folder of 20000 files is listed while a 50 ms ticker records each new text the progress label
// shows.
TEST_F(RunControl, ALongRunShowsHowManyFilesItHasFoundSoFar) {
    SlowFolder crawling = SlowFolder::crawling(20000, 60);
    ASSERT_TRUE(crawling.mounted());
    QStringList seen;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &driver.form, [&] {
        auto* label = driver.find<QLabel>("RunProgress");
        if (label->isVisible() && (seen.isEmpty() || seen.last() != label->text())) {
            seen << label->text();
        }
    });
    ticker.start(50);
    const QStringList lines = driver.list(crawling.path()).split(QStringLiteral("\r\n"));
    ticker.stop();
    // The heading, the blank line, 20000 names and the empty piece after the last CR LF give
    // 20003.
    EXPECT_EQ(lines.size(), 20003);
    // The zero-padded numbers make file0000000.txt sort first.
    EXPECT_EQ(lines.at(2), QStringLiteral("file0000000.txt"));
    // The count grows while the run goes on.
    ASSERT_GE(seen.size(), 2) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_NE(seen.first(), seen.last());
    EXPECT_FALSE(driver.find<QLabel>("RunProgress")->isVisible());
}

} // namespace
} // namespace tolvane::listing
