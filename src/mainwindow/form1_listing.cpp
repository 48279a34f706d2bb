// SPDX-License-Identifier: MIT
// The List Files command of the main window. The listing itself (the directory scan, the sort
// and the layouts) runs in a ListingJob away from the window, which stays usable meanwhile.
#include "about/edition.h"
#include "mainwindow/form1.h"
#include "mainwindow/listingmessages.h"

#include "controls/messagebox.h"
#include "listing/directorypath.h"
#include "listing/displayname.h"
#include "listing/listingjob.h"
#include "listing/listingtask.h"
#include "text/collation.h"
#include "view/documentview.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTimer>

namespace tolvane::mainwindow {

namespace {

constexpr int progressIntervalMs = 100;

} // namespace

void Form1::Command3_Click() {
    if (work_ != Work::Idle) {
        return;
    }
    // The heading names the directory the run read, even if the path box changes meanwhile.
    const QString pathBoxText = Text2->text();
    if (pathBoxText.isEmpty()) {
        controls::MsgBox(this, QStringLiteral("Select a directory first"), controls::vbOKOnly,
                         about::productName());
        return;
    }
    listing::ListingRequest request = listingRequest(pathBoxText);
    // A stopped run leaves the listing as it was.
    const text::SharedDocument previousDocument = RichTextBox1.document();
    const std::int32_t previousUnsaved = ListingUnsaved;

    setWork(Work::Listing);
    ListingUnsaved = 1;
    RichTextBox1.setText({});
    Text1 = QStringLiteral("0");
    RichTextBox2.clear();

    listing::ListingOutcome outcome;
    const bool finished = runListing(std::move(request), outcome);
    if (!finished) {
        RichTextBox1.setDocument(previousDocument);
        ListingUnsaved = previousUnsaved;
    } else if (outcome.status == listing::ListingOutcome::Status::Listed) {
        takeListing(outcome);
    }
    setWork(Work::Idle);
    tellRunEnd(finished, outcome, pathBoxText);
    closeIfAsked();
}

listing::ListingRequest Form1::listingRequest(const QString& pathBoxText) const {
    const listing::ListingLayout layout = Check4->isChecked() ? listing::ListingLayout::DateAndSize
                                          : Check2->isChecked() ? listing::ListingLayout::TwoColumns
                                                                : listing::ListingLayout::Lines;
#ifdef Q_OS_WIN
    const QByteArray scanPath =
        QFile::encodeName(listing::directoryPath(pathBoxText, listing::PathStyle::Windows));
#else
    // The path box keeps the exact bytes of a path that the picker wrote into it.
    const QByteArray scanPath = listing::directoryPath(Text2->nativePath());
#endif
    return {scanPath, listing::displayText(pathBoxText), layout};
}

void Form1::tellRunEnd(bool finished, const listing::ListingOutcome& outcome,
                       const QString& pathBoxText) {
    // The end of a run is heard; a run that ends in a message box is told by the box.
    if (!finished) {
        runEnd_->announce(stoppedMessage());
        return;
    }
    const QString shownPath = listing::displayText(QDir::toNativeSeparators(pathBoxText));
    switch (outcome.status) {
    case listing::ListingOutcome::Status::Stopped:
        break;
    case listing::ListingOutcome::Status::Failed:
        controls::MsgBox(
            this,
            QStringLiteral("Cannot list \"%1\": %2").arg(shownPath, qt_error_string(outcome.error)),
            controls::vbCritical, about::productName());
        break;
    case listing::ListingOutcome::Status::Listed:
        if (outcome.incomplete == 0) {
            runEnd_->announce(listedMessage(outcome.entries));
        } else {
            controls::MsgBox(
                this,
                incompleteFactsMessage(outcome.incomplete, shownPath, outcome.firstFactsError),
                controls::vbExclamation, about::productName());
        }
        break;
    }
}

bool Form1::runListing(listing::ListingRequest request, listing::ListingOutcome& outcome) {
    listing::ListingTask task(std::make_unique<listing::ListingJob>(
        std::move(request), Label1.clone(),
        std::make_unique<text::Collation>(text::Collation::userLocale())));
    QEventLoop loop;
    connect(&task, &listing::ListingTask::done, &loop, &QEventLoop::quit);
    const bool stopped = waitForWork(
        loop, progressIntervalMs, [] { return false; },
        [&] { return progressMessage(task.found(), task.namesRead()); });
    if (stopped) {
        return false; // the task is given up with it, even if its scan hangs
    }
    outcome = task.takeOutcome();
    return outcome.status != listing::ListingOutcome::Status::Stopped;
}

void Form1::takeListing(listing::ListingOutcome& outcome) {
    Text1 = outcome.pairToggle;
    if (outcome.probeCaption) {
        Label1.setCaption(*outcome.probeCaption);
    }
    RichTextBox1.setDocument(std::move(outcome.document));
}

} // namespace tolvane::mainwindow
