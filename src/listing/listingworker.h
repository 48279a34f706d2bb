// SPDX-License-Identifier: MIT
#pragma once

#include "listing/datetimetexts.h"
#include "listing/displayname.h"
#include "listing/entrystore.h"
#include "listing/gaptable.h"
#include "listing/listingtypes.h"
#include "system/filescan.h"
#include "text/collation.h"
#include "text/widthprobe.h"

#include <QChar>
#include <QStringView>

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tolvane::listing {

class BatchQueue;

// Looks at the files of each batch it takes, decodes, measures and keys their names, and sorts
// them into runs; each worker has its own probe, collation and date-time texts.
class ListingWorker final {
public:
    // `number` names the worker's date-time texts in the entries it completes.
    ListingWorker(std::uint32_t number, ListingLayout layout, const EntryStore& store,
                  const system::FileScan& scan, std::unique_ptr<text::WidthProbe> probe,
                  std::unique_ptr<text::Collation> collation);
    ListingWorker(const ListingWorker&) = delete;
    ListingWorker& operator=(const ListingWorker&) = delete;

    // Takes batches until the queue is closed and empty.
    void work(BatchQueue& queue, const std::atomic<bool>& stop);

    // The worker's files in sorted runs, a few of them, once its work is done and not stopped.
    [[nodiscard]] std::vector<SortRun> runs() const;
    // The worker's date-time texts, which its files name, for the document to keep.
    [[nodiscard]] std::unique_ptr<DateTimeTexts> takeTexts() { return std::move(texts_); }
    [[nodiscard]] std::int64_t incomplete() const { return incomplete_; }
    // The first file, in the order found, whose facts could not be read, and why.
    [[nodiscard]] std::pair<std::uint64_t, int> firstFactsError() const { return firstError_; }

private:
    // Sorted runs lying one after another, each from its start to the next one's. A group
    // holds a fixed number of files and never grows, so that no run is ever copied to make
    // room; the runs of the last group are merged as they come.
    struct RunGroup {
        PageVector<SortItem> items;
        std::vector<std::size_t> starts;
    };

    void process(std::uint32_t number, EntryBatch& batch);
    static void mergeLastTwo(RunGroup& group, const EntryStore& store);
    void takeFacts(EntryBatch& batch, std::uint32_t index, const system::FileFacts& facts,
                   std::uint32_t ref);
    [[nodiscard]] SortItem key(QStringView shown, std::uint32_t ref);
    // Measures the name just decoded into shown_ for the gap that follows it in the layout.
    [[nodiscard]] WidthClass gapClass(qsizetype shownLength);

    std::uint32_t number_;
    ListingLayout layout_;
    const EntryStore& store_;
    const system::FileScan& scan_;
    std::unique_ptr<text::WidthProbe> probe_;
    std::unique_ptr<text::Collation> collation_;
    DisplayNameDecoder decoder_;
    std::unique_ptr<DateTimeTexts> texts_ = std::make_unique<DateTimeTexts>();
    std::vector<QChar> shown_;
    std::vector<RunGroup> groups_;
    std::int64_t incomplete_ = 0;
    std::pair<std::uint64_t, int> firstError_{0, 0};
};

} // namespace tolvane::listing
