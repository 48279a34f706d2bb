// SPDX-License-Identifier: MIT
#include "controls/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tolvane::controls {

namespace {

QString familyInUse() {
    // Worked out on the first call and kept for the rest of the process: the first of the listed
    // families that the font database has, tried in list order, or else the family of the system's
    // general font.
    static const QString family = [] {
        const QStringList wanted = {QStringLiteral("MS Sans Serif"),
                                    QStringLiteral("Microsoft Sans Serif"),
                                    QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
        for (const QString& name : wanted) {
            if (QFontDatabase::hasFamily(name)) {
                return name;
            }
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

} // namespace

QFont sansSerif(double pointSize, bool bold) {
    QFont font(familyInUse());
    // The hint steers font matching towards a sans-serif face if the chosen family does not
    // resolve.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

} // namespace tolvane::controls
