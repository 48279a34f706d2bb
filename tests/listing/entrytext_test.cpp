/*
 * Checks the text helpers that turn a length, a modification time and a stored name into what a
 * listing shows: sizes as plain digits with no grouping, times as a short date and a long time,
 * and names decoded from UTF-8 with control characters replaced.
 */
#include "listing/entrytext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace tolvane {
namespace {

TEST(EntryText, SizeTextIsTheWholeLengthInPlainDigits) {
    EXPECT_EQ(sizeText(0), QStringLiteral("0"));
    EXPECT_EQ(sizeText(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(sizeText(2147483648LL), QStringLiteral("2147483648"));
    EXPECT_EQ(sizeText(5LL * 1024 * 1024 * 1024), QStringLiteral("5368709120"));
}

class DateTimeText : public ::testing::Test {
protected:
    // Each test pins the zone to UTC and the time locale to C first, because the expected texts
    // below hold only under those settings; tzset makes the C library reread TZ after setenv.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        std::setlocale(LC_TIME, "C");
    }
};

TEST_F(DateTimeText, IsShortDateBlankLongTimeAndMidnightIsTheDateAlone) {
    // 2026-12-13 10:05:09 UTC, and the midnight that began that day.
    EXPECT_EQ(dateTimeText(1797156309), QStringLiteral("12/13/26 10:05:09"));
    // At exactly midnight the time part and the blank before it are dropped, leaving only the
    // date.
    EXPECT_EQ(dateTimeText(1797120000), QStringLiteral("12/13/26"));
    // One second after midnight is not midnight.
    EXPECT_EQ(dateTimeText(1797120001), QStringLiteral("12/13/26 00:00:01"));
}

TEST(DisplayName, DecodesUtf8AndShowsControlCharactersAsQuestionMarks) {
    EXPECT_EQ(displayName("plain.txt"), QStringLiteral("plain.txt"));
    EXPECT_EQ(displayName("caf\xc3\xa9"), QStringLiteral("café"));
    EXPECT_EQ(displayName("a\tb\rc\nd\x7f"), QStringLiteral("a?b?c?d?"));
    // A byte that is not valid UTF-8 becomes a U+FFFD replacement character, not a '?', so a
    // decoding error and a control character still look different.
    EXPECT_EQ(displayName("bad\xff"), QStringLiteral("bad") + QChar(0xFFFD));
    EXPECT_EQ(displayName("\xf0\x9f\x98\x80"), QString::fromUtf8("\xf0\x9f\x98\x80"));
}

} // namespace
} // namespace tolvane
