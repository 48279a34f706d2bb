// SPDX-License-Identifier: MIT
#include "picker/form2.h"

#include "controls/twips.h"
#include "support/fixturedir.h"
#include "support/formdriver.h"
#include "support/modalanswerer.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tolvane::picker {
namespace {

using test::FixtureDir;
using test::FormDriver;

// Runs each test from a fixture folder as the process's current directory.
class PickerTest : public ::testing::Test {
protected:
    // Builds three folders whose names differ in case, one nested folder and one file, then makes
    // the fixture the current directory. The picker opens there.
    void SetUp() override {
        previous_ = QDir::currentPath();
        fixture.addDirectory("Beta");
        fixture.addDirectory("alpha");
        fixture.addDirectory("gamma");
        fixture.addDirectory("alpha/inner");
        fixture.addFile("file.txt");
        ASSERT_TRUE(QDir::setCurrent(fixture.path()));
        // The fixture's path without links, as the picker sees it.
        start = QDir::cleanPath(QDir::currentPath());
    }
    // Restores the earlier working directory so that later tests do not run inside a fixture that
    // has been removed.
    void TearDown() override { QDir::setCurrent(previous_); }

    // Clicks the main form's browse button and returns whatever picker the form then holds, which
    // may be null.
    Form2* browse() {
        QTest::mouseClick(driver.find<QWidget>("Command2"), Qt::LeftButton);
        return driver.form.picker();
    }
    // Searches the whole tree for an item whose text matches exactly and returns the first one, or
    // null.
    static QTreeWidgetItem* item(Form2* picker, const QString& text) {
        auto* list = picker->findChild<QTreeWidget*>(QStringLiteral("Dir1"));
        const auto found = list->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Texts of the current item's direct children, in tree order; empty when no item is current.
    static QStringList children(Form2* picker) {
        auto* list = picker->findChild<QTreeWidget*>(QStringLiteral("Dir1"));
        QStringList names;
        QTreeWidgetItem* current = list->currentItem();
        for (int i = 0; current != nullptr && i < current->childCount(); ++i) {
            names << current->child(i)->text(0);
        }
        return names;
    }
    // Scrolls the item into view and clicks its centre. With twice set, it then sends the
    // double-click event and its release. The closing wait keeps one call's clicks from joining
    // the next call's into a double click.
    static void click(Form2* picker, QTreeWidgetItem* target, bool twice) {
        auto* list = picker->findChild<QTreeWidget*>(QStringLiteral("Dir1"));
        list->scrollToItem(target);
        const QPoint where = list->visualItemRect(target).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
        if (twice) {
            // The second press of a double click, as the window system delivers it.
            QMouseEvent doubleClick(QEvent::MouseButtonDblClick, where,
                                    list->viewport()->mapToGlobal(where), Qt::LeftButton,
                                    Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &doubleClick);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, where);
        }
        QTest::qWait(450); // beyond the double-click interval, so clicks stay apart
    }

