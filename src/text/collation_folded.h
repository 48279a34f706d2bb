// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace tolvane::platform {

// The key of the C locale: the case-folded text in UTF-8, whose bytes compare as the folded
// code points do.
inline void appendFoldedKey(QStringView text, std::vector<std::uint8_t>& out) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            out.push_back(static_cast<std::uint8_t>(c >= U'A' && c <= U'Z' ? c + 0x20 : c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[++i].unicode());
        }
        c = QChar::toCaseFolded(c);
        if (c < 0x800) {
            out.push_back(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
        } else {
            if (c < 0x10000) {
                out.push_back(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
            } else {
                out.push_back(static_cast<std::uint8_t>(0xF0 | (c >> 18)));
                out.push_back(static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F)));
            }
            out.push_back(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
        }
        out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    }
}

} // namespace tolvane::platform
