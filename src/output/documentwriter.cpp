#include "output/documentwriter.h"

#include "output/rtfwriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tolvane {

namespace {

template <typename Device> WriteOutcome writeAll(Device& device, const QByteArray& bytes) {
    if (!device.open(QIODevice::WriteOnly)) {
        return {false, device.errorString()};
    }
    if (device.write(bytes) != bytes.size()) {
        return {false, device.errorString()};
    }
    return {true, {}};
}

} // namespace

WriteOutcome writeDocument(const QString& path, const QString& text, DocumentFormat format) {
    const QByteArray bytes = format == DocumentFormat::PlainText ? text.toUtf8() : toRtf(text);
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        // A device or pipe is written in place: renaming a new file over it would replace the
        // device itself.
        QFile device(path);
        WriteOutcome outcome = writeAll(device, bytes);
        if (outcome.ok && !device.flush()) {
            outcome = {false, device.errorString()};
        }
        device.close();
        if (outcome.ok && device.error() != QFileDevice::NoError) {
            outcome = {false, device.errorString()};
        }
        return outcome;
    }
    QSaveFile file(path);
    WriteOutcome outcome = writeAll(file, bytes);
    if (!outcome.ok) {
        file.cancelWriting();
        return outcome;
    }
    if (!file.commit()) {
        return {false, file.errorString()};
    }
    return {true, {}};
}

} // namespace tolvane