    // Created before each test and holds the folders built in SetUp.
    FixtureDir fixture;
    FormDriver driver;
    // Set once in SetUp and compared with the paths the picker writes.
    QString start;

private:
    // Working directory before SetUp, put back in TearDown.
    QString previous_;
};

// Text typed beforehand shows that opening the picker overwrites the path box with the current
// directory at once.
TEST_F(PickerTest, OpensAtTheCurrentDirectoryAndWritesItAtOnce) {
    driver.pathBox()->setText(QStringLiteral("typed by the user"));
    Form2* picker = browse();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(driver.pathBox()->text(), start);
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Select directory"));
    EXPECT_FALSE(picker->windowIcon().isNull());
    // The window can be minimized but not maximized, and it has no parent, so it is its own
    // top-level window.
    EXPECT_FALSE(picker->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(picker->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(picker->parentWidget(), nullptr);
    // Sizes are compared in twips after converting the pixel size back.
    EXPECT_EQ(controls::toTwips(picker->width()), 2805);
    EXPECT_EQ(controls::toTwips(picker->height()), 3090);
    // Subdirectories only, in case-insensitive order, under the ancestors.
    EXPECT_EQ(children(picker), (QStringList{"alpha", "Beta", "gamma"}));
    EXPECT_NE(item(picker, QStringLiteral("/")), nullptr);
    auto* close = picker->findChild<QPushButton*>(QStringLiteral("Command1"));
    EXPECT_EQ(close->text(), QStringLiteral("&Close"));
    // Neither default nor autoDefault, so Return pressed in the picker does not press Close.
    EXPECT_FALSE(close->isDefault() || close->autoDefault());
    struct Placed {
        const char* name;
        int left, top, width, height;
    };
    // Each control's expected place is given in twips and converted to pixels before comparing
    // with its geometry.
    for (const Placed& c :
         {Placed{"Drive1", 80, 120, 1815, 315}, Placed{"Dir1", 80, 480, 2655, 2565},
          Placed{"Command1", 1980, 120, 735, 320}}) {
        const QRect pixels(controls::toPixels(c.left), controls::toPixels(c.top),
                           controls::toPixels(c.width), controls::toPixels(c.height));
        EXPECT_EQ(picker->findChild<QWidget*>(QString::fromLatin1(c.name))->geometry(), pixels)
            << c.name;
    }
    QApplication::setActiveWindow(picker);
    // Once the picker is active, keyboard focus starts on the drive box.
    EXPECT_EQ(QApplication::focusWidget(), picker->findChild<QWidget*>(QStringLiteral("Drive1")));
}

// What assistive technology is told of each folder: its name and level, the way down to the
// current one open, its subfolders closed and one level below it.
TEST_F(PickerTest, OnlyTheWayToTheCurrentFolderIsOpen) {
    // Walks the accessible tree items in order. Rows other than the three subfolders are the path
    // down to the current folder; each raises the level by one and must be expanded. The
    // subfolders must be collapsed and report one level below the last such row. For example, with
    // root at 1 and current at 4, alpha, Beta and gamma each report level 5.
    Form2* picker = browse();
    ASSERT_NE(picker, nullptr);
    auto* list = picker->findChild<QTreeWidget*>(QStringLiteral("Dir1"));
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(tree, nullptr);
    const QString current = list->currentItem()->text(0);
    int open = 0;
    int closed = 0;
    int level = 0;
    for (int i = 0; i < tree->childCount(); ++i) {
        QAccessibleInterface* cell = tree->child(i);
        if (cell == nullptr || cell->role() != QAccessible::TreeItem) {
            continue;
        }
        const QString name = cell->text(QAccessible::Name);
        // The name is "folder, level N"; the part before the separator is the folder's text.
        const QString folder = name.section(QStringLiteral(", level "), 0, 0);
        const bool subfolder = folder == QStringLiteral("alpha") ||
                               folder == QStringLiteral("Beta") ||
                               folder == QStringLiteral("gamma");
        EXPECT_EQ(cell->state().expanded, !subfolder) << name.toStdString();
        // The root is level 1, each folder on the way down one more, the subfolders one below.
        level = subfolder ? level : level + 1;
        EXPECT_EQ(name,
                  QStringLiteral("%1, level %2").arg(folder).arg(subfolder ? level + 1 : level))
            << name.toStdString();
        (subfolder ? closed : open) += 1;
    }
    EXPECT_EQ(closed, 3);
    // The fixture lies somewhere below the root, so the root and the current folder are at least
    // two open rows.
    EXPECT_GE(open, 2) << current.toStdString(); // the root and the current folder at least
}

// A single click writes the list's own directory, not the clicked entry. A double click opens the
// entry and writes its path, and a double click on the root writes "/".
TEST_F(PickerTest, ClickWritesTheListsDirectoryAndDoubleClickOpensTheEntry) {
    Form2* picker = browse();
    driver.pathBox()->setText(QStringLiteral("changed"));
    click(picker, item(picker, QStringLiteral("alpha")), false);
    EXPECT_EQ(driver.pathBox()->text(), start);
    click(picker, item(picker, QStringLiteral("alpha")), true);
    EXPECT_EQ(driver.pathBox()->text(), start + QStringLiteral("/alpha"));
    EXPECT_EQ(children(picker), QStringList{"inner"});
    click(picker, item(picker, QStringLiteral("/")), true);
    EXPECT_EQ(driver.pathBox()->text(), QStringLiteral("/"));
}

// Needs at least two drives. The first entry is the root, and each entry's text begins with its
// mount point, before any bracketed label.
TEST_F(PickerTest, ChoosingAnotherDriveMovesToItsMountPoint) {
    Form2* picker = browse();
    auto* drives = picker->findChild<QComboBox*>(QStringLiteral("Drive1"));
    ASSERT_GE(drives->count(), 2)
        << "the tests need a second mounted file system, such as /dev/shm";
    EXPECT_EQ(drives->itemText(0), QStringLiteral("/"));
    // Another drive than the one the list stands on; its mount point comes before any label.
    const int other = drives->currentIndex() == 0 ? 1 : 0;
    const QString mountPoint = drives->itemText(other).section(QStringLiteral(" ["), 0, 0);
    drives->setCurrentIndex(other);
    // setCurrentIndex alone does not emit activated, which is the signal for a user's choice, so
    // the test emits it.
    emit drives->activated(other);
    EXPECT_EQ(driver.pathBox()->text(), mountPoint);
    EXPECT_EQ(QFile::decodeName(picker->currentPath()), mountPoint);
}

// A second browse returns the same picker and leaves the typed text alone. Exactly one visible
// Form2 top-level window must exist.
TEST_F(PickerTest, BrowseWhileOpenWritesNothingAndOpensNoSecondWindow) {
    Form2* picker = browse();
    driver.pathBox()->setText(QStringLiteral("typed"));
    EXPECT_EQ(browse(), picker);
    EXPECT_EQ(driver.pathBox()->text(), QStringLiteral("typed"));
    int pickers = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        pickers += qobject_cast<Form2*>(window) != nullptr && window->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(pickers, 1);
}

// Typing in the path box leaves the list in gamma. After Close, the form no longer holds a picker,
// and a new one opens at the current directory again rather than at gamma.
TEST_F(PickerTest, TypingDoesNotMoveTheListAndReopeningStartsAtTheCurrentDirectory) {
    Form2* picker = browse();
    click(picker, item(picker, QStringLiteral("gamma")), true);
    QTest::keyClicks(driver.pathBox(), QStringLiteral("/usr"));
    EXPECT_EQ(QFile::decodeName(picker->currentPath()), start + QStringLiteral("/gamma"));
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_EQ(driver.form.picker(), nullptr);
    Form2* again = browse();
    EXPECT_EQ(QFile::decodeName(again->currentPath()), start);
    EXPECT_EQ(driver.pathBox()->text(), start);
}

// Escape is ignored by the picker, but closing the main window removes it.
TEST_F(PickerTest, EscapeDoesNotCloseItAndClosingTheMainWindowDoes) {
    Form2* picker = browse();
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_TRUE(picker->isVisible());
    driver.form.close();
    QTest::qWait(10);
    EXPECT_EQ(driver.form.picker(), nullptr);
}

// The item is looked up before its folder is removed, so the double click targets a folder that no
// longer exists.
TEST_F(PickerTest, ADirectoryThatCannotBeReadIsToldAndMovesNothing) {
    Form2* picker = browse();
    QTreeWidgetItem* gone = item(picker, QStringLiteral("gamma"));
    ASSERT_TRUE(QDir(start).rmdir(QStringLiteral("gamma")));
    test::ModalAnswerer answerer;
    test::SeenMessage seen;
    answerer.expect(test::answerMessage(&seen));
    click(picker, gone, true);
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QStringLiteral("Tolvane"));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("No such file or directory")));
    // The click of the double click wrote the list's directory; the list did not move.
    EXPECT_EQ(driver.pathBox()->text(), start);
    EXPECT_EQ(QFile::decodeName(picker->currentPath()), start);
    EXPECT_NE(item(picker, QStringLiteral("alpha")), nullptr);
}

