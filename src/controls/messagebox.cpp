// SPDX-License-Identifier: MIT
#include "controls/messagebox.h"

#include "controls/twips.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace tolvane::controls {

namespace {

// A title bar's icon, buttons and margins take about this much besides the title.
constexpr int titleBarTwips = 2400;

QMessageBox::Icon iconFor(int style) {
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

int titleRoom(const QWidget& box, const QString& title) {
    QFont titleFont = box.font();
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(title) + toPixels(titleBarTwips);
}

int MsgBox(QWidget* parent, const QString& text, int style, const QString& title) {
    // A lone CR breaks the line, as it does in the system's own message box.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(iconFor(style), title, shown, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setTextFormat(Qt::PlainText);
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
    box.setDefaultButton((style & vbDefaultButton2) != 0 && second != nullptr ? second : first);
    // At least as wide as the whole title and the title bar's icon and buttons, so that the
    // window manager never has to cut the title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(
            new QSpacerItem(titleRoom(box, title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    if (!yesNo) {
        return vbOK;
    }
    return box.clickedButton() == first ? vbYes : vbNo;
}

} // namespace tolvane::controls
