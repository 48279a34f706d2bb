// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QLocale>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <span>

namespace tolvane::text {

// The order of the user's language, ignoring case. A text's sort key is a string of bytes that
// compare (as unsigned bytes, a shorter key first when it is the beginning of the other) as the
// texts collate; no key holds a zero byte. Only the start of a key is ever made: most texts
// differ within it, and for the rest the texts themselves are compared. The C locale collates by
// code units with case folded.
class Collation final {
public:
    explicit Collation(const QLocale& locale);
    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

    // The collation of the user's locale for sorting (LC_COLLATE where it is set).
    [[nodiscard]] static QLocale userLocale();

    // A collation of the same locale for use on another thread.
    [[nodiscard]] std::unique_ptr<Collation> clone() const;

    // Writes the first bytes of the text's sort key into out, and zeros after a shorter key,
    // so that two starts compare as far as they go as the whole keys do.
    void keyStart(QStringView text, std::span<std::uint8_t> out);
    // How two texts collate: less than, equal to or greater than zero. Any thread may call it.
    [[nodiscard]] int compare(QStringView a, QStringView b) const;
    // How two texts given in valid UTF-8 collate, as compare() orders their decoding; it saves
    // the decoding where the collator reads UTF-8 itself.
    [[nodiscard]] int compareUtf8(QByteArrayView a, QByteArrayView b) const;

private:
    struct Impl;
    explicit Collation(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace tolvane::text
