// SPDX-License-Identifier: MIT
#include "controls/fonts.h"
#include "controls/textprobe.h"
#include "support/fixturedir.h"
#include "support/formdriver.h"
#include "support/modalanswerer.h"

#include <QFile>

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tolvane::listing {
namespace {

using test::FixtureDir;
using test::FormDriver;

// The gap after a narrow left-hand name, also used after a last name that has no partner.
const QString fourTabs = QStringLiteral("\t\t\t\t");
// The gap after a middle-width name. twoTabs below follows a wide one.
const QString middleGap = QStringLiteral("   \t\t\t");
const QString twoTabs = QStringLiteral("\t\t");

// Names whose probe width, followed by two blanks, falls in each class of the row gap.
const QString narrow = QStringLiteral("a.txt");
const QString middle = QStringLiteral("b_middle.txt");
const QString wide = QStringLiteral("c_rather_long_file_name_for_the_wide_class.txt");

float probeWidth(const QString& text) {
    controls::TextProbe probe(controls::windowFont());
    probe.setCaption(text);
    return probe.width();
}

// Each name plus two blanks must measure below 820, from 820 to 1600, or above 1600. Otherwise the
// gaps expected in the next test would not hold.
TEST(TwoColumns, NamesOfEachWidthClassMeasureAsIntended) {
    EXPECT_LT(probeWidth(narrow + QStringLiteral("  ")), 820.0F);
    EXPECT_GE(probeWidth(middle + QStringLiteral("  ")), 820.0F);
    EXPECT_LE(probeWidth(middle + QStringLiteral("  ")), 1600.0F);
    EXPECT_GT(probeWidth(wide + QStringLiteral("  ")), 1600.0F);
}

// Each row starts with its own CR LF and the last row has no break after it, so an empty folder
// gives just the heading and one CR LF. The pair toggle ends at "1" after an even count, including
// none, and at "0" after an odd count.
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
        // After a run no name is left waiting in the column buffer, whatever the count.
        EXPECT_EQ(driver.form.columnBuffer(), QString());
        if (c.files.isEmpty() || c.files.size() % 2 == 0) {
            EXPECT_EQ(driver.form.probeCaption(), QStringLiteral("  "));
        }
    }
}

// Forty files are listed in two columns while queued clicks and typing reach the window. The
// document must match one listed by an undisturbed driver.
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
    // The window takes events while the run goes on; this comes first among them.
    QTimer::singleShot(0, &driver.form, [&] {
        heldOff = driver.form.listingRunning() && !driver.listFiles()->isEnabled() &&
                  !driver.dateAndSize()->isEnabled() && !driver.twoColumns()->isEnabled() &&
                  !driver.action("mnuSaveAs")->isEnabled() &&
                  !driver.action("mnuPrint")->isEnabled();
        // List Files and Date & size are disabled during the run, so these clicks change nothing,
        // while the path box still takes the typed text.
        QTest::mouseClick(driver.listFiles(), Qt::LeftButton);
        QTest::mouseClick(driver.dateAndSize(), Qt::LeftButton);
        driver.pathBox()->selectAll();
        QTest::keyClicks(driver.pathBox(), other.path());
        driver.action("mnuHelp")->trigger(); // help stays usable
    });
    // The path typed during the run does not change the folder being listed.
    EXPECT_EQ(driver.list(dir.path(), true), undisturbed);
    EXPECT_TRUE(heldOff);
    EXPECT_EQ(driver.pathBox()->text(), other.path());
    EXPECT_FALSE(driver.dateAndSize()->isChecked());
    EXPECT_TRUE(driver.helpBox()->isVisible());

    // Afterwards everything is usable again.
    EXPECT_TRUE(driver.listFiles()->isEnabled());
    EXPECT_TRUE(driver.dateAndSize()->isEnabled());
    EXPECT_TRUE(driver.action("mnuSaveAs")->isEnabled());
    // Once the run is over, the new path lists normally in the line layout.
    EXPECT_EQ(driver.list(other.path()), other.path() + QStringLiteral("\r\n\r\nother.txt\r\n"));
}

} // namespace
} // namespace tolvane::listing
