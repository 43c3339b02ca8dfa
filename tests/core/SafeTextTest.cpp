#include "core/SafeText.h"

#include <gtest/gtest.h>

TEST(SafeText, CleansTheTrimmedTextAndTrimsTheCallersText)
{
    QString value = QStringLiteral("  O'Brien [Ltd] \"Main\"  ");
    EXPECT_EQ(SafeText(value, true), QStringLiteral("O`Brien Ltd] Main"));
    EXPECT_EQ(value, QStringLiteral("O'Brien [Ltd] \"Main\""));

    QString quoted = QStringLiteral("\" Ram");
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
