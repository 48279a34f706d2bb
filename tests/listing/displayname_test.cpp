// SPDX-License-Identifier: MIT
#include "listing/displayname.h"

#include "support/printers.h"

#include <gtest/gtest.h>

namespace tolvane::listing {
namespace {

struct NameCase {
    QByteArray raw;
    QString shown;
    bool asDecoded = false; // shown as the UTF-8 it is, nothing replaced
};

TEST(DisplayName, DecodesUtf8AndShowsWhatWouldBreakOrReorderALineAsQuestionMarks) {
    const QChar replacement(0xFFFD);
    const NameCase cases[] = {
        {"plain.txt", QStringLiteral("plain.txt"), true},
        {"caf\xc3\xa9", QStringLiteral("café"), true},
        {"\xf0\x9f\x98\x80", QString::fromUtf8("\xf0\x9f\x98\x80"), true},
        // A replacement character that is in the name is the name's own.
        {"x\xef\xbf\xbd", QStringLiteral("x") + replacement, true},
        // C0 controls, DEL, and C1 controls with NEL among them.
        {"a\tb\rc\nd\x7f"
         "e\x0b"
         "f\x0c",
         QStringLiteral("a?b?c?d?e?f?")},
        {"x\xc2\x85y\xc2\x80z\xc2\x9f", QStringLiteral("x?y?z?")},
        // Line and paragraph separators.
        {"ls\xe2\x80\xa8x\xe2\x80\xa9", QStringLiteral("ls?x?")},
        // Embeddings, overrides and isolates, and the invisible marks LRM and RLM.
        {"a\xe2\x80\xaa"
         "b\xe2\x80\xae"
         "c\xe2\x81\xa6"
         "d\xe2\x81\xa9"
         "e\xe2\x80\x8f"
         "f\xe2\x80\x8e",
         QStringLiteral("a?b?c?d?e?f?")},
        // A leading byte-order mark is a character of the name, and so is one alone.
        {"\xef\xbb\xbf"
         "bom",
         QStringLiteral("?bom")},
        {"\xef\xbb\xbf", QStringLiteral("?")},
        // Other characters that show nothing: zero-width space, word joiner, soft hyphen, the
        // Arabic letter mark, and a tag from beyond the first plane (one "?" for its pair).
        {"x\xe2\x80\x8by\xe2\x81\xa0z", QStringLiteral("x?y?z")},
        {"soft\xc2\xadhyphen", QStringLiteral("soft?hyphen")},
        {"\xd8\xa8\xd8\x9c", QString(QChar(0x0628)) + QLatin1Char('?')},
        {"tag\xf3\xa0\x80\x81", QStringLiteral("tag?")},
        // The joiners shape the letters around them and stay.
        {"\xe0\xa4\x95\xe2\x80\x8d\xe0\xa4\xb7",
         QString::fromUtf8("\xe0\xa4\x95\xe2\x80\x8d\xe0\xa4\xb7"), true},
        {"a\xe2\x80\x8c"
         "b",
         QString::fromUtf8("a\xe2\x80\x8c"
                           "b"),
         true},
        // Bytes that are not UTF-8, also a sequence cut short at the end: each byte shows.
        {"bad\xff", QStringLiteral("bad") + replacement},
        {"cut\xc3", QStringLiteral("cut") + replacement},
        {"\xe2\x80", QString(2, replacement)},
        // Right-to-left letters are shown as they are.
        {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", QStringLiteral("שלום"), true},
    };
    DisplayNameDecoder decoder;
    for (const NameCase& c : cases) {
        EXPECT_EQ(displayName(c.raw), c.shown) << c.raw.toHex().constData();
        // The decoder that writes names straight into the document gives the same.
        QString buffer(DisplayNameDecoder::maxLength(c.raw.size()), QLatin1Char('#'));
        const QChar* end = decoder.decode(c.raw, buffer.data());
        EXPECT_EQ(QStringView(buffer.constData(), end - buffer.constData()), c.shown);
        EXPECT_EQ(decoder.lastAsDecoded(), c.asDecoded) << c.raw.toHex().constData();
    }
}

TEST(DisplayName, TextsFromElsewhereFollowTheSameRule) {
    EXPECT_EQ(displayText(QStringLiteral("/home/a\nb\u202Ec")), QStringLiteral("/home/a?b?c"));
    EXPECT_EQ(displayText(QStringLiteral("C:\\Temp")), QStringLiteral("C:\\Temp"));
    EXPECT_EQ(displayText(QString(QChar(0)) + QStringLiteral("x")), QStringLiteral("?x"));
    EXPECT_EQ(displayText(QStringLiteral("/tmp/\uFEFFa\u200Bb")), QStringLiteral("/tmp/?a?b"));
}

} // namespace
} // namespace tolvane::listing
