// SPDX-License-Identifier: MIT
#include "system/utf8writer.h"

#include <QByteArray>
#include <QStringEncoder>

#include <cerrno>

namespace tolvane::platform {

int writeUtf8(std::FILE* stream, QStringView text, qsizetype piece) {
    // The encoder keeps the first half of a surrogate pair until the next piece brings the rest.
    QStringEncoder utf8(QStringEncoder::Utf8);
    for (qsizetype at = 0; at < text.size(); at += piece) {
        const QByteArray bytes = utf8.encode(text.mid(at, piece));
        if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream) !=
            static_cast<std::size_t>(bytes.size())) {
            return errno != 0 ? errno : EIO;
        }
    }
    return std::fflush(stream) == 0 ? 0 : (errno != 0 ? errno : EIO);
}

} // namespace tolvane::platform
