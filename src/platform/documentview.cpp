/*
 * Shows a plain text read-only in a scroll area, one unwrapped line per row, with a TextIndex
 * giving each line's start and length. The vertical scroll bar counts lines and the horizontal one
 * counts pixels. The content width starts from the index's widest candidates and grows when
 * painting meets a wider line. Painting, hit testing and measuring each lay out one line at a time
 * through layoutLine, using the current font and tab stop. The selection is two offsets into the
 * whole text, anchor and cursor, in either order; the mouse moves them, and copy turns their span
 * into LF-only text.
 */
#include "platform/documentview.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tolvane::platform {

namespace {
// Pixels kept clear at the top and left of the text; the content width counts the margin on both
// sides.
constexpr int margin = 4;
} // namespace

DocumentView::DocumentView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Builds an index even for the empty text, so every member reads a made index from the start.
    setDocumentText({});
}

void DocumentView::setDocumentText(const QString& text) {
    setDocumentText(text, indexText(text));
}

void DocumentView::setDocumentText(const QString& text, TextIndex index) {
    text_ = text;
    index_ = std::move(index);
    // Offsets into the old text mean nothing in the new one, so the selection collapses to the
    // start.
    anchor_ = cursor_ = 0;
    measureWidestLines();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void DocumentView::setTabStopDistance(qreal pixels) {
    tabStop_ = pixels;
    measureWidestLines();
    viewport()->update();
}

// Lays out only the lines the index names as widest and keeps the largest natural width; a wider
// line elsewhere is picked up later by paintEvent.
void DocumentView::measureWidestLines() {
    contentWidth_ = 0;
    for (const int line : index_.widest) {
        QTextLayout layout;
        layoutLine(layout, line);
        contentWidth_ = std::max(contentWidth_, layout.lineAt(0).naturalTextWidth());
    }
    updateScrollBars();
}

QString DocumentView::lineText(int line) const {
    if (line < 0 || line >= lineCount()) {
        return {};
    }
    return text_.mid(index_.starts[static_cast<std::size_t>(line)], index_.lineLength(text_, line));
}

QString DocumentView::selectedText() const {
    const qsizetype from = std::min(anchor_, cursor_);
    const qsizetype to = std::max(anchor_, cursor_);
    QString selected = text_.mid(from, to - from);
    // CR LF is replaced first so that each pair becomes one LF and not two; then a lone CR becomes
    // LF, so "a\r\nb\rc" gives "a\nb\nc".
    selected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    selected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return selected;
}

void DocumentView::selectAll() {
    anchor_ = 0;
    cursor_ = text_.size();
    viewport()->update();
}

void DocumentView::copy() const {
    // An empty selection leaves the clipboard untouched.
    if (anchor_ != cursor_) {
        QApplication::clipboard()->setText(selectedText());
    }
}

int DocumentView::lineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

int DocumentView::visibleLines() const {
    // The top margin is taken off before dividing: a 300-pixel viewport with 16-pixel lines gives
    // (300 - 4) / 16 = 18 lines, and never fewer than 1.
    return std::max(1, (viewport()->height() - margin) / lineHeight());
}

void DocumentView::updateScrollBars() {
    // The range counts top lines: 100 lines with 18 in sight give 0..82, and a text that fits
    // gives 0..0.
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - visibleLines()));
    verticalScrollBar()->setPageStep(visibleLines());
    verticalScrollBar()->setSingleStep(1);
    // With content 500.2 pixels wide, the width is 8 + 501 = 509, so a 400-pixel viewport scrolls
    // 0..109.
    const int width = 2 * margin + static_cast<int>(std::ceil(contentWidth_));
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 2);
}

