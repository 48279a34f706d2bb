// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <exception>
#include <memory>

class QPrinter;
class QWidget;

namespace tolvane::controls {

// Raised by a dialog that the user cancelled while CancelError is set.
class DialogCancelled final : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override { return "dialog cancelled"; }
};

// The save and print dialogs. Property values persist from one use to the next, so a dialog
// opened after an earlier save starts with the name chosen then.
class CommonDialog final {
public:
    CommonDialog();
    ~CommonDialog();
    CommonDialog(const CommonDialog&) = delete;
    CommonDialog& operator=(const CommonDialog&) = delete;

    bool CancelError = false;
    int Flags = 0;
    QString Filter;
    int FilterIndex = 1;
    QString FileName;
    int Copies = 1;

    // Asks for a file name to save under; the program asks its own overwrite question.
    void ShowSave(QWidget* parent);
    // Asks for the printer and the number of copies; the default printer comes preselected.
    void ShowPrinter(QWidget* parent);
    // The printer chosen in the print dialog.
    [[nodiscard]] QPrinter& printer();
    // The same, to be shared with a print that runs away from the window.
    [[nodiscard]] std::shared_ptr<QPrinter> sharedPrinter();
    // Lets go of the printer, which a print that was given up may still be using: the next
    // dialog starts from a new one.
    void forgetPrinter() { printer_.reset(); }

private:
    std::shared_ptr<QPrinter> printer_;
};

} // namespace tolvane::controls
