// SPDX-License-Identifier: MIT
#pragma once

#include "text/document.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tolvane::listing {

enum class ListingLayout { Lines, TwoColumns, DateAndSize };
// Every layout, in the order they are offered; a new layout is added here too.
inline constexpr std::array listingLayouts = {ListingLayout::Lines, ListingLayout::TwoColumns,
                                              ListingLayout::DateAndSize};

struct ListingRequest {
    QByteArray directory; // the scan path the directory rule gives, in the system's bytes
    QString heading;      // the document's first line, as shown
    ListingLayout layout = ListingLayout::Lines;
};

struct ListingOutcome {
    enum class Status { Listed, Failed, Stopped };
    Status status = Status::Listed;
    int error = 0;                 // errno when Failed
    text::SharedDocument document; // when Listed
    std::int64_t entries = 0;
    std::int64_t incomplete = 0; // files whose date or size could not be read
    int firstFactsError = 0;
    // What the working storage of the main window holds after the run: the pair toggle, and
    // the probe's caption where the run measured with it.
    QString pairToggle;
    std::optional<QString> probeCaption;
};

} // namespace tolvane::listing
