// SPDX-License-Identifier: MIT
#include "view/documentview.h"

#include "text/shownline.h"
#include "text/textdocument.h"
#include "view/documentviewaccessible.h"
#include "view/fieldstops.h"

#include <QAccessible>
#include <QGlyphRun>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvane::view {

// Ends by setting an empty text document, so document_ is set before any paint, resize or font
// change reads it.
DocumentView::DocumentView(QWidget* parent) : QAbstractScrollArea(parent) {
    DocumentViewAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setDocumentText({});
}

void DocumentView::setDocumentText(const QString& text) {
    setDocument(std::make_shared<text::TextDocument>(text));
}

// The old text is read before document_ is replaced, since accessibleText reads the current
// document; then the caret and anchor go to 0, the widest lines are measured again and both scroll
// bars go back to the start.
void DocumentView::setDocument(text::SharedDocument document) {
    // The first document replaces none.
    const QString oldShown =
        QAccessible::isActive() && document_ ? accessibleText(0, -1) : QString();
    document_ = std::move(document);
    countLineBreaks();
    anchor_ = cursor_ = 0;
    goalX_ = -1;
    measureWidestLines();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    // Assistive technology hears the new listing; nothing is sent while none listens.
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent changed(this, 0, oldShown, accessibleText(0, -1));
        QAccessible::updateAccessibility(&changed);
    }
    // The caret move to 0 is announced whether or not assistive technology is active.
    QAccessibleTextCursorEvent moved(this, 0);
    QAccessible::updateAccessibility(&moved);
}

// The tab width changes every line's width, so the widest candidates are measured again.
void DocumentView::setTabStopDistance(qreal pixels) {
    tabStop_ = pixels;
    measureWidestLines();
    viewport()->update();
}

// Only the document's width candidates are laid out, with their isolates, as paintEvent shows
// them; paintEvent widens contentWidth_ further if a painted line turns out wider.
void DocumentView::measureWidestLines() {
    contentWidth_ = 0;
    for (const int line : document_->widestLines()) {
        QTextLayout layout;
        layoutLine(layout, text::ShownLine(lineText(line)));
        contentWidth_ = std::max(contentWidth_, layout.lineAt(0).naturalTextWidth());
    }
    updateScrollBars();
}

// A line outside the document gives an empty string instead of reaching the document.
QString DocumentView::lineText(int line) const {
    if (line < 0 || line >= lineCount()) {
        return {};
    }
    return document_->line(line);
}

// At least 1, because visibleLines and offsetAt divide by it.
int DocumentView::lineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

// At least one line, even in a viewport shorter than the margin; with 100 pixels below the margin
// and a 16-pixel line, 6.
int DocumentView::visibleLines() const {
    return std::max(1, (viewport()->height() - margin) / lineHeight());
}

// The vertical range counts lines: 100 lines with 20 in sight scroll from 0 to 80, leaving the
// last line at the bottom. The horizontal range counts pixels of content plus a margin on each
// side.
void DocumentView::updateScrollBars() {
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - visibleLines()));
    verticalScrollBar()->setPageStep(visibleLines());
    verticalScrollBar()->setSingleStep(1);
    const int width = 2 * margin + static_cast<int>(std::ceil(contentWidth_));
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 2);
}

void DocumentView::layoutLine(QTextLayout& layout, const text::ShownLine& shown) const {
    layOutOnScreen(layout, shown.text(), font(), tabStop_);
}

// An offset inside the line break counts as the line's end; the column is then moved past the
// isolate marks before the layout gives its x.
qreal DocumentView::xOf(qsizetype offset) const {
    const int line = lineOf(offset);
    const text::ShownLine shown(lineText(line));
    QTextLayout layout;
    layoutLine(layout, shown);
    const qsizetype column = std::min(offset, lineEnd(line)) - lineStart(line);
    return layout.lineAt(0).cursorToX(static_cast<int>(shown.toShown(column)));
}

qsizetype DocumentView::offsetInLineAt(int line, qreal x) const {
    const text::ShownLine shown(lineText(line));
    QTextLayout layout;
    layoutLine(layout, shown);
    // The layout's column counts the isolate marks, so toLine brings it back to a column of the
    // line.
    const int column = layout.lineAt(0).xToCursor(x);
    return lineStart(line) + shown.toLine(column);
}

