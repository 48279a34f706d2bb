/*
 * Encodes the text as UTF-8 for plain text and as RTF for any other format, writes those bytes
 * through the platform writer and returns its outcome unchanged.
 */
#include "output/documentwriter.h"

#include "output/rtfwriter.h"
#include "platform/filewriter.h"

namespace tolvane {

WriteOutcome writeDocument(const QString& path, const QString& text, DocumentFormat format) {
    const QByteArray bytes = format == DocumentFormat::PlainText ? text.toUtf8() : toRtf(text);
    const platform::FileWrite written = platform::writeFileContents(path, bytes);
    return {written.ok, written.reason};
}

} // namespace tolvane
