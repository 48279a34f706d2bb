// SPDX-License-Identifier: MIT
#include "text/asciiprimaries.h"
#include "text/collation.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <unicode/ucol.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace tolvane::text {
namespace {

using Collator = std::unique_ptr<UCollator, void (*)(UCollator*)>;

// An ICU collator set up as the listing sets up its own.
Collator collatorFor(const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale, &status);
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << locale;
    return {collator, &ucol_close};
}

TEST(AsciiPrimaries, StandAsideWhereLettersTogetherWeighOtherwise) {
    const struct {
        const char* locale;
        bool usable;
    } cases[] = {
        {"en_US", true},
        // "aa" is "å" in Danish, "ch" a letter of its own in Czech, and "cs", "dz" and "dzs"
        // are letters in Hungarian.
        {"da_DK", false},
        {"cs_CZ", false},
        {"hu_HU", false},
    };
    for (const auto& c : cases) {
        const Collator collator = collatorFor(c.locale);
        EXPECT_EQ(AsciiPrimaries(collator.get()).usable(), c.usable) << c.locale;
    }
}

// Random texts, mostly of printable ASCII with the letters that make contractions in some
// languages often among them; some end in an accent or a letter beyond ASCII, which may change
// the weight of the character before it.
QStringList sampleTexts() {
    const QString letters = QStringLiteral("acdhszyglntACDHSZ");
    const QStringList endings = {QStringLiteral("\u0308"), QStringLiteral("é"),
                                 QStringLiteral("\u00E5"), QStringLiteral("\u0131")};
    QRandomGenerator random(4711);
    QStringList texts;
    while (texts.size() < 4000) {
        QString text;
        const int length = 1 + static_cast<int>(random.bounded(40));
        for (int i = 0; i < length; ++i) {
            text += random.bounded(2) == 0
                        ? letters.at(static_cast<qsizetype>(random.bounded(letters.size())))
                        : QChar(static_cast<char16_t>(0x20 + random.bounded(95)));
        }
        if (random.bounded(8) == 0) {
            text += endings.at(static_cast<qsizetype>(random.bounded(endings.size())));
        }
        texts << text;
    }
    return texts;
}

TEST(Collation, KeyStartsAreTheCollatorsOwnBytes) {
    const QStringList texts = sampleTexts();
    for (const char* locale : {"en_US", "nb_NO", "de_DE", "fr_CA", "sv_SE", "tr_TR", "da_DK",
                               "cs_CZ", "hu_HU", "ja_JP"}) {
        Collation collation{QLocale(QString::fromLatin1(locale))};
        const Collator reference = collatorFor(locale);
        for (const QString& text : texts) {
            std::array<std::uint8_t, 16> start{};
            collation.keyStart(text, start);
            std::array<std::uint8_t, 256> key{};
            const int32_t size =
                ucol_getSortKey(reference.get(), reinterpret_cast<const UChar*>(text.utf16()),
                                static_cast<int32_t>(text.size()), key.data(), key.size());
            ASSERT_GT(size, 0);
            std::array<std::uint8_t, 16> expected{};
            std::copy_n(key.begin(), std::min<std::size_t>(expected.size(), size - 1),
                        expected.begin()); // the key without its ending zero, then zeros
            ASSERT_EQ(start, expected) << locale << ": " << text.toStdString();
        }
    }
}

} // namespace
} // namespace tolvane::text
