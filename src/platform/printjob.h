#pragma once

#include <QByteArray>
#include <QString>

namespace tolvane::platform {

struct SubmitOutcome {
    bool ok = false;
    QString reason; // the print system's reason when !ok
};

// Hands a finished PDF file to the print system as one job of one copy on the named queue.
[[nodiscard]] SubmitOutcome submitPrintJob(const QByteArray& printerName, const QString& pdfFile,
                                           const QString& title);

} // namespace tolvane::platform
