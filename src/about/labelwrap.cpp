// SPDX-License-Identifier: MIT
#include "about/labelwrap.h"

#include <QStringList>

namespace tolvane::about {

QString wrapAtBlanks(const QString& text, int width,
                     const std::function<int(QStringView)>& measure) {
    // A break takes the place of one blank; every other blank stays, so that the lines joined
    // with blanks give the text again.
    QStringList lines;
    QString line;
    bool first = true;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString longer = first ? word : line + QLatin1Char(' ') + word;
        if (!first && !line.trimmed().isEmpty() && !word.isEmpty() && measure(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
        first = false;
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

} // namespace tolvane::about
