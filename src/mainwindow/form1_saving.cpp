// SPDX-License-Identifier: MIT
// Saving the listing: File > Save As, and the offer to save when the main window closes.
#include "about/edition.h"
#include "mainwindow/form1.h"

#include "controls/messagebox.h"
#include "controls/savetask.h"
#include "output/extensionrule.h"
#include "output/savetexts.h"
#include "system/filesystem.h"
#include "system/filewriter.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

namespace tolvane::mainwindow {

namespace {
constexpr int hideReadOnly = 4;
constexpr int rtfFilter = 2;
// How often the window looks whether the save has finished.
constexpr int savePollMs = 20;
} // namespace

void Form1::mnuSaveAs_Click() {
    if (work_ != Work::Idle) {
        return;
    }
    QString fileName;
    system::Overwrite overwrite = system::Overwrite::Never;
    if (!askFileName(fileName, overwrite)) {
        return;
    }
    if (saveListing(fileName, overwrite)) {
        ListingUnsaved = 0;
    }
    // A close asked for during the save comes now; an unsaved listing is offered again.
    closeIfAsked();
}

void Form1::Form_Unload(int& Cancel) {
    if (ListingUnsaved != 1) {
        return;
    }
    QString fileName;
    system::Overwrite overwrite = system::Overwrite::Never;
    if (!askFileName(fileName, overwrite)) {
        return; // cancelling the offer is the user's choice to close without saving
    }
    if (saveListing(fileName, overwrite)) {
        ListingUnsaved = 0;
    } else {
        Cancel = 1; // the listing is not lost: the window stays open
    }
}

bool Form1::askFileName(QString& fileName, system::Overwrite& overwrite) {
    CommonDialog1.CancelError = true;
    CommonDialog1.Flags = hideReadOnly;
    CommonDialog1.Filter = output::saveFilter();
    CommonDialog1.FilterIndex = rtfFilter;
    try {
        CommonDialog1.ShowSave(this);
    } catch (const controls::DialogCancelled&) {
        return false;
    }
    fileName = CommonDialog1.FileName;
    overwrite = system::Overwrite::Never;
    const QByteArray native = QFile::encodeName(fileName);
    // A target that is never written is told at once, as a failed write, before any question.
    if (system::refusalOf(native)) {
        return true;
    }
    // Every existing file counts, hidden ones too, so nothing is replaced unasked.
    if (system::fileExists(native)) {
        if (!askOverwrite(fileName)) {
            return false;
        }
        overwrite = system::Overwrite::Allowed;
    }
    return true;
}

bool Form1::askOverwrite(const QString& fileName) {
    const int answer =
        controls::MsgBox(this, output::overwriteQuestion(fileName),
                         controls::vbYesNo + controls::vbCritical + controls::vbDefaultButton2,
                         QStringLiteral("MsgBox Confirmation"));
    return answer == controls::vbYes;
}

bool Form1::saveListing(const QString& fileName, system::Overwrite overwrite) {
    const text::DocumentFormat format = output::formatForName(fileName);
    std::optional<system::WriteOutcome> outcome = runSave(fileName, format, overwrite);
    if (outcome && outcome->existed) {
        if (!askOverwrite(fileName)) {
            return false;
        }
        outcome = runSave(fileName, format, system::Overwrite::Allowed);
    }
    if (!outcome) {
        return false; // stopped: the file is as it was, the listing unsaved, and nothing is said
    }
    if (!outcome->ok) {
        controls::MsgBox(this,
                         QStringLiteral("Could not save the listing to \"%1\": %2")
                             .arg(QDir::toNativeSeparators(fileName), outcome->reason),
                         controls::vbCritical, about::productName());
    }
    return outcome->ok;
}

std::optional<system::WriteOutcome>
Form1::runSave(const QString& fileName, text::DocumentFormat format, system::Overwrite overwrite) {
    controls::SaveTask task(RichTextBox1.document(), fileName, format, overwrite);
    setWork(Work::Saving);
    QEventLoop loop;
    const bool stopped = waitForWork(
        loop, savePollMs, [&] { return task.finished(); }, [] { return output::savingMessage(); });
    setWork(Work::Idle);
    // A save stopped, or hung and given up, puts nothing in place once its task is gone.
    if (stopped || !task.finished() || task.outcome().stopped) {
        // The next dialog does not open in a folder that still hangs: it would hang the window.
        if (!task.finished()) {
            CommonDialog1.FileName = QFileInfo(fileName).fileName();
        }
        return std::nullopt;
    }
    return task.outcome();
}

} // namespace tolvane::mainwindow
