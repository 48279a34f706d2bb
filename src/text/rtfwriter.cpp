// SPDX-License-Identifier: MIT
#include "text/rtfwriter.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tolvane {

namespace {

constexpr char header[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss MS Sans Serif;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;}\r\n"
    "\\deflang1033\\pard\\plain\\f2\\fs17 ";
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

} // namespace

QByteArray toRtf(const QString& text) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(sizeof header + sizeof trailer) + text.size() * 5 / 4);
    out.append(header);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'\r':
            if (i + 1 < size && text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            out.append("\\par\r\n");
            continue;
        case u'\n':
            out.append("\\par\r\n");
            continue;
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
    out.append(trailer);
    return out;
}

} // namespace tolvane
