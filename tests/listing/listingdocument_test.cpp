// SPDX-License-Identifier: MIT
#include "controls/fonts.h"
#include "controls/textprobe.h"
#include "listing/datetimetexts.h"
#include "listing/listingjob.h"
#include "support/fixturedir.h"
#include "support/savedpieces.h"
#include "text/collation.h"
#include "text/documentformat.h"
#include "text/documentpieces.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

namespace tolvane::listing {
namespace {

using test::allPieces;
using test::FixtureDir;
using test::inchApart;

// Lists a folder in the C locale's order, as the window would.
ListingOutcome list(const FixtureDir& dir, const QString& heading, ListingLayout layout) {
    ListingJob job({dir.encodedPath() + '/', heading, layout},
                   std::make_unique<controls::TextProbe>(controls::windowFont()),
                   std::make_unique<text::Collation>(QLocale::c()));
    const std::atomic<bool> stop{false};
    std::atomic<std::int64_t> found{0};
    return job.run(stop, found);
}

// The listing keeps its records and makes each line when asked. Read line by line, stretch by
// stretch, character by character and in saved pieces, it is the text a listing held whole
// would be: names of every kind (accented, beyond the first plane, bytes that are no UTF-8,
// characters shown as "?"), an odd count so that the last row of two columns holds one name,
// more lines than a start is kept for, and an empty folder.
TEST(ListingDocument, ReadsAsTheWholeTextInEveryWay) {
    FixtureDir dir;
    dir.addFiles({"alpha.txt", "B\xC3\xA9ta report.pdf", "\xF0\x9F\x98\x80 smile", "bad\xFF\xFE",
                  "tab\there", "zeta", "a much longer name that takes its own gap.docx"});
    dir.addFile("sized", 123456789);
    dir.addFile("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.txt", 42); // right to left
    // Enough lines that a line's start is found from one kept for several lines before it.
    for (int i = 0; i < 150; ++i) {
        dir.addFile(QStringLiteral("file %1 of the set.txt").arg(i).toUtf8(), i * 977);
    }
    FixtureDir empty;
    QRandomGenerator random(7);
    for (const FixtureDir* folder : {&dir, &empty}) {
        for (const ListingLayout layout :
             {ListingLayout::Lines, ListingLayout::TwoColumns, ListingLayout::DateAndSize}) {
            const ListingOutcome outcome =
                list(*folder, QStringLiteral("/srv/h\u00E9ading"), layout);
            ASSERT_EQ(outcome.status, ListingOutcome::Status::Listed);
            const text::Document& document = *outcome.document;
            const QString whole = document.text();
            const auto where = static_cast<int>(layout);
            ASSERT_TRUE(whole.startsWith(QStringLiteral("/srv/h\u00E9ading\r\n"))) << where;
            ASSERT_EQ(document.size(), whole.size()) << where;

            const text::TextIndex fresh = text::indexText(whole);
            ASSERT_EQ(document.lineCount(), fresh.lineCount()) << where;
            EXPECT_EQ(document.widestLines(), fresh.widest) << where;
            EXPECT_TRUE(document.onlyCrLf());
            for (int line = 0; line < document.lineCount(); ++line) {
                const qsizetype start = fresh.starts[static_cast<std::size_t>(line)];
                EXPECT_EQ(document.lineStart(line), start) << where << " line " << line;
                EXPECT_EQ(document.line(line), whole.mid(start, fresh.lineLength(whole, line)))
                    << where << " line " << line;
                EXPECT_EQ(document.lineEnd(line), start + fresh.lineLength(whole, line));
            }
            for (qsizetype at = 0; at <= whole.size(); ++at) {
                ASSERT_EQ(document.text(at, at + 1), whole.mid(at, 1)) << where << " at " << at;
                const auto after = std::upper_bound(fresh.starts.begin(), fresh.starts.end(), at);
                ASSERT_EQ(document.lineOf(at), static_cast<int>(after - fresh.starts.begin()) - 1);
            }
            for (int i = 0; i < 300; ++i) {
                const auto from = static_cast<qsizetype>(random.bounded(whole.size() + 1));
                const auto to = from + static_cast<qsizetype>(random.bounded(whole.size() + 1));
                ASSERT_EQ(document.text(from, to), whole.mid(from, to - from))
                    << where << " " << from << "-" << to;
            }
            for (const text::DocumentFormat format :
                 {text::DocumentFormat::PlainText, text::DocumentFormat::RichText}) {
                for (const qsizetype size : {1, 5, 1 << 20}) {
                    text::DocumentPieces pieces(outcome.document, format, inchApart, size);
                    EXPECT_EQ(allPieces(pieces), text::documentBytes(whole, format, inchApart))
                        << where << " " << static_cast<int>(format) << " " << size;
                }
            }
        }
    }
}

// Each worker makes the date and time texts of the files it meets, in a table of its own: every
// file shows its own date and time, whichever worker met it. Enough files with times of their own
// that both workers take batches.
TEST(ListingDocument, EveryFileShowsItsOwnTimeWhicheverWorkerMetIt) {
    FixtureDir dir;
    constexpr int files = 3 * static_cast<int>(batchSize) + 5;
    std::vector<std::int64_t> modified;
    for (int i = 0; i < files; ++i) {
        const QByteArray name = "f" + QByteArray::number(i).rightJustified(6, '0');
        // Days and seconds apart, every seventh at midnight in UTC.
        modified.push_back(i % 7 == 0 ? 1'600'000'000 / 86400 * 86400 + std::int64_t{i} * 86400
                                      : 1'600'000'000 + std::int64_t{i} * 7919);
        dir.addFile(name, i);
        dir.setModified(name, modified.back());
    }
    const ListingOutcome outcome = list(dir, QStringLiteral("h"), ListingLayout::DateAndSize);
    ASSERT_EQ(outcome.status, ListingOutcome::Status::Listed);
    ASSERT_EQ(outcome.document->lineCount(), files + 3);
    DateTimeTexts reference;
    for (int i = 0; i < files; ++i) {
        const QString line = outcome.document->line(i + 2);
        const QString facts = reference.textOf(modified[static_cast<std::size_t>(i)]) +
                              QStringLiteral("  \t\t") + QString::number(i);
        ASSERT_TRUE(line.startsWith(QStringLiteral("f%1").arg(i, 6, 10, QLatin1Char('0'))) &&
                    line.endsWith(facts))
            << line.toStdString() << " | " << facts.toStdString();
    }
}

} // namespace
} // namespace tolvane::listing