// Mode 0 denies even the owner, so opening the folder fails with "Permission denied" for any user
// but root.
TEST_F(PickerTest, UnprivilegedADirectoryWithoutPermissionIsToldAndMovesNothing) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permission cases run as an unprivileged user";
    }
    fixture.addDirectory("locked");
    ASSERT_EQ(::chmod(QFile::encodeName(start + QStringLiteral("/locked")).constData(), 0), 0);
    Form2* picker = browse();
    test::ModalAnswerer answerer;
    test::SeenMessage seen;
    answerer.expect(test::answerMessage(&seen));
    click(picker, item(picker, QStringLiteral("locked")), true);
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Permission denied")));
    EXPECT_EQ(QFile::decodeName(picker->currentPath()), start);
    ::chmod(QFile::encodeName(start + QStringLiteral("/locked")).constData(), 0755);
}

// Re-activating the drive already chosen neither moves the list nor overwrites the typed text.
TEST_F(PickerTest, ChoosingTheDriveAlreadyChosenMovesNothing) {
    Form2* picker = browse();
    click(picker, item(picker, QStringLiteral("gamma")), true);
    ASSERT_EQ(driver.pathBox()->text(), start + QStringLiteral("/gamma"));
    driver.pathBox()->setText(QStringLiteral("typed"));
    auto* drives = picker->findChild<QComboBox*>(QStringLiteral("Drive1"));
    emit drives->activated(drives->currentIndex());
    EXPECT_EQ(QFile::decodeName(picker->currentPath()), start + QStringLiteral("/gamma"));
    EXPECT_EQ(driver.pathBox()->text(), QStringLiteral("typed"));
}

