// SPDX-License-Identifier: MIT
#include "about/frmabout.h"

#include "controls/twips.h"
#include "support/formdriver.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tolvane::about {
namespace {

using test::FormDriver;

// Fires the main form's mnuAbout action, as the menu would, and returns the box the form holds
// afterwards. A second call while the box is open returns the same pointer (see
// AboutWhileOpenLeavesOneWindow).
frmAbout* openAbout(FormDriver& driver) {
    driver.action("mnuAbout")->trigger();
    return driver.form.aboutBox();
}

TEST(AboutBox, ShowsItsTextsInBlueOnWhiteInTheirFonts) {
    FormDriver driver;
    frmAbout* about = openAbout(driver);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About"));
    // No parent: the box is a top-level window of its own, which is why
    // AboutWhileOpenLeavesOneWindow finds it among QApplication::topLevelWidgets.
    EXPECT_EQ(about->parentWidget(), nullptr);
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(about->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Sizes are compared in twips, after converting the pixel width and height with
    // controls::toTwips.
    EXPECT_EQ(controls::toTwips(about->width()), 3105);
    EXPECT_EQ(controls::toTwips(about->height()), 2790);
    EXPECT_EQ(about->palette().color(QPalette::Window), QColor(255, 255, 255));
    // The icon, drawn at 16 pixels, must be transparent at its centre pixel (8, 8).
    const QImage icon = about->windowIcon().pixmap(16).toImage();
    EXPECT_EQ(icon.pixelColor(8, 8).alpha(), 0);

    // One label's expectations: its object name, its text with any line breaks read as blanks, its
    // point size, its boldness and its rectangle in twips.
    struct Expected {
        const char* name;
        QString text;
        double points;
        bool bold;
        QRect twips;
    };
    // Label2's expected text comes from the English edition's credit line, so this case follows
    // whatever that edition says.
    const Expected labels[] = {
        {"Label1", QStringLiteral("Tolvane"), 12, true, {480, 0, 2055, 345}},
        {"Label3",
         QStringLiteral("Tolvane version 1.0  Free to use and to share."),
         9.75,
         false,
         {120, 480, 2895, 495}},
        {"Label2", editionTexts(Edition::English).creditLine, 12, false, {240, 1080, 2655, 1215}},
        {"Label5", QStringLiteral("EXIT"), 12, true, {960, 2400, 1215, 345}},
    };
    for (const Expected& e : labels) {
        auto* label = about->findChild<QLabel*>(QString::fromLatin1(e.name));
        ASSERT_NE(label, nullptr) << e.name;
        // Shown with lines broken at blanks where it does not fit, read as one text.
        EXPECT_EQ(label->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), e.text) << e.name;
        // The accessible name holds the text unbroken, even where the label shows it on several
        // lines.
        EXPECT_EQ(label->accessibleName(), e.text) << e.name;
        // Each of x, y, width and height is converted from twips to pixels on its own before the
        // rectangles are compared.
        EXPECT_EQ(label->geometry(),
                  QRect(controls::toPixels(e.twips.x()), controls::toPixels(e.twips.y()),
                        controls::toPixels(e.twips.width()), controls::toPixels(e.twips.height())))
            << e.name;
        // Exact equality of doubles holds here because 12 and 9.75 are both exactly representable
        // in binary.
        EXPECT_EQ(label->font().pointSizeF(), e.points) << e.name;
        EXPECT_EQ(label->font().bold(), e.bold) << e.name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255)) << e.name;
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(255, 255, 255)) << e.name;
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter) << e.name;
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus) << e.name;
    }
}

TEST(AboutBox, ExitActsOnlyWhenItIsPressedAndReleasedOnIt) {
    FormDriver driver;
    frmAbout* about = openAbout(driver);
    auto* exit = about->findChild<QLabel*>(QStringLiteral("Label5"));
    auto* credit = about->findChild<QLabel*>(QStringLiteral("Label2"));
    // Pressed on EXIT, dragged away, released: nothing.
    QTest::mousePress(exit, Qt::LeftButton, {}, exit->rect().center());
    // The release lands 30 pixels right of and below the label's bottom-right corner, outside
    // EXIT.
    QTest::mouseRelease(exit, Qt::LeftButton, {}, exit->rect().bottomRight() + QPoint(30, 30));
    EXPECT_TRUE(about->isVisible());
    // Pressed elsewhere, released on EXIT: nothing.
    QTest::mousePress(credit, Qt::LeftButton);
    // The press went to the credit label, so a release on EXIT alone must not close the box.
    QTest::mouseRelease(exit, Qt::LeftButton, {}, exit->rect().center());
    EXPECT_TRUE(about->isVisible());
    // A click: the box closes.
    QTest::mouseClick(exit, Qt::LeftButton);
    // Gives the event loop time to run what closing the box posts, before the form's pointer is
    // checked for null.
    QTest::qWait(10);
    EXPECT_EQ(driver.form.aboutBox(), nullptr);
}

