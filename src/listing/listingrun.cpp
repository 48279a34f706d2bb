// The List Files command of the main window: the directory scan, the layout loop and the
// two-column step.
#include "about/edition.h"
#include "mainwindow/form1.h"

#include "listing/directorypath.h"
#include "listing/entrytext.h"
#include "listing/gaptable.h"
#include "listing/layoutsteps.h"
#include "platform/filesystem.h"
#include "platform/messagebox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace tolvane {

namespace {

const QString crLf = QStringLiteral("\r\n");

} // namespace

void Form1::Command3_Click() {
    // The layout loop below processes events, so the button can be clicked again while a run is
    // going; a second click returns here and does nothing.
    if (running_) {
        return;
    }
    // The heading names the directory the run read, even if the path box changes meanwhile.
    const QString pathBoxText = Text2->text();
    if (pathBoxText.isEmpty()) {
        platform::MsgBox(this, QStringLiteral("Select a directory first"), platform::vbOKOnly,
                         productName());
        return;
    }
    setRunning(true);
    RichTextBox1.setVisible(true);
    Text4->setVisible(false);
    List1.Clear();
    ListingUnsaved = 1;
    RichTextBox1.setText({});

    // The scan fills List1 with one item per file, already formatted when the date-and-size box is
    // checked; the layout loop then reads those items back.
    const ScanReport scan = RecurseTree(directoryPath(pathBoxText, PathStyle::Posix));
    if (scan.error != 0) {
        List1.Clear();
        setRunning(false);
        platform::MsgBox(
            this,
            QStringLiteral("Cannot list \"%1\": %2")
                .arg(QDir::toNativeSeparators(pathBoxText), qt_error_string(scan.error)),
            platform::vbCritical, productName());
        return;
    }

    // Text1 and RichTextBox2 are handed to every twoColumnStep call, so they are reset here rather
    // than carried over from an earlier run.
    Text1 = QStringLiteral("0");
    RichTextBox2.clear();
    const AppendToDocument append = [this](QStringView piece) { RichTextBox1.append(piece); };
    const std::function<void()> processEvents = [this] { events_.DoEvents(); };
    const int count = List1.ListCount();
    // The bound is inclusive: count + 1 steps are taken, and the last one reads position count,
    // one past the last item.
    for (int position = 0; position <= count; ++position) {
        const QString entry = List1.List(position);
        // The date-and-size box wins over the two-column box: with both checked, each entry takes
        // the line step.
        if (Check4->isChecked() || !Check2->isChecked()) {
            lineStep(entry, append);
        } else {
            twoColumnStep(entry, Text1, RichTextBox2, Label1, processEvents, append);
        }
    }
    List1.Clear();
    // The heading is the text read from the path box at the start, so edits made during the run do
    // not change it.
    RichTextBox1.setText(pathBoxText + crLf + RichTextBox1.Text());
    setRunning(false);

    if (scan.incomplete > 0) {
        platform::MsgBox(
            this,
            QStringLiteral("The date or size of %1 of the files in \"%2\" could not be read (%3); "
                           "they show \"?\" instead.")
                .arg(QString::number(scan.incomplete), QDir::toNativeSeparators(pathBoxText),
                     qt_error_string(scan.firstFactsError)),
            platform::vbExclamation, productName());
    }
    // A close requested during the run is put off until now, and the zero-delay timer runs it from
    // the event loop after this handler has returned.
    if (closePending_) {
        closePending_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

Form1::ScanReport Form1::RecurseTree(const QString& CurrentPath) {
    ScanReport report;
    // No events are processed during the scan, so the option box cannot change under it.
    const bool dateAndSize = Check4->isChecked();
    const platform::Enumeration found =
        platform::enumerateFiles(QFile::encodeName(CurrentPath), platform::AttrHidden, dateAndSize);
    if (found.error != 0) {
        report.error = found.error;
        return report;
    }
    // Files copied or unpacked together share their time; one conversion serves them all.
    std::time_t lastModified = 0;
    QString lastDateText;
    for (const platform::FileEntry& file : found.files) {
        const QString name = displayName(file.name);
        if (!dateAndSize) {
            List1.AddItem(name);
            continue;
        }
        Label1.setCaption(name);
        const QString gap = dateSizeGap(Label1.width());
        // A file whose facts could not be read still gets a line, with "?" for both its date and
        // its size.
        QString when = QStringLiteral("?");
        QString size = QStringLiteral("?");
        if (file.factsKnown) {
            // The empty-text test covers the first file: if its time equals the starting
            // lastModified of 0, the cache would otherwise serve an empty date.
            if (lastDateText.isEmpty() || file.modified != lastModified) {
                lastModified = file.modified;
                lastDateText = dateTimeText(file.modified);
            }
            when = lastDateText;
            size = sizeText(file.length);
        } else if (report.incomplete++ == 0) {
            report.firstFactsError = file.factsError;
        }
        // Built in one allocation: this runs once per file.
        QString line;
        // The 4 is for the two spaces and two tabs appended between the date and the size.
        line.reserve(name.size() + gap.size() + when.size() + 4 + size.size());
        line.append(name).append(gap).append(when).append(QLatin1String("  \t\t")).append(size);
        List1.AddItem(line);
    }
    return report;
}

} // namespace tolvane
