/*
 * Checks the wording of amounts in the Indian grouping of crore, lakhs, thousand and hundred, with
 * paise at the end. A table of amounts and expected texts runs through one parameterised test, and
 * a second test covers the helper that spells numbers below a hundred. Texts are compared
 * character by character, so spacing counts.
 */
#include "core/AmountInWords.h"

#include <gtest/gtest.h>

struct WordsCase
{
    double amount;
    const char *words;
};

class AmountInWordsCases : public ::testing::TestWithParam<WordsCase>
{
};

TEST_P(AmountInWordsCases, SpellsTheAmount)
{
    // The amount is added to the message because the generated test names carry only an index.
    EXPECT_EQ(AmountInWords(GetParam().amount).toStdString(), GetParam().words)
        << GetParam().amount;
}

// Two spaces stand before "Only" when there are no paise. Amounts that round to less than one
// whole unit give the "Not Greater Than Zero" text: 0.75 does, but 0.995 becomes 100 paise and so
// "One". The crore count may itself exceed 99: 12345678901.25 splits into 1234 crore, 56 lakhs, 78
// thousand, 901 and 25 paise.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountInWordsCases,
    ::testing::Values(
        WordsCase{1234.50, "One Thousand Two Hundred Thirty Four And Fifty Paisa Only"},
        WordsCase{100000, "One Lakhs  Only"},
        WordsCase{2050000, "Twenty Lakhs Fifty Thousand  Only"},
        WordsCase{250, "Two Hundred Fifty  Only"},
        WordsCase{12.05, "Twelve And Five Paisa Only"},
        WordsCase{1100.10, "One Thousand One Hundred And Ten Paisa Only"},
        WordsCase{0.75, "Amount Not Greater Than Zero"},
        WordsCase{1, "One  Only"},
        WordsCase{19, "Nineteen  Only"},
        WordsCase{19000, "Nineteen Thousand  Only"},
        WordsCase{1900000, "Nineteen Lakhs  Only"},
        WordsCase{19.19, "Nineteen And Nineteen Paisa Only"},
        WordsCase{100, "One Hundred  Only"},
        WordsCase{1000, "One Thousand  Only"},
        WordsCase{99999.99,
                  "Ninety Nine Thousand Nine Hundred Ninety Nine And Ninety Nine Paisa Only"},
        WordsCase{1.50, "One And Fifty Paisa Only"},
        WordsCase{0.50, "Amount Not Greater Than Zero"},
        WordsCase{-5, "Amount Not Greater Than Zero"},
        WordsCase{0, "Amount Not Greater Than Zero"},
        // Paise are rounded once, half to even, and 100 paise carry.
        WordsCase{0.995, "One  Only"},
        WordsCase{1.995, "Two  Only"},
        WordsCase{2.125, "Two And Twelve Paisa Only"},
        WordsCase{250.0000001, "Two Hundred Fifty  Only"},
        WordsCase{9999999.999, "One Crore  Only"},
        // Crores.
        WordsCase{10000000, "One Crore  Only"},
        WordsCase{105000000, "Ten Crore Fifty Lakhs  Only"},
        WordsCase{12345678901.25, "One Thousand Two Hundred Thirty Four Crore Fifty Six Lakhs "
                                  "Seventy Eight Thousand Nine Hundred One And Twenty Five "
                                  "Paisa Only"},
        WordsCase{9999999, "Ninety Nine Lakhs Ninety Nine Thousand Nine Hundred Ninety Nine  "
                           "Only"}));

// Zero and numbers outside 0 to 99 give an empty text; the others end in one space, which is part
// of the result.
TEST(TwoDigitWords, UnitsTeensAndTens)
{
    const struct
    {
        int n;
        const char *words;
    } cases[] = {{0, ""},         {7, "Seven "},         {15, "Fifteen "}, {19, "Nineteen "},
                 {20, "Twenty "}, {34, "Thirty Four "},  {90, "Ninety "},  {99, "Ninety Nine "},
                 {-1, ""},        {100, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(TwoDigitWords(c.n).toStdString(), c.words) << c.n;
}
