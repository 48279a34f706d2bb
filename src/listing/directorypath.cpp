// SPDX-License-Identifier: MIT
#include "listing/directorypath.h"

namespace tolvane::listing {

QString directoryPath(const QString& pathBoxText, PathStyle style) {
    if (style == PathStyle::Windows) {
        // Exactly three characters is taken to be a drive root such as C:\ .
        return pathBoxText.size() == 3 ? pathBoxText : pathBoxText + QLatin1Char('\\');
    }
    // "//" reads as "/" to the system, but "/" alone must not become "//", which POSIX
    // leaves implementation-defined.
    return pathBoxText == QLatin1String("/") ? pathBoxText : pathBoxText + QLatin1Char('/');
}

QByteArray directoryPath(const QByteArray& nativePath) {
    return nativePath == "/" ? nativePath : nativePath + '/';
}

} // namespace tolvane::listing
