#include "listing/gaptable.h"

namespace tolvane {

QString dateSizeGap(float probeWidth) {
    if (probeWidth > 1500.0F) {
        return QStringLiteral("\t\t");
    }
    if (probeWidth < 820.0F) {
        return QStringLiteral("        \t\t\t");
    }
    return QStringLiteral("\t\t\t");
}

TwoColumnGap twoColumnGap(float probeWidth) {
    if (probeWidth > 1600.0F) {
        return {QStringLiteral("\t\t"), false};
    }
    if (probeWidth < 820.0F) {
        return {QStringLiteral("\t\t\t\t"), true};
    }
    return {QStringLiteral("   \t\t\t"), true};
}

} // namespace tolvane
