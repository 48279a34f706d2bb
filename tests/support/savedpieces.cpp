// SPDX-License-Identifier: MIT
#include "support/savedpieces.h"

#include <algorithm>

namespace tolvane::test {

// Calls next() until it gives an empty view, so the first empty piece ends the joined content.
QByteArray allPieces(text::DocumentPieces& pieces, qsizetype* largest, int* count) {
    QByteArray all;
    for (QByteArrayView piece = pieces.next(); !piece.isEmpty(); piece = pieces.next()) {
        all += piece;
        // largest keeps whatever the caller stored before, so it must start at 0 or below the
        // expected size; count likewise only grows.
        if (largest != nullptr) {
            *largest = std::max(*largest, piece.size());
        }
        if (count != nullptr) {
            ++*count;
        }
    }
    return all;
}

// The line's text is ignored; three fields give starts 0, 1440 and 2880, an inch being 1440 twips.
std::vector<int> inchApart(QStringView /*line*/,
                           const std::vector<text::ShownLine::Field>& fields) {
    std::vector<int> starts;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        starts.push_back(static_cast<int>(k) * 1440);
    }
    return starts;
}

} // namespace tolvane::test
