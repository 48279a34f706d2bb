// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>

#include <utility>
#include <vector>

namespace tolvane::text {

// Where the lines of a plain-text document begin, for a view that lays out only the lines in
// sight. Lines end at CR LF, a lone CR or a lone LF.
struct TextIndex {
    std::vector<qsizetype> starts;
    // The lines most likely to be the widest, by their length with a tab counted as eight
    // characters: a view measures only these to size its sideways scrolling.
    std::vector<int> widest;
    // Whether every line break is CR LF, as in a listing, so that a view need not count them.
    bool onlyCrLf = true;

    [[nodiscard]] int lineCount() const { return static_cast<int>(starts.size()); }
    // The length of a line without its line break.
    [[nodiscard]] qsizetype lineLength(QStringView text, int line) const;
};

[[nodiscard]] TextIndex indexText(QStringView text);

// Keeps the lines most likely to be the widest as lines are offered one by one: those longest
// with a tab counted as eight characters; of lines as wide, the earliest. Which lines are kept
// does not depend on the order they are offered in, so halves can be taken apart and joined.
class WidestLines final {
public:
    void offer(qsizetype length, qsizetype tabs, int line);
    // Offers another's lines, numbered `firstLine` on.
    void take(const WidestLines& other, int firstLine);
    // Widest first.
    [[nodiscard]] std::vector<int> lines() const;

private:
    using Candidate = std::pair<qsizetype, int>; // (estimated width, line)
    void offer(Candidate candidate);
    std::vector<Candidate> heap_; // the lowest ranked on top
};

} // namespace tolvane::text
