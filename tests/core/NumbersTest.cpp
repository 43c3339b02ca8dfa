/*
 * Checks the rounding, reading and printing of numbers, and the text forms of dates. The number
 * tests are mostly tables of cases fed to one assertion, and they keep two rules for halves apart:
 * roundHalfEven and moneyText send a half to the even digit, fixedText sends it away from zero.
 * The date tests go from the stored and displayed forms to day ranges, which are tried as SQL
 * conditions on a temporary table, because that is where the stored dates are compared as text.
 */
#include "core/Dates.h"
#include "core/Database.h"
#include "core/Numbers.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <cmath>

struct RoundCase
{
    double value;
    int decimals;
    double expected;
};

class RoundHalfEven : public ::testing::TestWithParam<RoundCase>
{
};

TEST_P(RoundHalfEven, RoundsTheDecimalValue)
{
    const RoundCase &c = GetParam();
    // This comparison forgives a few units in the last place; the test of exact figures below uses
    // plain equality instead.
    EXPECT_DOUBLE_EQ(Numbers::roundHalfEven(c.value, c.decimals), c.expected)
        << c.value << " to " << c.decimals;
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundHalfEven,
                         ::testing::Values(RoundCase{2.675, 2, 2.68}, RoundCase{2.665, 2, 2.66},
                                           RoundCase{0.125, 2, 0.12}, RoundCase{0.375, 2, 0.38},
                                           RoundCase{52.5, 0, 52}, RoundCase{53.5, 0, 54},
                                           RoundCase{-2.675, 2, -2.68}, RoundCase{-52.5, 0, -52},
                                           RoundCase{0.1 + 0.2, 2, 0.3},
                                           RoundCase{99.995, 2, 100.0},
                                           RoundCase{1234.5678, 2, 1234.57},
                                           RoundCase{0.004, 2, 0.0}, RoundCase{0.005, 2, 0.0},
                                           RoundCase{0.0051, 2, 0.01}, RoundCase{0.5, 0, 0.0},
                                           RoundCase{12.0, 2, 12.0},
                                           RoundCase{12345678.125, 2, 12345678.12}));

// A figure that already stands at its places is itself, to the bit,
// whatever its size or sign; one a hair beside such a figure is still
// rounded on its decimal value.
TEST(RoundHalfEvenExact, AFigureAtItsPlacesIsItself)
{
    for (const double scale : {1.0, 100.0, 1000.0}) {
        // A step of 7 brings up every last digit from 0 to 9 without running through all the
        // values. The second k, -199996, is -199.996 at scale 1000 and must come back unchanged at
        // 3 places.
        for (long long k = -200003; k <= 200003; k += 7) {
            const double figure = double(k) / scale;
            ASSERT_EQ(Numbers::roundHalfEven(figure, scale == 1.0 ? 0 : scale == 100.0 ? 2 : 3),
                      figure)
                << k << " / " << scale;
        }
    }
    EXPECT_EQ(Numbers::roundHalfEven(123456789012.34, 2), 123456789012.34);
    // The sum comes out just below 0.8 in binary, so the rounding has to change its bits to give
    // the double written as 0.8.
    EXPECT_EQ(Numbers::roundHalfEven(0.1 + 0.7, 1), 0.8);
    EXPECT_EQ(Numbers::roundHalfEven(std::nextafter(2.5, 3.0), 2), 2.5);
}

struct TextCase
{
    const char *text;
    double expected;
};

class LeadingNumber : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(LeadingNumber, ReadsLikeATypedAmount)
{
    const TextCase &c = GetParam();
    EXPECT_DOUBLE_EQ(Numbers::leadingNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Reading stops at the first character that cannot go on with the number: "1,500" gives 1 and
// "1.2.3" gives 1.2. A blank between digits does not stop it, so "1 000" gives 1000. An exponent
// without digits is dropped, so "2e" gives 2, and text with no number in front gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, LeadingNumber,
                         ::testing::Values(TextCase{"12.5x", 12.5}, TextCase{"abc", 0},
                                           TextCase{"1,500", 1}, TextCase{"-200", -200},
                                           TextCase{"", 0}, TextCase{"  42 ", 42},
                                           TextCase{"7abc", 7}, TextCase{".5", 0.5},
                                           TextCase{"1.2.3", 1.2}, TextCase{"1e3", 1000},
                                           TextCase{"2e", 2}, TextCase{"-", 0},
                                           TextCase{"1 000", 1000}, TextCase{"+3.25", 3.25}));

TEST(NumberText, AtMostFifteenSignificantDigitsWithoutTrailingZeros)
{
    // 265.35999999999996 needs 17 digits to be told from its neighbours; held to 15 it reads
    // 265.36. Negative zero must lose its sign.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {{12.5, "12.5"}, {265.35999999999996, "265.36"}, {0.0, "0"}, {-0.0, "0"},
                 {100.0, "100"}, {-3.0, "-3"},     {0.1 + 0.2, "0.3"},  {1234567.891, "1234567.891"}};
    for (const auto &c : cases)
        EXPECT_EQ(Numbers::numberText(c.value).toStdString(), c.text) << c.value;
}

