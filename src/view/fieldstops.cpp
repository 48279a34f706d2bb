// SPDX-License-Identifier: MIT
#include "view/fieldstops.h"

#include "text/shownline.h"

#include <QTextLayout>

#include <cmath>
#include <limits>

namespace tolvane::view {

namespace {
// Where the font's measure of a text ends just short of a stop, the layout may take it past the
// stop (it rounds; by up to 0.375 px in a check of 60,000 names); a text ending nearer a stop
// than this is laid out to know on which side it ends.
constexpr qreal closeToAStop = 1.0;
// Beyond this many texts the cache is emptied, so that a listing's unique names cannot fill it.
constexpr qsizetype cacheLimit = 4096;
// Texts this long or longer are names, which do not recur, and are not kept.
constexpr qsizetype keptLength = 32;
// Latin letters, digits and signs: shaped pair by pair, in the document font itself.
constexpr char16_t latinEnd = 0x0250;

bool isLatin(char16_t c) {
    // Combining marks and the characters beyond Latin are shaped in context.
    return c >= 0x20 && c < latinEnd && !(c >= 0x7F && c < 0xA0);
}
} // namespace

FieldStops::FieldStops(const QFont& font, qreal tabStop)
    : font_(font), metrics_(font), tabStop_(tabStop),
      advances_(latinEnd, std::numeric_limits<float>::quiet_NaN()),
      kerning_(static_cast<std::size_t>(latinEnd) * latinEnd,
               std::numeric_limits<float>::quiet_NaN()) {}

qreal FieldStops::characterAdvance(char16_t c) {
    float& advance = advances_[c];
    if (std::isnan(advance)) {
        advance = static_cast<float>(metrics_.horizontalAdvance(QChar(c)));
    }
    return advance;
}

qreal FieldStops::fieldAdvance(QStringView text) {
    for (const QChar c : text) {
        if (!isLatin(c.unicode())) {
            return advance(text);
        }
    }
    qreal width = 0;
    char16_t previous = 0;
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        width += characterAdvance(c);
        if (previous != 0) {
            float& pair = kerning_[static_cast<std::size_t>(previous) * latinEnd + c];
            if (std::isnan(pair)) {
                const QChar both[] = {QChar(previous), character};
                pair = static_cast<float>(metrics_.horizontalAdvance(QString(both, 2)) -
                                          characterAdvance(previous) - characterAdvance(c));
            }
            width += pair;
        }
        previous = c;
    }
    return width;
}

qreal FieldStops::advance(QStringView text) {
    if (text.size() >= keptLength) {
        return metrics_.horizontalAdvance(text.toString());
    }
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

std::vector<qreal> FieldStops::starts(QStringView line,
                                      const std::vector<text::ShownLine::Field>& fields) {
    std::vector<qreal> starts;
    if (fields.size() < 2) {
        starts.assign(fields.size(), 0);
        return starts;
    }
    // Measured field by field; only a line with a text that ends close to a stop is laid out.
    qreal x = 0;
    qsizetype at = 0;
    for (const text::ShownLine::Field& field : fields) {
        qsizetype blanks = 0;
        bool tabbed = false;
        for (qsizetype i = at; i < field.from; ++i) {
            if (line[i] != QLatin1Char('\t')) {
                ++blanks;
                continue;
            }
            x += blanks * characterAdvance(u' ');
            blanks = 0;
            if (!tabbed) {
                const qreal past = std::fmod(x, tabStop_);
                if (past < closeToAStop || past > tabStop_ - closeToAStop) {
                    return laidOutStarts(line);
                }
                tabbed = true;
            }
            x = (std::floor(x / tabStop_) + 1) * tabStop_;
        }
        x += blanks * characterAdvance(u' ');
        starts.push_back(x);
        if (starts.size() == fields.size()) {
            break; // what the last field measures places nothing
        }
        x += fieldAdvance(line.mid(field.from, field.to - field.from));
        at = field.to;
    }
    return starts;
}

std::vector<qreal> FieldStops::laidOutStarts(QStringView line) const {
    const text::ShownLine shown(line);
    QTextLayout layout;
    layOutOnScreen(layout, shown.text(), font_, tabStop_);
    const QTextLine laid = layout.lineAt(0);
    std::vector<qreal> starts;
    for (const text::ShownLine::Field& field : shown.fields()) {
        starts.push_back(laid.cursorToX(static_cast<int>(shown.toShown(field.from))));
    }
    return starts;
}

void layOutOnScreen(QTextLayout& layout, const QString& shownText, const QFont& font,
                    qreal tabStop) {
    layout.setText(shownText);
    layout.setFont(font);
    QTextOption option;
    option.setTabStopDistance(tabStop);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine row = layout.createLine();
    if (row.isValid()) {
        row.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

} // namespace tolvane::view
