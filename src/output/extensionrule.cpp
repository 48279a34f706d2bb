// SPDX-License-Identifier: MIT
#include "output/extensionrule.h"

namespace tolvane::output {

text::DocumentFormat formatForName(const QString& fileName) {
    // A name shorter than three characters is compared whole, so "tx" is rich text, while "txt"
    // and "notes.Txt" are plain text.
    return fileName.right(3).toUpper() == QLatin1String("TXT") ? text::DocumentFormat::PlainText
                                                               : text::DocumentFormat::RichText;
}

} // namespace tolvane::output
