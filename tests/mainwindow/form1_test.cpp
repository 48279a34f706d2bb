// SPDX-License-Identifier: MIT
#include "controls/twips.h"
#include "mainwindow/layoutrule.h"
#include "mainwindow/listingmessages.h"
#include "support/fixturedir.h"
#include "support/formdriver.h"
#include "support/modalanswerer.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace tolvane::mainwindow {
namespace {

using test::FixtureDir;
using test::FormDriver;

// Each of the four twip values is converted separately, so the expected width is toPixels(width),
// not the distance between two converted edges.
QRect twipsToPixels(int left, int top, int width, int height) {
    return {controls::toPixels(left), controls::toPixels(top), controls::toPixels(width),
            controls::toPixels(height)};
}

// The central area must convert back to exactly 7005 by 5835 twips, and every control must sit
// where its twip rectangle converts to in pixels.
TEST(MainWindow, OpensWithTheDesignedControlsCaptionsAndSize) {
    FormDriver driver;
    EXPECT_EQ(driver.form.windowTitle(), QStringLiteral("Tolvane"));
    const QWidget* inner = driver.form.centralWidget();
    EXPECT_EQ(controls::toTwips(inner->width()), 7005);
    EXPECT_EQ(controls::toTwips(inner->height()), 5835);

    struct Placed {
        const char* name;
        QString caption;
        QRect pixels;
    };
    // "&&" in a Qt button text shows one literal ampersand, so the box reads "Include Date &
    // size".
    const Placed controls[] = {
        {"Command2", QStringLiteral("Browse"), twipsToPixels(60, 60, 800, 340)},
        {"Command3", QStringLiteral("List Files"), twipsToPixels(900, 60, 800, 340)},
        {"Text2", QString(), twipsToPixels(1800, 60, 5100, 340)},
        {"Check4", QStringLiteral("Include Date && size"), twipsToPixels(1800, 480, 1800, 195)},
        {"Check2", QStringLiteral("2 columns"), twipsToPixels(4000, 480, 1215, 195)},
    };
    for (const Placed& c : controls) {
        QWidget* widget = driver.find<QWidget>(c.name);
        if (qobject_cast<QCheckBox*>(widget) != nullptr) {
            // Check boxes keep their place and width and grow downwards to be drawn whole.
            EXPECT_EQ(widget->pos(), c.pixels.topLeft()) << c.name;
            EXPECT_EQ(widget->width(), c.pixels.width()) << c.name;
            EXPECT_GE(widget->height(), c.pixels.height()) << c.name;
        } else {
            EXPECT_EQ(widget->geometry(), c.pixels) << c.name;
        }
        // Every listed control is visible. Those that are buttons must also show their caption,
        // and none may start checked.
        EXPECT_TRUE(widget->isVisible()) << c.name;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), c.caption) << c.name;
            EXPECT_FALSE(button->isChecked()) << c.name;
        }
    }
    // At first the path box is empty, the document view shows and the help box is hidden. Help
    // state is 0, pairToggle is "0", listingUnsaved is 0 and probeCaption is empty. The window
    // uses 8.25 points and the document 8.5.
    EXPECT_EQ(driver.pathBox()->text(), QString());
    EXPECT_TRUE(driver.documentView()->isVisible());
    EXPECT_FALSE(driver.helpBox()->isVisible());
    EXPECT_EQ(driver.form.helpState(), 0);
    EXPECT_EQ(driver.form.pairToggle(), QStringLiteral("0"));
    EXPECT_EQ(driver.form.listingUnsaved(), 0);
    EXPECT_EQ(driver.form.probeCaption(), QString());
    EXPECT_EQ(driver.form.font().pointSizeF(), 8.25);
    EXPECT_EQ(driver.documentView()->font().pointSizeF(), 8.5);

    // The window keeps its minimize and maximize buttons and its system menu, and it has an icon.
    const Qt::WindowFlags flags = driver.form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(driver.form.windowIcon().isNull());
}

