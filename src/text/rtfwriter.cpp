// SPDX-License-Identifier: MIT
#include "text/rtfwriter.h"

#include "text/shownline.h"
#include "text/textdocument.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace tolvane::text {

namespace {

constexpr char header[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss MS Sans Serif;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;}\r\n"
    "\\deflang1033\\pard\\plain\\ltrpar\\f2\\fs17 ";
constexpr char trailer[] = "\r\n\\par }\r\n";

// Code page 1252 bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<unsigned char> toCp1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<unsigned char>(c);
    }
    for (std::size_t i = 0; i < cp1252High.size(); ++i) {
        if (cp1252High[i] == c) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

void appendHexEscape(QByteArray& out, unsigned char byte) {
    constexpr char digits[] = "0123456789abcdef";
    out.append("\\'");
    out.append(digits[byte >> 4]);
    out.append(digits[byte & 0x0F]);
}

// The tab stops that bring each field of the line to its start on screen, or nothing for a line
// of fewer than two fields.
QByteArray tabStops(QStringView line, const FieldStarts& fieldStarts) {
    const std::vector<ShownLine::Field> fields = ShownLine::fieldsOf(line);
    if (!fieldStarts || fields.size() < 2) {
        return {};
    }
    const std::vector<int> starts = fieldStarts(line, fields);
    if (starts.size() != fields.size()) {
        return {};
    }
    QByteArray stops;
    for (std::size_t k = 1; k < fields.size(); ++k) {
        const QStringView gap = line.mid(fields[k - 1].to, fields[k].from - fields[k - 1].to);
        const auto tabs = static_cast<int>(gap.count(QLatin1Char('\t')));
        for (int before = tabs - 1; before >= 0; --before) {
            stops += "\\tx" + QByteArray::number(starts[k] - before);
        }
    }
    return stops;
}

void appendText(QByteArray& out, QStringView line) {
    for (const QChar character : line) {
        const char16_t c = character.unicode();
        switch (c) {
        case u'\t':
            out.append("\\tab ");
            continue;
        case u'\\':
        case u'{':
        case u'}':
            out.append('\\');
            out.append(static_cast<char>(c));
            continue;
        default:
            break;
        }
        if (c >= 0x20 && c < 0x7F) {
            out.append(static_cast<char>(c));
        } else if (const auto byte = toCp1252(c)) {
            appendHexEscape(out, *byte);
        } else {
            // \u takes a signed 16-bit number; surrogates go one code unit at a time. The "?"
            // fallback is written as \'3f, which readers that skip a whole word after a bare
            // "?" also read right.
            out.append("\\u");
            out.append(QByteArray::number(static_cast<int>(static_cast<std::int16_t>(c))));
            out.append("\\'3f");
        }
    }
}

} // namespace

RtfWriter::RtfWriter(SharedDocument document, FieldStarts fieldStarts)
    : document_(std::move(document)), fieldStarts_(std::move(fieldStarts)) {}

bool RtfWriter::appendTo(QByteArray& out, qsizetype atLeast) {
    if (done_) {
        return false;
    }
    if (!begun_) {
        out.append(header);
        begun_ = true;
    }
    const int lines = document_->lineCount();
    while (out.size() < atLeast) {
        const QString line = document_->line(line_);
        const QByteArray stops = tabStops(line, fieldStarts_);
        // Paragraphs keep the tab stops of the one before them until they are set anew.
        if (!stops.isEmpty() || (ownStops_ && !line.isEmpty())) {
            out.append("\\pard\\ltrpar" + stops + ' ');
            ownStops_ = !stops.isEmpty();
        }
        appendText(out, line);
        if (++line_ == lines) {
            out.append(trailer);
            done_ = true;
            break;
        }
        out.append("\\par\r\n");
    }
    return true;
}

QByteArray toRtf(const QString& text, const FieldStarts& fieldStarts) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(sizeof header + sizeof trailer) + text.size() * 5 / 4);
    RtfWriter writer(std::make_shared<TextDocument>(text), fieldStarts);
    while (writer.appendTo(out, std::numeric_limits<qsizetype>::max())) {
    }
    return out;
}

} // namespace tolvane::text