QRect DocumentView::characterRect(qsizetype offset) const {
    // An offset equal to the size passes, and gives the caret's place after the last character.
    if (lineCount() == 0 || offset < 0 || offset > document_->size()) {
        return {};
    }
    const int line = lineOf(offset);
    const text::ShownLine shown(lineText(line));
    QTextLayout layout;
    layoutLine(layout, shown);
    const qsizetype column = std::min(offset, lineEnd(line)) - lineStart(line);
    const int at = static_cast<int>(shown.toShown(column));
    // Taken from nextPosition, so a character of several code units covers all of them.
    const int length = static_cast<int>(nextPosition(offset) - offset);
    // Where the glyphs of the character stand, whichever way their text runs; the caret's
    // place where it has none (at the end of a line).
    qreal left = std::numeric_limits<qreal>::max();
    qreal right = std::numeric_limits<qreal>::lowest();
    if (offset < lineEnd(line)) {
        for (const QGlyphRun& run : layout.glyphRuns(at, length)) {
            const QList<QPointF> positions = run.positions();
            const QList<QPointF> advances =
                run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
            for (qsizetype i = 0; i < positions.size() && i < advances.size(); ++i) {
                left = std::min(left, positions[i].x());
                right = std::max(right, positions[i].x() + advances[i].x());
            }
        }
    }
    // No glyph was found, either at a line's end or for a character without glyphs, so the rect is
    // the caret's x, kept at least one pixel wide below.
    if (left > right) {
        left = right = layout.lineAt(0).cursorToX(at);
    }
    // Rows count from the first line in sight, so lines above the view get negative tops.
    const int top = margin + (line - verticalScrollBar()->value()) * lineHeight();
    const int x = margin - horizontalScrollBar()->value() + static_cast<int>(std::floor(left));
    return {x, top, std::max(1, static_cast<int>(std::ceil(right - left))), lineHeight()};
}

qsizetype DocumentView::offsetAt(const QPoint& viewportPoint) const {
    if (lineCount() == 0) {
        return 0;
    }
    // Points above the first row count as row 0, and the line is clamped, so a point below the
    // last line picks the last line.
    const int row = (viewportPoint.y() - margin) / lineHeight();
    const int line =
        std::clamp(verticalScrollBar()->value() + std::max(0, row), 0, lineCount() - 1);
    return offsetInLineAt(line, viewportPoint.x() - margin + horizontalScrollBar()->value());
}

void DocumentView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    const int first = verticalScrollBar()->value();
    // Goes past the rows that fit whole, so a partly shown row at the bottom is painted; for an
    // empty document it is -1 and nothing is drawn.
    const int last = std::min(lineCount() - 1, first + visibleLines() + 1);
    const qsizetype from = std::min(anchor_, cursor_);
    const qsizetype to = std::max(anchor_, cursor_);
    const qreal left = margin - horizontalScrollBar()->value();
    QTextCharFormat selectedFormat;
    selectedFormat.setBackground(palette().brush(QPalette::Highlight));
    selectedFormat.setForeground(palette().brush(QPalette::HighlightedText));
    painter.setPen(palette().color(QPalette::Text));
    qreal widest = 0;
    const int cursorLine = lineOf(cursor_);
    for (int line = first; line <= last; ++line) {
        const text::ShownLine shown(lineText(line));
        QTextLayout layout;
        layoutLine(layout, shown);
        const qsizetype lineBegin = lineStart(line);
        const qsizetype lineFinish = lineEnd(line);
        QList<QTextLayout::FormatRange> selections;
        // The selection is clipped to this line's text and turned into shown columns, so it covers
        // the isolate marks of the fields inside it.
        if (from < to && from <= lineFinish && to > lineBegin) {
            const qsizetype start = shown.toShown(std::max(from, lineBegin) - lineBegin);
            const qsizetype end = shown.toShown(std::min(to, lineFinish) - lineBegin);
            selections.append(
                {static_cast<int>(start), static_cast<int>(end - start), selectedFormat});
        }
        const QPointF at(left, margin + (line - first) * lineHeight());
        layout.draw(&painter, at, selections);
        if (line == cursorLine && caretShown_) {
            const qsizetype column = std::min(cursor_, lineFinish) - lineBegin;
            layout.drawCursor(&painter, at, static_cast<int>(shown.toShown(column)),
                              style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
        }
        // A painted line wider than every measured candidate widens the scroll range; nothing here
        // ever narrows it.
        widest = std::max(widest, layout.lineAt(0).naturalTextWidth());
    }
    if (widest > contentWidth_) {
        contentWidth_ = widest;
        updateScrollBars();
    }
}

void DocumentView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Both ranges depend on the viewport's size: the lines that fit and the width in sight.
    updateScrollBars();
}

void DocumentView::changeEvent(QEvent* event) {
    // A new font changes every line's width and so the horizontal scroll range.
    if (event->type() == QEvent::FontChange) {
        measureWidestLines();
    }
    QAbstractScrollArea::changeEvent(event);
}

} // namespace tolvane::view
