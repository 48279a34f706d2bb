// SPDX-License-Identifier: MIT
#include "text/rtfwriter.h"

#include "support/printers.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tolvane::text {
namespace {

QByteArray golden(const char* name) {
    QFile file(QStringLiteral(TOLVANE_GOLDEN_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// What stands between the fixed header and the closing "\par }".
QByteArray body(const QString& text) {
    const QByteArray rtf = toRtf(text);
    const QByteArray head = "\\f2\\fs17 ";
    const qsizetype start = rtf.indexOf(head) + head.size();
    const qsizetype end = rtf.lastIndexOf("\r\n\\par }\r\n");
    return rtf.mid(start, end - start);
}

// The box's initial document, every paragraph left to right.
TEST(RtfWriter, EmptyDocumentIsTheInitialDocumentLeftToRight) {
    EXPECT_EQ(toRtf(QString()), golden("empty.rtf"));
}

TEST(RtfWriter, ListingMatchesItsGoldenFile) {
    const QString listing = QStringLiteral("/tmp/list\r\n\r\nA.txt\t\t\t\tb.txt\r\ncaf") +
                            QChar(0xE9) + QStringLiteral("\t{x}\\par\r\n");
    EXPECT_EQ(toRtf(listing), golden("listing.rtf"));
}

TEST(RtfWriter, EscapesEveryCharacterAsRequired) {
    struct Case {
        QString text;
        QByteArray rtf;
    };
    const Case cases[] = {
        {QStringLiteral("plain"), "plain"},
        {QStringLiteral("a\tb"), "a\\tab b"},
        {QStringLiteral("\\ { }"), "\\\\ \\{ \\}"},
        {QStringLiteral("\\par{\\b x}"), "\\\\par\\{\\\\b x\\}"},
        {QStringLiteral("1\r\n2\r3\n4"), "1\\par\r\n2\\par\r\n3\\par\r\n4"},
        {QString(QChar(0xE9)) + QChar(0xFF) + QChar(0xA0), "\\'e9\\'ff\\'a0"},
        {QString(QChar(0x20AC)) + QChar(0x2014) + QChar(0x0178), "\\'80\\'97\\'9f"},
        {QString::fromUtf8("日本"), "\\u26085\\'3f\\u26412\\'3f"},
        {QString(QChar(0xFFFD)), "\\u-3\\'3f"},
        {QString::fromUtf8("\xf0\x9f\x98\x80"), "\\u-10179\\'3f\\u-8704\\'3f"},
        {QString(QChar(0x01)) + QChar(0x7F), "\\'01\\'7f"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(body(c.text), c.rtf) << c.text.toStdString();
    }
}

TEST(RtfWriter, OutputIsSevenBitWithBalancedBraces) {
    QString all;
    for (char32_t c = 1; c < 0x11000; c += 37) {
        all += QString::fromUcs4(&c, 1);
    }
    const QByteArray rtf = toRtf(all);
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        ASSERT_GE(static_cast<unsigned char>(c), 1);
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
        if (c == '\\') {
            ++i; // an escaped character or the first letter of a control word
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            ASSERT_GT(--depth, -1);
        }
    }
    EXPECT_EQ(depth, 0);
}

TEST(RtfWriter, LinesOfSeveralFieldsGetTabStopsThatBringEachFieldToItsPlaceOnScreen) {
    const QString listing =
        QStringLiteral("/tmp/list\r\n\r\nname.txt        \t\t\t12/13/26 10:05:09  \t\t4096\r\n"
                       "wide_name.txt\t\t12/13/26\r\n"
                       "\r\n"
                       "alone.txt\r\n");
    const auto starts = [](QStringView line, const std::vector<ShownLine::Field>&) {
        return line.startsWith(u"name") ? std::vector<int>{0, 2880, 5760}
                                        : std::vector<int>{0, 2160};
    };
    const QByteArray rtf = toRtf(listing, starts);
    // Three tabs lead to 2880 twips, two more to 5760: the last of each gap at the field's start.
    EXPECT_TRUE(rtf.contains("\\par\r\n\\pard\\ltrpar\\tx2878\\tx2879\\tx2880\\tx5759\\tx5760 "
                             "name.txt"))
        << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\par\r\n\\pard\\ltrpar\\tx2159\\tx2160 wide_name.txt"))
        << rtf.constData();
    // A line of one field after them goes back to the default stops; an empty one needs none.
    EXPECT_TRUE(rtf.contains("\\par\r\n\\par\r\n\\pard\\ltrpar alone.txt\\par")) << rtf.constData();
    // The heading and the empty line keep the document's own stops; the text is unchanged.
    EXPECT_TRUE(rtf.contains("\\f2\\fs17 /tmp/list\\par\r\n\\par\r\n\\pard")) << rtf.constData();
    EXPECT_EQ(toRtf(QStringLiteral("one\r\n"), starts), toRtf(QStringLiteral("one\r\n")));
}

} // namespace
} // namespace tolvane::text
