// SPDX-License-Identifier: MIT
#pragma once

#include "printing/textprinter.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class QPrinter;

namespace tolvane::printing {

// Prints a document by printText() away from the window's thread. The window polls finished() and
// the page counts; stop() stops the print at the next page, before any job that is not handed
// over yet. A task destroyed unfinished is given up: its thread goes on alone with the printer
// and the document, which it shares, and stops at its next page.
class PrintTask final {
public:
    PrintTask(std::shared_ptr<QPrinter> printer, text::SharedDocument document, int copies);
    ~PrintTask();
    Q_DISABLE_COPY_MOVE(PrintTask)

    [[nodiscard]] bool finished() const;
    // What the print came to; once finished.
    [[nodiscard]] const PrintOutcome& outcome() const;
    [[nodiscard]] int pagesPainted() const;
    // The pages in all; 0 until they are counted.
    [[nodiscard]] int pages() const;
    void stop();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace tolvane::printing
