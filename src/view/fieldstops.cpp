// SPDX-License-Identifier: MIT
#include "view/fieldstops.h"

#include "text/shownline.h"

#include <QTextLayout>

namespace tolvane::platform {

FieldStops::FieldStops(const QFont& font, qreal tabStop) : font_(font), tabStop_(tabStop) {}

std::vector<qreal> FieldStops::starts(QStringView line) const {
    const ShownLine shown(line);
    std::vector<qreal> starts;
    if (shown.fields().size() < 2) {
        starts.assign(shown.fields().size(), 0);
        return starts;
    }
    QTextLayout layout(shown.text(), font_);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setTabStopDistance(tabStop_);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine laid = layout.createLine();
    layout.endLayout();
    for (const ShownLine::Field& field : shown.fields()) {
        starts.push_back(laid.cursorToX(static_cast<int>(shown.toShown(field.from))));
    }
    return starts;
}

} // namespace tolvane::platform
