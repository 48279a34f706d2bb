// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <functional>

namespace tolvane::about {

// The text with its lines broken at blanks only, each line as long as fits the width where
// it can (a word wider than the width stands on a line of its own). Hyphens and other places
// where a line could break are left whole.
[[nodiscard]] QString wrapAtBlanks(const QString& text, int width,
                                   const std::function<int(QStringView)>& measure);

} // namespace tolvane::about
