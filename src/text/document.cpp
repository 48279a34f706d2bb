// SPDX-License-Identifier: MIT
#include "text/document.h"

#include <algorithm>

namespace tolvane::platform {

QString Document::text(qsizetype from, qsizetype to) const {
    from = std::clamp<qsizetype>(from, 0, size());
    to = std::clamp<qsizetype>(to, from, size());
    QString out;
    if (from == to) {
        return out;
    }
    out.reserve(to - from);
    // Each line is made whole; only the part asked for is kept.
    for (int line = lineOf(from); line < lineCount() && lineStart(line) < to; ++line) {
        const qsizetype start = lineStart(line);
        const QString shown = this->line(line);
        const QStringView lineBreak = this->lineBreak(line);
        // The line and its break, from and to.
        const qsizetype partFrom = std::max(from, start) - start;
        const qsizetype partTo = std::min(to, start + shown.size() + lineBreak.size()) - start;
        if (partFrom < shown.size()) {
            out += QStringView(shown).mid(partFrom, std::min(partTo, shown.size()) - partFrom);
        }
        if (partTo > shown.size()) {
            const qsizetype breakFrom = std::max(partFrom, shown.size()) - shown.size();
            out += lineBreak.mid(breakFrom, partTo - shown.size() - breakFrom);
        }
    }
    return out;
}

qsizetype Document::lineEnd(int line) const {
    const qsizetype next = line + 1 < lineCount() ? lineStart(line + 1) : size();
    return next - lineBreak(line).size();
}

int Document::lineOf(qsizetype offset) const {
    const std::vector<qsizetype>& starts = index().starts;
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    return std::max(0, static_cast<int>(after - starts.begin()) - 1);
}

QChar Document::at(qsizetype offset) const {
    if (offset < 0 || offset >= size()) {
        return {};
    }
    const int line = lineOf(offset);
    const qsizetype column = offset - lineStart(line);
    const QString shown = this->line(line);
    return column < shown.size() ? shown[column] : lineBreak(line)[column - shown.size()];
}

} // namespace tolvane::platform
