// SPDX-License-Identifier: MIT
#include "text/collation.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <compare>
#include <cstring>

namespace tolvane::text {
namespace {

int sign(int value) {
    return (value > 0) - (value < 0);
}

// The C locale's order: code points with case folded.
int foldedOrder(const QString& a, const QString& b) {
    const QList<uint> x = a.toCaseFolded().toUcs4();
    const QList<uint> y = b.toCaseFolded().toUcs4();
    const auto order =
        std::lexicographical_compare_three_way(x.begin(), x.end(), y.begin(), y.end());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Random texts over characters that collate in interesting ways: contractions (Czech "ch"),
// accents that French weighs from the end, a combining accent, a character beyond the BMP, and
// texts short enough that their keys end within the start. Half share a long beginning, so that
// their order is decided beyond it, by comparing the texts.
QList<QString> sampleTexts() {
    QStringList alphabet;
    for (const char32_t c : QStringLiteral("aAbBcChHeEéÉzZæÆøØåÅ _-.1203ßǅ\u0301😀").toUcs4()) {
        alphabet << QString::fromUcs4(&c, 1);
    }
    QRandomGenerator random(2026);
    QList<QString> texts;
    while (texts.size() < 3000) {
        QString text = random.bounded(2) == 0 ? QString() : QStringLiteral("Quarterly Report ");
        const int length = 1 + static_cast<int>(random.bounded(6));
        for (int i = 0; i < length; ++i) {
            text += alphabet.at(static_cast<qsizetype>(random.bounded(alphabet.size())));
        }
        texts << text;
    }
    return texts;
}

TEST(Collation, KeyStartsAndComparisonsOrderTextsAsTheLocaleDoes) {
    const QList<QString> texts = sampleTexts();
    for (const char* name : {"C", "en_US", "nb_NO", "cs_CZ", "fr_CA"}) {
        const QLocale locale(QString::fromLatin1(name));
        Collation collation(locale);
        QCollator reference(locale);
        reference.setCaseSensitivity(Qt::CaseInsensitive);
        int decidedByStarts = 0;
        for (qsizetype i = 1; i < texts.size(); ++i) {
            const QString& a = texts[i - 1];
            const QString& b = texts[i];
            const int expected =
                locale.language() == QLocale::C ? foldedOrder(a, b) : sign(reference.compare(a, b));
            ASSERT_EQ(sign(collation.compare(a, b)), expected)
                << name << ": " << a.toStdString() << " / " << b.toStdString();
            // Given in UTF-8, the texts collate the same.
            ASSERT_EQ(sign(collation.compareUtf8(a.toUtf8(), b.toUtf8())), expected)
                << name << ": " << a.toStdString() << " / " << b.toStdString();
            std::array<std::uint8_t, 20> startA{};
            std::array<std::uint8_t, 20> startB{};
            collation.keyStart(a, startA);
            collation.keyStart(b, startB);
            const int byStarts = sign(std::memcmp(startA.data(), startB.data(), startA.size()));
            // Starts that differ decide as the texts collate; alike, they leave it to compare().
            if (byStarts != 0) {
                ++decidedByStarts;
                ASSERT_EQ(byStarts, expected)
                    << name << ": " << a.toStdString() << " / " << b.toStdString();
            }
        }
        // The starts do the sorting's work: most pairs never need the texts.
        EXPECT_GT(decidedByStarts, texts.size() / 2) << name;
    }
}

} // namespace
} // namespace tolvane::text
