// SPDX-License-Identifier: MIT
#include "listing/displayname.h"

namespace tolvane {

namespace {

constexpr char32_t zeroWidthNonJoiner = 0x200C;
constexpr char32_t zeroWidthJoiner = 0x200D;
// The first format character; below it only the breakers need a look.
constexpr char16_t softHyphen = 0xAD;

// Replaces what would mislead by "?", one for each character, and returns the new end.
QChar* replaceMisleading(QChar* from, QChar* to) {
    QChar* out = from;
    for (QChar* c = from; c != to; ++c) {
        const char16_t unit = c->unicode();
        if (isHiddenBreaker(unit)) {
            *out++ = QLatin1Char('?');
            continue;
        }
        if (unit < softHyphen) {
            *out++ = *c;
            continue;
        }
        if (c->isHighSurrogate() && c + 1 != to && c[1].isLowSurrogate()) {
            const char32_t pair = QChar::surrogateToUcs4(c[0], c[1]);
            if (isInvisibleFormat(pair)) {
                *out++ = QLatin1Char('?');
            } else {
                *out++ = c[0];
                *out++ = c[1];
            }
            ++c;
            continue;
        }
        *out++ = isInvisibleFormat(unit) ? QLatin1Char('?') : *c;
    }
    return out;
}

} // namespace

bool isInvisibleFormat(char32_t c) {
    return c != zeroWidthNonJoiner && c != zeroWidthJoiner &&
           QChar::category(c) == QChar::Other_Format;
}

QChar* DisplayNameDecoder::decode(QByteArrayView raw, QChar* out) {
    // Most names are plain ASCII, each byte its own character: only the controls and DEL need
    // a look. A name with any other byte is decoded whole.
    QChar* end = out;
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            return replaceMisleading(out, utf8_.appendToBuffer(out, raw));
        }
        *end++ = isHiddenBreaker(byte) ? QLatin1Char('?') : QLatin1Char(c);
    }
    return end;
}

QString displayName(QByteArrayView raw) {
    QString shown(DisplayNameDecoder::maxLength(raw.size()), Qt::Uninitialized);
    DisplayNameDecoder decoder;
    QChar* end = decoder.decode(raw, shown.data());
    shown.truncate(end - shown.constData());
    return shown;
}

QString displayText(const QString& text) {
    QString shown = text;
    shown.truncate(replaceMisleading(shown.data(), shown.data() + shown.size()) -
                   shown.constData());
    return shown;
}

} // namespace tolvane
