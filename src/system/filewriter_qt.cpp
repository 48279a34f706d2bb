// SPDX-License-Identifier: MIT
// Writing a file on Qt alone, for platforms without POSIX: the new content is written beside
// the file and put in its place once whole.
#include "system/filewriter.h"

#include <QFileInfo>
#include <QSaveFile>

namespace tolvane::platform {

WriteOutcome writeFileContents(const QString& path, QByteArrayView bytes) {
    const QFileInfo target(path);
    if (target.exists() && target.isDir()) {
        return {false, QStringLiteral("it is a directory")};
    }
    if (target.exists() && !target.isFile()) {
        return {false, QStringLiteral("it is not a file; nothing was written")};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {false, file.errorString()};
    }
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return {false, reason};
    }
    if (!file.commit()) {
        return {false, file.errorString()};
    }
    return {true, {}};
}

} // namespace tolvane::platform
