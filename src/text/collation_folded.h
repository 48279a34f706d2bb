// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QStringDecoder>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <span>
#include <vector>

namespace tolvane::text {

// The key of the C locale is the case-folded text in UTF-8, whose bytes compare as the folded
// code points do. Passes its bytes to put, one by one, while put returns true.
template <typename Put> void foldedKeyBytes(QStringView text, Put put) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            if (!put(static_cast<std::uint8_t>(c >= U'A' && c <= U'Z' ? c + 0x20 : c))) {
                return;
            }
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[++i].unicode());
        }
        c = QChar::toCaseFolded(c);
        std::uint8_t bytes[4];
        int count = 0;
        if (c < 0x800) {
            bytes[count++] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
        } else {
            if (c < 0x10000) {
                bytes[count++] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
            } else {
                bytes[count++] = static_cast<std::uint8_t>(0xF0 | (c >> 18));
                bytes[count++] = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
            }
            bytes[count++] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
        }
        bytes[count++] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        for (int b = 0; b < count; ++b) {
            if (!put(bytes[b])) {
                return;
            }
        }
    }
}

inline void foldedKeyStart(QStringView text, std::span<std::uint8_t> out) {
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    std::size_t at = 0;
    foldedKeyBytes(text, [&](std::uint8_t byte) {
        out[at++] = byte;
        return at < out.size();
    });
}

inline int compareFolded(QStringView a, QStringView b) {
    // Kept for the thread, so that comparing costs no allocation once the keys have room.
    thread_local std::vector<std::uint8_t> keyA;
    thread_local std::vector<std::uint8_t> keyB;
    keyA.clear();
    keyB.clear();
    foldedKeyBytes(a, [](std::uint8_t byte) {
        keyA.push_back(byte);
        return true;
    });
    foldedKeyBytes(b, [](std::uint8_t byte) {
        keyB.push_back(byte);
        return true;
    });
    const auto order =
        std::lexicographical_compare_three_way(keyA.begin(), keyA.end(), keyB.begin(), keyB.end());
    return std::is_lt(order) ? -1 : (std::is_gt(order) ? 1 : 0);
}

// Passes two texts of valid UTF-8, decoded, to compare.
template <typename Compare>
int compareDecoded(QByteArrayView a, QByteArrayView b, const Compare& compare) {
    // A leading byte-order mark is a character of the text like any other.
    thread_local QStringDecoder decoder(QStringDecoder::Utf8,
                                        QStringDecoder::Flag::Stateless |
                                            QStringDecoder::Flag::ConvertInitialBom);
    QVarLengthArray<QChar, 256> textA(a.size());
    QVarLengthArray<QChar, 256> textB(b.size());
    const QChar* endA = decoder.appendToBuffer(textA.data(), a);
    const QChar* endB = decoder.appendToBuffer(textB.data(), b);
    return compare(QStringView(textA.data(), endA), QStringView(textB.data(), endB));
}

inline int compareFoldedUtf8(QByteArrayView a, QByteArrayView b) {
    return compareDecoded(a, b, compareFolded);
}

} // namespace tolvane::text