// Return opens the highlighted folder like a double click. The Down arrow then moves the highlight
// to its only child.
TEST_F(PickerTest, ReturnOrEnterOpensTheHighlightedFolder) {
    Form2* picker = browse();
    auto* list = picker->findChild<QTreeWidget*>(QStringLiteral("Dir1"));
    list->setFocus();
    list->setCurrentItem(item(picker, QStringLiteral("alpha")));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(driver.pathBox()->text(), start + QStringLiteral("/alpha"));
    EXPECT_EQ(children(picker), QStringList{"inner"});
    // The arrow keys move the highlight as in any folder tree; Enter opens what it is on.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("inner"));
    // Qt reports the keypad Enter as Key_Enter with KeypadModifier, which is distinct from Return.
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(driver.pathBox()->text(), start + QStringLiteral("/alpha/inner"));
}

// The folder's name bytes are not valid UTF-8 and show as "caf" followed by U+FFFD. Opening it
// must still address it by its raw bytes, so currentPath is compared as bytes. The path box, by
// contrast, gets the shown text.
TEST_F(PickerTest, AFolderWhoseNameIsNoUtf8IsShownAsSuchAndListedByItsOwnBytes) {
    const QByteArray name("caf\xe9"); // Latin-1, not UTF-8
    fixture.addDirectory(name);
    fixture.addFile(name + "/inside.txt");
    Form2* picker = browse();
    const QString shown = QStringLiteral("caf") + QChar(0xFFFD);
    QTreeWidgetItem* folder = item(picker, shown);
    ASSERT_NE(folder, nullptr);
    click(picker, folder, true);
    EXPECT_EQ(picker->currentPath(), QFile::encodeName(start) + '/' + name);
    EXPECT_EQ(driver.pathBox()->text(), start + QLatin1Char('/') + shown);
    // The listing reads the folder by its bytes and shows its name as the box does.
    {
        test::ModalAnswerer none;
        // Listing the box's text finds the folder by its bytes. The output is the folder's path,
        // an empty line, then its one file, each line ending in CRLF.
        EXPECT_EQ(driver.list(driver.pathBox()->text()),
                  start + QLatin1Char('/') + shown + QStringLiteral("\r\n\r\ninside.txt\r\n"));
        EXPECT_EQ(none.unexpected(), 0);
    }
    // Typed over, the text names what it says.
    test::ModalAnswerer answerer;
    test::SeenMessage seen;
    answerer.expect(test::answerMessage(&seen));
    // A path typed with an extra character after the replacement character names no folder and
    // yields "No such file or directory".
    driver.list(start + QStringLiteral("/caf") + QChar(0xFFFD) + QLatin1Char('x'));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("No such file or directory")));
    // Qt's own clean-up reads names as text and would miss this folder.
    ::unlink((QFile::encodeName(start) + '/' + name + "/inside.txt").constData());
    ::rmdir((QFile::encodeName(start) + '/' + name).constData());
}

// Mode 0311 lets the owner enter and write the folder but not read it, so it can become the
// current directory. The picker cannot list it: it reports Permission denied, leaves the typed
// text, and starts at the nearest readable folder above.
TEST_F(PickerTest, UnprivilegedAStartThatCannotBeReadIsToldAndWritesNothing) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permission cases run as an unprivileged user";
    }
    fixture.addDirectory("unreadable");
    const QString unreadable = start + QStringLiteral("/unreadable");
    ASSERT_EQ(::chmod(QFile::encodeName(unreadable).constData(), 0311), 0);
    ASSERT_TRUE(QDir::setCurrent(unreadable));
    driver.pathBox()->setText(QStringLiteral("typed"));
    test::ModalAnswerer answerer;
    test::SeenMessage seen;
    answerer.expect(test::answerMessage(&seen));
    Form2* picker = browse();
    EXPECT_TRUE(seen.seen);
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Permission denied")));
    EXPECT_EQ(driver.pathBox()->text(), QStringLiteral("typed"));
    // The list starts at the nearest folder above that can be read.
    EXPECT_EQ(QFile::decodeName(picker->currentPath()), start);
    ::chmod(QFile::encodeName(unreadable).constData(), 0755);
}

} // namespace
} // namespace tolvane::picker
