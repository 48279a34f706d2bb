// SPDX-License-Identifier: MIT
#pragma once

namespace tolvane::system {

// A write past the process's file-size limit (ulimit -f) then fails with "File too large",
// which the writer reports with the old file whole, instead of ending the process unannounced.
void failWritesPastTheSizeLimit();

} // namespace tolvane::system
