// SPDX-License-Identifier: MIT
// Saving the listing: File > Save As, and the offer to save when the main window closes.
#include "about/edition.h"
#include "mainwindow/form1.h"

#include "controls/messagebox.h"
#include "output/extensionrule.h"
#include "output/savetexts.h"
#include "system/filesystem.h"

#include <QDir>
#include <QFile>

namespace tolvane {

namespace {
constexpr int hideReadOnly = 4;
constexpr int rtfFilter = 2;
} // namespace

void Form1::mnuSaveAs_Click() {
    if (running_) {
        return;
    }
    QString fileName;
    if (!askFileName(fileName)) {
        return;
    }
    if (saveListing(fileName)) {
        ListingUnsaved = 0;
    }
}

void Form1::Form_Unload(int& Cancel) {
    if (ListingUnsaved != 1) {
        return;
    }
    QString fileName;
    if (!askFileName(fileName)) {
        return; // cancelling the offer is the user's choice to close without saving
    }
    if (saveListing(fileName)) {
        ListingUnsaved = 0;
    } else {
        Cancel = 1; // the listing is not lost: the window stays open
    }
}

bool Form1::askFileName(QString& fileName) {
    CommonDialog1.CancelError = true;
    CommonDialog1.Flags = hideReadOnly;
    CommonDialog1.Filter = saveFilter();
    CommonDialog1.FilterIndex = rtfFilter;
    try {
        CommonDialog1.ShowSave(this);
    } catch (const platform::DialogCancelled&) {
        return false;
    }
    fileName = CommonDialog1.FileName;
    // Every existing file counts, hidden ones too, so nothing is replaced unasked.
    if (platform::fileExists(QFile::encodeName(fileName))) {
        const int answer =
            platform::MsgBox(this, overwriteQuestion(fileName),
                             platform::vbYesNo + platform::vbCritical + platform::vbDefaultButton2,
                             QStringLiteral("MsgBox Confirmation"));
        return answer == platform::vbYes;
    }
    return true;
}

bool Form1::saveListing(const QString& fileName) {
    const platform::WriteOutcome outcome = RichTextBox1.SaveFile(fileName, formatForName(fileName));
    if (!outcome.ok) {
        platform::MsgBox(this,
                         QStringLiteral("Could not save the listing to \"%1\": %2")
                             .arg(QDir::toNativeSeparators(fileName), outcome.reason),
                         platform::vbCritical, productName());
    }
    return outcome.ok;
}

} // namespace tolvane
