// SPDX-License-Identifier: MIT
#pragma once

#include "listing/entrystore.h"
#include "listing/listingtypes.h"

#include <QString>

#include <atomic>
#include <optional>
#include <vector>

namespace tolvane {

class DateTimeTexts;

// Writes the listing document once, straight into its final place: the heading line, then the
// files in order, each a line, or in two columns a row of two. A long listing is written by two
// threads at once, each taking one half.
class DocumentComposer final {
public:
    // `texts` holds each worker's date-time texts, by the worker's number.
    DocumentComposer(const ListingRequest& request, const EntryStore& store,
                     std::vector<const DateTimeTexts*> texts);

    // The document for the order, given at most how long the files' part of it is; nothing when
    // stopped.
    [[nodiscard]] std::optional<QString> compose(const EntryOrder& order, qsizetype entriesLength,
                                                 const std::atomic<bool>& stop) const;

private:
    // Passes the entries from `from` up to `to` to the sink, each a line or a row; false when
    // stopped.
    template <typename Sink>
    bool composeRange(Sink& sink, const EntryOrder& order, qsizetype from, qsizetype to,
                      const std::atomic<bool>& stop) const;

    const ListingRequest& request_;
    const EntryStore& store_;
    std::vector<const DateTimeTexts*> texts_;
};

} // namespace tolvane
