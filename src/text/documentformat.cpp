// SPDX-License-Identifier: MIT
#include "text/documentformat.h"

#include "text/rtfwriter.h"

namespace tolvane {

QByteArray documentBytes(const QString& text, DocumentFormat format) {
    return format == DocumentFormat::PlainText ? text.toUtf8() : toRtf(text);
}

} // namespace tolvane
