// SPDX-License-Identifier: MIT
#pragma once

#include "text/document.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>

#include <vector>

class QTextLayout;

namespace tolvane::text {
class ShownLine;
}

namespace tolvane::view {

// A read-only view of a plain-text document with tab stops. It lays out only the lines in
// sight, so showing a listing of a million lines costs no more than showing a short one. Each
// line is laid out left to right with its fields isolated (see ShownLine). The caret moves
// with the arrow keys, Home/End, Ctrl+Home/End and PgUp/PgDn, and Shift extends the selection;
// the selection can be copied and becomes the primary selection where the system has one.
// Assistive technology reads it through a text interface of its own.
class DocumentView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit DocumentView(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(DocumentView)

    // Shows a text held whole.
    void setDocumentText(const QString& text);
    void setDocument(text::SharedDocument document);
    void setTabStopDistance(qreal pixels);
    [[nodiscard]] qreal tabStopDistance() const { return tabStop_; }

    [[nodiscard]] const text::SharedDocument& document() const { return document_; }
    [[nodiscard]] int lineCount() const { return document_->lineCount(); }
    // A line as shown, without its line break.
    [[nodiscard]] QString lineText(int line) const;
    // The line that holds a position of the text, and where lines begin and end.
    [[nodiscard]] int lineOf(qsizetype offset) const { return document_->lineOf(offset); }
    [[nodiscard]] qsizetype lineStart(int line) const { return document_->lineStart(line); }
    [[nodiscard]] qsizetype lineEnd(int line) const { return document_->lineEnd(line); }

    [[nodiscard]] qsizetype cursorPosition() const { return cursor_; }
    [[nodiscard]] qsizetype anchorPosition() const { return anchor_; }
    // Selects from anchor to cursor (the same for none) and shows the caret's place.
    void setSelection(qsizetype anchor, qsizetype cursor);
    // The selection with line breaks as LF, as it goes to the clipboard.
    [[nodiscard]] QString selectedText() const;
    void selectAll();
    void copy() const;

    // Assistive technology is given the text as the clipboard gets it and as Qt's own text
    // widgets give it: each line break one LF. These map positions between that text and the
    // document's, and give parts of it.
    [[nodiscard]] int accessibleOffset(qsizetype offset) const;
    [[nodiscard]] qsizetype documentOffset(int accessibleOffset) const;
    [[nodiscard]] int accessibleLength() const;
    // From one position up to another, or to the end for -1.
    [[nodiscard]] QString accessibleText(int from, int to) const;

    // Where the words of a line start, as columns of the line: a word is what
    // QTextBoundaryFinder takes for one, begun by a letter, digit or sign that is no blank.
    [[nodiscard]] std::vector<qsizetype> wordStarts(int line) const;

    // Scrolls so that a position of the text is in sight; the caret stays where it is.
    void showPosition(qsizetype offset);
    // Where a character stands in the viewport, and which character stands at a point.
    [[nodiscard]] QRect characterRect(qsizetype offset) const;
    [[nodiscard]] qsizetype offsetAt(const QPoint& viewportPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Between the viewport's edges and the text, in pixels.
    static constexpr int margin = 4;

    void measureWidestLines();
    void countLineBreaks();
    void updateScrollBars();
    void layoutLine(QTextLayout& layout, const text::ShownLine& shown) const;
    // The x of a position within its line, in document pixels.
    [[nodiscard]] qreal xOf(qsizetype offset) const;
    [[nodiscard]] qsizetype offsetInLineAt(int line, qreal x) const;
    [[nodiscard]] int lineHeight() const;
    [[nodiscard]] int visibleLines() const;
    // The next or previous place the caret may stand: never inside CR LF or a surrogate pair.
    [[nodiscard]] qsizetype nextPosition(qsizetype offset) const;
    [[nodiscard]] qsizetype previousPosition(qsizetype offset) const;
    // The start of the next or the previous word, across lines (Ctrl with the arrow keys).
    [[nodiscard]] qsizetype nextWordStart(qsizetype offset) const;
    [[nodiscard]] qsizetype previousWordStart(qsizetype offset) const;
    // How many CR LF line breaks stand before the start of a line.
    [[nodiscard]] int crLfBefore(int line) const;
    void moveCursor(qsizetype cursor, bool extend);
    void restartBlinking();
    void selectionChangedByUser();

    // Only the index's widest candidates are measured; lines seen while painting widen the
    // sideways range.
    text::SharedDocument document_;
    // Where not every line break is CR LF, how many are before each line; empty where all are.
    std::vector<int> crLfBefore_;
    qreal contentWidth_ = 0;
    qreal tabStop_ = 80.0;
    qsizetype anchor_ = 0;
    qsizetype cursor_ = 0;
    qreal goalX_ = -1; // where Up and Down aim, kept across lines shorter than it
    bool caretShown_ = false;
    QBasicTimer blink_;
};

} // namespace tolvane::view
