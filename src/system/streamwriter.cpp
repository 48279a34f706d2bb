// SPDX-License-Identifier: MIT
#include "system/streamwriter.h"

#include <cerrno>

namespace tolvane::system {

int writeToStream(std::FILE* stream, ContentPieces& content) {
    for (QByteArrayView piece = content.next(); !piece.isEmpty(); piece = content.next()) {
        if (std::fwrite(piece.data(), 1, static_cast<std::size_t>(piece.size()), stream) !=
            static_cast<std::size_t>(piece.size())) {
            // fwrite need not set errno, so EIO stands in when it is zero.
            return errno != 0 ? errno : EIO;
        }
    }
    // Flushing makes a failure of still-buffered bytes show up here rather than at a later close.
    return std::fflush(stream) == 0 ? 0 : (errno != 0 ? errno : EIO);
}

} // namespace tolvane::system
