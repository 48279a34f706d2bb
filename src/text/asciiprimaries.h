// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>

#include <array>
#include <cstdint>
#include <span>

struct UCollator;

namespace tolvane::text {

// The primary weights of the printable ASCII characters under an ICU collator, where the key of
// a text of them begins with their weights one character after another: no character is
// ignorable and no two weigh otherwise together (no contraction, no compression). Most names
// are such texts, and their key starts are then written from a table, without ICU. Whether the
// collator allows it is checked once, on every pair of characters.
class AsciiPrimaries final {
public:
    explicit AsciiPrimaries(const UCollator* collator);

    [[nodiscard]] bool usable() const { return usable_; }
    // Writes the start of the text's key into out and gives true where the text is printable
    // ASCII whose primary weights fill out; gives false otherwise, out then being undefined.
    [[nodiscard]] bool keyStart(QStringView text, std::span<std::uint8_t> out) const;

private:
    static constexpr char16_t first = 0x20;
    static constexpr char16_t last = 0x7E;
    static constexpr std::size_t count = last - first + 1;
    static constexpr std::size_t mostBytes = 4; // a primary weight takes up to four bytes

    std::array<std::array<std::uint8_t, mostBytes>, count> weights_{};
    std::array<std::uint8_t, count> lengths_{};
    bool usable_ = false;
};

} // namespace tolvane::text
