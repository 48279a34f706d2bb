// SPDX-License-Identifier: MIT
#include "about/edition.h"

namespace tolvane::about {

EditionTexts editionTexts(Edition edition) {
    // Any edition other than Norwegian gets the English line.
    if (edition == Edition::Norwegian) {
        return {QStringLiteral("Laget av Tolvane-prosjektet: utforming, koding og testing. "
                               "Bergen, Norge")};
    }
    return {QStringLiteral("Made by the Tolvane project: design, programming and testing. "
                           "Bergen, Norway")};
}

QString productName() {
    return QStringLiteral("Tolvane");
}

QString productVersion() {
    // TOLVANE_VERSION must be defined at build time as a string literal.
    return QStringLiteral(TOLVANE_VERSION);
}

QString versionLine() {
    // The version number here is written into the text, not taken from productVersion: "Tolvane
    // version 1.0  Free to use and to share."
    return productName() + QStringLiteral(" version 1.0") + QStringLiteral("  ") +
           QStringLiteral("Free to use and to share.");
}

} // namespace tolvane::about
