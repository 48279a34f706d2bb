#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tolvane::platform {

// A list box that keeps its items in case-insensitive alphabetical order of the whole item.
// Items are sorted once when the list is first read after adding, so filling it is linear.
// The order does not depend on the process locale; items equal but for case keep a fixed order.
class SortedList {
public:
    void AddItem(const QString& item);
    void Clear();
    [[nodiscard]] int ListCount() const;
    // The item at a position; one past the last (or any position outside) gives the empty text.
    [[nodiscard]] QString List(int position) const;

private:
    struct Item {
        // The first eight case-folded code units, packed so that comparing the numbers orders
        // most items without reaching for their text, which lies elsewhere in memory.
        std::array<std::uint64_t, 4> prefix{};
        QString folded;
        QString text;
    };
    void sortIfNeeded() const;

    mutable std::vector<Item> items_;
    mutable bool sorted_ = true;
};

} // namespace tolvane::platform
