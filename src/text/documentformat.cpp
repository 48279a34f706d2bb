// SPDX-License-Identifier: MIT
#include "text/documentformat.h"

namespace tolvane::text {

QByteArray documentBytes(const QString& text, DocumentFormat format,
                         const FieldStarts& fieldStarts) {
    // RichText only breaks out of the switch to the RTF return below it, so any value that is
    // neither enumerator also gets RTF.
    switch (format) {
    case DocumentFormat::RichText:
        break;
    case DocumentFormat::PlainText:
        return text.toUtf8();
    }
    return toRtf(text, fieldStarts);
}

} // namespace tolvane::text
