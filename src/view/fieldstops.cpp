// SPDX-License-Identifier: MIT
#include "view/fieldstops.h"

#include "text/shownline.h"

#include <cmath>

namespace tolvane::platform {

namespace {
// Beyond this many texts the cache is emptied, so that a listing's unique names cannot fill it.
constexpr qsizetype cacheLimit = 4096;
} // namespace

FieldStops::FieldStops(const QFont& font, qreal tabStop) : metrics_(font), tabStop_(tabStop) {}

qreal FieldStops::advance(QStringView text) {
    const QString key = text.toString();
    const auto found = measured_.constFind(key);
    if (found != measured_.constEnd()) {
        return *found;
    }
    const qreal width = metrics_.horizontalAdvance(key);
    if (measured_.size() >= cacheLimit) {
        measured_.clear();
    }
    measured_.insert(key, width);
    return width;
}

std::vector<qreal> FieldStops::starts(QStringView line) {
    const ShownLine shown(line);
    std::vector<qreal> starts;
    qreal x = 0;
    qsizetype at = 0;
    for (const ShownLine::Field& field : shown.fields()) {
        // The gap before the field: blanks advance, a tab goes to the next stop past x.
        for (qsizetype i = at; i < field.from; ++i) {
            if (line[i] == QLatin1Char('\t')) {
                x = (std::floor(x / tabStop_ + 1e-9) + 1) * tabStop_;
            } else {
                x += advance(line.mid(i, 1));
            }
        }
        starts.push_back(x);
        x += advance(line.mid(field.from, field.to - field.from));
        at = field.to;
    }
    return starts;
}

} // namespace tolvane::platform
