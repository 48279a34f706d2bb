/*
 * Submits a PDF file to a CUPS queue with cupsPrintFile, setting one copy and the PDF document
 * format through an option list. The list is freed before the result is checked. A job id of zero
 * means failure, and the reason then comes from cupsLastErrorString.
 */
#include "platform/printjob.h"

#include <QFile>

#include <cups/cups.h>

namespace tolvane::platform {

SubmitOutcome submitPrintJob(const QByteArray& printerName, const QString& pdfFile,
                             const QString& title) {
    cups_option_t* options = nullptr;
    int optionCount = cupsAddOption("copies", "1", 0, &options);
    optionCount = cupsAddOption("document-format", "application/pdf", optionCount, &options);
    const int job = cupsPrintFile(printerName.constData(), QFile::encodeName(pdfFile).constData(),
                                  title.toUtf8().constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0) {
        return {false, QString::fromUtf8(cupsLastErrorString())};
    }
    return {true, {}};
}

} // namespace tolvane::platform
