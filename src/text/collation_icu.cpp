// SPDX-License-Identifier: MIT
// Collation through ICU, the library behind Qt's own collator on this platform, set up as
// QCollator sets it up for a case-insensitive comparison. Keys are written straight into the
// caller's buffer, so a million names cost no allocation of their own.
#include "text/collation.h"

#include "text/collation_folded.h"

#include <unicode/ucol.h>

namespace tolvane::platform {

struct Collation::Impl {
    UCollator* collator = nullptr; // none: the C locale

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (collator != nullptr) {
            ucol_close(collator);
        }
    }
};

Collation::Collation(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Collation::Collation(const QLocale& locale) : impl_(std::make_unique<Impl>()) {
    if (locale.language() == QLocale::C) {
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale.name().toLatin1().constData(), &status);
    if (U_FAILURE(status)) {
        return; // no collation data: the C order still sorts every name
    }
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    // Secondary strength tells accents apart but not case.
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return;
    }
    impl_->collator = collator;
}

Collation::~Collation() = default;

QLocale Collation::userLocale() {
    return QLocale::system().collation();
}

std::unique_ptr<Collation> Collation::clone() const {
    auto impl = std::make_unique<Impl>();
    if (impl_->collator != nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        impl->collator = ucol_clone(impl_->collator, &status);
        if (U_FAILURE(status)) {
            impl->collator = nullptr;
        }
    }
    return std::unique_ptr<Collation>(new Collation(std::move(impl)));
}

void Collation::appendKey(QStringView text, std::vector<std::uint8_t>& out) {
    if (impl_->collator == nullptr) {
        appendFoldedKey(text, out);
        return;
    }
    const auto* units = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    const std::size_t at = out.size();
    // Most keys take little more than a byte per character; a longer one is made again.
    std::size_t room = static_cast<std::size_t>(length) * 2 + 16;
    for (;;) {
        out.resize(at + room);
        const int32_t needed = ucol_getSortKey(impl_->collator, units, length, out.data() + at,
                                               static_cast<int32_t>(room));
        if (static_cast<std::size_t>(needed) <= room) {
            // The key ends with a zero byte, which adds nothing to the order.
            out.resize(at + static_cast<std::size_t>(needed > 0 ? needed - 1 : 0));
            return;
        }
        room = static_cast<std::size_t>(needed);
    }
}

} // namespace tolvane::platform
