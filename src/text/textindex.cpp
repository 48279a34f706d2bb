// SPDX-License-Identifier: MIT
#include "text/textindex.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace tolvane::text {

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

void WidestLines::offer(qsizetype length, qsizetype tabs, int line) {
    offer({length + tabs * 8, line});
}

namespace {
// Of two candidates the wider, or the earlier of two as wide, ranks higher; the heap's top is
// the lowest, so that the candidates kept do not depend on how the lines were split.
bool ranksHigher(const std::pair<qsizetype, int>& a, const std::pair<qsizetype, int>& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
}
} // namespace

void WidestLines::offer(Candidate candidate) {
    if (heap_.size() < widestCandidates) {
        heap_.push_back(candidate);
        std::push_heap(heap_.begin(), heap_.end(), ranksHigher);
    } else if (ranksHigher(candidate, heap_.front())) {
        std::pop_heap(heap_.begin(), heap_.end(), ranksHigher);
        heap_.back() = candidate;
        std::push_heap(heap_.begin(), heap_.end(), ranksHigher);
    }
}

void WidestLines::take(const WidestLines& other, int firstLine) {
    for (const Candidate& candidate : other.heap_) {
        offer({candidate.first, candidate.second + firstLine});
    }
}

std::vector<int> WidestLines::lines() const {
    std::vector<Candidate> sorted = heap_;
    std::sort(sorted.begin(), sorted.end(), ranksHigher);
    std::vector<int> lines;
    lines.reserve(sorted.size());
    for (const Candidate& candidate : sorted) {
        lines.push_back(candidate.second);
    }
    return lines;
}

namespace {

// Indexes the lines that begin at or after `from` (a line's start) and before `to`; the last
// stretch (to == the text's size) also takes the line after the text's last break. Offers the
// stretch's lines, numbered from `firstLine`, as candidates for the widest.
void indexStretch(QStringView text, qsizetype from, qsizetype to, int firstLine,
                  std::vector<qsizetype>& starts, bool& onlyCrLf, WidestLines& widest) {
    const QChar* data = text.data();
    const qsizetype size = text.size();
    qsizetype start = from;
    qsizetype tabs = 0;
    auto endLine = [&](qsizetype end) {
        const int line = firstLine + static_cast<int>(starts.size());
        starts.push_back(start);
        widest.offer(end - start, tabs, line);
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
                return;
            }
        }
    }
    endLine(size);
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
    WidestLines widest;
    if (middle == text.size()) {
        indexStretch(text, 0, text.size(), 0, index.starts, index.onlyCrLf, widest);
    } else {
        std::vector<qsizetype> secondStarts;
        WidestLines second;
        bool secondOnlyCrLf = true;
        // The second half numbers its lines once the first half's count is known.
        std::thread other([&] {
            indexStretch(text, middle, text.size(), 0, secondStarts, secondOnlyCrLf, second);
        });
        indexStretch(text, 0, middle, 0, index.starts, index.onlyCrLf, widest);
        other.join();
        index.onlyCrLf = index.onlyCrLf && secondOnlyCrLf;
        widest.take(second, index.lineCount());
        index.starts.insert(index.starts.end(), secondStarts.begin(), secondStarts.end());
    }
    index.widest = widest.lines();
    return index;
}

} // namespace tolvane::text
