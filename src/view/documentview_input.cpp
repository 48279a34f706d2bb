// SPDX-License-Identifier: MIT
// The document view's caret and selection as the keyboard and the mouse move them, the
// clipboard, and the caret's blinking.
#include "view/documentview.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace tolvane::view {

// Both ends are clamped to the document, so a caller such as assistive technology may pass
// positions past either end. The call goes through moveCursor with extend set, so the anchor just
// stored is kept. Unlike the user's own moves, this does not publish the primary selection.
void DocumentView::setSelection(qsizetype anchor, qsizetype cursor) {
    const qsizetype size = document_->size();
    anchor_ = std::clamp<qsizetype>(anchor, 0, size);
    moveCursor(std::clamp<qsizetype>(cursor, 0, size), true);
}

// The anchor goes to 0 and the caret to the end. On an empty document both are 0, so nothing is
// selected and selectionChangedByUser publishes nothing.
void DocumentView::selectAll() {
    anchor_ = 0;
    moveCursor(document_->size(), true);
    selectionChangedByUser();
}

// With nothing selected the clipboard keeps whatever it held. selectedText gives every line break
// as one LF.
void DocumentView::copy() const {
    if (anchor_ != cursor_) {
        QApplication::clipboard()->setText(selectedText());
    }
}

// Only selections the user makes reach the primary selection; setSelection does not call this. An
// empty selection leaves the primary selection as it was.
void DocumentView::selectionChangedByUser() {
    QClipboard* clipboard = QApplication::clipboard();
    if (anchor_ != cursor_ && clipboard->supportsSelection()) {
        clipboard->setText(selectedText(), QClipboard::Selection);
    }
}

// Every change of caret or selection goes through here. It collapses the anchor onto the caret
// unless extending, scrolls the caret into sight, and makes the caret visible at once.
// Accessibility events carry offsets in the LF-only text, and each is sent only when its part
// actually changed.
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
    // The width text can use, without the margin on either side.
    const int room = viewport()->width() - 2 * margin;
    if (x < horizontal->value()) {
        horizontal->setValue(x);
    } else if (x > horizontal->value() + room) {
        // contentWidth_ covers only the lines measured so far, and QScrollBar clamps setValue to
        // its range. So the range is widened first, or the position could not be reached.
        if (x > horizontal->maximum()) {
            contentWidth_ = std::max(contentWidth_, static_cast<qreal>(x));
            updateScrollBars();
        }
        // Puts the position at the right edge of the room.
        horizontal->setValue(x - room);
    }
}

// The caret shows at once on every restart when focused, so it never vanishes just after a move.
// Each tick toggles it, hence half the flash time per tick. A flash time of 0 or less stops the
// timer and leaves the caret steady.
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
        // Only the caret's character rectangle, widened by two pixels each side, is repainted, not
        // the whole viewport.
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

// Clearing goalX_ makes the next Up or Down aim from where the click put the caret. With Shift,
// the selection extends from the existing anchor.
void DocumentView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    goalX_ = -1;
    moveCursor(offsetAt(event->position().toPoint()),
               (event->modifiers() & Qt::ShiftModifier) != 0);
}

// A drag extends the selection from the press; the primary selection is published only on release,
// not on every move.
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

// The press that came before the double click has already moved the caret; this replaces its
// selection with the word.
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
    // Either boundary search gives -1 when there is none, and the checks below turn that into the
    // line's start or end. For "foo bar", a click at column 5 gives start 4 and end 7, selecting
    // "bar". A click at column 3, on a boundary, selects the blank from 3 to 4.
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
    // Copy and Select All are matched first, as their keys would otherwise be taken for plain
    // movement or passed on.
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
    // goalX_ is taken from the caret on the first Up or Down and put back after each move. A run
    // of moves keeps aiming at that x: from x 120, a short line leaves the caret at its end, and
    // the next long line returns it to 120. The target is clamped to existing lines; an empty
    // document gives 0.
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
        // The view scrolls by a page before the caret moves by the same count, so the caret keeps
        // its place on the screen unless the scroll bar hits its end.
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
        // lineEnd stops before the line break; Ctrl goes to the end of the whole document.
        moveCursor(control ? document_->size() : lineEnd(line), extend);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Unhandled keys have already returned; only Shift moves publish the primary selection.
    if (extend) {
        selectionChangedByUser();
    }
}

// The menu is built anew for each opening. Its shortcuts are only shown as hints, since the keys
// themselves are handled in keyPressEvent.
void DocumentView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, &DocumentView::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(anchor_ != cursor_);
    QAction* all = menu.addAction(tr("Select &All"), this, &DocumentView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
}

} // namespace tolvane::view
