// SPDX-License-Identifier: MIT
#include "support/formdriver.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace tolvane::test {

bool FormDriver::waitForExposed() {
    return QTest::qWaitForWindowExposed(&form);
}

// The second menu-bar action is taken as Help. It pops up at the window's top-left corner and gets
// 20 ms to show before it is checked and hidden.
bool FormDriver::helpMenuOpens() {
    QMenu* help = form.menuBar()->actions().at(1)->menu();
    help->popup(form.mapToGlobal(QPoint(0, 0)));
    QTest::qWait(20);
    const bool opened = help->isVisible();
    help->hide();
    return opened;
}

// The timer is parented to the form and polls every 50 ms. It stops and deletes itself before
// running the action, so the action runs once.
void FormDriver::whenProgressShows(std::function<void()> action) {
    auto* poll = new QTimer(&form);
    auto* progress = find<QLabel>("RunProgress");
    QObject::connect(poll, &QTimer::timeout, &form, [poll, progress, action = std::move(action)] {
        if (progress->isVisible()) {
            poll->stop();
            poll->deleteLater();
            action();
        }
    });
    poll->start(50);
}

} // namespace tolvane::test
