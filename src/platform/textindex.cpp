/*
 * Scans the text once to record where each line starts and to pick up to eight lines that are
 * likely to be the widest. Lines end at CR, LF or CRLF, and a CRLF counts once. The last line runs
 * to the end of the text, so empty text gives one empty line. Width is estimated as the line's
 * length plus eight per tab, and a min-heap keeps the largest estimates. lineLength later gets a
 * line's length back from consecutive starts.
 */
#include "platform/textindex.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace tolvane::platform {

namespace {
constexpr std::size_t widestCandidates = 8;
} // namespace

qsizetype TextIndex::lineLength(QStringView text, int line) const {
    const auto index = static_cast<std::size_t>(line);
    const qsizetype start = starts[index];
    // The last line has no terminator, so it runs to the end of the text.
    if (index + 1 == starts.size()) {
        return text.size() - start;
    }
    // The next start lies just past the terminator, and for a CRLF the CR is dropped too: for
    // "abc\r\n" with next start 5, end goes 4 then 3, giving length 3.
    qsizetype end = starts[index + 1] - 1;
    if (end > start && text[end] == QLatin1Char('\n') && text[end - 1] == QLatin1Char('\r')) {
        --end;
    }
    return end - start;
}

TextIndex indexText(QStringView text) {
    TextIndex index;
    std::vector<std::pair<qsizetype, int>> longest; // (estimated length, line), a min-heap
    const QChar* data = text.data();
    const qsizetype size = text.size();
    qsizetype start = 0;
    qsizetype tabs = 0;
    auto endLine = [&](qsizetype end) {
        const int line = static_cast<int>(index.starts.size());
        index.starts.push_back(start);
        // A tab counts as its own unit plus eight, so "\tab" estimates 3 + 8 = 11.
        const std::pair<qsizetype, int> candidate(end - start + tabs * 8, line);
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
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        // Tab, LF and CR are all at or below CR, so every character above it is skipped at once.
        if (c > u'\r') {
            continue;
        }
        if (c == u'\t') {
            ++tabs;
        } else if (c == u'\r' || c == u'\n') {
            endLine(i);
            if (c == u'\r' && i + 1 < size && data[i + 1].unicode() == u'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    endLine(size);
    // widest comes out in heap order, not sorted by length.
    for (const auto& candidate : longest) {
        index.widest.push_back(candidate.second);
    }
    return index;
}

} // namespace tolvane::platform
