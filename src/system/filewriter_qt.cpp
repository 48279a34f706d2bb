// SPDX-License-Identifier: MIT
// Writing a file on Qt alone, for platforms without POSIX: the new content is written beside
// the file and put in its place once whole. Qt offers no way to make a name only if it is still
// free, so Overwrite::Never is decided by a look just before the write.
#include "system/filewriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tolvane::system {

WriteOutcome writeFileContents(const QByteArray& path, ContentPieces& content, Overwrite overwrite,
                               const std::atomic<bool>* stop) {
    return writeFileContents(QFile::decodeName(path), content, overwrite, stop);
}

WriteOutcome writeFileContents(const QString& path, ContentPieces& content, Overwrite overwrite,
                               const std::atomic<bool>* stop) {
    const QFileInfo target(path);
    if (overwrite == Overwrite::Never && (target.exists() || target.isSymLink())) {
        return {false, QStringLiteral("it exists"), true};
    }
    if (const std::optional<QString> refusal = refusalOf(QFile::encodeName(path))) {
        return {false, *refusal, false};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {false, file.errorString(), false};
    }
    const auto stopped = [stop] {
        return stop != nullptr && stop->load(std::memory_order_acquire);
    };
    for (QByteArrayView piece = content.next(); !piece.isEmpty() && !stopped();
         piece = content.next()) {
        if (file.write(piece.data(), piece.size()) != piece.size()) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return {false, reason, false};
        }
    }
    if (stopped()) {
        file.cancelWriting();
        WriteOutcome outcome;
        outcome.stopped = true;
        return outcome;
    }
    if (!file.commit()) {
        return {false, file.errorString(), false};
    }
    return {true, {}, false};
}

std::optional<QString> refusalOf(const QByteArray& path) {
    const QFileInfo target(QFile::decodeName(path));
    if (target.exists() && target.isDir()) {
        return QStringLiteral("it is a directory");
    }
    if (target.exists() && !target.isFile()) {
        return QStringLiteral("it is not a file; nothing was written");
    }
    return std::nullopt;
}

} // namespace tolvane::system
