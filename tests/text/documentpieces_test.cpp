// SPDX-License-Identifier: MIT
#include "text/documentpieces.h"

#include "text/textdocument.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>

namespace tolvane {
namespace {

QByteArray allPieces(DocumentPieces& pieces, qsizetype* largest = nullptr, int* count = nullptr) {
    QByteArray all;
    for (QByteArrayView piece = pieces.next(); !piece.isEmpty(); piece = pieces.next()) {
        all += piece;
        if (largest != nullptr) {
            *largest = std::max(*largest, piece.size());
        }
        if (count != nullptr) {
            ++*count;
        }
    }
    return all;
}

// Field starts a screen might give: every field an inch further on.
std::vector<int> inchApart(QStringView, const std::vector<platform::ShownLine::Field>& fields) {
    std::vector<int> starts;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        starts.push_back(static_cast<int>(k) * 1440);
    }
    return starts;
}

// Whatever the size of the pieces, together they are the document's bytes in its form, also
// where a piece ends inside a surrogate pair, a line or an escape.
TEST(DocumentPieces, TogetherTheyAreTheDocumentsBytesInAnyPieces) {
    const QString text = QStringLiteral("/srv/a\r\n\r\n\U0001F600x.txt\t\t12/01/2026\r\n"
                                        "\u00E5\U00010348\U00010348\t{b}\\\r\nlast");
    for (const DocumentFormat format : {DocumentFormat::PlainText, DocumentFormat::RichText}) {
        const QByteArray whole = documentBytes(text, format, inchApart);
        for (const qsizetype size : {1, 2, 3, 7, 1 << 20}) {
            DocumentPieces pieces(std::make_shared<platform::TextDocument>(text), format, inchApart,
                                  size);
            EXPECT_EQ(allPieces(pieces), whole) << static_cast<int>(format) << " " << size;
            EXPECT_TRUE(pieces.next().isEmpty()); // and nothing after the end
        }
    }
    DocumentPieces empty(std::make_shared<platform::TextDocument>(QString()),
                         DocumentFormat::PlainText);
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
        DocumentPieces pieces(std::make_shared<platform::TextDocument>(text), format, inchApart,
                              size);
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
} // namespace tolvane
