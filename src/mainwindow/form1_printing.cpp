// SPDX-License-Identifier: MIT
// Printing the listing: File > Print.
#include "about/edition.h"
#include "mainwindow/form1.h"
#include "mainwindow/printmessages.h"

#include "controls/messagebox.h"
#include "printing/printtask.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPrinter>
#include <QTimer>

namespace tolvane::mainwindow {

namespace {

// How often the window looks how far the print has come.
constexpr int printPollMs = 50;
// How long a stopped print is waited for to reach the end of its page; one that takes longer
// hangs in the print system and is given up.
constexpr int stopWaitMs = 2000;

} // namespace

void Form1::mnuPrint_Click() {
    if (work_ != Work::Idle) {
        return;
    }
    CommonDialog1.CancelError = true;
    try {
        CommonDialog1.ShowPrinter(this);
    } catch (const controls::DialogCancelled&) {
        return;
    }
    // The listing is printed even while the help text is in view.
    QPrinter& printer = CommonDialog1.printer();
    printer.setDocName(about::productName());
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const QString where =
        toFile ? QDir::toNativeSeparators(printer.outputFileName()) : printer.printerName();
    const std::optional<printing::PrintOutcome> outcome = runPrint();
    if (outcome && !outcome->ok) {
        const QString text = toFile ? QStringLiteral("Could not print to \"%1\": %2")
                                    : QStringLiteral("Could not print on \"%1\": %2");
        controls::MsgBox(this,
                         text.arg(where.isEmpty() ? QStringLiteral("?") : where, outcome->reason),
                         controls::vbCritical, about::productName());
    }
    closeIfAsked();
}

std::optional<printing::PrintOutcome> Form1::runPrint() {
    printing::PrintTask task(CommonDialog1.sharedPrinter(), RichTextBox1.document(),
                             CommonDialog1.Copies);
    setWork(Work::Printing);
    QEventLoop loop;
    const bool stopped = waitForWork(
        loop, printPollMs, [&] { return task.finished(); },
        [&] { return printingMessage(task.pagesPainted() + 1, task.pages()); });
    if (stopped && !task.finished()) {
        // The print stops at the end of its page, before handing anything over; one that does
        // not within a while hangs in the print system.
        task.stop();
        QElapsedTimer waited;
        waited.start();
        QEventLoop settle;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (task.finished() || waited.elapsed() >= stopWaitMs) {
                settle.quit();
            }
        });
        poll.start(printPollMs);
        settle.exec();
    }
    setWork(Work::Idle);
    if (!task.finished()) {
        // Given up: its thread keeps the printer it prints on; the next print starts afresh.
        CommonDialog1.forgetPrinter();
        return std::nullopt;
    }
    if (stopped || task.outcome().stopped) {
        return std::nullopt;
    }
    return task.outcome();
}

} // namespace tolvane::mainwindow
