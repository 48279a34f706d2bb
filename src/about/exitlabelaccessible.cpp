// SPDX-License-Identifier: MIT
#include "about/exitlabelaccessible.h"

#include "about/exitlabel.h"

#include <mutex>

namespace tolvane::about {

namespace {

QAccessibleInterface* exitLabelFactory(const QString& /*className*/, QObject* object) {
    // Gives the interface only for ExitLabel; nullptr lets Qt build its usual one for other
    // objects.
    if (auto* label = qobject_cast<ExitLabel*>(object)) {
        return new ExitLabelAccessible(label);
    }
    return nullptr;
}

} // namespace

ExitLabelAccessible::ExitLabelAccessible(ExitLabel* label)
    : QAccessibleWidget(label, QAccessible::Button) {}

void ExitLabelAccessible::install() {
    // The once_flag installs the factory a single time however many labels are made, even from
    // several threads.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(exitLabelFactory); });
}

QString ExitLabelAccessible::text(QAccessible::Text type) const {
    // Without an accessible name set on the widget, the label's own text serves as the name.
    if (type == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        return static_cast<const ExitLabel*>(widget())->text();
    }
    return QAccessibleWidget::text(type);
}

QStringList ExitLabelAccessible::actionNames() const {
    return {pressAction()};
}

void ExitLabelAccessible::doAction(const QString& actionName) {
    // The press action emits the same clicked signal as a mouse click; other action names are
    // ignored.
    if (actionName == pressAction()) {
        static_cast<ExitLabel*>(widget())->click();
    }
}

} // namespace tolvane::about
