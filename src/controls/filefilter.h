// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace tolvane::controls {

// Turns a filter of "description|pattern|..." pairs into the toolkit's name filters. Each keeps
// its description exactly as shown text, and "*.*" matches every file, names without a dot too.
[[nodiscard]] QStringList toolkitNameFilters(const QString& filter);

} // namespace tolvane::controls
