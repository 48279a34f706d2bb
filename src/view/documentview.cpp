// SPDX-License-Identifier: MIT
#include "view/documentview.h"

#include "text/shownline.h"
#include "text/textdocument.h"
#include "view/documentviewaccessible.h"
#include "view/fieldstops.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvane::platform {

namespace {
constexpr int margin = 4;
} // namespace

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
    setDocument(std::make_shared<TextDocument>(text));
}

void DocumentView::setDocument(SharedDocument document) {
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
    QAccessibleTextCursorEvent moved(this, 0);
    QAccessible::updateAccessibility(&moved);
}

void DocumentView::setTabStopDistance(qreal pixels) {
    tabStop_ = pixels;
    measureWidestLines();
    viewport()->update();
}

void DocumentView::measureWidestLines() {
    contentWidth_ = 0;
    for (const int line : document_->widestLines()) {
        QTextLayout layout;
        layoutLine(layout, ShownLine(lineText(line)));
        contentWidth_ = std::max(contentWidth_, layout.lineAt(0).naturalTextWidth());
    }
    updateScrollBars();
}

QString DocumentView::lineText(int line) const {
    if (line < 0 || line >= lineCount()) {
        return {};
    }
    return document_->line(line);
}

void DocumentView::countLineBreaks() {
    crLfBefore_.clear();
    if (document_->onlyCrLf()) {
        return;
    }
    const int lines = lineCount();
    crLfBefore_.reserve(static_cast<std::size_t>(lines));
    int count = 0;
    for (int line = 0; line < lines; ++line) {
        crLfBefore_.push_back(count);
        count += line + 1 < lines && lineStart(line + 1) - lineEnd(line) == 2 ? 1 : 0;
    }
}

int DocumentView::crLfBefore(int line) const {
    return crLfBefore_.empty() ? line : crLfBefore_[static_cast<std::size_t>(line)];
}

int DocumentView::accessibleOffset(qsizetype offset) const {
    offset = std::clamp<qsizetype>(offset, 0, document_->size());
    if (lineCount() == 0) {
        return static_cast<int>(offset);
    }
    const int line = lineOf(offset);
    // On the LF of a CR LF: the one LF the line break is.
    const bool onLf =
        offset > lineEnd(line) && line + 1 < lineCount() && crLfBefore(line + 1) > crLfBefore(line);
    return static_cast<int>(offset - crLfBefore(line) - (onLf ? 1 : 0));
}

qsizetype DocumentView::documentOffset(int accessibleOffset) const {
    if (lineCount() == 0 || accessibleOffset <= 0) {
        return std::clamp<qsizetype>(accessibleOffset, 0, document_->size());
    }
    // The last line that starts at or before the position.
    int low = 0;
    int high = lineCount() - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (lineStart(middle) - crLfBefore(middle) <= accessibleOffset) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return std::min<qsizetype>(accessibleOffset + crLfBefore(low), document_->size());
}

int DocumentView::accessibleLength() const {
    return accessibleOffset(document_->size());
}

QString DocumentView::accessibleText(int from, int to) const {
    const qsizetype start = documentOffset(from);
    const qsizetype end = to < 0 ? document_->size() : std::max(start, documentOffset(to));
    QString shown = document_->text(start, end);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

std::vector<qsizetype> DocumentView::wordStarts(int line) const {
    const QString text = lineText(line);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    std::vector<qsizetype> starts;
    for (qsizetype at = 0; at >= 0 && at < text.size(); at = words.toNextBoundary()) {
        if ((words.boundaryReasons() & QTextBoundaryFinder::StartOfItem) != 0 &&
            !text.at(at).isSpace()) {
            starts.push_back(at);
        }
    }
    return starts;
}

qsizetype DocumentView::nextWordStart(qsizetype offset) const {
    if (lineCount() == 0) {
        return offset;
    }
    const int line = lineOf(offset);
    const qsizetype column = offset - lineStart(line);
    for (const qsizetype start : wordStarts(line)) {
        if (start > column) {
            return lineStart(line) + start;
        }
    }
    return line + 1 < lineCount() ? lineStart(line + 1) : lineEnd(line);
}

qsizetype DocumentView::previousWordStart(qsizetype offset) const {
    if (lineCount() == 0) {
        return offset;
    }
    int line = lineOf(offset);
    qsizetype column = std::min(offset, lineEnd(line)) - lineStart(line);
    if (column == 0) {
        if (line == 0) {
            return 0;
        }
        --line;
        column = lineEnd(line) - lineStart(line) + 1;
    }
    const std::vector<qsizetype> starts = wordStarts(line);
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
        if (*start < column) {
            return lineStart(line) + *start;
        }
    }
    return lineStart(line);
}

QString DocumentView::selectedText() const {
    const qsizetype from = std::min(anchor_, cursor_);
    const qsizetype to = std::max(anchor_, cursor_);
    QString selected = document_->text(from, to);
    selected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    selected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return selected;
}