TEST(Dates, StoredAndDisplayedForms)
{
    const QDate date(2026, 4, 5);
    EXPECT_EQ(Dates::toStored(date), "2026-04-05");
    EXPECT_EQ(Dates::fromStored("2026-04-05"), date);
    // A time of day after the stored date is ignored here; dateTimeFromStored is the one that
    // reads it.
    EXPECT_EQ(Dates::fromStored("2026-04-05 13:45:00"), date);
    EXPECT_FALSE(Dates::fromStored("").isValid());
    // Day-first text is not a stored form, and it gives an invalid date rather than a guess at day
    // and month.
    EXPECT_FALSE(Dates::fromStored("05/04/2026").isValid());
    EXPECT_EQ(Dates::toStored(QDateTime(date, QTime(13, 45, 7))), "2026-04-05 13:45:07");
    EXPECT_EQ(Dates::dateTimeFromStored("2026-04-05 13:45:07"), QDateTime(date, QTime(13, 45, 7)));
    EXPECT_EQ(Dates::display(date), "05-Apr-2026");
    EXPECT_EQ(Dates::displayMonth(QDate(2027, 9, 1)), "Sep-2027");
    EXPECT_EQ(Dates::zeroDate(), QDate(1899, 12, 30));
}

// A period as the stored dates compare: the day after To is the bound, so a
// time of day on To counts, and To before From selects nothing.
TEST(Dates, DayRangeTakesEveryMomentOfItsDays)
{
    const Dates::DayRange may = Dates::dayRange(QDate(2025, 5, 1), QDate(2025, 5, 31));
    EXPECT_EQ(may.from, "2025-05-01");
    EXPECT_EQ(may.after, "2025-06-01");
    EXPECT_EQ(Dates::DayRange::where("BillDate"), "BillDate >= ? AND BillDate < ?");

    TestDatabase file;
    const std::unique_ptr<Database> db = file.open();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec("CREATE TEMP TABLE Days (Day TEXT COLLATE NOCASE)"));
    // The days lie on both sides of each bound. As text, "2025-05-31 19:05:00" sorts before
    // "2025-06-01", so it belongs to May, while "2025-06-01 00:00:00" sorts after the bare date
    // and stays out.
    for (const char *day : {"2025-04-30 23:59:59", "2025-05-01", "2025-05-31 19:05:00",
                            "2025-06-01", "2025-06-01 00:00:00"})
        ASSERT_TRUE(db->exec("INSERT INTO Days VALUES (?)", {QString::fromLatin1(day)}));
    // The condition has two placeholders, and values() must fill them in the order from, after.
    const auto within = [&](const Dates::DayRange &range) {
        const Rows rows = db->select(
            "SELECT Day FROM Days WHERE " + Dates::DayRange::where("Day") + " ORDER BY Day",
            range.values());
        EXPECT_TRUE(rows.ok()) << rows.error().toStdString();
        QStringList days;
        for (int r = 0; r < rows.size(); ++r)
            days << rows.at(r).text(0);
        return days;
    };
    EXPECT_EQ(within(may), (QStringList{"2025-05-01", "2025-05-31 19:05:00"}));
    // Given one date, the range covers that day alone, from 2025-06-01 up to but not including
    // 2025-06-02.
    EXPECT_EQ(within(Dates::dayRange(QDate(2025, 6, 1))),
              (QStringList{"2025-06-01", "2025-06-01 00:00:00"}));
    // From is 2025-05-31 and the bound is 2025-05-02, and no text can be at or above the first and
    // below the second.
    EXPECT_EQ(within(Dates::dayRange(QDate(2025, 5, 31), QDate(2025, 5, 1))), QStringList());
}

struct FixedCase
{
    double value;
    int decimals;
    const char *expected;
};

// A printed amount: halves to even at two places, always two decimals.
TEST(MoneyText, RoundsHalvesToEvenAndShowsTwoDecimals)
{
    // 0.125 goes down to 0.12 and 0.135 up to 0.14, both to an even digit. -3.005 goes to -3.00
    // and keeps its sign, as the result is not zero.
    const struct
    {
        double value;
        const char *expected;
    } cases[] = {{2.675, "2.68"}, {0.125, "0.12"}, {0.135, "0.14"}, {25, "25.00"},
                 {1234.5, "1234.50"}, {-3.005, "-3.00"}, {0, "0.00"}};
    for (const auto &c : cases)
        EXPECT_EQ(Numbers::moneyText(c.value).toStdString(), c.expected) << c.value;
}

class FixedText : public ::testing::TestWithParam<FixedCase>
{
};

// Halves go away from zero on the decimal value: 2.675 is stored as
// 2.67499999..., yet shows as 2.68; a result of nothing shows no sign.
TEST_P(FixedText, ShowsTheFixedPlacesWithHalvesAwayFromZero)
{
    const FixedCase &c = GetParam();
    EXPECT_EQ(Numbers::fixedText(c.value, c.decimals).toStdString(), c.expected)
        << c.value << " at " << c.decimals;
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedText,
                         ::testing::Values(FixedCase{0.225, 2, "0.23"}, FixedCase{20.475, 2, "20.48"},
                                           FixedCase{2.675, 2, "2.68"}, FixedCase{-0.125, 2, "-0.13"},
                                           FixedCase{0, 2, "0.00"}, FixedCase{0.125, 2, "0.13"},
                                           FixedCase{45.4536, 2, "45.45"}, FixedCase{297.97, 2, "297.97"},
                                           FixedCase{99.995, 2, "100.00"}, FixedCase{-0.004, 2, "0.00"},
                                           FixedCase{25, 2, "25.00"}, FixedCase{1234567.5, 0, "1234568"}));
