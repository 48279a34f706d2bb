// SPDX-License-Identifier: MIT
// The document view's positions: where the caret may stand, words, the selection's text, and
// the text as assistive technology is given it.
#include "view/documentview.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace tolvane::view {

// Where every break is CR LF, the table stays empty and crLfBefore answers with the line number
// itself. Otherwise a break counts as CR LF when two characters lie between a line's end and the
// next line's start. For breaks LF, CR LF, LF the entries are 0, 0, 1, 1.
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

// line must lie in [0, lineCount()).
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
    // -1 means to the end, and the end never falls before the start.
    const qsizetype end = to < 0 ? document_->size() : std::max(start, documentOffset(to));
    QString shown = document_->text(start, end);
    // CR LF is replaced before a lone CR, or each CR LF would turn into two LFs.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

std::vector<qsizetype> DocumentView::wordStarts(int line) const {
    const QString text = lineText(line);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    std::vector<qsizetype> starts;
    // A new finder stands at position 0, which the first turn checks. toNextBoundary gives -1
    // after the last boundary, which ends the loop. Boundaries that start an item but fall on
    // whitespace are skipped.
    for (qsizetype at = 0; at >= 0 && at < text.size(); at = words.toNextBoundary()) {
        if ((words.boundaryReasons() & QTextBoundaryFinder::StartOfItem) != 0 &&
            !text.at(at).isSpace()) {
            starts.push_back(at);
        }
    }
    return starts;
}

// Gives the first word start after the caret on its line. Failing that, it gives the next line's
// start, or the end of the last line.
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
    // A position on the line break counts as the line's end.
    qsizetype column = std::min(offset, lineEnd(line)) - lineStart(line);
    if (column == 0) {
        if (line == 0) {
            return 0;
        }
        --line;
        // One past the line's length, so every word start of the previous line qualifies and the
        // last one is taken.
        column = lineEnd(line) - lineStart(line) + 1;
    }
    const std::vector<qsizetype> starts = wordStarts(line);
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
        if (*start < column) {
            return lineStart(line) + *start;
        }
    }
    // A line without word starts after the caret's column gives its own start.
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

qsizetype DocumentView::nextPosition(qsizetype offset) const {
    const qsizetype size = document_->size();
    if (offset >= size) {
        return size;
    }
    // Past a line's end the caret goes over the whole line break.
    const int line = lineOf(offset);
    // The caret steps over the whole break, so it never stops between CR and LF. On the last line
    // it goes to the document's end.
    if (offset >= lineEnd(line)) {
        return line + 1 < lineCount() ? lineStart(line + 1) : size;
    }
    const QString text = lineText(line);
    const qsizetype column = offset - lineStart(line);
    // Steps over a high and low surrogate together, as one character.
    const bool pair = text[column].isHighSurrogate() && column + 1 < text.size() &&
                      text[column + 1].isLowSurrogate();
    return offset + (pair ? 2 : 1);
}

qsizetype DocumentView::previousPosition(qsizetype offset) const {
    if (offset <= 0) {
        return 0;
    }
    const int line = lineOf(offset);
    // From the LF of a CR LF, the caret goes back to the line's end, before the CR.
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

} // namespace tolvane::view