TEST(MainWindow, FocusStartsOnBrowseAndTabFollowsTheDesignedOrder) {
    FormDriver driver;
    QApplication::setActiveWindow(&driver.form);
    EXPECT_EQ(QApplication::focusWidget(), driver.find<QWidget>("Command2"));
    const char* order[] = {"Text2", "Command3", "RichTextBox1", "Check2", "Check4", "Command2"};
    for (const char* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
    }
    // Once Help shows the help box, Tab from Check4 reaches Text4 instead of wrapping back to
    // Command2.
    driver.action("mnuHelp")->trigger();
    driver.find<QWidget>("Check4")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Text4"));
}

TEST(MainWindow, EnterAndEscapePressNoButton) {
    FixtureDir dir;
    dir.addFile("x");
    FormDriver driver;
    QApplication::setActiveWindow(&driver.form);
    driver.pathBox()->setText(dir.path());
    driver.pathBox()->setFocus();
    test::ModalAnswerer answerer;
    for (QWidget* target : {static_cast<QWidget*>(driver.pathBox()),
                            driver.find<QWidget>("Command2"), driver.find<QWidget>("Command3")}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Escape);
    }
    // The short wait lets queued events run. Afterwards no listing was made, no modal dialog
    // appeared and the window is still shown, so neither Return nor Escape pressed a default or
    // cancel button.
    QTest::qWait(30);
    EXPECT_EQ(driver.form.documentBox().Text(), QString());
    EXPECT_EQ(answerer.unexpected(), 0);
    EXPECT_TRUE(driver.form.isVisible());
}

TEST(MainWindow, MenusHaveTheirCaptionsOrderAndShortcut) {
    FormDriver driver;
    QStringList bar;
    QStringList entries;
    // Each entry is recorded as "objectName=text=shortcut", so one comparison checks names,
    // captions, access keys, shortcuts and order; only Print has a shortcut.
    for (QAction* menuAction : driver.form.menuBar()->actions()) {
        bar << menuAction->text();
        for (QAction* entry : menuAction->menu()->actions()) {
            entries << entry->objectName() + QLatin1Char('=') + entry->text() + QLatin1Char('=') +
                           entry->shortcut().toString();
            EXPECT_TRUE(entry->isEnabled() && entry->isVisible() && !entry->isChecked());
        }
    }
    EXPECT_EQ(bar, (QStringList{"&File", "&Help"}));
    EXPECT_EQ(entries, (QStringList{"mnuSaveAs=&Save As=", "mnuPrint=&Print=Ctrl+P",
                                    "mnuExit=E&xit=", "mnuHelp=&Help=", "mnuAbout=&About="}));
}

TEST(MainWindow, AccessKeysOpenTheMenusFromTheKeyboard) {
    FormDriver driver;
    driver.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&driver.form));
    test::ModalAnswerer answerer;
    test::SeenSaveDialog dialog;
    // The answerer is armed before the keys are sent, records that the save dialog appeared, and
    // answers it with an empty name.
    answerer.expect(test::answerSaveDialog(&dialog, QString()));
    // Alt+F must open the popup named mnuFile.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QTest::qWait(20);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("mnuFile"));
    QTest::keyClick(menu, Qt::Key_S);
    // Polls for the dialog in 10 ms steps, for up to about one second.
    for (int waited = 0; waited < 100 && !dialog.seen; ++waited) {
        QTest::qWait(10);
    }
    EXPECT_TRUE(dialog.seen); // Alt+F, then S, is File > Save As

    // The window is made active again after the dialog; if no widget has focus, Alt+H goes to the
    // form itself.
    driver.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&driver.form));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &driver.form, Qt::Key_H, Qt::AltModifier);
    QTest::qWait(20);
    menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_H);
    EXPECT_EQ(driver.form.helpState(), 1); // Alt+H, then H, is Help > Help
}

