// SPDX-License-Identifier: MIT
#include "listing/listingjob.h"

#include "listing/batchqueue.h"
#include "listing/displayname.h"
#include "listing/gaptable.h"
#include "listing/listingdocument.h"
#include "listing/listingworker.h"
#include "system/filescan.h"
#include "system/pageallocator.h"

#include <algorithm>
#include <cerrno>
#include <thread>

namespace tolvane::listing {

namespace {
constexpr std::int64_t progressStep = 1024;
// How much of a run is merged before its pages are given back.
constexpr std::ptrdiff_t releaseStep = std::ptrdiff_t{256} * 1024;
} // namespace

ListingJob::ListingJob(ListingRequest request, std::unique_ptr<text::WidthProbe> probe,
                       std::unique_ptr<text::Collation> collation)
    : request_(std::move(request)), probe_(std::move(probe)), collation_(std::move(collation)),
      store_(std::make_unique<EntryStore>(*collation_)) {}

ListingJob::~ListingJob() = default;

int ListingJob::RecurseTree(system::FileScan& CurrentPath, const std::atomic<bool>& stop,
                            std::atomic<std::int64_t>& found, BatchQueue& queue) {
    std::int64_t count = 0;
    EntryBatch* batch = nullptr;
    auto handOn = [&] {
        queue.push(store_->lastBatchNumber(), batch);
        batch = nullptr;
    };
    const int error = CurrentPath.readNames(stop, [&](QByteArrayView name, bool surelyFile) {
        if (batch == nullptr) {
            batch = store_->addBatch();
            if (batch == nullptr) {
                return; // more files than a listing can number
            }
        }
        EntryRecord entry{};
        entry.nameAt = static_cast<std::uint32_t>(batch->names.size());
        entry.nameBytes = static_cast<std::uint64_t>(name.size());
        entry.surelyFile = surelyFile ? 1 : 0;
        batch->names.insert(batch->names.end(), name.begin(), name.end());
        batch->entries.push_back(entry);
        if (batch->entries.size() == batchSize) {
            handOn();
        }
        if (++count % progressStep == 0) {
            found.store(count, std::memory_order_relaxed);
        }
    });
    if (batch != nullptr) {
        handOn();
    }
    found.store(count, std::memory_order_relaxed);
    return error;
}

void ListingJob::mergeRuns(std::vector<SortRun> runs, std::uint32_t* out) const {
    std::erase_if(runs, [](const SortRun& run) { return run.empty(); });
    const std::size_t count = runs.size();
    if (count == 0) {
        return;
    }
    // A tournament of the runs' first items: each inner node keeps the run that lost there, so
    // that an item taken costs one comparison per level on the way back up, where a heap costs
    // two. Run i plays from leaf count + i; a spent run loses to every other.
    auto before = [&](std::size_t a, std::size_t b) {
        return !runs[a].empty() &&
               (runs[b].empty() || store_->less(runs[a].front(), runs[b].front()));
    };
    std::vector<std::size_t> losers(count);
    std::vector<std::size_t> winners(2 * count);
    for (std::size_t run = 0; run < count; ++run) {
        winners[count + run] = run;
    }
    for (std::size_t node = count - 1; node >= 1; --node) {
        const std::size_t left = winners[2 * node];
        const std::size_t right = winners[2 * node + 1];
        const bool leftWins = before(left, right);
        winners[node] = leftWins ? left : right;
        losers[node] = leftWins ? right : left;
    }
    // The items merged are given back page by page as each run goes on, so that the order
    // grows into the room they leave rather than adding to the listing's peak.
    std::vector<const void*> kept(count);
    for (std::size_t run = 0; run < count; ++run) {
        kept[run] = runs[run].data();
    }
    std::size_t top = winners[1]; // with one run, its own leaf
    while (!runs[top].empty()) {
        *out++ = runs[top].front().ref;
        runs[top] = runs[top].subspan(1);
        const void* next = runs[top].data();
        if (static_cast<const char*>(next) - static_cast<const char*>(kept[top]) >= releaseStep) {
            kept[top] = system::releasePages(kept[top], next);
        }
        for (std::size_t node = (count + top) / 2; node >= 1; node /= 2) {
            if (before(losers[node], top)) {
                std::swap(losers[node], top);
            }
        }
    }
}

EntryOrder ListingJob::merged(const std::atomic<bool>& stop) {
    // Each worker left a few sorted runs; all are merged at once by two threads, one taking
    // what comes before the middle item of the longest run, the other the rest, so that no
    // run is ever copied.
    std::vector<SortRun> runs;
    for (const auto& worker : workers_) {
        const std::vector<SortRun> own = worker->runs();
        runs.insert(runs.end(), own.begin(), own.end());
    }
    if (stop.load() || runs.empty()) {
        return {};
    }
    std::size_t total = 0;
    for (const SortRun& run : runs) {
        total += run.size();
    }
    EntryOrder order(total);
    const SortRun& longest =
        *std::max_element(runs.begin(), runs.end(),
                          [](const SortRun& a, const SortRun& b) { return a.size() < b.size(); });
    const SortItem middle = longest[longest.size() / 2];
    auto byKey = [this](const SortItem& a, const SortItem& b) { return store_->less(a, b); };
    std::vector<SortRun> lower;
    std::vector<SortRun> upper;
    std::size_t lowerCount = 0;
    for (const SortRun& run : runs) {
        const auto split = static_cast<std::size_t>(
            std::lower_bound(run.begin(), run.end(), middle, byKey) - run.begin());
        lower.push_back(run.first(split));
        upper.push_back(run.subspan(split));
        lowerCount += split;
    }
    std::thread first([&] { mergeRuns(std::move(lower), order.data()); });
    mergeRuns(std::move(upper), order.data() + lowerCount);
    first.join();
    return order;
}

void ListingJob::endStates(const EntryOrder& order, ListingOutcome& outcome) const {
    outcome.pairToggle = QStringLiteral("0");
    switch (request_.layout) {
    case ListingLayout::Lines:
        break;
    case ListingLayout::TwoColumns: {
        // A left step with the empty text ends an even count, a right step an odd one.
        const bool odd = order.size() % 2 == 1;
        outcome.pairToggle = odd ? QStringLiteral("0") : QStringLiteral("1");
        outcome.probeCaption =
            leftNameCaption(odd ? displayName(store_->nameOf(order.back())) : QString());
        break;
    }
    case ListingLayout::DateAndSize:
        // The probe keeps the last name measured: the last file found.
        if (const auto last = store_->lastListedName()) {
            outcome.probeCaption = displayName(*last);
        }
        break;
    }
}

std::vector<std::unique_ptr<DateTimeTexts>> ListingJob::takeWorkersFacts(ListingOutcome& outcome) {
    std::pair<std::uint64_t, int> firstError{0, 0};
    std::vector<std::unique_ptr<DateTimeTexts>> texts;
    for (const auto& worker : workers_) {
        outcome.incomplete += worker->incomplete();
        const auto first = worker->firstFactsError();
        if (first.second != 0 && (firstError.second == 0 || first.first < firstError.first)) {
            firstError = first;
        }
        texts.push_back(worker->takeTexts());
    }
    outcome.firstFactsError = firstError.second;
    return texts;
}

ListingOutcome ListingJob::run(const std::atomic<bool>& stop, std::atomic<std::int64_t>& found,
                               std::atomic<bool>* namesRead) {
    ListingOutcome outcome;
    system::FileScan scan(request_.directory, system::AttrHidden);
    if (scan.error() != 0) {
        outcome.status = ListingOutcome::Status::Failed;
        outcome.error = scan.error();
        return outcome;
    }
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2U, 8U);
    for (std::uint32_t number = 0; number < threads; ++number) {
        workers_.push_back(std::make_unique<ListingWorker>(number, request_.layout, *store_, scan,
                                                           probe_->clone(), collation_->clone()));
    }
    BatchQueue queue;
    std::vector<std::thread> helpers;
    for (std::size_t number = 1; number < workers_.size(); ++number) {
        helpers.emplace_back([&, number] { workers_[number]->work(queue, stop); });
    }
    const int error = RecurseTree(scan, stop, found, queue);
    if (namesRead != nullptr) {
        namesRead->store(true, std::memory_order_relaxed);
    }
    queue.close();
    workers_.front()->work(queue, stop); // the scan's thread helps once the names are read
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (error == ECANCELED || stop.load()) {
        outcome.status = ListingOutcome::Status::Stopped;
        return outcome;
    }
    if (error != 0) {
        outcome.status = ListingOutcome::Status::Failed;
        outcome.error = error;
        return outcome;
    }
    std::vector<std::unique_ptr<DateTimeTexts>> texts = takeWorkersFacts(outcome);
    EntryOrder order = merged(stop);
    workers_.clear(); // and their runs with them
    outcome.entries = static_cast<std::int64_t>(order.size());
    if (stop.load()) {
        outcome.status = ListingOutcome::Status::Stopped;
        return outcome;
    }
    endStates(order, outcome);
    outcome.document = std::make_shared<ListingDocument>(request_, std::move(store_),
                                                         std::move(order), std::move(texts));
    return outcome;
}

} // namespace tolvane::listing
