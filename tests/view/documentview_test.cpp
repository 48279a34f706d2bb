// SPDX-License-Identifier: MIT
#include "view/documentview.h"

#include "support/printers.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tolvane::view {
namespace {

// A key pressed, and where the caret stands then with what is selected.
struct KeyStep {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // An offset into the text as given, so each CR LF counts as two characters, while selected
    // holds the selection with each line break turned into a single LF.
    qsizetype cursor;
    QString selected;
};

// Each test gets its own view, sized, with 48-pixel tab stops and shown on screen before the test
// body runs.
class DocumentViewTest : public ::testing::Test {
protected:
    // The caret and selection carry over from one step to the next, so each step's expectations
    // hold only after all the steps before it; a failure names the key and the offset it was meant
    // to reach.
    void press(std::initializer_list<KeyStep> steps) {
        for (const KeyStep& step : steps) {
            QTest::keyClick(&view, step.key, step.modifiers);
            EXPECT_EQ(view.cursorPosition(), step.cursor) << step.key << " to " << step.cursor;
            EXPECT_EQ(view.selectedText(), step.selected) << step.key << " to " << step.cursor;
        }
    }

    void SetUp() override {
        view.resize(300, 200);
        view.setTabStopDistance(48);
        view.show();
        // Layout and painting are checked against a window that is really on screen; ASSERT stops
        // the test rather than run it against a view that was never exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    DocumentView view;
};

TEST_F(DocumentViewTest, SplitsLinesAtCrLfLoneCrAndLoneLf) {
    view.setDocumentText(QStringLiteral("one\r\ntwo\rthree\nfour\t4\r\n"));
    // Four breaks of three kinds give five lines, the last one empty because the text ends in CR
    // LF.
    ASSERT_EQ(view.lineCount(), 5);
    EXPECT_EQ(view.lineText(0), QStringLiteral("one"));
    EXPECT_EQ(view.lineText(1), QStringLiteral("two"));
    EXPECT_EQ(view.lineText(2), QStringLiteral("three"));
    EXPECT_EQ(view.lineText(3), QStringLiteral("four\t4"));
    EXPECT_EQ(view.lineText(4), QString());
    view.setDocumentText(QString());
    // Empty text still counts as one empty line.
    EXPECT_EQ(view.lineCount(), 1);
    // grab() forces a paint, so this only checks that painting zero characters does not crash.
    view.grab(); // painting an empty document is fine
}

TEST_F(DocumentViewTest, SelectAllAndCopyGiveTheTextWithLfLineBreaks) {
    view.setDocumentText(QStringLiteral("head\r\n\r\na\tb\r\n"));
    EXPECT_EQ(view.selectedText(), QString());
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects everything, the trailing break included; each CR LF comes back as one LF.
    EXPECT_EQ(view.selectedText(), QStringLiteral("head\n\na\tb\n"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("head\n\na\tb\n"));
}

TEST_F(DocumentViewTest, DraggingTheMouseSelectsFromLineToLine) {
    view.setDocumentText(QStringLiteral("first line\r\nsecond line\r\nthird\r\n"));
    const int lineHeight = view.fontMetrics().lineSpacing();
    QWidget* port = view.viewport();
    // The press lands just inside the left edge, halfway down the first line.
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(2, 4 + lineHeight / 2));
    // The move is built by hand so that it reports the left button as held while the pointer goes
    // to the second line.
    QMouseEvent move(QEvent::MouseMove, QPointF(290, 4 + lineHeight + lineHeight / 2),
                     port->mapToGlobal(QPointF(290, 4 + lineHeight + lineHeight / 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    // Releasing near the view's right edge, beyond the end of "second line", takes the whole line
    // but not its break.
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(290, 4 + lineHeight + lineHeight / 2));
    EXPECT_EQ(view.selectedText(), QStringLiteral("first line\nsecond line"));
}

TEST_F(DocumentViewTest, ScrollsSidewaysOnlyWhenALineIsWiderThanTheView) {
    view.setDocumentText(QStringLiteral("short\r\nlines\tonly\r\n"));
    // Both short lines fit in 300 pixels, so there is nothing to scroll sideways.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    QString text = QStringLiteral("short\r\n");
    text += QString(200, QLatin1Char('W')) + QStringLiteral("\r\n");
    for (int i = 0; i < 50; ++i) {
        text += QStringLiteral("filler\r\n");
    }
    view.setDocumentText(text);
    const int wide = view.fontMetrics().horizontalAdvance(QString(200, QLatin1Char('W')));
    // The scroll range must cover at least the part of the 200-letter line that does not fit in
    // the viewport.
    EXPECT_GE(view.horizontalScrollBar()->maximum(), wide - view.viewport()->width());
}

TEST_F(DocumentViewTest, ScrollsThroughAHundredThousandLines) {
    QString text;
    for (int i = 0; i < 100000; ++i) {
        text += QStringLiteral("file%1.txt\r\n").arg(i);
    }
    view.setDocumentText(text);
    // 100000 lines that each end in CR LF, plus the empty line after the last break.
    EXPECT_EQ(view.lineCount(), 100001);
    QScrollBar* bar = view.verticalScrollBar();
    // A maximum this close to the line count shows that the vertical bar counts in lines.
    EXPECT_GT(bar->maximum(), 99000);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(&view, Qt::Key_PageDown);
    // From the top, Page Down scrolls by exactly one page step.
    EXPECT_EQ(bar->value(), bar->pageStep());
}

TEST_F(DocumentViewTest, TheKeysMoveTheCaretAndWithShiftSelect) {
    // Traced through the steps: Shift+Right at 10 jumps to 12 across CR LF; Shift+Down from column
    // 0 lands on 20; Up from 35 reaches "second", only six long, so its end at 18; Ctrl+End goes
    // to 37, the empty line after the final break.
    view.setDocumentText(QStringLiteral("first line\r\nsecond\r\nthird line here\r\n"));
    view.setFocus();
    // Offsets: "first line" 0-10, CR LF, "second" 12-18, CR LF, "third line here" 20-35.
    press({
        {Qt::Key_Right, Qt::ShiftModifier, 1, "f"},
        {Qt::Key_End, Qt::ShiftModifier, 10, "first line"},
        {Qt::Key_Right, Qt::ShiftModifier, 12, "first line\n"}, // CR LF is one step
        {Qt::Key_Down, Qt::ShiftModifier, 20, "first line\nsecond\n"},
        {Qt::Key_Home, Qt::NoModifier, 20, ""},
        {Qt::Key_End, Qt::NoModifier, 35, ""},
        {Qt::Key_Up, Qt::NoModifier, 18, ""}, // the shorter line above: its end
        {Qt::Key_Left, Qt::ShiftModifier, 17, "d"},
        {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 0, "first line\nsecond"},
        {Qt::Key_End, Qt::ControlModifier, 37, ""},
        {Qt::Key_Up, Qt::ShiftModifier, 20, "third line here\n"},
    });
}

TEST_F(DocumentViewTest, CtrlWithTheArrowsMovesAndSelectsWordByWord) {
    view.setDocumentText(QStringLiteral("alpha beta.txt\t\t12/13/26\r\nend\r\n"));
    // Ctrl+Right goes to the start of the next word, so a selection takes the punctuation and tabs
    // in between; past "26", which ends at 24, it skips CR LF to 26, and Ctrl+Left at 0 stays put.
    view.setFocus();
    // Words start at 0 "alpha", 6 "beta", 11 "txt", 16 "12", 19 "13", 22 "26"; "end" at 26.
    const auto control = Qt::ControlModifier;
    // With both modifiers the caret moves word by word and the selection grows or shrinks with it.
    const auto select = Qt::ControlModifier | Qt::ShiftModifier;
    press({
        {Qt::Key_Right, control, 6, ""},
        {Qt::Key_Right, select, 11, "beta."},
        {Qt::Key_Right, select, 16, "beta.txt\t\t"},
        {Qt::Key_Right, control, 19, ""},
        {Qt::Key_Right, control, 22, ""},
        {Qt::Key_Right, control, 26, ""}, // past the line's last word: the next line's start
        {Qt::Key_Left, control, 22, ""},  // back: the last word of the line before
        {Qt::Key_Left, select, 19, "13/"},
        {Qt::Key_Left, control, 16, ""},
        {Qt::Key_Home, Qt::NoModifier, 0, ""},
        {Qt::Key_Left, control, 0, ""},
    });
}

TEST_F(DocumentViewTest, PageKeysMoveTheCaretAPageAndKeepItInSight) {
    QString text;
    for (int i = 0; i < 500; ++i) {
        text += QStringLiteral("line %1\r\n").arg(i);
    }
    view.setDocumentText(text);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_PageDown, Qt::ShiftModifier);
    const int page = view.verticalScrollBar()->pageStep();
    EXPECT_EQ(view.lineOf(view.cursorPosition()), page);
    EXPECT_TRUE(view.selectedText().startsWith(QStringLiteral("line 0\nline 1\n")));
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.lineOf(view.cursorPosition()), 500);
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_EQ(view.lineOf(view.cursorPosition()), 500 - page);
    // After Page Up the caret is still at or below the first line on screen.
    EXPECT_GE(view.lineOf(view.cursorPosition()), view.verticalScrollBar()->value());
}

TEST_F(DocumentViewTest, ADoubleClickSelectsAWord) {
    view.setDocumentText(QStringLiteral("/heading\r\n\r\nreport final.txt\t\t\t12/13/26\r\n"));
    const QRect at = view.characterRect(view.lineStart(2) + 2); // inside "report"
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(view.selectedText(), QStringLiteral("report"));
}

TEST_F(DocumentViewTest, TheCaretShowsWhereTheFocusIs) {
    view.setDocumentText(QStringLiteral("abc\r\n"));
    // Scans a three-pixel-wide strip around the left edge of character 0 for any pixel that is not
    // the background colour.
    auto caretInked = [&] {
        const QImage image = view.viewport()->grab().toImage();
        const QRect caret = view.characterRect(0);
        const QColor ground = view.palette().color(QPalette::Base);
        for (int y = caret.top(); y < caret.bottom(); ++y) {
            for (int x = caret.left() - 1; x <= caret.left() + 1; ++x) {
                if (image.pixelColor(x, y) != ground) {
                    return true;
                }
            }
        }
        return false;
    };
    view.clearFocus();
    // Only spaces open the line, so any ink at its start can come from the caret alone.
    view.setDocumentText(QStringLiteral("   \r\n")); // nothing drawn at the start but a caret
    EXPECT_FALSE(caretInked());
    QApplication::setActiveWindow(&view);
    view.setFocus();
    // Focus comes after the window has been activated, so the test waits for it instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasFocus(); }));
    EXPECT_TRUE(caretInked());
}

TEST_F(DocumentViewTest, LinesRunLeftToRightAndRightToLeftNamesKeepToTheirFields) {
    const QString hebrew = QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d");
    const QString dated = hebrew + QStringLiteral("        \t\t\t12/13/2026 10:05:09 AM  \t\t13");
    const QString row = hebrew + QStringLiteral("\t\t\t\tzebra.txt");
    // A wider view, so the date and size fields all fit on screen.
    view.resize(900, 200);
    view.setDocumentText(dated + QStringLiteral("\r\n") + row + QStringLiteral("\r\n"));
    auto x = [&](qsizetype offset) { return view.characterRect(offset).left(); };
    // The search starts after "AM" to skip the "13" inside the date and find the size.
    const qsizetype size = dated.indexOf(QStringLiteral("13"), dated.indexOf(QStringLiteral("AM")));
    const qsizetype date = dated.indexOf(QStringLiteral("12/13"));
    // The size reads 13 from left to right, after the date, after the name.
    EXPECT_LT(x(size), x(size + 1));
    EXPECT_LT(x(date), x(size));
    for (qsizetype i = 0; i < hebrew.size(); ++i) {
        EXPECT_LT(x(i), x(date)) << i;
    }
    // Within its field the Hebrew name reads right to left.
    EXPECT_GT(x(0), x(hebrew.size() - 1));
    // In a row the right-hand name stays on the right.
    const qsizetype second = dated.size() + 2;
    const qsizetype zebra = row.indexOf(QStringLiteral("zebra"));
    EXPECT_LT(x(second + zebra), x(second + zebra + 1));
    for (qsizetype i = 0; i < hebrew.size(); ++i) {
        // Every Hebrew character must lie left of "zebra".
        EXPECT_LT(x(second + i), x(second + zebra)) << i;
    }
}

// The primary selection is X11's: this runs once more on Xvfb (see tests/CMakeLists.txt).
TEST(DocumentViewOnX11, ASelectionBecomesThePrimarySelection) {
    // Only X11 has a primary selection, so other platforms skip this test.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "runs on X11, in a test of its own";
    }
    QClipboard* clipboard = QApplication::clipboard();
    ASSERT_TRUE(clipboard->supportsSelection());
    DocumentView view;
    view.resize(300, 200);
    view.setDocumentText(QStringLiteral("first line\r\nsecond line\r\n"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Dragged with the mouse.
    const QRect from = view.characterRect(0);
    const QRect to = view.characterRect(5);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from.topLeft() + QPoint(0, 2));
    QMouseEvent move(QEvent::MouseMove, to.topLeft() + QPoint(0, 2),
                     view.viewport()->mapToGlobal(to.topLeft() + QPoint(0, 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to.topLeft() + QPoint(0, 2));
    EXPECT_EQ(clipboard->text(QClipboard::Selection), QStringLiteral("first"));
    // Widened from the keyboard.
    view.setFocus();
    // Shift+End grows the selection from 5 to the end of the line, and the primary selection
    // follows.
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(clipboard->text(QClipboard::Selection), QStringLiteral("first line"));
}

} // namespace
} // namespace tolvane::view