TEST(MainWindow, OptionBoxesExcludeEachOther) {
    FormDriver driver;
    QCheckBox* two = driver.twoColumns();
    QCheckBox* dateSize = driver.dateAndSize();
    // Clicks at (5, 5), near the left edge of each box.
    QTest::mouseClick(dateSize, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dateSize->isChecked());
    QTest::mouseClick(two, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(two->isChecked());
    EXPECT_FALSE(dateSize->isChecked());
    // A change made by the program runs the exclusion too.
    dateSize->setChecked(true);
    EXPECT_FALSE(two->isChecked());
    // Unticking leaves the other as it is; both may be unticked.
    dateSize->setChecked(false);
    EXPECT_FALSE(two->isChecked());
    EXPECT_FALSE(dateSize->isChecked());
    two->setChecked(true);
    two->setChecked(false);
    EXPECT_FALSE(dateSize->isChecked());
}

TEST(MainWindow, HelpTogglesThroughDocumentHelpAndMixedStates) {
    FixtureDir dir;
    FormDriver driver;
    QAction* help = driver.action("mnuHelp");
    // state pairs helpState with whether the help box shows, so each step checks both at once.
    auto state = [&] {
        return std::make_pair(driver.form.helpState(), driver.helpBox()->isVisible());
    };
    EXPECT_EQ(state(), std::make_pair(0, false));
    help->trigger();
    EXPECT_EQ(state(), std::make_pair(1, true));
    EXPECT_FALSE(driver.documentView()->isVisible());
    help->trigger();
    EXPECT_EQ(state(), std::make_pair(0, false));
    EXPECT_TRUE(driver.documentView()->isVisible());

    help->trigger();
    driver.list(dir.path()); // the mixed state: help state 1, document in view
    EXPECT_EQ(state(), std::make_pair(1, false));
    EXPECT_TRUE(driver.documentView()->isVisible());
    help->trigger(); // leaves the document in view
    EXPECT_EQ(state(), std::make_pair(0, false));
    EXPECT_TRUE(driver.documentView()->isVisible());
    help->trigger();
    EXPECT_EQ(state(), std::make_pair(1, true));
}

TEST(MainWindow, HelpBoxHoldsTheHelpTextInItsOwnFont) {
    FormDriver driver;
    const QStringList lines = {
        "   ",
        "  ",
        "  ",
        " ",
        " Tolvane is made so you can have files in a directory",
        " saved in a text or printed.",
        " ",
        " Simply click browse to the directory, select to list in 2 columns or",
        " with date and size and click the List Files button.",
        "",
        " Once listed select File\\Print or File\\Save As to save it in a text.",
        "",
        " Click Help\\Help again to return,",
    };
    QPlainTextEdit* box = driver.helpBox();
    // The box separates lines its own way; what it shows is the 13 lines and a final break.
    EXPECT_EQ(box->toPlainText(), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // Beyond its text, the box is editable, uses 9.75 points, keeps a vertical scroll bar, has no
    // horizontal one, and wraps lines at its own width.
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_EQ(box->font().pointSizeF(), 9.75);
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

// The boxes start at 800 twips and take the window height less 900, floored at zero: 5835 gives
// 4935, 950 gives 50, 900 gives 0, and 300, which would give −600, gives 0. The width is the
// window's own.
TEST(LayoutRule, BoxesSitBelowTheBandAndNeverGetANegativeHeight) {
    EXPECT_EQ(boxPlacement(7005, 5835), (controls::TwipsRect{0, 800, 7005, 4935}));
    EXPECT_EQ(boxPlacement(4000, 950), (controls::TwipsRect{0, 800, 4000, 50}));
    EXPECT_EQ(boxPlacement(4000, 900), (controls::TwipsRect{0, 800, 4000, 0}));
    EXPECT_EQ(boxPlacement(4000, 300), (controls::TwipsRect{0, 800, 4000, 0}));
}

TEST(LayoutRule, BothBoxesFollowTheWindowInEveryState) {
    FormDriver driver;
    // Checks the placement the document box reports, the document view's pixels, and that the help
    // box has the same geometry as the document view.
    auto expectBoxes = [&](const controls::TwipsRect& expected, const char* when) {
        EXPECT_EQ(driver.form.documentBox().placement(), expected) << when;
        EXPECT_EQ(driver.documentView()->geometry(),
                  twipsToPixels(expected.left, expected.top, expected.width, expected.height))
            << when;
        EXPECT_EQ(driver.helpBox()->geometry(), driver.documentView()->geometry()) << when;
    };
    expectBoxes({0, 800, 7005, 4935}, "initial size");

    QWidget* inner = driver.form.centralWidget();
    const int menuHeight = driver.form.height() - inner->height();
    // 400 pixels wide is 6000 twips and 64 pixels high is 960, at 15 twips a pixel; 960 less 900
    // leaves a height of 60.
    driver.form.resize(400, menuHeight + 64); // 960 twips high
    expectBoxes({0, 800, 6000, 60}, "960 twips");
    driver.form.resize(400, menuHeight + 40); // 600 twips: height 0, and still running
    expectBoxes({0, 800, 6000, 0}, "under 900 twips");

    // 300 by 200 pixels is 4500 by 3000 twips, so the boxes are 2100 high. Help then hides the
    // document view, which must still follow the window.
    driver.form.resize(300, menuHeight + 200);
    driver.action("mnuHelp")->trigger(); // the hidden document box is laid out as well
    // Minimizing keeps the last layout instead of shrinking the boxes to nothing.
    driver.form.showMinimized();
    QTest::qWait(20);
    expectBoxes({0, 800, 4500, 2100}, "minimized moves nothing");
    driver.form.showNormal();
    QTest::qWait(20);
    // Restored and maximized sizes are whatever the window system gives, so the expected rectangle
    // is worked out from the central widget's size at that moment.
    expectBoxes(
        {0, 800, controls::toTwips(inner->width()), controls::toTwips(inner->height()) - 900},
        "restored");
    driver.form.showMaximized();
    QTest::qWait(20);
    EXPECT_GT(inner->width(), 300);
    expectBoxes(
        {0, 800, controls::toTwips(inner->width()), controls::toTwips(inner->height()) - 900},
        "maximized");
}

// Also run at scale factors 1.5 and 2 (see tests/CMakeLists.txt).
TEST(MainWindowCheckBoxes, AreDrawnWholeInTheirPlaces) {
    // For each check box, the style's indicator must lie within the box, the box must be as tall
    // as its label, and it must end above the document view.
    FormDriver driver;
    for (const char* name : {"Check2", "Check4"}) {
        auto* box = driver.find<QCheckBox>(name);
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect indicator =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QRect label = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        EXPECT_TRUE(box->rect().contains(indicator)) << name;
        EXPECT_GE(box->height(), label.height()) << name;
        // The band above the document box holds them.
        EXPECT_LE(box->geometry().bottom(), driver.documentView()->geometry().top()) << name;
        // The box's bottom edge is painted: its last row of pixels is not all background.
        const QImage image = box->grab().toImage();
        const qreal scale = box->devicePixelRatioF();
        // Maps a logical coordinate to the device pixel under its centre: at scale 1.5, logical 12
        // gives floor(12.5 × 1.5) = 18.
        auto pixel = [scale](int logical) {
            return static_cast<int>(std::floor((logical + 0.5) * scale));
        };
        // The row under the indicator's bottom edge must lie inside the grabbed image before any
        // pixel of it is read.
        const int bottom = pixel(indicator.bottom());
        ASSERT_LT(bottom, image.height()) << name;
        // The top-right pixel serves as the background colour; the bottom row counts as drawn if
        // any pixel across the indicator's width differs from it.
        const QColor ground = image.pixelColor(image.width() - 1, 0);
        bool drawn = false;
        for (int x = pixel(indicator.left()); x <= pixel(indicator.right()); ++x) {
            drawn = drawn || image.pixelColor(x, bottom) != ground;
        }
        EXPECT_TRUE(drawn) << name;
    }
}

TEST(MainWindowFocus, AHiddenBoxNeverKeepsTheFocusAndARunGivesItBackWhereItWas) {
    FixtureDir dir;
    dir.addFile("x.txt");
    FormDriver driver;
    QApplication::setActiveWindow(&driver.form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&driver.form));
    driver.pathBox()->setText(dir.path());
    driver.action("mnuHelp")->trigger();
    QPushButton* listFiles = driver.listFiles();
    QPlainTextEdit* help = driver.helpBox();
    const QString helpBefore = help->toPlainText();

    // List Files pressed from the keyboard while the help text is in view.
    listFiles->setFocus();
    // Space presses List Files while the help shows; the run hides the help box and leaves focus
    // on the button.
    QTest::keyClick(listFiles, Qt::Key_Space);
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), listFiles);
    // What is typed next goes nowhere near the hidden help text.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(help->toPlainText(), helpBefore);

    // The focus in the help box when Help hides it goes to the document that takes its place.
    driver.action("mnuHelp")->trigger(); // the mixed state: help state 1, document in view
    // From the mixed state, two triggers go to help state 0 and then back to the help box shown.
    driver.action("mnuHelp")->trigger();
    ASSERT_TRUE(help->isVisible());
    help->setFocus();
    driver.action("mnuHelp")->trigger();
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), driver.documentView());

    // A run started with the focus in the path box leaves it there.
    driver.pathBox()->setFocus();
    listFiles->click();
    EXPECT_EQ(QApplication::focusWidget(), driver.pathBox());
}

