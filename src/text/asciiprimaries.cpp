// SPDX-License-Identifier: MIT
#include "text/asciiprimaries.h"

#include <unicode/ucol.h>
#include <unicode/uset.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tolvane::text {

namespace {

// The primary weights of a text: its key up to the first level separator.
std::vector<std::uint8_t> primaryOf(const UCollator* collator, const UChar* text, int32_t length) {
    std::array<std::uint8_t, 64> key{};
    const int32_t size = ucol_getSortKey(collator, text, length, key.data(), key.size());
    if (size <= 0 || size > static_cast<int32_t>(key.size())) {
        return {};
    }
    const auto end = std::find(key.begin(), key.begin() + size, std::uint8_t{1});
    return {key.begin(), end};
}

bool isPrintableAscii(UChar c) {
    return c >= 0x20 && c <= 0x7E;
}

// Whether the collator has a contraction (or a context) made of printable ASCII alone.
bool contractsAscii(const UCollator* collator) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<USet, void (*)(USet*)> contractions(uset_openEmpty(), &uset_close);
    ucol_getContractionsAndExpansions(collator, contractions.get(), nullptr, true, &status);
    if (U_FAILURE(status)) {
        return true;
    }
    const int32_t items = uset_getItemCount(contractions.get());
    for (int32_t item = 0; item < items; ++item) {
        std::array<UChar, 64> text{};
        UChar32 start = 0;
        UChar32 end = 0;
        status = U_ZERO_ERROR;
        const int32_t length =
            uset_getItem(contractions.get(), item, &start, &end, text.data(), text.size(), &status);
        if (U_FAILURE(status)) {
            return true; // a contraction too long to look at: stand aside
        }
        if (length > 0 && std::all_of(text.begin(), text.begin() + length, isPrintableAscii)) {
            return true;
        }
    }
    return false;
}

} // namespace

AsciiPrimaries::AsciiPrimaries(const UCollator* collator) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto c = static_cast<UChar>(first + i);
        const std::vector<std::uint8_t> weight = primaryOf(collator, &c, 1);
        if (weight.empty() || weight.size() > mostBytes) {
            return; // ignorable, or weighed as more than one
        }
        std::copy(weight.begin(), weight.end(), weights_[i].begin());
        lengths_[i] = static_cast<std::uint8_t>(weight.size());
    }
    if (contractsAscii(collator)) {
        return;
    }
    for (std::size_t a = 0; a < count; ++a) {
        for (std::size_t b = 0; b < count; ++b) {
            const std::array<UChar, 2> pair{static_cast<UChar>(first + a),
                                            static_cast<UChar>(first + b)};
            const std::vector<std::uint8_t> weight = primaryOf(collator, pair.data(), 2);
            const auto ownA = weights_[a].begin();
            const auto ownB = weights_[b].begin();
            if (weight.size() != std::size_t{lengths_[a]} + lengths_[b] ||
                !std::equal(ownA, ownA + lengths_[a], weight.begin()) ||
                !std::equal(ownB, ownB + lengths_[b], weight.begin() + lengths_[a])) {
                return;
            }
        }
    }
    usable_ = true;
}

bool AsciiPrimaries::keyStart(QStringView text, std::span<std::uint8_t> out) const {
    // The whole text must be of them: a later character, a combining accent say, could change
    // the weight of one before it.
    if (!usable_ || !std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() >= first && c.unicode() <= last;
        })) {
        return false;
    }
    std::size_t at = 0;
    for (const QChar c : text) {
        const std::size_t i = c.unicode() - first;
        const std::size_t bytes = std::min<std::size_t>(lengths_[i], out.size() - at);
        std::copy_n(weights_[i].begin(), bytes, out.begin() + static_cast<std::ptrdiff_t>(at));
        at += bytes;
        if (at == out.size()) {
            return true;
        }
    }
    return false; // the key goes on to its other levels within the start
}

} // namespace tolvane::text
