/*
 * Checks two text helpers: SafeText, which trims the caller's string in place and returns a copy
 * that is cleaned on request, and cutToLength, which shortens text without splitting a character
 * held in two UTF-16 units.
 */
#include "core/SafeText.h"

#include <gtest/gtest.h>

TEST(SafeText, CleansTheTrimmedTextAndTrimsTheCallersText)
{
    QString value = QStringLiteral("  O'Brien [Ltd] \"Main\"  ");
    // An apostrophe becomes a backquote, while double quotes and the opening bracket are dropped
    // and the closing one stays. The caller's string is trimmed but keeps these characters.
    EXPECT_EQ(SafeText(value, true), QStringLiteral("O`Brien Ltd] Main"));
    EXPECT_EQ(value, QStringLiteral("O'Brien [Ltd] \"Main\""));

    QString quoted = QStringLiteral("\" Ram");
    // Trimming comes before cleaning, so the blank behind the removed quote survives.
    EXPECT_EQ(SafeText(quoted, true), QStringLiteral(" Ram"));

    QString plain = QStringLiteral("  O'Brien [x]  ");
    EXPECT_EQ(SafeText(plain, false), QStringLiteral("O'Brien [x]"));
    EXPECT_EQ(plain, QStringLiteral("O'Brien [x]"));

    QString null;
    EXPECT_TRUE(SafeText(null, true).isEmpty());
    EXPECT_FALSE(SafeText(null, true).isNull());

    // Only blanks are trimmed.
    QString tabbed = QStringLiteral("\tA \t ");
    EXPECT_EQ(SafeText(tabbed, false), QStringLiteral("\tA \t"));
}

TEST(SafeText, ACutNeverHalvesACharacter)
{
    const QString smile = QStringLiteral("\U0001F600"); // two UTF-16 units
    // maxLength counts UTF-16 units, so two emoji cut at 3 leave one; zero or a negative length
    // leaves nothing.
    const struct
    {
        QString text;
        qsizetype maxLength;
        QString cut;
    } cases[] = {
        {QStringLiteral("Ram Medical"), 3, QStringLiteral("Ram")},
        {QStringLiteral("Ram"), 10, QStringLiteral("Ram")},
        {QStringLiteral("Ram"), 0, QString()},
        {QStringLiteral("Ram"), -1, QString()},
        // The cut falls inside the emoji: it goes whole.
        {QStringLiteral("Ram") + smile, 4, QStringLiteral("Ram")},
        {QStringLiteral("Ram") + smile, 5, QStringLiteral("Ram") + smile},
        {smile + smile, 3, smile},
        {smile, 1, QString()},
        // Half an emoji already cut off at the end is left out too.
        {QStringLiteral("Ram") + smile.front(), 10, QStringLiteral("Ram")},
        // Devanagari is one unit a letter.
        {QStringLiteral("राम मेडिकल"), 3, QStringLiteral("राम")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(cutToLength(c.text, c.maxLength).toStdU32String(), c.cut.toStdU32String())
            << c.text.toStdString() << " at " << c.maxLength;
    }
}
