// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>

#include <cstdio>

namespace tolvane::platform {

// Writes text to a stream as UTF-8, `piece` UTF-16 code units at a time, so that no second copy
// of a long text is ever held; a character split between two pieces is written whole. Gives 0,
// or the errno of the write that failed.
[[nodiscard]] int writeUtf8(std::FILE* stream, QStringView text, qsizetype piece = 1 << 20);

} // namespace tolvane::platform
