#pragma once

#include <QString>

namespace tolvane {

enum class DocumentFormat { RichText = 0, PlainText = 1 };

// A name whose last three characters are "txt" in any case is written as plain text, any other
// as rich text; no dot is needed before the three letters.
[[nodiscard]] DocumentFormat formatForName(const QString& fileName);

} // namespace tolvane
