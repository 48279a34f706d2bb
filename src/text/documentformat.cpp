// SPDX-License-Identifier: MIT
#include "text/documentformat.h"

namespace tolvane {

QByteArray documentBytes(const QString& text, DocumentFormat format,
                         const FieldStarts& fieldStarts) {
    return format == DocumentFormat::PlainText ? text.toUtf8() : toRtf(text, fieldStarts);
}

} // namespace tolvane
