// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace tolvane::platform {

// The order of the user's language, ignoring case, as sort keys: the bytes of two keys compare
// (as unsigned bytes, a shorter key first when it is the beginning of the other) as the texts
// collate. The C locale collates by code units with case folded.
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

    // Appends the sort key of the text to the buffer.
    void appendKey(QStringView text, std::vector<std::uint8_t>& out);

private:
    struct Impl;
    explicit Collation(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace tolvane::platform