// Builds each edition's box directly from its texts, without a main window or driver.
TEST(AboutBox, CreditLinesBreakAtBlanksOnlyAndFitTheirLabel) {
    for (const Edition edition : {Edition::English, Edition::Norwegian}) {
        frmAbout about(editionTexts(edition));
        auto* credit = about.findChild<QLabel*>(QStringLiteral("Label2"));
        const QStringList lines = credit->text().split(QLatin1Char('\n'));
        // At least two lines shows the credit line was broken, and joining them with blanks gives
        // it back whole, so breaks only replace blanks.
        EXPECT_GE(lines.size(), 2);
        EXPECT_EQ(lines.join(QLatin1Char(' ')), editionTexts(edition).creditLine);
        const QFontMetrics metrics(credit->font());
        for (const QString& line : lines) {
            // No line may end in '-', so no break falls inside a hyphenated word.
            EXPECT_FALSE(line.endsWith(QLatin1Char('-'))) << line.toStdString();
            EXPECT_LE(metrics.horizontalAdvance(line), credit->width()) << line.toStdString();
        }
        // The Norwegian line keeps "Tolvane-prosjektet:" whole.
        if (edition == Edition::Norwegian) {
            EXPECT_TRUE(credit->text().contains(QStringLiteral("Tolvane-prosjektet:")));
        }
    }
}

// Every text of both editions fits its label whole: its lines, as the label's width breaks
// them, take no more than the label's height. Run again at the scale factors of large screens.
TEST(AboutBoxScaled, EveryTextFitsItsLabelInBothEditions) {
    for (const Edition edition : {Edition::English, Edition::Norwegian}) {
        frmAbout about(editionTexts(edition));
        for (const char* name : {"Label1", "Label2", "Label3", "Label5"}) {
            const auto* label = about.findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr) << name;
            const QFontMetrics metrics(label->font());
            const QRect room = label->contentsRect();
            // Lays the text out by its own line breaks inside the label's contents rectangle with
            // the label's alignment, giving the room it needs.
            const QRect needed =
                metrics.boundingRect(room, static_cast<int>(label->alignment()), label->text());
            EXPECT_LE(needed.height(), room.height())
                << name << " in edition " << static_cast<int>(edition) << ": "
                << label->text().count(QLatin1Char('\n')) + 1 << " lines";
            EXPECT_LE(needed.width(), room.width()) << name;
        }
    }
}

TEST(AboutBox, OnlyExitClosesItAndKeysDoNothing) {
    FormDriver driver;
    frmAbout* about = openAbout(driver);
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        QTest::mouseClick(about->findChild<QLabel*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    // Return and Escape, which a dialog could take as accept and cancel, must leave the box open.
    QTest::keyClick(about, Qt::Key_Return);
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_TRUE(about->isVisible());
    QTest::mouseClick(about->findChild<QLabel*>(QStringLiteral("Label5")), Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_EQ(driver.form.aboutBox(), nullptr);
}

TEST(AboutBox, AboutWhileOpenLeavesOneWindow) {
    FormDriver driver;
    frmAbout* first = openAbout(driver);
    // A second trigger while the box is open hands back the same box.
    EXPECT_EQ(openAbout(driver), first);
    int boxes = 0;
    // Counts visible top-level frmAbout windows; exactly one means the second trigger made no new
    // window.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        boxes += qobject_cast<frmAbout*>(window) != nullptr && window->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(boxes, 1);
}

TEST(Editions, DifferOnlyInTheCreditLineAndVersionTexts) {
    const EditionTexts english = editionTexts(Edition::English);
    const EditionTexts norwegian = editionTexts(Edition::Norwegian);
    EXPECT_NE(english.creditLine, norwegian.creditLine);
    EXPECT_TRUE(norwegian.creditLine.contains(QStringLiteral("Tolvane")));

    FormDriver englishWindow;
    // A second main window, built for the Norwegian edition, beside the driver's English one; each
    // opens its own box.
    tolvane::mainwindow::Form1 norwegianWindow(Edition::Norwegian);
    norwegianWindow.show();
    englishWindow.action("mnuAbout")->trigger();
    norwegianWindow.findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    frmAbout* a = englishWindow.form.aboutBox();
    frmAbout* b = norwegianWindow.aboutBox();
    // Only Label2 may differ between editions; the other three labels show the same text in both.
    for (const char* name : {"Label1", "Label3", "Label5"}) {
        EXPECT_EQ(a->findChild<QLabel*>(QString::fromLatin1(name))->text(),
                  b->findChild<QLabel*>(QString::fromLatin1(name))->text());
    }
    // The Norwegian box's credit label names the Norwegian credit line.
    EXPECT_EQ(b->findChild<QLabel*>(QStringLiteral("Label2"))->accessibleName(),
              norwegian.creditLine);
}

} // namespace
} // namespace tolvane::about
