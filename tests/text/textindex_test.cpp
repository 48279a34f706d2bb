// SPDX-License-Identifier: MIT
#include "text/textindex.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace tolvane::text {
namespace {

// The lines by the plainest reading: split at CR LF, then at lone CR and lone LF.
std::vector<QString> referenceLines(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = plain.split(QLatin1Char('\n'));
    return {lines.begin(), lines.end()};
}

TEST(TextIndex, FindsEveryLineOfSmallAndLargeTextsAlike) {
    // Large texts are indexed in two halves at once; the break between them may fall anywhere.
    QRandomGenerator random(42);
    for (const qsizetype size : {qsizetype{0}, qsizetype{40}, qsizetype{5} * 1024 * 1024}) {
        QString text;
        text.reserve(size + 16);
        const char16_t pieces[] = {u'a', u'b', u'\t', u'\r', u'\n', u' ', u'x', u'y'};
        while (text.size() < size) {
            const auto piece = random.bounded(40U);
            if (piece == 0) {
                text += QStringLiteral("\r\n");
            } else {
                text += QChar(pieces[piece % 8]);
            }
        }
        const TextIndex index = indexText(text);
        const std::vector<QString> expected = referenceLines(text);
        const QString withoutCrLf = QString(text).remove(QStringLiteral("\r\n"));
        EXPECT_EQ(index.onlyCrLf, !withoutCrLf.contains(u'\r') && !withoutCrLf.contains(u'\n'))
            << size;
        ASSERT_EQ(index.lineCount(), static_cast<int>(expected.size())) << size;
        for (int line = 0; line < index.lineCount(); ++line) {
            ASSERT_EQ(text.mid(index.starts[static_cast<std::size_t>(line)],
                               index.lineLength(text, line)),
                      expected[static_cast<std::size_t>(line)])
                << size << " line " << line;
        }
        // The widest candidates are the lines longest with tabs counted as eight characters.
        auto estimate = [&](int line) {
            const QStringView shown = QStringView(text).mid(
                index.starts[static_cast<std::size_t>(line)], index.lineLength(text, line));
            return shown.size() + 7 * shown.count(QLatin1Char('\t'));
        };
        std::vector<qsizetype> all;
        for (int line = 0; line < index.lineCount(); ++line) {
            all.push_back(estimate(line));
        }
        std::sort(all.begin(), all.end(), std::greater<>());
        std::vector<qsizetype> chosen;
        for (const int line : index.widest) {
            chosen.push_back(estimate(line));
        }
        std::sort(chosen.begin(), chosen.end(), std::greater<>());
        all.resize(chosen.size());
        EXPECT_EQ(chosen, all) << size;
    }
}

// Whether every break is CR LF, also where the one that is not lies in the second half of a
// text indexed in two.
TEST(TextIndex, TellsWhetherEveryBreakIsCrLf) {
    const QString large = QStringLiteral("quarterly report.pdf\r\n").repeated(300000);
    const struct {
        QString text;
        bool onlyCrLf;
    } cases[] = {
        {QString(), true},
        {QStringLiteral("/srv\r\n\r\nalpha"), true},
        {QStringLiteral("/srv\r\n\r\nalpha\r\n"), true},
        {QStringLiteral("/srv\nalpha"), false},
        {QStringLiteral("/srv\ralpha\r\n"), false},
        {QStringLiteral("/srv\r\nalpha\r"), false},
        {large, true},
        {large + QStringLiteral("last\n"), false},
        {QStringLiteral("first\n") + large, false},
    };
    for (const auto& [text, onlyCrLf] : cases) {
        EXPECT_EQ(indexText(text).onlyCrLf, onlyCrLf) << text.left(40).toStdString();
    }
}

} // namespace
} // namespace tolvane::text
