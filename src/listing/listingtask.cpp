#include "listing/listingtask.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tolvane {

namespace {

// The jobs whose threads have not ended yet, given up ones included.
std::mutex runningMutex;
std::condition_variable runningChanged;
int runningJobs = 0;

} // namespace

struct ListingTask::Shared {
    std::unique_ptr<ListingJob> job;
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> found{0};
    std::mutex mutex;
    ListingTask* owner = nullptr; // cleared when the task is given up
    bool finished = false;
    ListingOutcome outcome;
};

ListingTask::ListingTask(std::unique_ptr<ListingJob> job, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()) {
    shared_->job = std::move(job);
    shared_->owner = this;
    {
        const std::lock_guard<std::mutex> lock(runningMutex);
        ++runningJobs;
    }
    std::thread([shared = shared_] {
        ListingOutcome outcome = shared->job->run(shared->stop, shared->found);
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
        }
        runningChanged.notify_all();
    }).detach();
}

ListingTask::~ListingTask() {
    shared_->stop = true;
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->owner = nullptr;
}

void ListingTask::stop() {
    shared_->stop = true;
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
    return runningChanged.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                   [] { return runningJobs == 0; });
}

} // namespace tolvane
