#pragma once

#include "listing/widthprobe.h"
#include "platform/collation.h"
#include "platform/filescan.h"
#include "platform/pageallocator.h"
#include "platform/textindex.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tolvane {

enum class ListingLayout { Lines, TwoColumns, DateAndSize };

struct ListingRequest {
    QByteArray directory; // the scan path the directory rule gives, in the system's bytes
    QString heading;      // the document's first line, as shown
    ListingLayout layout = ListingLayout::Lines;
};

struct ListingOutcome {
    enum class Status { Listed, Failed, Stopped };
    Status status = Status::Listed;
    int error = 0; // errno when Failed
    QString document;
    platform::TextIndex index;
    std::int64_t entries = 0;
    std::int64_t incomplete = 0; // files whose date or size could not be read
    int firstFactsError = 0;
    // What the working storage of the main window holds after the run: the pair toggle, and
    // the probe's caption where the run measured with it.
    QString pairToggle;
    std::optional<QString> probeCaption;
};

// One listing: the directory scan into a sorted entry list, and the layout of the entries
// under the heading line. Per file it keeps one fixed record, with the name and its sort key in
// shared buffers, and it builds the document once, with its heading in place.
class ListingJob {
public:
    ListingJob(ListingRequest request, std::unique_ptr<WidthProbe> probe,
               std::unique_ptr<platform::Collation> collation);
    ~ListingJob();
    ListingJob(const ListingJob&) = delete;
    ListingJob& operator=(const ListingJob&) = delete;

    // Lists on the calling thread, with helper threads that look at the files, decode, measure
    // and key the names, and sort them in runs while the names are still being read. `found`
    // counts the files found so far; setting `stop` ends the run early with nothing listed.
    [[nodiscard]] ListingOutcome run(const std::atomic<bool>& stop,
                                     std::atomic<std::int64_t>& found);

private:
    struct Batch;
    struct SortItem;
    // The entries' references in sorted order.
    using Order = std::vector<std::uint32_t, platform::PageAllocator<std::uint32_t>>;
    class Worker;
    class Queue;

    // Reads the names of the directory into batches and hands each full batch on.
    [[nodiscard]] int RecurseTree(platform::FileScan& CurrentPath, const std::atomic<bool>& stop,
                                  std::atomic<std::int64_t>& found, Queue& queue);
    [[nodiscard]] bool less(const SortItem& a, const SortItem& b) const;
    [[nodiscard]] Order merged(const std::atomic<bool>& stop);
    void layOut(const Order& order, const std::atomic<bool>& stop, ListingOutcome& outcome);
    void endStates(const Order& order, ListingOutcome& outcome) const;

    ListingRequest request_;
    std::unique_ptr<WidthProbe> probe_;
    std::unique_ptr<platform::Collation> collation_;
    std::vector<std::unique_ptr<Batch>> batches_;
    std::vector<std::unique_ptr<Worker>> workers_;
};

} // namespace tolvane
