// SPDX-License-Identifier: MIT
// Printing the listing: File > Print.
#include "about/edition.h"
#include "mainwindow/form1.h"
#include "mainwindow/printmessages.h"

#include "controls/messagebox.h"
#include "printing/printtask.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPrinter>
#include <QTimer>

namespace tolvane {

namespace {

// How often the window looks how far the print has come.
constexpr int printPollMs = 50;
// How long a stopped print is waited for to reach the end of its page; one that takes longer
// hangs in the print system and is given up.
constexpr int stopWaitMs = 2000;

} // namespace

void Form1::mnuPrint_Click() {
    if (running_) {
        return;
    }
    CommonDialog1.CancelError = true;
    try {
        CommonDialog1.ShowPrinter(this);
    } catch (const platform::DialogCancelled&) {
        return;
    }
    // The listing is printed even while the help text is in view.
    CommonDialog1.printer().setDocName(productName());
    const QString printerName = CommonDialog1.printer().printerName();
    const std::optional<platform::PrintOutcome> outcome = runPrint();
    if (outcome && !outcome->ok) {
        platform::MsgBox(
            this,
            QStringLiteral("Could not print on \"%1\": %2")
                .arg(printerName.isEmpty() ? QStringLiteral("?") : printerName, outcome->reason),
            platform::vbCritical, productName());
    }
    if (closePending_) {
        closePending_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

std::optional<platform::PrintOutcome> Form1::runPrint() {
    platform::PrintTask task(CommonDialog1.sharedPrinter(), RichTextBox1.Text(),
                             CommonDialog1.Copies);
    holdControls(true);
    printing_ = true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (task.finished()) {
            loop.quit();
        } else if (clock.elapsed() >= progressDelayMs) {
            const QString text = printingMessage(task.pagesPainted() + 1, task.pages());
            if (progress_->isVisible()) {
                progress_->setText(text);
            } else {
                progress_->announce(text);
                QApplication::setOverrideCursor(Qt::BusyCursor);
            }
            placeProgress();
        }
    });
    ticker.start(printPollMs);
    stopRequested_ = false;
    runLoop_ = &loop;
    loop.exec();
    runLoop_ = nullptr;
    if (stopRequested_ && !task.finished()) {
        // The print stops at the end of its page, before handing anything over.
        task.stop();
        QEventLoop settle;
        QElapsedTimer waited;
        waited.start();
        disconnect(&ticker, nullptr, this, nullptr);
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (task.finished() || waited.elapsed() >= stopWaitMs) {
                settle.quit();
            }
        });
        settle.exec();
    }
    ticker.stop();
    if (progress_->isVisible()) {
        progress_->hide();
        QApplication::restoreOverrideCursor();
    }
    printing_ = false;
    holdControls(false);
    if (!task.finished()) {
        // Given up: its thread keeps the printer it prints on; the next print starts afresh.
        CommonDialog1.forgetPrinter();
        return std::nullopt;
    }
    if (stopRequested_ || task.outcome().stopped) {
        return std::nullopt;
    }
    return task.outcome();
}

} // namespace tolvane
