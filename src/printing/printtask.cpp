// SPDX-License-Identifier: MIT
#include "printing/printtask.h"

#include "printing/printinglog.h"

#include <QPrinter>

#include <thread>

namespace tolvane::printing {

struct PrintTask::State {
    std::shared_ptr<QPrinter> printer;
    text::SharedDocument document;
    int copies = 0;
    PrintProgress progress;
    std::atomic<bool> done{false};
    PrintOutcome outcome; // written by the thread before `done`, read after it
};

PrintTask::PrintTask(std::shared_ptr<QPrinter> printer, text::SharedDocument document, int copies)
    : state_(std::make_shared<State>()) {
    state_->printer = std::move(printer);
    state_->document = std::move(document);
    state_->copies = copies;
    // The lambda takes its own copy of state_, so the printer, document, progress and outcome stay
    // alive while the detached thread runs, even after the task is destroyed; nothing ever joins
    // the thread.
    std::thread([state = state_] {
        state->outcome =
            printText(*state->printer, *state->document, state->copies, &state->progress);
        // The release store pairs with the acquire load in finished(): a caller that sees done as
        // true also sees the outcome written just before it.
        state->done.store(true, std::memory_order_release);
    }).detach();
}

PrintTask::~PrintTask() {
    // Setting the stop flag first lets a given-up print end at its next page instead of running to
    // its end unwatched.
    stop();
    if (!finished()) {
        // Its thread keeps its printer, and hands nothing over once the print system answers.
        qCDebug(printingLog, "a print that has not ended is given up (page %d of %d)",
                pagesPainted(), pages());
    }
}

bool PrintTask::finished() const {
    return state_->done.load(std::memory_order_acquire);
}

const PrintOutcome& PrintTask::outcome() const {
    return state_->outcome;
}

// The loads are relaxed because the counts are only shown; nothing else is read through them.
int PrintTask::pagesPainted() const {
    return state_->progress.page.load(std::memory_order_relaxed);
}

int PrintTask::pages() const {
    return state_->progress.pages.load(std::memory_order_relaxed);
}

void PrintTask::stop() {
    state_->progress.stop.store(true);
}

} // namespace tolvane::printing
