// SPDX-License-Identifier: MIT
#include "system/filewriter.h"

#include <utility>

namespace tolvane::system {

namespace {

// Content that is whole already: one piece.
class WholeContent final : public ContentPieces {
public:
    explicit WholeContent(QByteArrayView bytes) : bytes_(bytes) {}
    // Gives the whole view once, then empty views; an empty piece ends the content, so empty bytes
    // write an empty file.
    [[nodiscard]] QByteArrayView next() override { return std::exchange(bytes_, {}); }

private:
    QByteArrayView bytes_;
};

} // namespace

WriteOutcome writeFileContents(const QByteArray& path, QByteArrayView bytes, Overwrite overwrite,
                               const std::atomic<bool>* stop) {
    // Views the caller's bytes without copying them; they outlive this call, and the
    // piece-by-piece overload does all the writing.
    WholeContent content(bytes);
    return writeFileContents(path, content, overwrite, stop);
}

WriteOutcome writeFileContents(const QString& path, QByteArrayView bytes, Overwrite overwrite,
                               const std::atomic<bool>* stop) {
    WholeContent content(bytes);
    return writeFileContents(path, content, overwrite, stop);
}

} // namespace tolvane::system
