// SPDX-License-Identifier: MIT
#include "about/exitlabel.h"

#include "about/exitlabelaccessible.h"

#include <QMouseEvent>

namespace tolvane::about {

ExitLabel::ExitLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Installs the accessibility factory once, before any interface for this label is asked for.
    ExitLabelAccessible::install();
    setFocusPolicy(Qt::NoFocus);
}

void ExitLabel::click() {
    emit clicked();
}

void ExitLabel::mousePressEvent(QMouseEvent* event) {
    // Remembers whether a left-button press began on the label.
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ExitLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left press and a left release inside the label make a click; pressing and releasing
    // after dragging off does nothing.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    // The signal comes after the base handler, since the handler may close the window.
    if (click) {
        emit clicked();
    }
}

} // namespace tolvane::about