// Tab and Shift+Tab in the editable help box move focus to Command2 and to Check4 instead of being
// typed into it, so the text stays unchanged.
TEST(MainWindowFocus, TabAndShiftTabLeaveTheHelpBoxAlongTheTabOrder) {
    FormDriver driver;
    QApplication::setActiveWindow(&driver.form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&driver.form));
    driver.action("mnuHelp")->trigger();
    QPlainTextEdit* help = driver.helpBox();
    const QString before = help->toPlainText();
    help->setFocus();
    QTest::keyClick(help, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Command2"));
    help->setFocus();
    QTest::keyClick(help, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Check4"));
    EXPECT_EQ(help->toPlainText(), before);
}

TEST(ProgramIcon, IsOneImageOf256ColoursWithAPalette) {
    QFile icon(QStringLiteral(TOLVANE_RESOURCES_DIR "/icons/tolvane-program.ico"));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    const QByteArray bytes = icon.readAll();
    // The size check keeps every offset read below inside the buffer.
    ASSERT_GE(bytes.size(), 62);
    // word reads a little-endian 16-bit value at the given offset.
    auto word = [&](int at) {
        return static_cast<int>(static_cast<unsigned char>(bytes[at]) |
                                static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    EXPECT_EQ(word(4), 1); // one image
    // Bytes 6 and 7 hold the same 48 and 61 that the decoded image size must show below.
    EXPECT_EQ(static_cast<unsigned char>(bytes[6]), 48);
    EXPECT_EQ(static_cast<unsigned char>(bytes[7]), 61);
    EXPECT_EQ(word(12), 8);      // the directory says 8 bits a pixel
    EXPECT_EQ(word(22 + 14), 8); // and so does the bitmap itself
    // Qt must decode the file as an ICO at 48 by 61 pixels with at most 256 colours.
    const QImage image = QImage::fromData(bytes, "ICO");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(48, 61));
    EXPECT_LE(image.colorCount(), 256);
}

TEST(MainWindow, ExitClosesTheWindowLikeItsCloseBox) {
    FormDriver driver;
    // Exit hides the window, as its close box does.
    driver.action("mnuExit")->trigger();
    EXPECT_FALSE(driver.form.isVisible());
}

TEST(RunProgress, SaysWhatTheRunIsDoing) {
    EXPECT_EQ(progressMessage(12, false),
              QStringLiteral("Listing\u2026 12 files found so far. Press Esc to stop."));
    EXPECT_EQ(progressMessage(300000, true),
              QStringLiteral("Listing\u2026 all 300,000 files found; sorting them and laying out "
                             "the listing. Press Esc to stop."));
}

// On a real X server, where a window gets its place only once it is mapped.
TEST(MainWindowOnX11, AMessageOfTheFirstListingStandsOverTheWindow) {
    // Only the xcb platform runs this test.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X server";
    }
    // The folder comes before the window is on the screen, as from the command line.
    Form1 form;
    test::ModalAnswerer answerer;
    test::SeenMessage seen;
    answerer.expect(test::answerMessage(&seen));
    // The missing folder is opened before the window is shown, so the error message comes from a
    // listing started off screen.
    form.openWith("/no/such/folder", std::nullopt);
    // The short wait lets the run start before the window is placed and shown.
    QTest::qWait(200);
    form.move(400, 300);
    form.show();
    // Waits up to ten seconds for the message, whose text must carry the system's reason.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.seen; }, 10000));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("No such file or directory")))
        << seen.text.toStdString();
    // The window does not move once shown: the box stood over the window as it stands.
    const QRect window = form.frameGeometry();
    EXPECT_TRUE(window.contains(seen.frame.center()))
        << "box at " << seen.frame.x() << "," << seen.frame.y() << ", window at " << window.x()
        << "," << window.y() << " " << window.width() << "x" << window.height();
}

} // namespace
} // namespace tolvane::mainwindow