void DocumentView::setSelection(qsizetype anchor, qsizetype cursor) {
    const qsizetype size = document_->size();
    anchor_ = std::clamp<qsizetype>(anchor, 0, size);
    moveCursor(std::clamp<qsizetype>(cursor, 0, size), true);
}

void DocumentView::selectAll() {
    anchor_ = 0;
    moveCursor(document_->size(), true);
    selectionChangedByUser();
}

void DocumentView::copy() const {
    if (anchor_ != cursor_) {
        QApplication::clipboard()->setText(selectedText());
    }
}

void DocumentView::selectionChangedByUser() {
    QClipboard* clipboard = QApplication::clipboard();
    if (anchor_ != cursor_ && clipboard->supportsSelection()) {
        clipboard->setText(selectedText(), QClipboard::Selection);
    }
}

int DocumentView::lineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

int DocumentView::visibleLines() const {
    return std::max(1, (viewport()->height() - margin) / lineHeight());
}

void DocumentView::updateScrollBars() {
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - visibleLines()));
    verticalScrollBar()->setPageStep(visibleLines());
    verticalScrollBar()->setSingleStep(1);
    const int width = 2 * margin + static_cast<int>(std::ceil(contentWidth_));
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 2);
}

void DocumentView::layoutLine(QTextLayout& layout, const ShownLine& shown) const {
    layOutOnScreen(layout, shown.text(), font(), tabStop_);
}

qreal DocumentView::xOf(qsizetype offset) const {
    const int line = lineOf(offset);
    const ShownLine shown(lineText(line));
    QTextLayout layout;
    layoutLine(layout, shown);
    const qsizetype column = std::min(offset, lineEnd(line)) - lineStart(line);
    return layout.lineAt(0).cursorToX(static_cast<int>(shown.toShown(column)));
}

qsizetype DocumentView::offsetInLineAt(int line, qreal x) const {
    const ShownLine shown(lineText(line));
    QTextLayout layout;
    layoutLine(layout, shown);
    const int column = layout.lineAt(0).xToCursor(x);
    return lineStart(line) + shown.toLine(column);
}

QRect DocumentView::characterRect(qsizetype offset) const {
    if (lineCount() == 0 || offset < 0 || offset > document_->size()) {
        return {};
    }
    const int line = lineOf(offset);
    const ShownLine shown(lineText(line));
    QTextLayout layout;
    layoutLine(layout, shown);
    const qsizetype column = std::min(offset, lineEnd(line)) - lineStart(line);
    const int at = static_cast<int>(shown.toShown(column));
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
    if (left > right) {
        left = right = layout.lineAt(0).cursorToX(at);
    }
    const int top = margin + (line - verticalScrollBar()->value()) * lineHeight();
    const int x = margin - horizontalScrollBar()->value() + static_cast<int>(std::floor(left));
    return {x, top, std::max(1, static_cast<int>(std::ceil(right - left))), lineHeight()};
}

qsizetype DocumentView::offsetAt(const QPoint& viewportPoint) const {
    if (lineCount() == 0) {
        return 0;
    }
    const int row = (viewportPoint.y() - margin) / lineHeight();
    const int line =
        std::clamp(verticalScrollBar()->value() + std::max(0, row), 0, lineCount() - 1);
    return offsetInLineAt(line, viewportPoint.x() - margin + horizontalScrollBar()->value());
}

qsizetype DocumentView::nextPosition(qsizetype offset) const {
    const qsizetype size = document_->size();
    if (offset >= size) {
        return size;
    }
    // Past a line's end the caret goes over the whole line break.
    const int line = lineOf(offset);
    if (offset >= lineEnd(line)) {
        return line + 1 < lineCount() ? lineStart(line + 1) : size;
    }
    const QString text = lineText(line);
    const qsizetype column = offset - lineStart(line);
    const bool pair = text[column].isHighSurrogate() && column + 1 < text.size() &&
                      text[column + 1].isLowSurrogate();
    return offset + (pair ? 2 : 1);
}

qsizetype DocumentView::previousPosition(qsizetype offset) const {
    if (offset <= 0) {
        return 0;
    }
    const int line = lineOf(offset);
    if (offset > lineEnd(line)) {
        return lineEnd(line);
    }
    if (offset == lineStart(line)) {
        return lineEnd(line - 1);
    }
    const QString text = lineText(line);
    const qsizetype column = offset - lineStart(line);
    const bool pair =
        text[column - 1].isLowSurrogate() && column >= 2 && text[column - 2].isHighSurrogate();
    return offset - (pair ? 2 : 1);
}

void DocumentView::moveCursor(qsizetype cursor, bool extend) {
    const qsizetype oldCursor = cursor_;
    const qsizetype oldAnchor = anchor_;
    cursor_ = cursor;
    if (!extend) {
        anchor_ = cursor_;
    }
    showPosition(cursor_);
    restartBlinking();
    viewport()->update();
    if (cursor_ != oldCursor) {
        QAccessibleTextCursorEvent moved(this, accessibleOffset(cursor_));
        QAccessible::updateAccessibility(&moved);
    }
    if (cursor_ != oldCursor || anchor_ != oldAnchor) {
        QAccessibleTextSelectionEvent selected(this, accessibleOffset(std::min(anchor_, cursor_)),
                                               accessibleOffset(std::max(anchor_, cursor_)));
        QAccessible::updateAccessibility(&selected);
    }
}

