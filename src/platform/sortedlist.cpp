/*
 * AddItem stores each item with its case-folded form and a packed numeric prefix of that form, and
 * marks the list unsorted; List sorts it on the first read after that. The order compares
 * prefixes, then the whole folded text, then the original text, so items that differ only in case
 * always come out in the same order.
 */
#include "platform/sortedlist.h"

#include <algorithm>

namespace tolvane::platform {

namespace {

constexpr qsizetype prefixLength = 16;

// Packs the first 16 UTF-16 code units, four per 64-bit word, with the earliest in the high bits,
// so comparing the arrays compares the units in order. Shorter text is padded with 0, so "ab"
// orders before "abc".
std::array<std::uint64_t, 4> prefixOf(const QString& folded) {
    std::array<std::uint64_t, 4> prefix{};
    for (qsizetype i = 0; i < prefixLength; ++i) {
        std::uint64_t& word = prefix[static_cast<std::size_t>(i / 4)];
        word = (word << 16) | (i < folded.size() ? folded.at(i).unicode() : 0U);
    }
    return prefix;
}

} // namespace

void SortedList::AddItem(const QString& item) {
    QString folded = item.toCaseFolded();
    const auto prefix = prefixOf(folded);
    items_.push_back({prefix, std::move(folded), item});
    sorted_ = false;
}

void SortedList::Clear() {
    items_.clear();
    sorted_ = true;
}

int SortedList::ListCount() const {
    return static_cast<int>(items_.size());
}

QString SortedList::List(int position) const {
    // The bounds are checked before sorting, so a read out of range leaves the list unsorted.
    if (position < 0 || position >= ListCount()) {
        return {};
    }
    sortIfNeeded();
    return items_[static_cast<std::size_t>(position)].text;
}

void SortedList::sortIfNeeded() const {
    if (sorted_) {
        return;
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        const int byFold = QStringView(a.folded).compare(QStringView(b.folded));
        if (byFold != 0) {
            return byFold < 0;
        }
        return QStringView(a.text).compare(QStringView(b.text)) < 0;
    });
    sorted_ = true;
}

} // namespace tolvane::platform
