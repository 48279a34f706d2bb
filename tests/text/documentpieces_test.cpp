// SPDX-License-Identifier: MIT
#include "text/documentpieces.h"

#include "support/savedpieces.h"
#include "text/textdocument.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace tolvane::text {
namespace {

using test::allPieces;
using test::inchApart;

// Whatever the size of the pieces, together they are the document's bytes in its form, also
// where a piece ends inside a surrogate pair, a line or an escape.
TEST(DocumentPieces, TogetherTheyAreTheDocumentsBytesInAnyPieces) {
    const QString text = QStringLiteral("/srv/a\r\n\r\n\U0001F600x.txt\t\t12/01/2026\r\n"
                                        "\u00E5\U00010348\U00010348\t{b}\\\r\nlast");
    for (const DocumentFormat format : {DocumentFormat::PlainText, DocumentFormat::RichText}) {
        const QByteArray whole = documentBytes(text, format, inchApart);
        for (const qsizetype size : {1, 2, 3, 7, 1 << 20}) {
            DocumentPieces pieces(std::make_shared<TextDocument>(text), format, inchApart, size);
            EXPECT_EQ(allPieces(pieces), whole) << static_cast<int>(format) << " " << size;
            EXPECT_TRUE(pieces.next().isEmpty()); // and nothing after the end
        }
    }
    DocumentPieces empty(std::make_shared<TextDocument>(QString()), DocumentFormat::PlainText);
    EXPECT_TRUE(empty.next().isEmpty());
}

// A long listing is given in pieces of about the size asked for, never whole.
TEST(DocumentPieces, ALongListingComesInPiecesOfTheSizeAskedFor) {
    QString text = QStringLiteral("/srv/reports\r\n\r\n");
    for (int i = 0; i < 20000; ++i) {
        text += QStringLiteral("quarterly report %1.pdf\t\t01/02/2026\t10:00\t1234\r\n").arg(i);
    }
    constexpr qsizetype size = 64 * 1024;
    for (const DocumentFormat format : {DocumentFormat::PlainText, DocumentFormat::RichText}) {
        DocumentPieces pieces(std::make_shared<TextDocument>(text), format, inchApart, size);
        qsizetype largest = 0;
        int count = 0;
        const QByteArray all = allPieces(pieces, &largest, &count);
        EXPECT_EQ(all, documentBytes(text, format, inchApart)) << static_cast<int>(format);
        // Plain text: up to three bytes a code unit; rich text: the line that crosses the size.
        EXPECT_LE(largest, format == DocumentFormat::PlainText ? 3 * size : size + 1024)
            << static_cast<int>(format);
        EXPECT_GT(count, 10) << static_cast<int>(format);
    }
}

} // namespace
} // namespace tolvane::text
