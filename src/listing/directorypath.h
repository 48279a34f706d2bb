// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace tolvane::listing {

enum class PathStyle { Windows, Posix };

// The directory path handed to the scan, made from the path box text. The rule looks at the
// text alone and never at the file system, so a trailing separator gets a second one.
[[nodiscard]] QString directoryPath(const QString& pathBoxText, PathStyle style);
// The same rule in POSIX style on a path in the system's bytes.
[[nodiscard]] QByteArray directoryPath(const QByteArray& nativePath);

} // namespace tolvane::listing
