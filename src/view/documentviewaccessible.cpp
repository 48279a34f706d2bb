// SPDX-License-Identifier: MIT
#include "view/documentviewaccessible.h"

#include "view/documentview.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <mutex>

namespace tolvane::platform {

namespace {

QAccessibleInterface* documentViewFactory(const QString& /*className*/, QObject* object) {
    if (auto* view = qobject_cast<DocumentView*>(object)) {
        return new DocumentViewAccessible(view);
    }
    return nullptr;
}

} // namespace

DocumentViewAccessible::DocumentViewAccessible(DocumentView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

void DocumentViewAccessible::install() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(documentViewFactory); });
}

DocumentView* DocumentViewAccessible::view() const {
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
    if (type == QAccessible::Value) {
        return view()->documentText();
    }
    return QAccessibleWidget::text(type);
}

void* DocumentViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void DocumentViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && selectionCount() == 1) {
        *startOffset =
            static_cast<int>(std::min(view()->anchorPosition(), view()->cursorPosition()));
        *endOffset = static_cast<int>(std::max(view()->anchorPosition(), view()->cursorPosition()));
    }
}

int DocumentViewAccessible::selectionCount() const {
    return view()->anchorPosition() != view()->cursorPosition() ? 1 : 0;
}

void DocumentViewAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void DocumentViewAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        view()->setSelection(view()->cursorPosition(), view()->cursorPosition());
    }
}

void DocumentViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        view()->setSelection(startOffset, endOffset);
    }
}

int DocumentViewAccessible::cursorPosition() const {
    return static_cast<int>(view()->cursorPosition());
}

void DocumentViewAccessible::setCursorPosition(int position) {
    view()->setSelection(position, position);
}

QString DocumentViewAccessible::text(int startOffset, int endOffset) const {
    const QString& all = view()->documentText();
    const int from = std::clamp(startOffset, 0, static_cast<int>(all.size()));
    const int to = endOffset < 0 ? static_cast<int>(all.size())
                                 : std::clamp(endOffset, from, static_cast<int>(all.size()));
    return all.mid(from, to - from);
}

std::pair<int, int>
DocumentViewAccessible::pieceAt(int offset, QAccessible::TextBoundaryType boundaryType) const {
    const QString& all = view()->documentText();
    const int size = static_cast<int>(all.size());
    offset = std::clamp(offset, 0, size);
    if (boundaryType == QAccessible::NoBoundary || size == 0) {
        return {0, size};
    }
    const int line = view()->lineOf(offset);
    const int lineStart = static_cast<int>(view()->lineStart(line));
    // A line runs to the start of the next one, its line break included.
    const int nextLine =
        line + 1 < view()->lineCount() ? static_cast<int>(view()->lineStart(line + 1)) : size;
    if (boundaryType == QAccessible::LineBoundary ||
        boundaryType == QAccessible::ParagraphBoundary ||
        boundaryType == QAccessible::SentenceBoundary) {
        return {lineStart, nextLine};
    }
    if (offset == size) {
        return {size, size};
    }
    if (boundaryType == QAccessible::CharBoundary) {
        const bool pair = (all[offset].isHighSurrogate() && offset + 1 < size) ||
                          (all[offset] == QLatin1Char('\r') && offset + 1 < size &&
                           all[offset + 1] == QLatin1Char('\n'));
        return {offset, offset + (pair ? 2 : 1)};
    }
    // Words, within the line's text.
    const QString lineText = all.mid(lineStart, nextLine - lineStart);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, lineText);
    const int column = offset - lineStart;
    words.setPosition(column);
    int start = words.isAtBoundary() && (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                    ? column
                    : static_cast<int>(words.toPreviousBoundary());
    words.setPosition(column);
    int end = static_cast<int>(words.toNextBoundary());
    start = std::max(0, start);
    end = end < 0 ? static_cast<int>(lineText.size()) : end;
    return {lineStart + start, lineStart + end};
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
    if (end >= size) {
        *startOffset = *endOffset = size;
        return {};
    }
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

int DocumentViewAccessible::characterCount() const {
    return static_cast<int>(view()->documentText().size());
}

QRect DocumentViewAccessible::characterRect(int offset) const {
    const QRect inViewport = view()->characterRect(offset);
    if (inViewport.isNull()) {
        return {};
    }
    return QRect(view()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

int DocumentViewAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint inViewport = view()->viewport()->mapFromGlobal(point);
    if (!view()->viewport()->rect().contains(inViewport)) {
        return -1;
    }
    return static_cast<int>(view()->offsetAt(inViewport));
}

void DocumentViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The end and then the start, so that as much as fits comes into sight.
    view()->showPosition(endIndex);
    view()->showPosition(startIndex);
}

QString DocumentViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One font and colour throughout.
    *startOffset = 0;
    *endOffset = characterCount();
    static_cast<void>(offset);
    return {};
}

} // namespace tolvane::platform
