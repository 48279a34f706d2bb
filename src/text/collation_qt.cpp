// SPDX-License-Identifier: MIT
// Collation without ICU: names order by their case-folded code units, in every locale.
#include "text/collation.h"

#include "text/collation_folded.h"

namespace tolvane::text {

struct Collation::Impl {};

Collation::Collation(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Collation::Collation(const QLocale& /*locale*/) : impl_(std::make_unique<Impl>()) {}

Collation::~Collation() = default;

QLocale Collation::userLocale() {
    return QLocale::system().collation();
}

std::unique_ptr<Collation> Collation::clone() const {
    return std::unique_ptr<Collation>(new Collation(std::make_unique<Impl>()));
}

void Collation::keyStart(QStringView text, std::span<std::uint8_t> out) {
    foldedKeyStart(text, out);
}

int Collation::compare(QStringView a, QStringView b) const {
    return compareFolded(a, b);
}

int Collation::compareUtf8(QByteArrayView a, QByteArrayView b) const {
    return compareFoldedUtf8(a, b);
}

} // namespace tolvane::text
