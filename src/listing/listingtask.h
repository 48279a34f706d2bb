// SPDX-License-Identifier: MIT
#pragma once

#include "listing/listingtypes.h"

#include <QObject>

#include <cstdint>
#include <memory>

namespace tolvane::listing {

class ListingJob;

// Runs a listing job on a thread of its own and tells the thread that made the task when the
// job is done. That thread is never made to wait for the job: a scan hung on a file system that
// does not answer can be given up, and it then ends on its own, its outcome unseen.
class ListingTask final : public QObject {
    Q_OBJECT

public:
    explicit ListingTask(std::unique_ptr<ListingJob> job, QObject* parent = nullptr);
    // Gives up a job that is still running; it stops as soon as it looks.
    ~ListingTask() override;
    Q_DISABLE_COPY_MOVE(ListingTask)

    void stop();
    [[nodiscard]] std::int64_t found() const;
    // Whether every name has been read, so that found() is the final count.
    [[nodiscard]] bool namesRead() const;
    [[nodiscard]] bool isDone() const;
    // The outcome, once done() has been signalled.
    [[nodiscard]] ListingOutcome takeOutcome();

    // Waits up to the given time for every job, given up or not, to end, and joins the threads of
    // those that ended; false when one is still running, for instance because it hangs in the
    // file system.
    [[nodiscard]] static bool settle(int milliseconds);

signals:
    void done();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace tolvane::listing
