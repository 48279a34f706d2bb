#pragma once

#include <QString>

namespace tolvane {

// The two editions differ only in the language of the credit line and the version texts.
enum class Edition { English, Norwegian };

struct EditionTexts {
    QString creditLine;
    QString fileDescription;
    QString comment; // the desktop entry's and the metadata's one-line summary
};

[[nodiscard]] EditionTexts editionTexts(Edition edition);

// The product name, the version line and the notice, the same in both editions.
[[nodiscard]] QString productName();
[[nodiscard]] QString versionLine();

} // namespace tolvane
