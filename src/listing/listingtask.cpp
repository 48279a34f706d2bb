// SPDX-License-Identifier: MIT
#include "listing/listingtask.h"

#include "listing/listingjob.h"
#include "listing/listinglog.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tolvane::listing {

namespace {

// The jobs whose threads have not ended yet, given up ones included, and the threads not yet
// joined. A thread whose job has ended is joined later, when it can take no longer than its
// last few instructions; one hung in the file system is never waited for.
std::mutex runningMutex;
std::condition_variable runningChanged;
int runningJobs = 0;
struct JobThread {
    std::thread thread;
    std::shared_ptr<bool> ended; // guarded by runningMutex
};
// Threads still running when the process ends are let go rather than joined.
struct JobThreads {
    std::vector<JobThread> list;
    JobThreads() = default;
    JobThreads(const JobThreads&) = delete;
    JobThreads& operator=(const JobThreads&) = delete;
    ~JobThreads() {
        for (JobThread& job : list) {
            job.thread.detach();
        }
    }
};
JobThreads jobThreads;

// Joins the threads whose jobs have ended; their teardown (thread-local data among it) must not
// overlap the process's own at exit.
void joinEnded(std::unique_lock<std::mutex>& lock) {
    std::vector<JobThread> ended;
    for (auto it = jobThreads.list.begin(); it != jobThreads.list.end();) {
        if (*it->ended) {
            ended.push_back(std::move(*it));
            it = jobThreads.list.erase(it);
        } else {
            ++it;
        }
    }
    lock.unlock();
    for (JobThread& job : ended) {
        job.thread.join();
    }
    lock.lock();
}

} // namespace

struct ListingTask::Shared {
    std::unique_ptr<ListingJob> job;
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> found{0};
    std::atomic<bool> namesRead{false};
    std::mutex mutex;
    ListingTask* owner = nullptr; // cleared when the task is given up
    bool finished = false;
    ListingOutcome outcome;
};

ListingTask::ListingTask(std::unique_ptr<ListingJob> job, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()) {
    shared_->job = std::move(job);
    shared_->owner = this;
    std::unique_lock<std::mutex> lock(runningMutex);
    joinEnded(lock);
    ++runningJobs;
    auto ended = std::make_shared<bool>(false);
    std::thread thread([shared = shared_, ended] {
        ListingOutcome outcome = shared->job->run(shared->stop, shared->found, &shared->namesRead);
        shared->job.reset();
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->outcome = std::move(outcome);
            shared->finished = true;
            // Posted while the owner is known to live; a posted call dies with its receiver.
            if (ListingTask* owner = shared->owner) {
                QMetaObject::invokeMethod(owner, &ListingTask::done, Qt::QueuedConnection);
            }
        }
        {
            const std::lock_guard<std::mutex> lock(runningMutex);
            --runningJobs;
            *ended = true;
        }
        runningChanged.notify_all();
    });
    jobThreads.list.push_back({std::move(thread), std::move(ended)});
}

ListingTask::~ListingTask() {
    shared_->stop = true;
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->owner = nullptr;
    if (!shared_->finished) {
        // Never waited for: a scan hung in the file system ends when the file system answers.
        qCDebug(listingLog, "a listing that has not ended is given up after %lld files",
                static_cast<long long>(found()));
    }
}

void ListingTask::stop() {
    shared_->stop = true;
}

bool ListingTask::namesRead() const {
    return shared_->namesRead.load(std::memory_order_relaxed);
}

std::int64_t ListingTask::found() const {
    return shared_->found.load(std::memory_order_relaxed);
}

bool ListingTask::isDone() const {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->finished;
}

ListingOutcome ListingTask::takeOutcome() {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return std::move(shared_->outcome);
}

bool ListingTask::settle(int milliseconds) {
    std::unique_lock<std::mutex> lock(runningMutex);
    const bool settled = runningChanged.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                                 [] { return runningJobs == 0; });
    joinEnded(lock);
    return settled;
}

} // namespace tolvane::listing
