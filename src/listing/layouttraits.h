// SPDX-License-Identifier: MIT
#pragma once

#include "listing/listingtypes.h"

namespace tolvane::listing {

// What sets a layout apart where no text is made: a new layout starts here. Every place that
// makes a layout's text switches on the layout itself, with no default, so that the compiler
// names each place a new layout must reach.
struct LayoutTraits {
    bool readsFacts = false;   // every file is looked at for its date and size
    int filesPerLine = 1;      // how many files share a line
    bool endsWithBreak = true; // the last line of files is followed by a line break
};

[[nodiscard]] constexpr LayoutTraits traitsOf(ListingLayout layout) {
    LayoutTraits traits;
    switch (layout) {
    case ListingLayout::Lines:
        break;
    case ListingLayout::TwoColumns:
        traits.filesPerLine = 2;
        // The last row ends the text: its right name, or the gap before an empty right place.
        traits.endsWithBreak = false;
        break;
    case ListingLayout::DateAndSize:
        traits.readsFacts = true;
        break;
    }
    return traits;
}

} // namespace tolvane::listing
