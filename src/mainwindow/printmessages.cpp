// SPDX-License-Identifier: MIT
#include "mainwindow/printmessages.h"

#include <QLocale>

#include <algorithm>

namespace tolvane::mainwindow {

QString printingMessage(int page, int pages) {
    // A page count of zero or below means none is known yet, so no page is named.
    if (pages <= 0) {
        return QStringLiteral("Printing\u2026 Press Esc to stop.");
    }
    const QLocale locale;
    // The page is capped at pages, so a call with page 5 of 4 reads "page 4 of 4".
    return QStringLiteral("Printing page %1 of %2\u2026 Press Esc to stop.")
        .arg(locale.toString(std::min(page, pages)), locale.toString(pages));
}

} // namespace tolvane::mainwindow
