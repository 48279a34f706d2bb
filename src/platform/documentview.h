#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include "platform/textindex.h"

class QTextLayout;

namespace tolvane::platform {

// A read-only view of a plain-text document with tab stops. It lays out only the lines in
// sight, so showing a listing of 100,000 lines costs one pass to find the line starts. The
// user can select text with the mouse or the keyboard and copy it.
class DocumentView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit DocumentView(QWidget* parent = nullptr);

    void setDocumentText(const QString& text);
    // The same, with the text's line index already made.
    void setDocumentText(const QString& text, TextIndex index);
    void setTabStopDistance(qreal pixels);
    [[nodiscard]] qreal tabStopDistance() const { return tabStop_; }

    [[nodiscard]] int lineCount() const { return index_.lineCount(); }
    // A line as shown, without its line break.
    [[nodiscard]] QString lineText(int line) const;
    // The selection with line breaks as LF, as it goes to the clipboard.
    [[nodiscard]] QString selectedText() const;
    void selectAll();
    void copy() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void measureWidestLines();
    void updateScrollBars();
    void layoutLine(QTextLayout& layout, int line) const;
    [[nodiscard]] qsizetype offsetAt(const QPoint& viewportPoint) const;
    [[nodiscard]] int lineHeight() const;
    [[nodiscard]] int visibleLines() const;

    QString text_;
    // Only the index's widest candidates are measured; lines seen while painting widen the
    // sideways range.
    TextIndex index_;
    qreal contentWidth_ = 0;
    qreal tabStop_ = 80.0;
    qsizetype anchor_ = 0;
    qsizetype cursor_ = 0;
};

} // namespace tolvane::platform
