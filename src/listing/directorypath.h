#pragma once

#include <QString>

namespace tolvane {

enum class PathStyle { Windows, Posix };

// The directory path handed to the scan, made from the path box text. The rule looks at the
// text alone and never at the file system, so a trailing separator gets a second one.
[[nodiscard]] QString directoryPath(const QString& pathBoxText, PathStyle style);

} // namespace tolvane
