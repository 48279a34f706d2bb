// SPDX-License-Identifier: MIT
#include "about/edition.h"
#include "about/frmabout.h"
#include "picker/form2.h"
#include "support/fixturedir.h"
#include "support/formdriver.h"
#include "support/slowfolder.h"
#include "view/documentview.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tolvane::mainwindow {
namespace {

using test::FixtureDir;
using test::FormDriver;

QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(found, nullptr) << object->objectName().toStdString();
    return found;
}

struct Control {
    const char* name;
    QAccessible::Role role;
    QString accessibleName;
};

TEST(Accessibility, EveryControlHasANameAndEachWindowIsAWindow) {
    FormDriver driver;
    driver.action("mnuHelp")->trigger(); // the help box in view, so that it is reported too
    const Control controls[] = {
        {"Command2", QAccessible::Button, "Browse"},
        {"Command3", QAccessible::Button, "List Files"},
        {"Text2", QAccessible::EditableText, "Directory to list"},
        {"Check4", QAccessible::CheckBox, "Include Date & size"},
        {"Check2", QAccessible::CheckBox, "2 columns"},
        {"RichTextBox1", QAccessible::EditableText, "Listing"},
        {"Text4", QAccessible::EditableText, "Help"},
    };
    for (const Control& c : controls) {
        QAccessibleInterface* control = accessible(driver.find<QWidget>(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->role(), c.role) << c.name;
        EXPECT_EQ(control->text(QAccessible::Name), c.accessibleName) << c.name;
    }
    // The document box reads as a read-only text of many lines with a text interface.
    QAccessibleInterface* listing = accessible(driver.documentView());
    EXPECT_TRUE(listing->state().readOnly);
    EXPECT_TRUE(listing->state().multiLine);
    EXPECT_NE(listing->textInterface(), nullptr);

    driver.find<QPushButton>("Command2")->click();
    picker::Form2* picker = driver.form.picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(accessible(picker)->role(), QAccessible::Window);
    EXPECT_EQ(accessible(picker)->text(QAccessible::Name), QStringLiteral("Select directory"));
    const Control pickerControls[] = {
        {"Drive1", QAccessible::ComboBox, "Drive"},
        {"Dir1", QAccessible::Tree, "Folders"},
        {"Command1", QAccessible::Button, "Close"},
    };
    for (const Control& c : pickerControls) {
        QAccessibleInterface* control =
            accessible(picker->findChild<QWidget*>(QString::fromLatin1(c.name)));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->role(), c.role) << c.name;
        // On Linux a combo box's own name is its value; its name comes from the label that
        // labels it, as assistive technology reads it.
        QString name = control->text(QAccessible::Name);
        for (const auto& [label, relation] : control->relations(QAccessible::Label)) {
            name = label->text(QAccessible::Name);
        }
        EXPECT_EQ(name, c.accessibleName) << c.name;
    }

    driver.action("mnuAbout")->trigger();
    about::frmAbout* about = driver.form.aboutBox();
    ASSERT_NE(about, nullptr);
    // A dialog, whose texts a screen reader reads as it opens: the labels in it.
    EXPECT_EQ(accessible(about)->role(), QAccessible::Dialog);
    const std::pair<const char*, QString> labels[] = {
        {"Label1", about::productName()},
        {"Label3", about::versionLine()},
        {"Label2", about::editionTexts(about::Edition::English).creditLine},
    };
    for (const auto& [name, text] : labels) {
        QAccessibleInterface* label =
            accessible(about->findChild<QLabel*>(QString::fromLatin1(name)));
        EXPECT_EQ(label->role(), QAccessible::StaticText) << name;
        EXPECT_EQ(label->text(QAccessible::Name), text) << name;
    }
    // EXIT is pressed as a click presses it.
    QAccessibleInterface* exit = accessible(about->findChild<QLabel*>(QStringLiteral("Label5")));
    EXPECT_EQ(exit->text(QAccessible::Name), QStringLiteral("EXIT"));
    QAccessibleActionInterface* actions = exit->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(10);
    EXPECT_EQ(driver.form.aboutBox(), nullptr);
}

