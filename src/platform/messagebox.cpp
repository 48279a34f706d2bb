/*
 * Shows a modal message box chosen by a style bit mask: the bits in 0x70 pick the icon, the low
 * four bits pick either Yes and No or a lone OK, and vbDefaultButton2 makes No the default. Line
 * ends become LF and the text is shown as plain text. The result is vbOK for an OK box, or vbYes
 * or vbNo by the button that closed it.
 */
#include "platform/messagebox.h"

#include <QMessageBox>
#include <QPushButton>

namespace tolvane::platform {

namespace {

QMessageBox::Icon iconFor(int style) {
    // Only the bits in 0x70 are compared, so button and default bits elsewhere in the style do not
    // change the icon; any value that is not matched gives no icon.
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int MsgBox(QWidget* parent, const QString& text, int style, const QString& title) {
    // A lone CR breaks the line, as it does in the system's own message box.
    QString shown = text;
    // CRLF is replaced first so that it becomes a single LF, not two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(iconFor(style), title, shown, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setTextFormat(Qt::PlainText);
    // Any button value in the low four bits other than vbYesNo falls back to a single OK button.
    const bool yesNo = (style & 0x0F) == vbYesNo;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    if (yesNo) {
        first = box.addButton(QMessageBox::Yes);
        second = box.addButton(QMessageBox::No);
        box.setEscapeButton(second);
    } else {
        first = box.addButton(QMessageBox::Ok);
        box.setEscapeButton(first);
    }
    // vbDefaultButton2 takes effect only when there is a second button; an OK box ignores it.
    box.setDefaultButton((style & vbDefaultButton2) != 0 && second != nullptr ? second : first);
    box.exec();
    if (!yesNo) {
        return vbOK;
    }
    // Escape is routed to No, so only Yes gives vbYes.
    return box.clickedButton() == first ? vbYes : vbNo;
}

} // namespace tolvane::platform
