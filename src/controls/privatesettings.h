// SPDX-License-Identifier: MIT
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

namespace tolvane::controls {

// Tolvane keeps no state between runs, but Qt's own file dialog stores its last folder, its
// history and its view under the user's configuration folder (QtProject.conf), and reads them
// back the next time. Once one of these is made, whatever Qt stores in the user's settings goes
// to a folder of the process's own, removed with it; it is made before any setting is read and
// outlives every dialog.
class PrivateSettings final {
public:
    PrivateSettings();
    ~PrivateSettings();
    Q_DISABLE_COPY_MOVE(PrivateSettings)

private:
    QTemporaryDir folder_;
};

} // namespace tolvane::controls