TEST(Accessibility, TheListingReadsLineByLineWithItsCaretAndSelection) {
    FixtureDir dir;
    dir.addFiles({"alpha.txt", "beta report.doc", "gamma"});
    FormDriver driver;
    const QString document = driver.list(dir.path());
    QAccessibleTextInterface* text = accessible(driver.documentView())->textInterface();
    ASSERT_NE(text, nullptr);
    // As the clipboard gets it and as Qt's own text widgets give it: each line break one LF.
    QString shown = document;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(text->characterCount(), shown.size());
    EXPECT_EQ(text->text(0, text->characterCount()), shown);

    // Line by line, as a screen reader reads down the box.
    QStringList lines;
    int start = 0;
    int end = 0;
    lines << text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    while (end < text->characterCount()) {
        lines << text->textAfterOffset(start, QAccessible::LineBoundary, &start, &end);
    }
    EXPECT_EQ(lines, (QStringList{dir.path() + QStringLiteral("\n"), "\n", "alpha.txt\n",
                                  "beta report.doc\n", "gamma\n"}));
    const int beta = static_cast<int>(shown.indexOf(QStringLiteral("beta")));
    EXPECT_EQ(text->textAtOffset(beta + 1, QAccessible::WordBoundary, &start, &end),
              QStringLiteral("beta "));
    EXPECT_EQ(text->textAtOffset(beta, QAccessible::CharBoundary, &start, &end),
              QStringLiteral("b"));
    EXPECT_EQ(text->textAtOffset(beta - 1, QAccessible::CharBoundary, &start, &end),
              QStringLiteral("\n"));
    EXPECT_EQ(text->textBeforeOffset(beta, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("alpha.txt\n"));

    // The caret and the selection, both ways.
    text->setCursorPosition(beta);
    EXPECT_EQ(text->cursorPosition(), beta);
    EXPECT_EQ(driver.documentView()->cursorPosition(), document.indexOf(QStringLiteral("beta")));
    text->setSelection(0, beta, beta + 4);
    EXPECT_EQ(driver.documentView()->selectedText(), QStringLiteral("beta"));
    EXPECT_EQ(text->selectionCount(), 1);
    int from = 0;
    int to = 0;
    text->selection(0, &from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(beta, beta + 4));
    // A selection of several lines is, to the letter, what the clipboard receives.
    const int alpha = static_cast<int>(shown.indexOf(QStringLiteral("alpha")));
    text->setSelection(0, alpha, beta + 4);
    driver.documentView()->copy();
    text->selection(0, &from, &to);
    EXPECT_EQ(text->text(from, to), QApplication::clipboard()->text());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha.txt\nbeta"));
    // A character's place on screen, and back.
    const QRect where = text->characterRect(beta);
    EXPECT_FALSE(where.isEmpty());
    EXPECT_EQ(text->offsetAtPoint(where.center()), beta);
}

// Word by word, as a screen reader walks the listing: every step moves on, no word overlaps the
// one before, and together they are the whole text; "name.ext" names among them.
TEST(Accessibility, WordsFollowOneAnotherWithoutOverlapToTheEnd) {
    FixtureDir dir;
    dir.addFiles({"Alpha", "report.txt", "bet.tar.gz", "two words.doc"});
    FormDriver driver;
    driver.list(dir.path(), false, true);
    QAccessibleTextInterface* text = accessible(driver.documentView())->textInterface();
    ASSERT_NE(text, nullptr);
    const int size = text->characterCount();
    for (const QAccessible::TextBoundaryType type :
         {QAccessible::WordBoundary, QAccessible::SentenceBoundary, QAccessible::LineBoundary}) {
        int start = 0;
        int end = 0;
        QString walked = text->textAtOffset(0, type, &start, &end);
        ASSERT_EQ(start, 0);
        int steps = 0;
        while (end < size && steps < 1000) {
            const int before = end;
            walked += text->textAfterOffset(start, type, &start, &end);
            ASSERT_EQ(start, before) << "type " << type << " at " << before;
            ASSERT_GT(end, start) << "type " << type << " at " << before;
            ++steps;
        }
        EXPECT_EQ(walked, text->text(0, size)) << "type " << type;
        // And back from the end, the same pieces.
        QString back;
        start = size;
        for (int left = 1000; start > 0 && left > 0; --left) {
            back.prepend(text->textBeforeOffset(start, type, &start, &end));
        }
        EXPECT_EQ(back, walked) << "type " << type;
    }
    // A word is heard from its start, at the boundaries QTextBoundaryFinder gives.
    const QString all = text->text(0, size);
    int start = 0;
    int end = 0;
    const int report = static_cast<int>(all.indexOf(QStringLiteral("report.txt")));
    EXPECT_TRUE(text->textAtOffset(report + 3, QAccessible::WordBoundary, &start, &end)
                    .startsWith(QStringLiteral("report")));
    EXPECT_EQ(start, report);
    EXPECT_GT(text->textAfterOffset(report + 3, QAccessible::WordBoundary, &start, &end).size(), 0);
    EXPECT_GT(start, report + 3);
}

std::vector<std::pair<QAccessible::Event, QObject*>> heard;

void hear(QAccessibleEvent* event) {
    heard.emplace_back(event->type(), event->object());
}

// Qt tells assistive technology only while a bridge to it is active: this runs on Xvfb with
// AT-SPI's bus (tests/support/with-atspi.sh), as a desktop with a screen reader has them.
TEST(AccessibilityOnAtSpi, ANewListingAndTheCaretMovingAreToldAsTheyHappen) {
    FixtureDir dir;
    dir.addFiles({"one", "two"});
    FormDriver driver;
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000)) {
        GTEST_SKIP() << "needs the accessibility bus; runs in a test of its own";
    }
    QAccessible::installUpdateHandler(hear);
    heard.clear();
    driver.list(dir.path());
    view::DocumentView* view = driver.documentView();
    auto told = [&](QAccessible::Event type) {
        return std::count(heard.begin(), heard.end(),
                          std::make_pair(type, static_cast<QObject*>(view)));
    };
    EXPECT_GE(told(QAccessible::TextUpdated), 1);
    heard.clear();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(told(QAccessible::TextCaretMoved), 1);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_GE(told(QAccessible::TextSelectionChanged), 1);
    QAccessible::installUpdateHandler(nullptr);
}

