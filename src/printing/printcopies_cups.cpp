// SPDX-License-Identifier: MIT
#include "printing/printcopies.h"

#include "printing/printedpages.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cups/cups.h>

namespace tolvane::printing {

namespace {

// A reason as the print system gives it, but that a server that cannot be reached is said so.
QString printSystemReasonOf(ipp_status_t status, const QString& reason) {
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        return QStringLiteral("The print system cannot be reached (%1).").arg(reason);
    }
    return reason;
}

struct SubmitOutcome {
    bool ok = false;
    QString reason;       // the print system's reason when !ok
    bool stopped = false; // the print was stopped while the job was handed over
};

// The print system's reason for the last failure. Where the client library fails before the
// server has answered (a queue deleted meanwhile, say), its text is only the last system error's,
// which blames the wrong thing; then the server is asked about the queue and gives its own.
QString printSystemReason(const QByteArray& printerName) {
    const ipp_status_t status = cupsLastError();
    const QString reason = QString::fromUtf8(cupsLastErrorString());
    if (status == IPP_STATUS_ERROR_INTERNAL) {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                         ippPort(), "/printers/%s", printerName.constData());
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
        if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
            return printSystemReasonOf(cupsLastError(), QString::fromUtf8(cupsLastErrorString()));
        }
    }
    return printSystemReasonOf(status, reason);
}

bool stopRequested(const PrintProgress* progress) {
    return progress != nullptr && progress->stop.load(std::memory_order_relaxed);
}

// Asks the print system to do something with one of our jobs; true when it did.
bool actOnJob(ipp_op_t operation, int job) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/jobs/%d", job);
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/"));
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Hands a finished PDF file to the print system as one job of one copy on the named queue. The
// job arrives held and is let go only if the print was not stopped meanwhile: a print given up
// while the print system hung must not come out once the print system answers again.
SubmitOutcome submitPrintJob(const QByteArray& printerName, const QString& pdfFile,
                             const QString& title, const PrintProgress* progress) {
    cups_option_t* options = nullptr;
    int optionCount = cupsAddOption("copies", "1", 0, &options);
    optionCount = cupsAddOption("document-format", "application/pdf", optionCount, &options);
    optionCount = cupsAddOption("job-hold-until", "indefinite", optionCount, &options);
    const int job = cupsPrintFile(printerName.constData(), QFile::encodeName(pdfFile).constData(),
                                  title.toUtf8().constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0) {
        return {false, printSystemReason(printerName)};
    }
    if (stopRequested(progress)) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printerName.constData(), job, 0);
        return {false, {}, true};
    }
    if (!actOnJob(IPP_OP_RELEASE_JOB, job)) {
        const QString reason = printSystemReason(printerName);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printerName.constData(), job, 0);
        return {false, reason};
    }
    return {true, {}};
}

} // namespace

PrintOutcome printCopies(QPrinter& printer, const text::Document& document, int copies,
                         PrintProgress* progress) {
    // The pages are made once, as PDF, and handed to the print system once per copy, so that
    // each copy is a job whose failure can be told.
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        return {false, folder.errorString(), 0};
    }
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(folder.filePath(QStringLiteral("listing.pdf")));
    pdf.setPageLayout(printer.pageLayout());
    pdf.setDocName(printer.docName());
    const QString unmade = QStringLiteral("the pages could not be made whole");
    QPainter painter;
    if (!painter.begin(&pdf)) {
        return {false, unmade, 0};
    }
    PrintedPages pages(pdf, paperOf(pdf), document);
    const std::vector<int> chosen = chosenPages(printer, pages.pageCount());
    if (progress != nullptr) {
        progress->pages.store(static_cast<int>(chosen.size()));
    }
    const bool painted = pages.paint(painter, pdf, chosen, progress);
    const bool whole = painter.end() && painted && isWholePdf(pdf.outputFileName());
    PrintOutcome outcome;
    for (int copy = 0; copy < copies; ++copy) {
        // Stopped: no job more is handed over, and the pages go with the folder.
        if (stopRequested(progress)) {
            outcome.ok = false;
            outcome.stopped = true;
            return outcome;
        }
        if (!whole) {
            return {false, unmade, 0};
        }
        const SubmitOutcome submitted = submitPrintJob(
            printer.printerName().toUtf8(), pdf.outputFileName(), printer.docName(), progress);
        if (submitted.stopped) {
            outcome.ok = false;
            outcome.stopped = true;
            return outcome;
        }
        if (!submitted.ok) {
            return {false, submitted.reason, outcome.copiesPrinted};
        }
        ++outcome.copiesPrinted;
    }
    return outcome;
}

} // namespace tolvane::printing
