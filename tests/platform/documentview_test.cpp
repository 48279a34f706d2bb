/*
 * Drives a shown DocumentView through its public calls and through simulated key and mouse events,
 * checking how it splits lines, selects and copies text, and sizes its scroll bars. The fixture
 * gives each test a fresh 300 by 200 view with a 48-pixel tab stop. The view is shown and exposed
 * before the test body runs, so the font metrics and viewport size that the tests turn into pixel
 * positions are real.
 */
#include "platform/documentview.h"

#include "support/printers.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tolvane::platform {
namespace {

class DocumentViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(300, 200);
        view.setTabStopDistance(48);
        view.show();
        // Later tests read scroll bar ranges and the viewport width, which need a visible,
        // laid-out widget; ASSERT ends the test at once if the window is never exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    DocumentView view;
};

TEST_F(DocumentViewTest, SplitsLinesAtCrLfLoneCrAndLoneLf) {
    view.setDocumentText(QStringLiteral("one\r\ntwo\rthree\nfour\t4\r\n"));
    // Five lines, not four: the lone CR after "two" is a break of its own, and the trailing CRLF
    // ends the fourth line and opens an empty fifth.
    ASSERT_EQ(view.lineCount(), 5);
    EXPECT_EQ(view.lineText(0), QStringLiteral("one"));
    EXPECT_EQ(view.lineText(1), QStringLiteral("two"));
    EXPECT_EQ(view.lineText(2), QStringLiteral("three"));
    // The tab stays in the line text; it is not expanded to spaces.
    EXPECT_EQ(view.lineText(3), QStringLiteral("four\t4"));
    EXPECT_EQ(view.lineText(4), QString());
    view.setDocumentText(QString());
    // An empty document still counts as one empty line, not zero lines.
    EXPECT_EQ(view.lineCount(), 1);
    view.grab(); // painting an empty document is fine
}

TEST_F(DocumentViewTest, SelectAllAndCopyGiveTheTextWithLfLineBreaks) {
    view.setDocumentText(QStringLiteral("head\r\n\r\na\tb\r\n"));
    EXPECT_EQ(view.selectedText(), QString());
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    // Selected text joins lines with LF alone: the empty second line gives the double LF, and the
    // empty last line gives the final LF.
    EXPECT_EQ(view.selectedText(), QStringLiteral("head\n\na\tb\n"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("head\n\na\tb\n"));
}

TEST_F(DocumentViewTest, DraggingTheMouseSelectsFromLineToLine) {
    view.setDocumentText(QStringLiteral("first line\r\nsecond line\r\nthird\r\n"));
    const int lineHeight = view.fontMetrics().lineSpacing();
    QWidget* port = view.viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(2, 4 + lineHeight / 2));
    // The move is built by hand so that it carries LeftButton as a held button, which is what
    // makes it a drag; x=290 lies past the end of "second line".
    QMouseEvent move(QEvent::MouseMove, QPointF(290, 4 + lineHeight + lineHeight / 2),
                     port->mapToGlobal(QPointF(290, 4 + lineHeight + lineHeight / 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(290, 4 + lineHeight + lineHeight / 2));
    EXPECT_EQ(view.selectedText(), QStringLiteral("first line\nsecond line"));
}

TEST_F(DocumentViewTest, ScrollsSidewaysOnlyWhenALineIsWiderThanTheView) {
    view.setDocumentText(QStringLiteral("short\r\nlines\tonly\r\n"));
    // Both lines fit in the 300-pixel view, so the horizontal range stays zero.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    QString text = QStringLiteral("short\r\n");
    text += QString(200, QLatin1Char('W')) + QStringLiteral("\r\n");
    for (int i = 0; i < 50; ++i) {
        text += QStringLiteral("filler\r\n");
    }
    view.setDocumentText(text);
    const int wide = view.fontMetrics().horizontalAdvance(QString(200, QLatin1Char('W')));
    // The range must at least cover how far the 200-W line overhangs the viewport; GE leaves room
    // for any padding the view adds.
    EXPECT_GE(view.horizontalScrollBar()->maximum(), wide - view.viewport()->width());
}

TEST_F(DocumentViewTest, ScrollsThroughAHundredThousandLines) {
    QString text;
    for (int i = 0; i < 100000; ++i) {
        text += QStringLiteral("file%1.txt\r\n").arg(i);
    }
    view.setDocumentText(text);
    // 100000 CRLF-ended lines, plus the empty line after the last break.
    EXPECT_EQ(view.lineCount(), 100001);
    QScrollBar* bar = view.verticalScrollBar();
    // A maximum above 99000 shows the bar reaches nearly every line of the large document.
    EXPECT_GT(bar->maximum(), 99000);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End goes to the bottom and Ctrl+Home back to the top, each setting the bar to an end of
    // its range.
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(&view, Qt::Key_PageDown);
    // From the top, Page Down moves by exactly one page step.
    EXPECT_EQ(bar->value(), bar->pageStep());
}

} // namespace
} // namespace tolvane::platform
