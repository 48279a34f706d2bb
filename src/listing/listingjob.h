// SPDX-License-Identifier: MIT
#pragma once

#include "listing/datetimetexts.h"
#include "listing/entrystore.h"
#include "listing/listingtypes.h"
#include "text/collation.h"
#include "text/widthprobe.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace tolvane::system {
class FileScan;
}

namespace tolvane::listing {

class BatchQueue;
class ListingWorker;

// One listing: the directory scan into a sorted entry list, which becomes the listing document.
// Per file it keeps one fixed record, with the name and its sort key in shared buffers; the
// document keeps the records and names and gives the keys back.
class ListingJob final {
public:
    ListingJob(ListingRequest request, std::unique_ptr<text::WidthProbe> probe,
               std::unique_ptr<text::Collation> collation);
    ~ListingJob();
    ListingJob(const ListingJob&) = delete;
    ListingJob& operator=(const ListingJob&) = delete;

    // Lists on the calling thread, with helper threads that look at the files, decode, measure
    // and key the names, and sort them in runs while the names are still being read. `found`
    // counts the files found so far, and `namesRead`, where given, turns true once that count
    // is final; setting `stop` ends the run early with nothing listed.
    [[nodiscard]] ListingOutcome run(const std::atomic<bool>& stop,
                                     std::atomic<std::int64_t>& found,
                                     std::atomic<bool>* namesRead = nullptr);

private:
    // Reads the names of the directory into batches and hands each full batch on.
    [[nodiscard]] int RecurseTree(system::FileScan& CurrentPath, const std::atomic<bool>& stop,
                                  std::atomic<std::int64_t>& found, BatchQueue& queue);
    [[nodiscard]] EntryOrder merged(const std::atomic<bool>& stop);
    // Merges sorted runs into the references they hold, in order, at out.
    void mergeRuns(std::vector<SortRun> runs, std::uint32_t* out) const;
    void endStates(const EntryOrder& order, ListingOutcome& outcome) const;
    // Adds up the workers' files whose facts could not be read, and takes their date-time
    // texts for the document.
    [[nodiscard]] std::vector<std::unique_ptr<DateTimeTexts>>
    takeWorkersFacts(ListingOutcome& outcome);

    ListingRequest request_;
    std::unique_ptr<text::WidthProbe> probe_;
    std::unique_ptr<text::Collation> collation_;
    std::unique_ptr<EntryStore> store_;
    std::vector<std::unique_ptr<ListingWorker>> workers_;
};

} // namespace tolvane::listing
