#include "platform/sortedlist.h"

#include <algorithm>

namespace tolvane::platform {

void SortedList::AddItem(const QString& item) {
    items_.push_back({item.toCaseFolded(), item});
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
        const int byFold = QStringView(a.folded).compare(QStringView(b.folded));
        if (byFold != 0) {
            return byFold < 0;
        }
        return QStringView(a.text).compare(QStringView(b.text)) < 0;
    });
    sorted_ = true;
}

} // namespace tolvane::platform
