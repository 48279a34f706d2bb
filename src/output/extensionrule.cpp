// SPDX-License-Identifier: MIT
#include "output/extensionrule.h"

namespace tolvane {

DocumentFormat formatForName(const QString& fileName) {
    return fileName.right(3).toUpper() == QLatin1String("TXT") ? DocumentFormat::PlainText
                                                               : DocumentFormat::RichText;
}

} // namespace tolvane
