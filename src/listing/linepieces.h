// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QStringView>

#include <cstdint>

namespace tolvane::listing {

// The fixed pieces of the document's lines.
inline constexpr QStringView crLf = u"\r\n";
inline constexpr QStringView beforeSize = u"  \t\t";
inline constexpr QStringView unknownFact = u"?";

// How many decimal digits a size takes.
[[nodiscard]] inline qsizetype digitCount(std::int64_t value) {
    qsizetype count = 1;
    for (auto rest = static_cast<std::uint64_t>(value); rest >= 10; rest /= 10) {
        ++count;
    }
    return count;
}

// Writes a size in decimal digits at out and returns the end of what was written.
inline QChar* writeDigits(std::int64_t value, QChar* out) {
    const qsizetype count = digitCount(value);
    auto rest = static_cast<std::uint64_t>(value);
    for (qsizetype i = count - 1; i >= 0; --i) {
        out[i] = QChar(static_cast<char16_t>(u'0' + rest % 10));
        rest /= 10;
    }
    return out + count;
}

} // namespace tolvane::listing