// A run started from List Files by the keyboard: the focus stays on the button, held off, and
// nothing else takes it; the progress is announced once, as it appears, and the end of the run
// (listed, or stopped) as it comes.
TEST(AccessibilityOnAtSpi, ARunKeepsTheFocusAndIsAnnouncedAsItAppearsAndAsItEnds) {
    test::SlowFolder crawling = test::SlowFolder::crawling(20000, 100);
    ASSERT_TRUE(crawling.mounted());
    FormDriver driver;
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000)) {
        GTEST_SKIP() << "needs the accessibility bus; runs in a test of its own";
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&driver.form));
    driver.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&driver.form));
    QAccessible::installUpdateHandler(hear);
    QPushButton* listFiles = driver.listFiles();
    auto* progress = driver.find<QLabel>("RunProgress");
    auto* runEnd = driver.find<QLabel>("RunEnd");
    // What is announced: the notices shown, with their text, role and name as they are read.
    std::vector<QString> announced;
    auto hearNotices = [&] {
        for (QLabel* notice : {progress, runEnd}) {
            const auto shown =
                std::make_pair(QAccessible::ObjectShow, static_cast<QObject*>(notice));
            if (std::count(heard.begin(), heard.end(), shown) > 0) {
                QAccessibleInterface* read = accessible(notice);
                EXPECT_EQ(read->role(), QAccessible::Notification);
                announced.push_back(read->text(QAccessible::Name));
            }
        }
        heard.erase(std::remove_if(heard.begin(), heard.end(),
                                   [&](const auto& e) {
                                       return e.first == QAccessible::ObjectShow &&
                                              (e.second == progress || e.second == runEnd);
                                   }),
                    heard.end());
    };
    auto focusMoves = [&] {
        return std::count_if(heard.begin(), heard.end(),
                             [](const auto& e) { return e.first == QAccessible::Focus; });
    };

    driver.pathBox()->setText(crawling.path());
    listFiles->setFocus();
    heard.clear();
    bool focusHeld = false;
    // Counted while the run goes on: the progress once, whatever its count does.
    QTimer::singleShot(1000, &driver.form, [&] {
        focusHeld = driver.form.listingRunning() && !listFiles->isEnabled() &&
                    QApplication::focusWidget() == listFiles;
        hearNotices();
    });
    QTest::keyClick(listFiles, Qt::Key_Space);
    hearNotices();
    EXPECT_TRUE(focusHeld);
    EXPECT_EQ(focusMoves(), 0);
    EXPECT_EQ(QApplication::focusWidget(), listFiles);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_TRUE(announced[0].contains(QStringLiteral("files found"))) << announced[0].toStdString();
    EXPECT_EQ(announced[1], QStringLiteral("20,000 files listed."));

    // Stopped with Escape: that is told, and the focus is still where it was.
    announced.clear();
    heard.clear();
    QTimer::singleShot(1000, &driver.form, [&] { QTest::keyClick(listFiles, Qt::Key_Escape); });
    QTest::keyClick(listFiles, Qt::Key_Space);
    hearNotices();
    EXPECT_EQ(focusMoves(), 0);
    EXPECT_EQ(QApplication::focusWidget(), listFiles);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[1], QStringLiteral("Listing stopped. The listing is as it was."));
    // The announcement of the end takes no room on the screen.
    EXPECT_TRUE(runEnd->size().isEmpty());
    QAccessible::installUpdateHandler(nullptr);
}

} // namespace
} // namespace tolvane::mainwindow
