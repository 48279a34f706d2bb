// SPDX-License-Identifier: MIT
#include "support/smalldisk.h"

#include <QProcess>

namespace tolvane::test {

SmallDisk::SmallDisk() {
    // mounted_ is true only when mount exits with 0; without root, or if mount fails, it stays
    // false and tests skip or assert on mounted().
    mounted_ = QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                  QStringLiteral("-o"), QStringLiteral("size=96k"),
                                  QStringLiteral("tolvane-test"), dir_.path()}) == 0;
}

SmallDisk::~SmallDisk() {
    // Runs before dir_'s own destructor, so the tmpfs is gone before the temporary folder is
    // removed.
    if (mounted_) {
        QProcess::execute(QStringLiteral("umount"), {dir_.path()});
    }
}

} // namespace tolvane::test
