#include "about/edition.h"

namespace tolvane {

EditionTexts editionTexts(Edition edition) {
    if (edition == Edition::Norwegian) {
        return {QStringLiteral("Laget av Tolvane-prosjektet: utforming, programmering og "
                               "testing. Bergen, Norge"),
                QStringLiteral("Lister filene i en mappe"),
                QStringLiteral("Lag en liste over filene i en mappe, og lagre eller skriv den ut")};
    }
    return {QStringLiteral("Made by the Tolvane project: design, programming and testing. "
                           "Bergen, Norway"),
            QStringLiteral("Lists the files of a directory"),
            QStringLiteral("Make a list of the files in a folder, and save or print it")};
}

QString productName() {
    return QStringLiteral("Tolvane");
}

QString versionLine() {
    return productName() + QStringLiteral(" version 1.0") + QStringLiteral("  ") +
           QStringLiteral("Free to use and to share.");
}

} // namespace tolvane
