#pragma once

#include <QString>

#include <exception>

class QWidget;

namespace tolvane::platform {

// Raised by a dialog that the user cancelled while CancelError is set.
class DialogCancelled : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override { return "dialog cancelled"; }
};

// The save and print dialogs. Property values persist from one use to the next, so a dialog
// opened after an earlier save starts with the name chosen then.
class CommonDialog {
public:
    bool CancelError = false;
    int Flags = 0;
    QString Filter;
    int FilterIndex = 1;
    QString FileName;
    int Copies = 1;

    // Asks for a file name to save under; the program asks its own overwrite question.
    void ShowSave(QWidget* parent);
};

} // namespace tolvane::platform
