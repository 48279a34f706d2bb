// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace tolvane::about {

// The two editions differ only in the language of the credit line and the version texts.
enum class Edition { English, Norwegian };

// The version texts of each edition are in cmake/editions.cmake.
struct EditionTexts {
    QString creditLine;
};

[[nodiscard]] EditionTexts editionTexts(Edition edition);

// The product name, the version line and the notice, the same in both editions.
[[nodiscard]] QString productName();
[[nodiscard]] QString versionLine();
// The version of the program, as its packages and --version give it.
[[nodiscard]] QString productVersion();

} // namespace tolvane::about
