// SPDX-License-Identifier: MIT
#include "mainwindow/listingmessages.h"

#include <QLocale>

namespace tolvane::mainwindow {

// The count goes through QString::number, so it lacks the locale grouping that the other counts
// get; qt_error_string turns firstError into the system's text for that error number.
QString incompleteFactsMessage(std::int64_t files, const QString& shownFolder, int firstError) {
    return QStringLiteral("The date or size of %1 of the files in \"%2\" could not be read (%3); "
                          "they show \"?\" instead.")
        .arg(QString::number(files), shownFolder, qt_error_string(firstError));
}

QString progressMessage(std::int64_t found, bool namesRead) {
    // The count takes the user's locale grouping, so 12345 may read 12,345; the cast picks
    // QLocale::toString's qlonglong overload.
    const QString count = QLocale().toString(static_cast<qlonglong>(found));
    return namesRead ? QStringLiteral("Listing\u2026 all %1 files found; sorting them and laying "
                                      "out the listing. Press Esc to stop.")
                           .arg(count)
                     : QStringLiteral("Listing\u2026 %1 files found so far. Press Esc to stop.")
                           .arg(count);
}

QString listedMessage(std::int64_t files) {
    // Only a count of exactly 1 takes the singular; 0 reads "0 files listed."
    return files == 1 ? QStringLiteral("1 file listed.")
                      : QStringLiteral("%1 files listed.")
                            .arg(QLocale().toString(static_cast<qlonglong>(files)));
}

QString stoppedMessage() {
    return QStringLiteral("Listing stopped. The listing is as it was.");
}

} // namespace tolvane::mainwindow
