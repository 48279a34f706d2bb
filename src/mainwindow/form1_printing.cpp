// SPDX-License-Identifier: MIT
// Printing the listing: File > Print.
#include "about/edition.h"
#include "mainwindow/form1.h"

#include "controls/messagebox.h"
#include "printing/textprinter.h"

#include <QPrinter>

namespace tolvane {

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
    const platform::PrintOutcome outcome =
        platform::printText(CommonDialog1.printer(), RichTextBox1.Text(), CommonDialog1.Copies);
    if (!outcome.ok) {
        const QString printerName = CommonDialog1.printer().printerName();
        platform::MsgBox(
            this,
            QStringLiteral("Could not print on \"%1\": %2")
                .arg(printerName.isEmpty() ? QStringLiteral("?") : printerName, outcome.reason),
            platform::vbCritical, productName());
    }
}

} // namespace tolvane
