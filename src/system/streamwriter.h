// SPDX-License-Identifier: MIT
#pragma once

#include "system/contentpieces.h"

#include <cstdio>

namespace tolvane::system {

// Writes content to a stream a piece at a time as it is made, and flushes it. Gives 0, or the
// errno of the write that failed.
[[nodiscard]] int writeToStream(std::FILE* stream, ContentPieces& content);

} // namespace tolvane::system
