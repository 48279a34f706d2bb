// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace tolvane {

// The save dialog's filter: all files, rich text, text files.
[[nodiscard]] QString saveFilter();

// The question before an existing file is replaced: the name and two sentences, separated by
// CR alone.
[[nodiscard]] QString overwriteQuestion(const QString& fileName);

} // namespace tolvane
