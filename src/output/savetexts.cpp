// SPDX-License-Identifier: MIT
#include "output/savetexts.h"

namespace tolvane::output {

QString saveFilter() {
    // Descriptions and patterns alternate, each separated from the next by "|", giving three
    // pairs.
    return QStringLiteral("All Files (*.*)|*.*|Rich Text") +
           QStringLiteral("(*.rtf)|*.rtf|Text Files (*.txt)|*.txt");
}

QString overwriteQuestion(const QString& fileName) {
    // Only CR separates the lines: one after the name, and two before the question.
    return fileName + QLatin1Char('\r') + QStringLiteral("This  file  already  exist.") +
           QStringLiteral("\r\r") + QStringLiteral("Replace  existing  file?");
}

QString savingMessage() {
    return QStringLiteral("Saving\u2026 Press Esc to stop.");
}

} // namespace tolvane::output
