// SPDX-License-Identifier: MIT
#include "controls/windowicon.h"

// Resources compiled into a static library are registered by hand, outside any namespace.
static void registerIcons() {
    Q_INIT_RESOURCE(icons);
}

namespace tolvane::controls {

QIcon tolvaneIcon() {
    registerIcons();
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/tolvane-32.xpm"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/tolvane-16.xpm"), QSize(16, 16));
    return icon;
}

} // namespace tolvane::controls
