/*
 * Runs a modal Qt save dialog that starts from Filter, FilterIndex and FileName. On acceptance,
 * the chosen path and the chosen filter's one-based position go back into those fields for the
 * next use. A cancel leaves them as they were.
 */
#include "platform/commondialog.h"

#include "platform/filefilter.h"

#include <QFileDialog>

namespace tolvane::platform {

void CommonDialog::ShowSave(QWidget* parent) {
    // Qt's own dialog, so that it behaves the same on every desktop.
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = toolkitNameFilters(Filter);
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1; a value outside the list keeps Qt's default filter.
    if (FilterIndex >= 1 && FilterIndex <= filters.size()) {
        dialog.selectNameFilter(filters.at(FilterIndex - 1));
    }
    if (!FileName.isEmpty()) {
        dialog.selectFile(FileName);
    }
    // An acceptance with no selected file is handled as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        if (CancelError) {
            throw DialogCancelled();
        }
        return;
    }
    FileName = dialog.selectedFiles().constFirst();
    // indexOf gives -1 for a filter not in the list, so FilterIndex is then 0.
    FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
}

} // namespace tolvane::platform