void DocumentView::showPosition(qsizetype offset) {
    if (lineCount() == 0) {
        return;
    }
    const int line = lineOf(offset);
    QScrollBar* vertical = verticalScrollBar();
    if (line < vertical->value()) {
        vertical->setValue(line);
    } else if (line >= vertical->value() + visibleLines()) {
        vertical->setValue(line - visibleLines() + 1);
    }
    QScrollBar* horizontal = horizontalScrollBar();
    const int x = static_cast<int>(xOf(offset));
    const int room = viewport()->width() - 2 * margin;
    if (x < horizontal->value()) {
        horizontal->setValue(x);
    } else if (x > horizontal->value() + room) {
        if (x > horizontal->maximum()) {
            contentWidth_ = std::max(contentWidth_, static_cast<qreal>(x));
            updateScrollBars();
        }
        horizontal->setValue(x - room);
    }
}

void DocumentView::restartBlinking() {
    caretShown_ = hasFocus();
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0) {
        blink_.start(flash / 2, this);
    } else {
        blink_.stop();
    }
}

void DocumentView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        viewport()->update(characterRect(cursor_).adjusted(-2, 0, 2, 0));
        return;
    }
    QAbstractScrollArea::timerEvent(event);
}

void DocumentView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlinking();
    viewport()->update();
}

void DocumentView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    caretShown_ = false;
    viewport()->update();
}

void DocumentView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    const int first = verticalScrollBar()->value();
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
        const ShownLine shown(lineText(line));
        QTextLayout layout;
        layoutLine(layout, shown);
        const qsizetype lineBegin = lineStart(line);
        const qsizetype lineFinish = lineEnd(line);
        QList<QTextLayout::FormatRange> selections;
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
        widest = std::max(widest, layout.lineAt(0).naturalTextWidth());
    }
    if (widest > contentWidth_) {
        contentWidth_ = widest;
        updateScrollBars();
    }
}

void DocumentView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void DocumentView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        measureWidestLines();
    }
    QAbstractScrollArea::changeEvent(event);
}

void DocumentView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    goalX_ = -1;
    moveCursor(offsetAt(event->position().toPoint()),
               (event->modifiers() & Qt::ShiftModifier) != 0);
}

void DocumentView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    moveCursor(offsetAt(event->position().toPoint()), true);
}

void DocumentView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        selectionChangedByUser();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void DocumentView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || lineCount() == 0) {
        return;
    }
    // The word under the pointer, as the system's word boundaries find it.
    const qsizetype at = offsetAt(event->position().toPoint());
    const int line = lineOf(at);
    const QString text = lineText(line);
    const qsizetype column = at - lineStart(line);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(column);
    qsizetype start = words.isAtBoundary() ? column : words.toPreviousBoundary();
    words.setPosition(column);
    qsizetype end = words.toNextBoundary();
    if (start < 0) {
        start = 0;
    }
    if (end < 0) {
        end = text.size();
    }
    anchor_ = lineStart(line) + start;
    moveCursor(lineStart(line) + end, true);
    selectionChangedByUser();
}

void DocumentView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    const int line = lineOf(cursor_);
    auto vertical = [&](int lines) {
        if (goalX_ < 0) {
            goalX_ = xOf(cursor_);
        }
        const int target = std::clamp(line + lines, 0, std::max(0, lineCount() - 1));
        const qreal goal = goalX_;
        moveCursor(offsetInLineAt(target, goal), extend);
        goalX_ = goal;
    };
    switch (event->key()) {
    case Qt::Key_Left:
        goalX_ = -1;
        moveCursor(control ? previousWordStart(cursor_) : previousPosition(cursor_), extend);
        break;
    case Qt::Key_Right:
        goalX_ = -1;
        moveCursor(control ? nextWordStart(cursor_) : nextPosition(cursor_), extend);
        break;
    case Qt::Key_Up:
        vertical(-1);
        break;
    case Qt::Key_Down:
        vertical(1);
        break;
    case Qt::Key_PageUp:
        verticalScrollBar()->setValue(verticalScrollBar()->value() - visibleLines());
        vertical(-visibleLines());
        break;
    case Qt::Key_PageDown:
        verticalScrollBar()->setValue(verticalScrollBar()->value() + visibleLines());
        vertical(visibleLines());
        break;
    case Qt::Key_Home:
        goalX_ = -1;
        moveCursor(control ? 0 : lineStart(line), extend);
        break;
    case Qt::Key_End:
        goalX_ = -1;
        moveCursor(control ? document_->size() : lineEnd(line), extend);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (extend) {
        selectionChangedByUser();
    }
}

void DocumentView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, &DocumentView::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(anchor_ != cursor_);
    QAction* all = menu.addAction(tr("Select &All"), this, &DocumentView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
}

} // namespace tolvane::platform
