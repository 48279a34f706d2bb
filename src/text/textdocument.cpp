// SPDX-License-Identifier: MIT
#include "text/textdocument.h"

#include <algorithm>

namespace tolvane::text {

// text_ is declared before index_, so it already holds the moved-in text when indexText reads it.
TextDocument::TextDocument(QString text) : text_(std::move(text)), index_(indexText(text_)) {}

int TextDocument::lineOf(qsizetype offset) const {
    const auto after = std::upper_bound(index_.starts.begin(), index_.starts.end(), offset);
    return std::max(0, static_cast<int>(after - index_.starts.begin()) - 1);
}

QString TextDocument::line(int line) const {
    return text_.mid(lineStart(line), index_.lineLength(text_, line));
}

QStringView TextDocument::lineBreak(int line) const {
    const qsizetype end = lineStart(line) + index_.lineLength(text_, line);
    const qsizetype next = line + 1 < lineCount() ? lineStart(line + 1) : text_.size();
    return QStringView(text_).mid(end, next - end);
}

QString TextDocument::text(qsizetype from, qsizetype to) const {
    // `to` is clamped to no less than `from`, so a reversed or out-of-range span gives an empty or
    // shortened string.
    from = std::clamp<qsizetype>(from, 0, text_.size());
    to = std::clamp<qsizetype>(to, from, text_.size());
    return text_.mid(from, to - from);
}

} // namespace tolvane::text
