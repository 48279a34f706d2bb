// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

namespace tolvane::mainwindow {

// What the user is told when the dates or sizes of some files could not be read: how many, in
// which folder (as shown), and the system's reason for the first of them.
[[nodiscard]] QString incompleteFactsMessage(std::int64_t files, const QString& shownFolder,
                                             int firstError);

// What a listing run is doing, while it takes long: counting the files it finds, then, the
// count final, sorting them and laying the listing out.
[[nodiscard]] QString progressMessage(std::int64_t found, bool namesRead);

// The end of a run, as a screen reader tells it: how many files the listing holds.
[[nodiscard]] QString listedMessage(std::int64_t files);
// A run stopped before its end, the listing as it was.
[[nodiscard]] QString stoppedMessage();

} // namespace tolvane::mainwindow
