// SPDX-License-Identifier: MIT
// Collation through ICU, the library behind Qt's own collator on this platform, set up as
// QCollator sets it up for a case-insensitive comparison. Key starts are written straight into
// the caller's buffer, so a million names cost no allocation of their own.
#include "text/collation.h"

#include "text/asciiprimaries.h"
#include "text/collation_folded.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

namespace tolvane::text {

namespace {

// The table of a locale's collation is made once in the program's life and shared by its
// collations, on any thread: checking it takes a few milliseconds.
std::shared_ptr<const AsciiPrimaries> asciiPrimariesOf(const std::string& locale,
                                                       const UCollator* collator) {
    static std::mutex guard;
    static std::map<std::string, std::shared_ptr<const AsciiPrimaries>> made;
    const std::lock_guard lock(guard);
    std::shared_ptr<const AsciiPrimaries>& table = made[locale];
    if (table == nullptr) {
        table = std::make_shared<const AsciiPrimaries>(collator);
    }
    return table;
}

} // namespace

struct Collation::Impl {
    UCollator* collator = nullptr; // none: the C locale
    std::shared_ptr<const AsciiPrimaries> ascii;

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
    impl_->ascii = asciiPrimariesOf(locale.name().toStdString(), collator);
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
        impl->ascii = impl_->ascii;
    }
    return std::unique_ptr<Collation>(new Collation(std::move(impl)));
}

void Collation::keyStart(QStringView text, std::span<std::uint8_t> out) {
    if (impl_->collator == nullptr) {
        foldedKeyStart(text, out);
        return;
    }
    if (impl_->ascii->keyStart(text, out)) {
        return;
    }
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    // Only as much of the key is made as is asked for, which takes about half the work of the
    // whole key for a name of common length.
    UCharIterator iterator;
    uiter_setString(&iterator, reinterpret_cast<const UChar*>(text.utf16()),
                    static_cast<int32_t>(text.size()));
    std::uint32_t state[2] = {0, 0};
    UErrorCode status = U_ZERO_ERROR;
    ucol_nextSortKeyPart(impl_->collator, &iterator, state, out.data(),
                         static_cast<int32_t>(out.size()), &status);
    if (U_FAILURE(status)) {
        // Starts all alike leave the order to compare().
        std::fill(out.begin(), out.end(), std::uint8_t{0});
    }
}

int Collation::compare(QStringView a, QStringView b) const {
    if (impl_->collator == nullptr) {
        return compareFolded(a, b);
    }
    return ucol_strcoll(impl_->collator, reinterpret_cast<const UChar*>(a.utf16()),
                        static_cast<int32_t>(a.size()), reinterpret_cast<const UChar*>(b.utf16()),
                        static_cast<int32_t>(b.size()));
}

int Collation::compareUtf8(QByteArrayView a, QByteArrayView b) const {
    if (impl_->collator == nullptr) {
        return compareFoldedUtf8(a, b);
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult order =
        ucol_strcollUTF8(impl_->collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                         static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status)) {
        return compareDecoded(a, b, [this](QStringView x, QStringView y) { return compare(x, y); });
    }
    return static_cast<int>(order);
}

} // namespace tolvane::text
