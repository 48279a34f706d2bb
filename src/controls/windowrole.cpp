// SPDX-License-Identifier: MIT
#include "controls/windowrole.h"

#include <QAccessibleWidget>
#include <QWidget>

#include <mutex>

namespace tolvane::controls {

namespace {

// The dynamic property that marks a widget and holds its role as an int.
const char* const windowProperty = "tolvaneWindow";

// Gives any widget that carries the property a plain accessible widget with the stored role; for
// anything else it returns null, leaving the choice to other factories and Qt's defaults.
QAccessibleInterface* windowFactory(const QString& /*className*/, QObject* object) {
    const QVariant role = object != nullptr ? object->property(windowProperty) : QVariant();
    if (object != nullptr && object->isWidgetType() && role.isValid()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object),
                                     static_cast<QAccessible::Role>(role.toInt()));
    }
    return nullptr;
}

} // namespace

void presentAsWindow(QWidget* window, QAccessible::Role role) {
    static std::once_flag installed;
    // The factory is installed once per process, on the first call, from whichever thread makes
    // it.
    std::call_once(installed, [] { QAccessible::installFactory(windowFactory); });
    window->setProperty(windowProperty, static_cast<int>(role));
}

} // namespace tolvane::controls
