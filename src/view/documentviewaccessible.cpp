// SPDX-License-Identifier: MIT
#include "view/documentviewaccessible.h"

#include "view/documentview.h"

#include <algorithm>
#include <mutex>

namespace tolvane::view {

namespace {

QAccessibleInterface* documentViewFactory(const QString& /*className*/, QObject* object) {
    // Returning nullptr for any other object lets Qt ask its other factories.
    if (auto* view = qobject_cast<DocumentView*>(object)) {
        return new DocumentViewAccessible(view);
    }
    return nullptr;
}

} // namespace

// The role is EditableText, but state() marks the text read-only and not editable.
DocumentViewAccessible::DocumentViewAccessible(DocumentView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

void DocumentViewAccessible::install() {
    // call_once keeps repeated or concurrent calls from installing the factory twice.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(documentViewFactory); });
}

DocumentView* DocumentViewAccessible::view() const {
    // The factory creates this interface only for a DocumentView, so the cast holds.
    return static_cast<DocumentView*>(widget());
}

QAccessible::State DocumentViewAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.editable = false;
    state.selectableText = true;
    return state;
}

QString DocumentViewAccessible::text(QAccessible::Text type) const {
    // The whole text, each line break given as one LF.
    if (type == QAccessible::Value) {
        return view()->accessibleText(0, -1);
    }
    return QAccessibleWidget::text(type);
}

void* DocumentViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

// There is at most one selection, index 0, and it exists only while anchor and caret differ. Its
// start is always the lower end, in LF-only offsets; any other index gives 0 and 0.
void DocumentViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && selectionCount() == 1) {
        *startOffset =
            view()->accessibleOffset(std::min(view()->anchorPosition(), view()->cursorPosition()));
        *endOffset =
            view()->accessibleOffset(std::max(view()->anchorPosition(), view()->cursorPosition()));
    }
}

int DocumentViewAccessible::selectionCount() const {
    return view()->anchorPosition() != view()->cursorPosition() ? 1 : 0;
}

void DocumentViewAccessible::addSelection(int startOffset, int endOffset) {
    // The view holds one selection, so adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void DocumentViewAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        // Collapses the selection onto the caret, which stays where it is.
        view()->setSelection(view()->cursorPosition(), view()->cursorPosition());
    }
}

void DocumentViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        // The start becomes the anchor and the end the caret, which is then scrolled into sight.
        view()->setSelection(view()->documentOffset(startOffset),
                             view()->documentOffset(endOffset));
    }
}

int DocumentViewAccessible::cursorPosition() const {
    return view()->accessibleOffset(view()->cursorPosition());
}

void DocumentViewAccessible::setCursorPosition(int position) {
    const qsizetype offset = view()->documentOffset(position);
    // Moving the caret this way also clears any selection.
    view()->setSelection(offset, offset);
}

QString DocumentViewAccessible::text(int startOffset, int endOffset) const {
    const int size = characterCount();
    const int from = std::clamp(startOffset, 0, size);
    // Clamped to the text, the end never before the start; a negative end means the end of the
    // text.
    const int to = endOffset < 0 ? size : std::clamp(endOffset, from, size);
    return view()->accessibleText(from, to);
}

// The piece of text of the kind asked for that holds the position, in the text assistive
// technology is given. The pieces of each kind follow one another without gap or overlap, so
// that walking from one to the next always moves on: a line runs to the next one's start, its
// line break included; a word from its start to the next word's start (the first one of a line
// from the line's start, the last one to the next line's start).
std::pair<int, int>
DocumentViewAccessible::pieceAt(int offset, QAccessible::TextBoundaryType boundaryType) const {
    const int size = characterCount();
    offset = std::clamp(offset, 0, size);
    // With no boundary asked for, or no text at all, the piece is the whole text.
    if (boundaryType == QAccessible::NoBoundary || size == 0) {
        return {0, size};
    }
    // At the end the piece is empty, which is where textAfterOffset stops.
    if (offset == size) {
        return {size, size};
    }
    const DocumentView& shown = *view();
    if (boundaryType == QAccessible::CharBoundary) {
        // Two units are enough to tell a surrogate pair, which is one piece.
        const QString at = shown.accessibleText(offset, offset + 2);
        return {offset, offset + (at.size() == 2 && at.at(0).isHighSurrogate() ? 2 : 1)};
    }
    // The line is found through the document offset. Its piece runs to the next line's start, so
    // it includes the LF.
    const int line = shown.lineOf(shown.documentOffset(offset));
    const int lineStart = shown.accessibleOffset(shown.lineStart(line));
    const int nextLine =
        line + 1 < shown.lineCount() ? shown.accessibleOffset(shown.lineStart(line + 1)) : size;
    // Every kind other than character and word, such as sentence or paragraph, is given as a line.
    if (boundaryType != QAccessible::WordBoundary) {
        return {lineStart, nextLine};
    }
    int start = lineStart;
    int end = nextLine;
    // If "foo bar\n" starts at 10 and the next line at 18, offset 15 passes the starts 10 and 14
    // and gives {14, 18}, "bar\n".
    for (const qsizetype column : shown.wordStarts(line)) {
        const int wordStart = lineStart + static_cast<int>(column);
        if (wordStart <= offset) {
            start = wordStart;
        } else {
            end = wordStart;
            break;
        }
    }
    return {start, end};
}

QString DocumentViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    const auto [start, end] = pieceAt(offset, boundaryType);
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

QString DocumentViewAccessible::textBeforeOffset(int offset,
                                                 QAccessible::TextBoundaryType boundaryType,
                                                 int* startOffset, int* endOffset) const {
    const auto [start, end] = pieceAt(offset, boundaryType);
    static_cast<void>(end);
    // Pieces abut, so start - 1 lies in the piece just before. At the text's start there is none,
    // and 0, 0 is returned.
    if (start <= 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString DocumentViewAccessible::textAfterOffset(int offset,
                                                QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const {
    const auto [start, end] = pieceAt(offset, boundaryType);
    static_cast<void>(start);
    const int size = characterCount();
    // The next piece starts at this one's end; past the last there is none, so size, size is
    // returned.
    if (end >= size) {
        *startOffset = *endOffset = size;
        return {};
    }
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

int DocumentViewAccessible::characterCount() const {
    return view()->accessibleLength();
}

QRect DocumentViewAccessible::characterRect(int offset) const {
    const QRect inViewport = view()->characterRect(view()->documentOffset(offset));
    // A null rectangle from the view is passed on empty; otherwise it is moved from viewport to
    // screen coordinates.
    if (inViewport.isNull()) {
        return {};
    }
    return QRect(view()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

int DocumentViewAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint inViewport = view()->viewport()->mapFromGlobal(point);
    // Points outside the viewport give -1.
    if (!view()->viewport()->rect().contains(inViewport)) {
        return -1;
    }
    return view()->accessibleOffset(view()->offsetAt(inViewport));
}

void DocumentViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The end and then the start, so that as much as fits comes into sight.
    view()->showPosition(view()->documentOffset(endIndex));
    view()->showPosition(view()->documentOffset(startIndex));
}

QString DocumentViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One font and colour throughout.
    *startOffset = 0;
    *endOffset = characterCount();
    // One run covers the whole text, so the offset does not matter.
    static_cast<void>(offset);
    return {};
}

} // namespace tolvane::view
