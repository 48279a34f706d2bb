// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

namespace tolvane::listing {

struct EntryBatch;

// The batches that the scan has handed on and no worker has taken yet.
class BatchQueue final {
public:
    BatchQueue() = default;
    BatchQueue(const BatchQueue&) = delete;
    BatchQueue& operator=(const BatchQueue&) = delete;

    void push(std::uint32_t number, EntryBatch* batch);
    // No more batches will come.
    void close();
    // The next batch with its number, waiting for one; nullptr once closed and empty.
    [[nodiscard]] std::pair<std::uint32_t, EntryBatch*> pop();

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::pair<std::uint32_t, EntryBatch*>> waiting_;
    bool closed_ = false;
};

} // namespace tolvane::listing
