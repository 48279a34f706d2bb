// SPDX-License-Identifier: MIT
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

namespace tolvane::test {

// Answers the real modal dialogs that the program opens, from the test: each expected dialog
// is handed to the next handler in line. A modal that nobody expected is counted and closed,
// so a test fails instead of hanging.
class ModalAnswerer : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(QWidget* modal)>;

    ModalAnswerer();
    void expect(Handler handler);
    [[nodiscard]] int unanswered() const { return static_cast<int>(handlers_.size()); }
    [[nodiscard]] int unexpected() const { return unexpected_; }

private:
    void poll();

    QTimer timer_;
    std::deque<Handler> handlers_;
    QPointer<QWidget> lastHandled_;
    int unexpected_ = 0;
};

// Closes a dialog that the test did not ask for, so that the test goes on.
void rejectLater(QWidget* modal);

// The modal as the dialog type a handler expects, or nullptr (and the modal rejected).
template <typename Dialog> Dialog* expected(QWidget* modal) {
    auto* dialog = qobject_cast<Dialog*>(modal);
    if (dialog == nullptr) {
        rejectLater(modal);
    }
    return dialog;
}

struct SeenMessage {
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    int width = 0;     // the box's width as shown, in pixels
    int titleRoom = 0; // what its title and title bar need
    QRect frame;       // where it stands on the screen
};

// A handler that records a message box and presses one of its buttons.
ModalAnswerer::Handler answerMessage(SeenMessage* seen,
                                     QMessageBox::StandardButton press = QMessageBox::Ok);

} // namespace tolvane::test

namespace tolvane::test {

struct SeenSaveDialog {
    bool seen = false;
    QStringList filterTexts; // as the dialog shows them
    QString selectedFilter;
    QString initialName;
    bool confirmsOverwrite = true;
    bool nativeDialog = true;
};

// A handler that records Qt's file dialog and answers it with a name, or cancels it when the
// name is empty.
ModalAnswerer::Handler answerSaveDialog(SeenSaveDialog* seen, const QString& fileName);

} // namespace tolvane::test

namespace tolvane::test {

struct SeenPrintDialog {
    bool seen = false;
    QString printer;     // as preselected
    int copiesShown = 0; // as offered when the dialog opened
};

// A handler that records Qt's print dialog, sets the number of copies and accepts it, or
// cancels it when copies is 0. `beforeAccept` runs just before the dialog is accepted, given the
// dialog, whose other choices it may make.
ModalAnswerer::Handler answerPrintDialog(SeenPrintDialog* seen, int copies,
                                         std::function<void(QWidget*)> beforeAccept = {});

} // namespace tolvane::test