void DocumentView::layoutLine(QTextLayout& layout, int line) const {
    layout.setText(lineText(line));
    layout.setFont(font());
    QTextOption option;
    option.setTabStopDistance(tabStop_);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid()) {
        textLine.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

void DocumentView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    const int first = verticalScrollBar()->value();
    // Draws up to two rows past the full ones so that rows cut off at the bottom edge are painted
    // too; with no lines, last is -1 and nothing is drawn.
    const int last = std::min(lineCount() - 1, first + visibleLines() + 1);
    const qsizetype from = std::min(anchor_, cursor_);
    const qsizetype to = std::max(anchor_, cursor_);
    const qreal left = margin - horizontalScrollBar()->value();
    QTextCharFormat selectedFormat;
    selectedFormat.setBackground(palette().brush(QPalette::Highlight));
    selectedFormat.setForeground(palette().brush(QPalette::HighlightedText));
    painter.setPen(palette().color(QPalette::Text));
    qreal widest = 0;
    for (int line = first; line <= last; ++line) {
        QTextLayout layout;
        layoutLine(layout, line);
        const qsizetype lineStart = index_.starts[static_cast<std::size_t>(line)];
        const qsizetype lineEnd = lineStart + index_.lineLength(text_, line);
        QList<QTextLayout::FormatRange> selections;
        // Turns the selection into line-relative columns: for a line starting at 10 with length 5
        // and a selection of 12..30, columns 2..5 give a range of start 2 and length 3.
        if (from < to && from <= lineEnd && to > lineStart) {
            const qsizetype selStart = std::max(from, lineStart) - lineStart;
            const qsizetype selEnd = std::min(to, lineEnd) - lineStart;
            selections.append(
                {static_cast<int>(selStart), static_cast<int>(selEnd - selStart), selectedFormat});
        }
        layout.draw(&painter, QPointF(left, margin + (line - first) * lineHeight()), selections);
        widest = std::max(widest, layout.lineAt(0).naturalTextWidth());
    }
    // contentWidth_ only grows here, until the next measureWidestLines recomputes it from the
    // index.
    if (widest > contentWidth_) {
        contentWidth_ = widest;
        updateScrollBars();
    }
}

void DocumentView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A resize changes both the number of visible lines and the viewport width, and both feed the
    // ranges.
    updateScrollBars();
}

void DocumentView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // A new font changes line widths, so the widest lines are measured again.
        measureWidestLines();
    }
    QAbstractScrollArea::changeEvent(event);
}

qsizetype DocumentView::offsetAt(const QPoint& viewportPoint) const {
    if (lineCount() == 0) {
        return 0;
    }
    // Rows count from the top margin: y = 40 with 16-pixel lines is row (40 - 4) / 16 = 2. Points
    // above the margin clamp to row 0, and points past the text clamp to the last line.
    const int row = (viewportPoint.y() - margin) / lineHeight();
    const int line =
        std::clamp(verticalScrollBar()->value() + std::max(0, row), 0, lineCount() - 1);
    QTextLayout layout;
    layoutLine(layout, line);
    const qreal x = viewportPoint.x() - margin + horizontalScrollBar()->value();
    // xToCursor gives the column nearest x; added to the line's start, it becomes an offset into
    // the whole text.
    const int column = layout.lineCount() > 0 ? layout.lineAt(0).xToCursor(x) : 0;
    return index_.starts[static_cast<std::size_t>(line)] + column;
}

void DocumentView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    cursor_ = offsetAt(event->position().toPoint());
    // With Shift held, the old anchor stays and the selection is extended.
    if (!(event->modifiers() & Qt::ShiftModifier)) {
        anchor_ = cursor_;
    }
    viewport()->update();
}

void DocumentView::mouseMoveEvent(QMouseEvent* event) {
    // Only a drag with the left button moves the cursor end; the anchor stays where the press put
    // it.
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    cursor_ = offsetAt(event->position().toPoint());
    viewport()->update();
}

void DocumentView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->key() == Qt::Key_Home && (event->modifiers() & Qt::ControlModifier)) {
        verticalScrollBar()->setValue(0);
    } else if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier)) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void DocumentView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, &DocumentView::copy);
    // Copy is offered only while a selection exists.
    copyAction->setEnabled(anchor_ != cursor_);
    menu.addAction(tr("Select &All"), this, &DocumentView::selectAll);
    menu.exec(event->globalPos());
}

} // namespace tolvane::platform
