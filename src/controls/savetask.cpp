// SPDX-License-Identifier: MIT
#include "controls/savetask.h"

#include "controls/savedcontent.h"
#include "system/systemlog.h"

#include <atomic>
#include <thread>

namespace tolvane::controls {

// Shared by the task and its thread, so the thread can go on using it after the task is destroyed.
struct SaveTask::State {
    text::SharedDocument document;
    QString path;
    text::DocumentFormat format;
    system::Overwrite overwrite;
    // stop is set from the window's thread and read by the worker and the writer; done is set only
    // by the worker, as its last step.
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    system::WriteOutcome outcome; // written by the thread before `done`, read after it
};

SaveTask::SaveTask(text::SharedDocument document, const QString& path, text::DocumentFormat format,
                   system::Overwrite overwrite)
    : state_(std::make_shared<State>()) {
    state_->document = std::move(document);
    state_->path = path;
    state_->format = format;
    state_->overwrite = overwrite;
    // The lambda holds its own copy of the shared pointer, so State lives until both the task and
    // the thread let go of it; the thread is detached and never joined.
    std::thread([state = state_] {
        // A stop asked for before the thread runs skips layout and writing and reports the save as
        // stopped.
        if (!state->stop.load(std::memory_order_acquire)) {
            text::DocumentPieces content = savedContent(state->document, state->format);
            state->outcome =
                system::writeFileContents(state->path, content, state->overwrite, &state->stop);
        } else {
            state->outcome.stopped = true;
        }
        // The release store publishes outcome to any reader that sees done through the acquire
        // load in finished().
        state->done.store(true, std::memory_order_release);
    }).detach();
}

SaveTask::~SaveTask() {
    // Stopping comes first, so a thread still writing is told to stop before the task lets go of
    // the state.
    stop();
    if (!finished()) {
        // Its thread ends when the file system answers, and then puts nothing in place.
        qCDebug(system::writerLog, "a save that has not ended is given up: %s",
                qPrintable(state_->path));
    }
}

bool SaveTask::finished() const {
    return state_->done.load(std::memory_order_acquire);
}

const system::WriteOutcome& SaveTask::outcome() const {
    return state_->outcome;
}

void SaveTask::stop() {
    state_->stop.store(true, std::memory_order_release);
}

} // namespace tolvane::controls
