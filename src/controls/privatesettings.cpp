// SPDX-License-Identifier: MIT
#include "controls/privatesettings.h"

#include <QSettings>

namespace tolvane::controls {

PrivateSettings::PrivateSettings() {
    // Without a temporary folder the settings stay where Qt puts them: the dialogs still work.
    if (!folder_.isValid()) {
        return;
    }
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, folder_.path());
    }
}

PrivateSettings::~PrivateSettings() = default;

} // namespace tolvane::controls
