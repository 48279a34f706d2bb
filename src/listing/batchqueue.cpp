// SPDX-License-Identifier: MIT
#include "listing/batchqueue.h"

namespace tolvane::listing {

void BatchQueue::push(std::uint32_t number, EntryBatch* batch) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waiting_.emplace_back(number, batch);
    }
    // Notifying after the lock is released lets the woken worker take the mutex at once; each
    // pushed batch wakes one waiting worker.
    ready_.notify_one();
}

void BatchQueue::close() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    // Every waiter wakes and sees closed_, but pop() still hands out batches left in waiting_
    // before it returns nullptr.
    ready_.notify_all();
}

std::pair<std::uint32_t, EntryBatch*> BatchQueue::pop() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return closed_ || !waiting_.empty(); });
    if (waiting_.empty()) {
        return {0, nullptr};
    }
    const auto next = waiting_.front();
    waiting_.pop_front();
    return next;
}

} // namespace tolvane::listing
