// SPDX-License-Identifier: MIT
#include "text/textindex.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <utility>

namespace tolvane::platform {

namespace {
constexpr std::size_t widestCandidates = 8;
} // namespace

qsizetype TextIndex::lineLength(QStringView text, int line) const {
    const auto index = static_cast<std::size_t>(line);
    const qsizetype start = starts[index];
    if (index + 1 == starts.size()) {
        return text.size() - start;
    }
    qsizetype end = starts[index + 1] - 1;
    if (end > start && text[end] == QLatin1Char('\n') && text[end - 1] == QLatin1Char('\r')) {
        --end;
    }
    return end - start;
}

namespace {

using Candidate = std::pair<qsizetype, int>; // (estimated width, line)

// Indexes the lines that begin at or after `from` (a line's start) and before `to`; the last
// stretch (to == the text's size) also takes the line after the text's last break. Gives the
// stretch's widest candidates, its lines numbered from `firstLine`.
std::vector<Candidate> indexStretch(QStringView text, qsizetype from, qsizetype to, int firstLine,
                                    std::vector<qsizetype>& starts, bool& onlyCrLf) {
    std::vector<Candidate> longest; // a min-heap
    const QChar* data = text.data();
    const qsizetype size = text.size();
    qsizetype start = from;
    qsizetype tabs = 0;
    auto endLine = [&](qsizetype end) {
        const int line = firstLine + static_cast<int>(starts.size());
        starts.push_back(start);
        const Candidate candidate(end - start + tabs * 8, line);
        if (longest.size() < widestCandidates) {
            longest.push_back(candidate);
            std::push_heap(longest.begin(), longest.end(), std::greater<>());
        } else if (candidate.first > longest.front().first) {
            std::pop_heap(longest.begin(), longest.end(), std::greater<>());
            longest.back() = candidate;
            std::push_heap(longest.begin(), longest.end(), std::greater<>());
        }
        tabs = 0;
    };
    for (qsizetype i = from; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c > u'\r') {
            continue;
        }
        if (c == u'\t') {
            ++tabs;
        } else if (c == u'\r' || c == u'\n') {
            endLine(i);
            if (c == u'\r' && i + 1 < size && data[i + 1].unicode() == u'\n') {
                ++i;
            } else {
                onlyCrLf = false;
            }
            start = i + 1;
            if (start >= to && to < size) {
                return longest;
            }
        }
    }
    endLine(size);
    return longest;
}

// The first line start at or after a position.
qsizetype lineStartFrom(QStringView text, qsizetype position) {
    for (qsizetype i = position; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n') {
            return i + 1;
        }
        if (c == u'\r') {
            return i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? i + 2 : i + 1;
        }
    }
    return text.size();
}

// Above this many characters two threads index the two halves.
constexpr qsizetype splitFrom = 4 * 1024 * 1024;

} // namespace

TextIndex indexText(QStringView text) {
    TextIndex index;
    const qsizetype middle =
        text.size() < splitFrom ? text.size() : lineStartFrom(text, text.size() / 2);
    std::vector<Candidate> candidates;
    if (middle == text.size()) {
        candidates = indexStretch(text, 0, text.size(), 0, index.starts, index.onlyCrLf);
    } else {
        std::vector<qsizetype> secondStarts;
        std::vector<Candidate> second;
        bool secondOnlyCrLf = true;
        // The second half numbers its lines once the first half's count is known.
        std::thread other([&] {
            second = indexStretch(text, middle, text.size(), 0, secondStarts, secondOnlyCrLf);
        });
        candidates = indexStretch(text, 0, middle, 0, index.starts, index.onlyCrLf);
        other.join();
        index.onlyCrLf = index.onlyCrLf && secondOnlyCrLf;
        const int firstLines = index.lineCount();
        index.starts.insert(index.starts.end(), secondStarts.begin(), secondStarts.end());
        for (Candidate& candidate : second) {
            candidate.second += firstLines;
            candidates.push_back(candidate);
        }
        std::sort(candidates.begin(), candidates.end(), std::greater<>());
        candidates.resize(std::min(candidates.size(), widestCandidates));
    }
    for (const Candidate& candidate : candidates) {
        index.widest.push_back(candidate.second);
    }
    return index;
}

} // namespace tolvane::platform
