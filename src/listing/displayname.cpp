// SPDX-License-Identifier: MIT
#include "listing/displayname.h"

namespace tolvane::listing {

namespace {

constexpr char32_t zeroWidthNonJoiner = 0x200C;
constexpr char32_t zeroWidthJoiner = 0x200D;
// The first format character; below it only the breakers need a look.
constexpr char16_t softHyphen = 0xAD;

// Replaces what would mislead by "?", one for each character, and returns the new end; says
// whether it replaced any.
QChar* replaceMisleading(QChar* from, QChar* to, bool& replaced) {
    QChar* out = from;
    replaced = false;
    for (QChar* c = from; c != to; ++c) {
        const char16_t unit = c->unicode();
        if (isHiddenBreaker(unit)) {
            *out++ = QLatin1Char('?');
            replaced = true;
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
                replaced = true;
            } else {
                *out++ = c[0];
                *out++ = c[1];
            }
            ++c;
            continue;
        }
        const bool invisible = isInvisibleFormat(unit);
        *out++ = invisible ? QLatin1Char('?') : *c;
        replaced = replaced || invisible;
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
    bool hidden = false;
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            bool replaced = false;
            end = replaceMisleading(out, utf8_.appendToBuffer(out, raw), replaced);
            lastAsDecoded_ = !replaced && raw.isValidUtf8();
            return end;
        }
        const bool breaker = isHiddenBreaker(byte);
        *end++ = breaker ? QLatin1Char('?') : QLatin1Char(c);
        hidden = hidden || breaker;
    }
    lastAsDecoded_ = !hidden;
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
    bool replaced = false;
    shown.truncate(replaceMisleading(shown.data(), shown.data() + shown.size(), replaced) -
                   shown.constData());
    return shown;
}

} // namespace tolvane::listing
