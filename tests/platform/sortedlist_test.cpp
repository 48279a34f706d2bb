/*
 * Checks SortedList, which keeps its strings in order as AddItem inserts them; List and ListCount
 * read it back by position, and Clear empties it. Names are compared with case folded to lower
 * case. Names equal but for case land in the same order whatever the order of adding, and the
 * order does not follow the C library locale. In tab-separated line forms the padding after a
 * shorter name takes part in the comparison. The contents helper reads the whole list into a
 * QStringList for comparison.
 */
#include "platform/sortedlist.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <clocale>

namespace tolvane::platform {
namespace {

QStringList contents(const SortedList& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i) {
        out << list.List(i);
    }
    return out;
}

TEST(SortedList, KeepsCaseInsensitiveOrderWhateverTheOrderOfAdding) {
    SortedList list;
    for (const char* name : {"c.txt", "b.txt", "A.txt", "_x", "Zeta", "alpha", "10", "9"}) {
        list.AddItem(QString::fromLatin1(name));
    }
    // Case is folded to lower case, so "_" comes before the letters.
    EXPECT_EQ(contents(list),
              (QStringList{"10", "9", "_x", "A.txt", "alpha", "b.txt", "c.txt", "Zeta"}));
}

TEST(SortedList, NamesEqualButForCaseComeInAFixedOrder) {
    SortedList first;
    SortedList second;
    for (const char* name : {"a.txt", "A.txt", "B", "b"}) {
        first.AddItem(QString::fromLatin1(name));
    }
    for (const char* name : {"b", "A.txt", "B", "a.txt"}) {
        second.AddItem(QString::fromLatin1(name));
    }
    EXPECT_EQ(contents(first), contents(second));
    // Among case twins, the upper-case form comes first in both lists.
    EXPECT_EQ(contents(first), (QStringList{"A.txt", "a.txt", "B", "b"}));
}

TEST(SortedList, OrderDoesNotDependOnTheLocale) {
    const QStringList names{"éclair", "Eagle", "ébène", "zebra", "Émile"};
    QStringList orders[2];
    const char* locales[] = {"C", "C.UTF-8"};
    for (int i = 0; i < 2; ++i) {
        // setlocale changes process-wide state, and the last pass leaves C.UTF-8 in force for
        // later tests.
        std::setlocale(LC_ALL, locales[i]);
        SortedList list;
        for (const QString& name : names) {
            list.AddItem(name);
        }
        orders[i] = contents(list);
    }
    EXPECT_EQ(orders[0], orders[1]);
    // Every accented name sorts after the plain "Eagle", whichever locale is set.
    EXPECT_EQ(orders[0].first(), QStringLiteral("Eagle"));
}

TEST(SortedList, LongCommonBeginningsAndShorterNamesKeepTheirOrder) {
    SortedList list;
    for (const char* name :
         {"a_rather_long_shared_beginning_2", "A_RATHER_LONG_SHARED_BEGINNING_10", "a", "a_",
          "a_rather_long_shared_beginning_1", "a_rather_long_shared_beginning"}) {
        list.AddItem(QString::fromLatin1(name));
    }
    // A name that is a prefix of another comes first ("a" before "a_"), and the digits after the
    // shared beginning compare one by one, so "_10" falls between "_1" and "_2".
    EXPECT_EQ(contents(list),
              (QStringList{"a", "a_", "a_rather_long_shared_beginning",
                           "a_rather_long_shared_beginning_1", "A_RATHER_LONG_SHARED_BEGINNING_10",
                           "a_rather_long_shared_beginning_2"}));
}

TEST(SortedList, LineFormComparesTheGapAfterAShorterName) {
    SortedList list;
    list.AddItem(QStringLiteral("ab.txt\t\t\t12/13/26"));
    list.AddItem(QStringLiteral("ab        \t\t\t12/13/26"));
    // The names agree up to "ab"; then a space sorts before ".", so the padded line comes first.
    EXPECT_EQ(list.List(0), QStringLiteral("ab        \t\t\t12/13/26"));
}

TEST(SortedList, PositionPastTheEndGivesTheEmptyTextAndClearEmpties) {
    SortedList list;
    EXPECT_EQ(list.ListCount(), 0);
    // Out-of-range positions, negative ones included, give a null QString rather than failing.
    EXPECT_EQ(list.List(0), QString());
    list.AddItem(QStringLiteral("x"));
    EXPECT_EQ(list.List(1), QString());
    EXPECT_EQ(list.List(-1), QString());
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    // After Clear the list takes new items as a fresh one would.
    list.AddItem(QStringLiteral("y"));
    EXPECT_EQ(contents(list), QStringList{"y"});
}

} // namespace
} // namespace tolvane::platform
