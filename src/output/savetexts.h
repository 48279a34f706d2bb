// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace tolvane::output {

// The save dialog's filter: all files, rich text, text files.
[[nodiscard]] QString saveFilter();

// The question before an existing file is replaced: the name and two sentences, separated by
// CR alone.
[[nodiscard]] QString overwriteQuestion(const QString& fileName);

// What a save that takes long shows, and a screen reader announces, while it goes on.
[[nodiscard]] QString savingMessage();

} // namespace tolvane::output
