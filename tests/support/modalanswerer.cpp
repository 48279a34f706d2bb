// SPDX-License-Identifier: MIT
#include "support/modalanswerer.h"

#include "controls/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPushButton>

namespace tolvane::test {

// The reject is queued, so it runs from the event loop after the current poll returns, not from
// inside it.
void rejectLater(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    }
}

// The timer checks for the active modal widget every 10 ms.
ModalAnswerer::ModalAnswerer() {
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer_.start(10);
}

void ModalAnswerer::expect(Handler handler) {
    handlers_.push_back(std::move(handler));
}

// lastHandled_ makes each modal handled once, even though the timer fires many times while the
// modal stays open. Hidden modals are skipped. Handlers are used in the order expect() queued
// them, and a modal with no handler left is counted and rejected.
void ModalAnswerer::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == lastHandled_ || !modal->isVisible()) {
        return;
    }
    lastHandled_ = modal;
    if (handlers_.empty()) {
        ++unexpected_;
        rejectLater(modal);
        return;
    }
    Handler handler = std::move(handlers_.front());
    handlers_.pop_front();
    handler(modal);
}

// Button texts lose their '&' mnemonic markers, so "&Yes" is recorded as "Yes". If the box has no
// button for press, the first button is clicked instead. The click is queued so the box closes
// from the event loop, not inside this timer slot.
ModalAnswerer::Handler answerMessage(SeenMessage* seen, QMessageBox::StandardButton press) {
    return [seen, press](QWidget* modal) {
        auto* box = expected<QMessageBox>(modal);
        if (box == nullptr) {
            return;
        }
        seen->seen = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->width = box->width();
        seen->titleRoom = controls::titleRoom(*box, box->windowTitle());
        seen->frame = box->frameGeometry();
        for (QAbstractButton* button : box->buttons()) {
            seen->buttons << button->text().remove(QLatin1Char('&'));
        }
        if (box->defaultButton() != nullptr) {
            seen->defaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
        }
        QAbstractButton* target = box->button(press);
        if (target == nullptr) {
            target = box->buttons().value(0);
        }
        QMetaObject::invokeMethod(target, "click", Qt::QueuedConnection);
    };
}

} // namespace tolvane::test

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>

namespace tolvane::test {

ModalAnswerer::Handler answerSaveDialog(SeenSaveDialog* seen, const QString& fileName) {
    return [seen, fileName](QWidget* modal) {
        auto* dialog = expected<QFileDialog>(modal);
        if (dialog == nullptr) {
            return;
        }
        seen->seen = true;
        // "fileTypeCombo" and "fileNameEdit" are object names in Qt's own widget-based file
        // dialog, so these fields are filled only when those children are found.
        if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            for (int i = 0; i < combo->count(); ++i) {
                seen->filterTexts << combo->itemText(i);
            }
            seen->selectedFilter = combo->currentText();
        }
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (nameEdit != nullptr) {
            seen->initialName = nameEdit->text();
        }
        seen->confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        seen->nativeDialog = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        // An empty name, or a dialog with no name field to type into, cancels the dialog after its
        // state has been recorded.
        if (fileName.isEmpty() || nameEdit == nullptr) {
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return;
        }
        // The name is typed just before accepting: the dialog may still rewrite the field
        // while it loads the folder. Accepting is queued, so that a question that opens
        // inside accept() can be answered by the polling timer.
        QMetaObject::invokeMethod(
            dialog,
            [dialog, nameEdit, fileName] {
                nameEdit->setFocus();
                nameEdit->setText(fileName);
                QMetaObject::invokeMethod(dialog, "accept");
            },
            Qt::QueuedConnection);
    };
}

} // namespace tolvane::test

#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>

namespace tolvane::test {

// The copies shown are recorded before the spin box is changed, so copiesShown is the dialog's own
// offer. copies 0 cancels after recording. Any other value is set in the spin box, if there is
// one, and beforeAccept and accept run together in one queued call.
ModalAnswerer::Handler answerPrintDialog(SeenPrintDialog* seen, int copies,
                                         std::function<void(QWidget*)> beforeAccept) {
    return [seen, copies, beforeAccept](QWidget* modal) {
        auto* dialog = expected<QPrintDialog>(modal);
        if (dialog == nullptr) {
            return;
        }
        seen->seen = true;
        if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"))) {
            seen->printer = printers->currentText();
        }
        auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        if (spin != nullptr) {
            seen->copiesShown = spin->value();
        }
        if (copies == 0) {
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return;
        }
        if (spin != nullptr) {
            spin->setValue(copies);
        }
        QMetaObject::invokeMethod(
            dialog,
            [dialog, beforeAccept] {
                if (beforeAccept) {
                    beforeAccept(dialog);
                }
                QMetaObject::invokeMethod(dialog, "accept");
            },
            Qt::QueuedConnection);
    };
}

} // namespace tolvane::test
