// SPDX-License-Identifier: MIT
#include "controls/commondialog.h"

#include "controls/filefilter.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace tolvane::controls {

CommonDialog::CommonDialog() = default;
CommonDialog::~CommonDialog() = default;

QPrinter& CommonDialog::printer() {
    return *sharedPrinter();
}

std::shared_ptr<QPrinter> CommonDialog::sharedPrinter() {
    if (!printer_) {
        printer_ = std::make_shared<QPrinter>(QPrinter::HighResolution);
    }
    return printer_;
}

void CommonDialog::ShowPrinter(QWidget* parent) {
    QPrintDialog dialog(&printer(), parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    // Each copy is a print job of its own, so copies always come out collated: that choice is
    // not offered. A range of pages is.
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted) {
        if (CancelError) {
            throw DialogCancelled();
        }
        return;
    }
    Copies = printer().copyCount();
}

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
    if (FilterIndex >= 1 && FilterIndex <= filters.size()) {
        dialog.selectNameFilter(filters.at(FilterIndex - 1));
    }
    if (!FileName.isEmpty()) {
        dialog.selectFile(FileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        if (CancelError) {
            throw DialogCancelled();
        }
        return;
    }
    FileName = dialog.selectedFiles().constFirst();
    FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
}

} // namespace tolvane::controls
