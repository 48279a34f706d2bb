// SPDX-License-Identifier: MIT
#include "text/shownline.h"

#include <cstdint>

namespace tolvane::text {

namespace {
constexpr char16_t firstStrongIsolate = 0x2068;
constexpr char16_t popDirectionalIsolate = 0x2069;

bool isBlankOrTab(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
} // namespace

ShownLine::ShownLine(QStringView line) : fields_(fieldsOf(line)) {
    const qsizetype size = line.size();
    text_.reserve(size + 2 * static_cast<qsizetype>(fields_.size()));
    qsizetype at = 0;
    for (const Field& field : fields_) {
        text_ += line.mid(at, field.from - at);
        text_ += QChar(firstStrongIsolate);
        text_ += line.mid(field.from, field.to - field.from);
        text_ += QChar(popDirectionalIsolate);
        at = field.to;
    }
    text_ += line.mid(at);
}

std::vector<ShownLine::Field> ShownLine::fieldsOf(QStringView line) {
    // A gap is a run of blanks and tabs that holds a tab; blanks alone belong to the text.
    std::vector<Field> fields;
    const qsizetype size = line.size();
    qsizetype fieldStart = 0;
    qsizetype i = 0;
    while (i < size) {
        if (!isBlankOrTab(line[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        bool tab = false;
        while (end < size && isBlankOrTab(line[end])) {
            tab = tab || line[end] == QLatin1Char('\t');
            ++end;
        }
        if (tab) {
            if (i > fieldStart) {
                fields.push_back({fieldStart, i});
            }
            fieldStart = end;
        }
        i = end;
    }
    if (size > fieldStart) {
        fields.push_back({fieldStart, size});
    }
    return fields;
}

namespace {

// The bidirectional classes that can make a line run right to left, or change its direction.
constexpr std::uint32_t turningDirections =
    1U << QChar::DirR | 1U << QChar::DirAL | 1U << QChar::DirAN | 1U << QChar::DirRLE |
    1U << QChar::DirRLO | 1U << QChar::DirLRE | 1U << QChar::DirLRO | 1U << QChar::DirPDF |
    1U << QChar::DirRLI | 1U << QChar::DirLRI | 1U << QChar::DirFSI | 1U << QChar::DirPDI;
static_assert(QChar::DirPDI < 32, "the classes fit the mask");

} // namespace

bool ShownLine::leftToRightOnly(QStringView line) {
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = line[i].unicode();
        if (c < 0x0590) {
            continue; // Latin, Greek, Cyrillic and the like
        }
        if (QChar::isHighSurrogate(c) && i + 1 < size && line[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(line[i].unicode(), line[i + 1].unicode());
            ++i;
        }
        if (((turningDirections >> QChar::direction(c)) & 1U) != 0) {
            return false;
        }
    }
    return true;
}

qsizetype ShownLine::toShown(qsizetype column) const {
    qsizetype marks = 0;
    for (const Field& field : fields_) {
        if (column < field.from) {
            break;
        }
        // Inside a field, past its opening mark; at or after its end, past both.
        marks += column < field.to ? 1 : 2;
        if (column < field.to) {
            break;
        }
    }
    return column + marks;
}

qsizetype ShownLine::toLine(qsizetype shownColumn) const {
    qsizetype marks = 0;
    for (const Field& field : fields_) {
        const qsizetype open = field.from + marks; // the opening mark's column
        if (shownColumn <= open) {
            break;
        }
        const qsizetype close = field.to + marks + 1; // the closing mark's column
        if (shownColumn <= close) {
            return shownColumn - marks - 1;
        }
        marks += 2;
    }
    return shownColumn - marks;
}

} // namespace tolvane::text
