// SPDX-License-Identifier: MIT
#include "controls/fonts.h"
#include "controls/textprobe.h"
#include "listing/listingjob.h"
#include "support/fixturedir.h"
#include "support/printers.h"
#include "text/collation.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tolvane::listing {
namespace {

using test::FixtureDir;

// Runs one listing job to its end with a stop flag that is never set, collating by the given
// locale. The found counter must end equal to the entries the outcome reports.
ListingOutcome list(const FixtureDir& dir, const QLocale& locale,
                    ListingLayout layout = ListingLayout::Lines) {
    // The folder is given as its bytes with a trailing slash.
    ListingJob job({dir.encodedPath() + '/', QStringLiteral("heading"), layout},
                   std::make_unique<controls::TextProbe>(controls::windowFont()),
                   std::make_unique<text::Collation>(locale));
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> found{0};
    ListingOutcome outcome = job.run(stop, found);
    EXPECT_EQ(found.load(), outcome.entries);
    return outcome;
}

// The names of a line-layout document, in its order.
QStringList namesOf(const ListingOutcome& outcome) {
    // Heading, blank line, then the names, with an empty piece after the last CR LF; mid(2, size -
    // 3) keeps only the names.
    QStringList lines = outcome.document->text().split(QStringLiteral("\r\n"));
    EXPECT_GE(lines.size(), 3);
    return lines.mid(2, lines.size() - 3);
}

struct OrderCase {
    const char* locale;
    QStringList expected;
};

// Each locale must give its own order of the same names, with letters of different case treated
// alike.
TEST(ListingOrder, FollowsTheLanguageOfTheLocaleIgnoringCase) {
    const QStringList names = {"zebra", "é.txt", "e.txt", "Æble", "ørret",  "ål",    "B.txt",
                               "a.txt", "_x",    "10",    "9",    "README", "readme"};
    // Under C, "10" precedes "9" because '1' is below '9', and README precedes readme because 'R'
    // is below 'r'. Folded Æ becomes æ (U+E6), which falls after å (U+E5) and before é (U+E9).
    const OrderCase cases[] = {
        // Code points with case folded; names equal but for case by their code units.
        {"C",
         {"10", "9", "_x", "a.txt", "B.txt", "e.txt", "README", "readme", "zebra", "ål", "Æble",
          "é.txt", "ørret"}},
        // English: é beside e, å beside a, and æ as "ae".
        {"en_US",
         {"_x", "10", "9", "a.txt", "Æble", "ål", "B.txt", "e.txt", "é.txt", "ørret", "README",
          "readme", "zebra"}},
        // Norwegian: æ, ø and å after z.
        {"nb_NO",
         {"_x", "10", "9", "a.txt", "B.txt", "e.txt", "é.txt", "README", "readme", "zebra", "Æble",
          "ørret", "ål"}},
    };
    // One folder serves every locale, so only the collation differs between runs.
    FixtureDir dir;
    for (const QString& name : names) {
        dir.addFile(name.toUtf8());
    }
    for (const OrderCase& c : cases) {
        EXPECT_EQ(namesOf(list(dir, QLocale(QString::fromLatin1(c.locale)))), c.expected)
            << c.locale;
    }
}

TEST(ListingOrder, IsQtsCaseInsensitiveCollationWithTiesByCodeUnits) {
    // Random names over letters that collate in interesting ways, checked against QCollator;
    // half of them share a long start, so that their order is decided far into their keys. A
    // tab and a zero-width space show as "?": such names are collated as shown, not as stored.
    const QString alphabet = QStringLiteral("aAbBeEéÉzZæÆøØåÅ _-.1203ßǅ\t\u200B");
    QRandomGenerator random(1234);
    std::set<QString> unique;
    // Names are drawn until there are 600 distinct ones, about half with the shared prefix. Those
    // starting with '.' are not added.
    while (unique.size() < 600) {
        QString name = random.bounded(2) == 0 ? QString() : QStringLiteral("Quarterly Report ");
        const int length = 1 + static_cast<int>(random.bounded(6));
        for (int i = 0; i < length; ++i) {
            name += alphabet.at(static_cast<qsizetype>(random.bounded(alphabet.size())));
        }
        if (!name.startsWith(QLatin1Char('.'))) {
            unique.insert(name);
        }
    }
    FixtureDir dir;
    for (const QString& name : unique) {
        dir.addFile(name.toUtf8());
    }
    // A case-insensitive QCollator for each locale is the reference, and the listing is built with
    // the same locale.
    for (const char* locale : {"en_US", "nb_NO", "de_DE"}) {
        QCollator collator{QLocale(QString::fromLatin1(locale))};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const QStringList listed = namesOf(list(dir, collator.locale()));
        ASSERT_EQ(listed.size(), static_cast<qsizetype>(unique.size()));
        for (qsizetype i = 1; i < listed.size(); ++i) {
            // Neighbours must be strictly ordered by the collator or, when it calls them equal, in
            // QString's code-unit order. For example, 'A' and 'a' compare equal here, so 'A'
            // (0x41) must come before 'a' (0x61).
            const int order = collator.compare(listed[i - 1], listed[i]);
            // Names that show alike, each with its "?", follow their bytes, which are not shown.
            EXPECT_TRUE(order < 0 || (order == 0 && listed[i - 1] <= listed[i]))
                << locale << ": " << listed[i - 1].toStdString() << " before "
                << listed[i].toStdString();
        }
    }
}

TEST(ListingOrder, IsTheSameWhateverOrderTheFilesWereMadeIn) {
    const QStringList names = {"b", "B", "a", "A", "ä", "Ä", "c"};
    QStringList orders[2];
    // Files are made in one order in the first run and in reverse in the second. Equal results
    // show that the order comes from the names alone, not from when or in what order the files
    // were made.
    for (int run = 0; run < 2; ++run) {
        FixtureDir dir;
        QStringList made = names;
        if (run == 1) {
            std::reverse(made.begin(), made.end());
        }
        for (const QString& name : made) {
            dir.addFile(name.toUtf8());
        }
        orders[run] = namesOf(list(dir, QLocale(QStringLiteral("en_US"))));
    }
    EXPECT_EQ(orders[0], orders[1]);
    // Under en_US each capital comes just before its lower case, and ä follows a and precedes b.
    EXPECT_EQ(orders[0], (QStringList{"A", "a", "Ä", "ä", "B", "b", "c"}));
}

TEST(ListingJob, EndsEarlyWhenStoppedAndTellsAPathThatNamesNoDirectory) {
    FixtureDir dir;
    dir.addFiles({"a", "b"});
    ListingJob job({dir.encodedPath() + '/', QStringLiteral("h"), ListingLayout::DateAndSize},
                   std::make_unique<controls::TextProbe>(controls::windowFont()),
                   std::make_unique<text::Collation>(QLocale::c()));
    // With stop already set, the job returns Stopped and no document, even though the folder could
    // be read.
    std::atomic<bool> stop{true};
    std::atomic<std::int64_t> found{0};
    const ListingOutcome stopped = job.run(stop, found);
    EXPECT_EQ(stopped.status, ListingOutcome::Status::Stopped);
    EXPECT_EQ(stopped.document, nullptr);

    FixtureDir empty;
    // A path below an empty fixture names nothing, so the run fails with ENOENT and no document.
    // stop is cleared first so that the failure, not the stop, ends this run.
    ListingJob missing(
        {empty.encodedPath() + "/missing/", QStringLiteral("h"), ListingLayout::Lines},
        std::make_unique<controls::TextProbe>(controls::windowFont()),
        std::make_unique<text::Collation>(QLocale::c()));
    stop = false;
    const ListingOutcome failed = missing.run(stop, found);
    EXPECT_EQ(failed.status, ListingOutcome::Status::Failed);
    EXPECT_EQ(failed.error, ENOENT);
    EXPECT_EQ(failed.document, nullptr);
}

// The job's line index must match one rebuilt from its whole text: the same count, every line
// start and the widest lines.
TEST(ListingJob, IndexesTheLinesOfTheDocumentItMakes) {
    FixtureDir dir;
    dir.addFiles({"one", "two", "three"});
    for (const ListingLayout layout :
         {ListingLayout::Lines, ListingLayout::TwoColumns, ListingLayout::DateAndSize}) {
        const ListingOutcome outcome = list(dir, QLocale::c(), layout);
        const text::TextIndex fresh = text::indexText(outcome.document->text());
        ASSERT_EQ(outcome.document->lineCount(), fresh.lineCount());
        for (int line = 0; line < fresh.lineCount(); ++line) {
            EXPECT_EQ(outcome.document->lineStart(line),
                      fresh.starts[static_cast<std::size_t>(line)]);
        }
        EXPECT_EQ(outcome.document->widestLines(), fresh.widest);
    }
}

TEST(ListingJob, LaysOutLargeListingsWholeAcrossTheHalvesThatTwoThreadsWrite) {
    // Enough files that two threads write the document, an odd number so that the last row
    // of two columns holds one name.
    FixtureDir dir;
    QStringList names;
    // Padding i to six digits makes the C order the creation order, which the exact comparisons
    // below rely on. Every seventh name is longer so that the gaps vary. Each file's size is its
    // name's length, which the dated check reads back.
    for (int i = 0; i < 70001; ++i) {
        names << QStringLiteral("f%1%2")
                     .arg(i, 6, 10, QLatin1Char('0'))
                     .arg(i % 7 == 0 ? "_a_somewhat_longer_name.txt" : "");
    }
    for (const QString& name : names) {
        dir.addFile(name.toUtf8(), name.size());
    }
    // Each half measures its own lines: every start and the widest lines are those of the
    // whole text.
    auto expectIndexed = [](const text::Document& document) {
        const text::TextIndex fresh = text::indexText(document.text());
        ASSERT_EQ(document.lineCount(), fresh.lineCount());
        for (int line = 0; line < fresh.lineCount(); ++line) {
            ASSERT_EQ(document.lineStart(line), fresh.starts[static_cast<std::size_t>(line)])
                << line;
        }
        EXPECT_EQ(document.size(), document.text().size());
        EXPECT_EQ(document.widestLines(), fresh.widest);
    };
    for (const ListingLayout layout :
         {ListingLayout::Lines, ListingLayout::TwoColumns, ListingLayout::DateAndSize}) {
        expectIndexed(*list(dir, QLocale::c(), layout).document);
    }

    const QStringList lines = list(dir, QLocale::c(), ListingLayout::Lines)
                                  .document->text()
                                  .split(QStringLiteral("\r\n"));
    // Heading, blank line, 70001 names and the empty piece after the last CR LF make names.size()
    // + 3 pieces.
    EXPECT_EQ(lines.mid(2, names.size()), names);
    EXPECT_EQ(lines.size(), names.size() + 3);

    const QStringList rows = list(dir, QLocale::c(), ListingLayout::TwoColumns)
                                 .document->text()
                                 .split(QStringLiteral("\r\n"));
    // Two names per row, rounded up, after the heading and the blank line, with no trailing empty
    // piece: 70001 names give 2 + 35001 pieces.
    ASSERT_EQ(rows.size(), 2 + (names.size() + 1) / 2);
    for (qsizetype row = 2; row < rows.size(); ++row) {
        // Row r holds names 2(r - 2) and 2(r - 2) + 1. value() gives an empty string past the end,
        // which covers the one-name last row.
        const QString& left = names.at((row - 2) * 2);
        const QString right = names.value((row - 2) * 2 + 1);
        // The gap is whatever lies between the left and right names, and it must be one of the
        // three two-column gaps.
        const QString gap =
            rows[row].mid(left.size(), rows[row].size() - left.size() - right.size());
        ASSERT_TRUE(rows[row].startsWith(left) && rows[row].endsWith(right) &&
                    (gap == QStringLiteral("\t\t") || gap == QStringLiteral("   \t\t\t") ||
                     gap == QStringLiteral("\t\t\t\t")))
            << rows[row].toStdString();
    }

    const QStringList dated = list(dir, QLocale::c(), ListingLayout::DateAndSize)
                                  .document->text()
                                  .split(QStringLiteral("\r\n"));
    ASSERT_EQ(dated.size(), names.size() + 3);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Each dated line follows name order, so line i + 2 belongs to names[i].
        const QString& line = dated[i + 2];
        // The name, its gap, a date and time, two blanks, two tabs and the size: the length.
        ASSERT_TRUE(line.startsWith(names[i]) &&
                    line.endsWith(QStringLiteral("  \t\t") + QString::number(names[i].size())))
            << line.toStdString();
    }
}

} // namespace
} // namespace tolvane::listing
