// SPDX-License-Identifier: MIT
#include "mainwindow/listingmessages.h"

namespace tolvane {

QString incompleteFactsMessage(std::int64_t files, const QString& shownFolder, int firstError) {
    return QStringLiteral("The date or size of %1 of the files in \"%2\" could not be read (%3); "
                          "they show \"?\" instead.")
        .arg(QString::number(files), shownFolder, qt_error_string(firstError));
}

} // namespace tolvane
