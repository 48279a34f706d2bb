// SPDX-License-Identifier: MIT
#include "controls/windowrole.h"

#include <QAccessibleWidget>
#include <QWidget>

#include <mutex>

namespace tolvane::platform {

namespace {

const char* const windowProperty = "tolvaneWindow";

QAccessibleInterface* windowFactory(const QString& /*className*/, QObject* object) {
    if (object != nullptr && object->isWidgetType() && object->property(windowProperty).toBool()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void presentAsWindow(QWidget* window) {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(windowFactory); });
    window->setProperty(windowProperty, true);
}

} // namespace tolvane::platform
