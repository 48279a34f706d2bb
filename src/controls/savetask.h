// SPDX-License-Identifier: MIT
#pragma once

#include "system/filewriter.h"
#include "text/document.h"
#include "text/documentformat.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace tolvane::controls {

// Saves a document away from the window's thread: lays it out in its format and writes it by
// writeFileContents(). The window polls finished(); stop() makes the save put nothing in place.
// A task destroyed unfinished is given up: its thread goes on alone, holding what it needs, and
// puts nothing in place even if the file system it waits on comes back.
class SaveTask final {
public:
    SaveTask(text::SharedDocument document, const QString& path, text::DocumentFormat format,
             system::Overwrite overwrite);
    ~SaveTask();
    Q_DISABLE_COPY_MOVE(SaveTask)

    [[nodiscard]] bool finished() const;
    // What the save came to; once finished.
    [[nodiscard]] const system::WriteOutcome& outcome() const;
    void stop();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace tolvane::controls
