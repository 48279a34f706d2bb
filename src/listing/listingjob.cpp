// SPDX-License-Identifier: MIT
#include "listing/listingjob.h"

#include "listing/batchqueue.h"
#include "listing/displayname.h"
#include "listing/linepieces.h"
#include "listing/listingdocument.h"
#include "listing/listingworker.h"
#include "system/filescan.h"

#include <algorithm>
#include <cerrno>
#include <thread>

namespace tolvane {

namespace {
constexpr std::int64_t progressStep = 1024;
} // namespace

ListingJob::ListingJob(ListingRequest request, std::unique_ptr<WidthProbe> probe,
                       std::unique_ptr<platform::Collation> collation)
    : request_(std::move(request)), probe_(std::move(probe)), collation_(std::move(collation)) {}

ListingJob::~ListingJob() = default;

int ListingJob::RecurseTree(platform::FileScan& CurrentPath, const std::atomic<bool>& stop,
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
        entry.nameBytes = static_cast<std::uint16_t>(name.size());
        entry.surelyFile = surelyFile ? 1 : 0;
        entry.time = noTime;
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

EntryOrder ListingJob::merged(const std::atomic<bool>& stop) {
    // Each worker left one sorted run; they are merged two at a time, each merge split in two
    // halves that two threads make at once.
    std::vector<PageVector<SortItem>> runs;
    for (const auto& worker : workers_) {
        if (!worker->items().empty()) {
            runs.push_back(std::move(worker->items()));
        }
    }
    auto byKey = [this](const SortItem& a, const SortItem& b) { return store_->less(a, b); };
    while (runs.size() > 2 && !stop.load()) {
        PageVector<SortItem> both(runs[runs.size() - 2].size() + runs.back().size());
        std::merge(runs[runs.size() - 2].begin(), runs[runs.size() - 2].end(), runs.back().begin(),
                   runs.back().end(), both.begin(), byKey);
        runs.pop_back();
        runs.back() = std::move(both);
    }
    if (stop.load() || runs.empty()) {
        return {};
    }
    if (runs.size() == 1) {
        runs.emplace_back();
    }
    const PageVector<SortItem>& a = runs[0];
    const PageVector<SortItem>& b = runs[1];
    EntryOrder order(a.size() + b.size());
    // Everything before a's middle item, wherever it is in b, comes before it in the order.
    const auto middleA = a.begin() + static_cast<std::ptrdiff_t>(a.size() / 2);
    const auto middleB =
        middleA == a.end() ? b.end() : std::lower_bound(b.begin(), b.end(), *middleA, byKey);
    auto mergeRefs = [&](auto fromA, auto toA, auto fromB, auto toB, std::uint32_t* out) {
        while (fromA != toA && fromB != toB) {
            *out++ = store_->less(*fromB, *fromA) ? (fromB++)->ref : (fromA++)->ref;
        }
        for (; fromA != toA; ++fromA) {
            *out++ = fromA->ref;
        }
        for (; fromB != toB; ++fromB) {
            *out++ = fromB->ref;
        }
    };
    std::uint32_t* second = order.data() + (middleA - a.begin()) + (middleB - b.begin());
    std::thread lower([&] { mergeRefs(a.begin(), middleA, b.begin(), middleB, order.data()); });
    mergeRefs(middleA, a.end(), middleB, b.end(), second);
    lower.join();
    return order;
}

void ListingJob::endStates(const EntryOrder& order, ListingOutcome& outcome) const {
    outcome.pairToggle = QStringLiteral("0");
    if (request_.layout == ListingLayout::DateAndSize) {
        // The probe keeps the last name measured: the last file found.
        if (const auto last = store_->lastListedName()) {
            outcome.probeCaption = displayName(*last);
        }
    } else if (request_.layout == ListingLayout::TwoColumns) {
        // A left step with the empty text ends an even count, a right step an odd one.
        const bool odd = order.size() % 2 == 1;
        outcome.pairToggle = odd ? QStringLiteral("0") : QStringLiteral("1");
        QString caption = odd ? displayName(store_->nameOf(order.back())) : QString();
        outcome.probeCaption = caption.append(twoBlanks);
    }
}

ListingOutcome ListingJob::run(const std::atomic<bool>& stop, std::atomic<std::int64_t>& found,
                               std::atomic<bool>* namesRead) {
    ListingOutcome outcome;
    platform::FileScan scan(request_.directory, platform::AttrHidden);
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

    EntryOrder order = merged(stop);
    store_->dropKeys();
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

} // namespace tolvane
