// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace tolvane::listing {

// Whether a character would break or reorder the lines and columns of the document if it were
// shown: C0 and C1 controls, DEL, the line and paragraph separators, and the bidirectional
// embeddings, overrides and isolates. Such characters are shown as "?".
[[nodiscard]] constexpr bool isHiddenBreaker(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Whether a character shows nothing of itself, so that a name holding it reads as another name
// or as nothing: the format characters (Unicode category Cf: byte-order mark, zero-width space,
// direction marks, tags...), but for the zero-width non-joiner and joiner, which shape the
// visible characters around them. Such characters are shown as "?" too.
[[nodiscard]] bool isInvisibleFormat(char32_t c);

// Turns raw file name bytes into the text the document shows: UTF-8 decoded, a leading byte-order
// mark included (bytes that are not UTF-8 become U+FFFD), and every character that
// isHiddenBreaker() or isInvisibleFormat() names replaced by one "?".
class DisplayNameDecoder final {
public:
    // The most UTF-16 units a name of that many bytes can take.
    [[nodiscard]] static qsizetype maxLength(qsizetype rawBytes) { return rawBytes; }
    // Writes the shown text of the name at out and returns the end of what was written.
    QChar* decode(QByteArrayView raw, QChar* out);
    // Whether the name last decoded shows as its bytes decoded as UTF-8: valid UTF-8 holding
    // nothing that is shown as "?".
    [[nodiscard]] bool lastAsDecoded() const { return lastAsDecoded_; }

private:
    bool lastAsDecoded_ = true;
    // Stateless: a sequence cut short at the end of a name is no character either. A name's
    // first character is a character like any other, a byte-order mark too.
    QStringDecoder utf8_{QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
};

// The shown text of a name, a path or any other text from outside, by the rule above.
[[nodiscard]] QString displayName(QByteArrayView raw);
[[nodiscard]] QString displayText(const QString& text);

} // namespace tolvane::listing
