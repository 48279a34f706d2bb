#include "platform/fonts.h"
#include "platform/textprobe.h"
#include "support/fixturedir.h"
#include "support/formdriver.h"
#include "support/modalanswerer.h"

#include <QFile>

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tolvane {
namespace {

using test::FixtureDir;
using test::FormDriver;

const QString fourTabs = QStringLiteral("\t\t\t\t");
const QString middleGap = QStringLiteral("   \t\t\t");
const QString twoTabs = QStringLiteral("\t\t");

// Names whose probe width, followed by two blanks, falls in each class of the row gap.
const QString narrow = QStringLiteral("a.txt");
const QString middle = QStringLiteral("b_middle.txt");
const QString wide = QStringLiteral("c_rather_long_file_name_for_the_wide_class.txt");

float probeWidth(const QString& text) {
    platform::TextProbe probe(platform::windowFont());
    probe.setCaption(text);
    return probe.width();
}

TEST(TwoColumns, NamesOfEachWidthClassMeasureAsIntended) {
    EXPECT_LT(probeWidth(narrow + QStringLiteral("  ")), 820.0F);
    EXPECT_GE(probeWidth(middle + QStringLiteral("  ")), 820.0F);
    EXPECT_LE(probeWidth(middle + QStringLiteral("  ")), 1600.0F);
    EXPECT_GT(probeWidth(wide + QStringLiteral("  ")), 1600.0F);
}

TEST(TwoColumns, PairsNamesIntoRowsAndEndsWithoutALineBreak) {
    struct Case {
        QStringList files;
        QString rows;
        QString toggle;
    };
    const std::vector<Case> cases = {
        {{}, QString(), QStringLiteral("1")},
        {{"a.txt", "b.txt"},
         QStringLiteral("\r\na.txt") + fourTabs + QStringLiteral("b.txt"),
         QStringLiteral("1")},
        {{"a.txt", "b.txt", "c.txt"},
         QStringLiteral("\r\na.txt") + fourTabs + QStringLiteral("b.txt\r\nc.txt") + fourTabs,
         QStringLiteral("0")},
        {{middle, "b_z", wide, "c_z", "x.txt"},
         QStringLiteral("\r\n") + middle + middleGap + QStringLiteral("b_z\r\n") + wide + twoTabs +
             QStringLiteral("c_z\r\nx.txt") + fourTabs,
         QStringLiteral("0")},
    };
    for (const Case& c : cases) {
        FixtureDir dir;
        for (const QString& name : c.files) {
            dir.addFile(name.toUtf8());
        }
        FormDriver driver;
        EXPECT_EQ(driver.list(dir.path(), true), dir.path() + QStringLiteral("\r\n") + c.rows)
            << c.files.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(driver.form.pairToggle(), c.toggle);
        EXPECT_EQ(driver.form.columnBuffer(), QString());
        EXPECT_EQ(driver.form.entryCount(), 0);
        if (c.files.isEmpty() || c.files.size() % 2 == 0) {
            EXPECT_EQ(driver.form.probeCaption(), QStringLiteral("  "));
        }
    }
}

TEST(TwoColumns, EventsAreProcessedOncePerNarrowOrMiddleRowAndNeverForWideRows) {
    FixtureDir dir;
    // Sorted rows: (a.txt, b) narrow; (b_middle.txt, c) middle; (c_rather..., d) wide; then
    // z.txt alone, narrow.
    for (const QString& name : {narrow, QStringLiteral("b"), middle, QStringLiteral("c"), wide,
                                QStringLiteral("d"), QStringLiteral("z.txt")}) {
        dir.addFile(name.toUtf8());
    }
    FormDriver driver;
    const long long before = driver.form.eventsProcessed();
    driver.list(dir.path(), true);
    EXPECT_EQ(driver.form.eventsProcessed() - before, 3);

    const long long beforeLines = driver.form.eventsProcessed();
    driver.list(dir.path());
    driver.list(dir.path(), false, true);
    EXPECT_EQ(driver.form.eventsProcessed(), beforeLines);
}

TEST(TwoColumns, NothingDoneDuringARunChangesItsDocument) {
    FixtureDir dir;
    for (int i = 0; i < 40; ++i) {
        dir.addFile(QStringLiteral("file%1.txt").arg(i).toUtf8());
    }
    FixtureDir other;
    other.addFile("other.txt");

    FormDriver reference;
    const QString undisturbed = reference.list(dir.path(), true);

    FormDriver driver;
    bool heldOff = false;
    int reentered = 0;
    QTimer::singleShot(0, &driver.form, [&] {
        heldOff = driver.form.listingRunning() && !driver.listFiles()->isEnabled() &&
                  !driver.dateAndSize()->isEnabled() && !driver.twoColumns()->isEnabled() &&
                  !driver.action("mnuSaveAs")->isEnabled() &&
                  !driver.action("mnuPrint")->isEnabled();
        const long long before = driver.form.eventsProcessed();
        QTest::mouseClick(driver.listFiles(), Qt::LeftButton);
        QTest::mouseClick(driver.dateAndSize(), Qt::LeftButton);
        driver.pathBox()->selectAll();
        QTest::keyClicks(driver.pathBox(), other.path());
        driver.action("mnuHelp")->trigger(); // help stays usable
        reentered = static_cast<int>(driver.form.eventsProcessed() - before);
    });
    EXPECT_EQ(driver.list(dir.path(), true), undisturbed);
    EXPECT_TRUE(heldOff);
    EXPECT_EQ(reentered, 0);
    EXPECT_EQ(driver.pathBox()->text(), other.path());
    EXPECT_FALSE(driver.dateAndSize()->isChecked());
    EXPECT_TRUE(driver.helpBox()->isVisible());

    // Afterwards everything is usable again.
    EXPECT_TRUE(driver.listFiles()->isEnabled());
    EXPECT_TRUE(driver.dateAndSize()->isEnabled());
    EXPECT_TRUE(driver.action("mnuSaveAs")->isEnabled());
    EXPECT_EQ(driver.list(other.path()), other.path() + QStringLiteral("\r\n\r\nother.txt\r\n"));
}

TEST(TwoColumns, ClosingDuringARunWaitsForTheWholeDocument) {
    FixtureDir dir;
    dir.addFiles({"a", "b", "c", "d"});
    FormDriver reference;
    const QString undisturbed = reference.list(dir.path(), true);

    FormDriver driver;
    test::ModalAnswerer answerer;
    test::SeenSaveDialog offer;
    const QString saved = dir.path() + QStringLiteral("/offer.txt");
    QTimer::singleShot(0, &driver.form, [&] {
        driver.form.close();
        // The offer to save comes only once the run has ended, and it saves the whole document.
        answerer.expect(test::answerSaveDialog(&offer, saved));
    });
    EXPECT_EQ(driver.list(dir.path(), true), undisturbed);
    EXPECT_TRUE(driver.form.isVisible());
    EXPECT_FALSE(offer.seen);
    for (int waited = 0; waited < 500 && driver.form.isVisible(); ++waited) {
        QTest::qWait(10);
    }
    EXPECT_FALSE(driver.form.isVisible());
    EXPECT_TRUE(offer.seen);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), undisturbed.toUtf8());
}

} // namespace
} // namespace tolvane
