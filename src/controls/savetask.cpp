// SPDX-License-Identifier: MIT
#include "controls/savetask.h"

#include "controls/savedcontent.h"

#include <atomic>
#include <thread>

namespace tolvane::platform {

struct SaveTask::State {
    QString text; // shares the document's characters; the window's copy is never changed in place
    QString path;
    DocumentFormat format;
    Overwrite overwrite;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    WriteOutcome outcome; // written by the thread before `done`, read after it
};

SaveTask::SaveTask(const QString& text, const QString& path, DocumentFormat format,
                   Overwrite overwrite)
    : state_(std::make_shared<State>()) {
    state_->text = text;
    state_->path = path;
    state_->format = format;
    state_->overwrite = overwrite;
    std::thread([state = state_] {
        if (!state->stop.load(std::memory_order_acquire)) {
            DocumentPieces content = savedContent(state->text, state->format);
            state->outcome =
                writeFileContents(state->path, content, state->overwrite, &state->stop);
        } else {
            state->outcome.stopped = true;
        }
        state->done.store(true, std::memory_order_release);
    }).detach();
}

SaveTask::~SaveTask() {
    stop();
}

bool SaveTask::finished() const {
    return state_->done.load(std::memory_order_acquire);
}

const WriteOutcome& SaveTask::outcome() const {
    return state_->outcome;
}

void SaveTask::stop() {
    state_->stop.store(true, std::memory_order_release);
}

} // namespace tolvane::platform
