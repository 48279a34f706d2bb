// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>

namespace tolvane::view {

class DocumentView;

// What assistive technology gets of the document view: a read-only, multi-line text with the
// whole text interface (the text by character, word and line, the caret and the selection),
// as a read-only QPlainTextEdit would give it. It lays out nothing but the lines it is asked
// about.
class DocumentViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DocumentViewAccessible(DocumentView* view);

    // Makes Qt's accessibility use this interface for every DocumentView.
    static void install();

    [[nodiscard]] QAccessible::State state() const override;
    [[nodiscard]] QString text(QAccessible::Text type) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    [[nodiscard]] int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    [[nodiscard]] int cursorPosition() const override;
    void setCursorPosition(int position) override;
    [[nodiscard]] QString text(int startOffset, int endOffset) const override;
    [[nodiscard]] QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const override;
    [[nodiscard]] QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const override;
    [[nodiscard]] QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                       int* startOffset, int* endOffset) const override;
    [[nodiscard]] int characterCount() const override;
    [[nodiscard]] QRect characterRect(int offset) const override;
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    [[nodiscard]] QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    [[nodiscard]] DocumentView* view() const;
    // The boundaries of the piece of text of that kind around an offset.
    [[nodiscard]] std::pair<int, int> pieceAt(int offset,
                                              QAccessible::TextBoundaryType boundaryType) const;
};

} // namespace tolvane::view
