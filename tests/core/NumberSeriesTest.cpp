/*
 * Checks the search for a free number: from a prefix and a first number it asks a callback whether
 * a text is in use, steps on while the answer is yes, and gives back the first text that is not.
 * The callback answers with a Loaded, so a lookup that failed is told apart from a number that is
 * free.
 */
#include "core/NumberSeries.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct SeriesCase
{
    const char *name;
    QString prefix;
    qint64 first;
    QStringList stored; // numbers in use, as documents store them (trimmed)
    QString expected;
};

class NumberSeriesTable : public ::testing::TestWithParam<SeriesCase>
{};

TEST_P(NumberSeriesTable, StepsPastNumbersInUse)
{
    const SeriesCase &c = GetParam();
    // Keeps the texts the callback was asked about, so the loop at the end can check that they
    // came trimmed.
    QStringList asked;
    const Loaded<QString> number = NumberSeries::firstFree(c.prefix, c.first,
                                                           [&](const QString &text) {
                                                               asked << text;
                                                               return Loaded<bool>(
                                                                   c.stored.contains(text));
                                                           });
    ASSERT_TRUE(number.ok());
    EXPECT_EQ(number->toStdString(), c.expected.toStdString());
    for (const QString &text : asked)
        EXPECT_EQ(text, text.trimmed()) << "the test saw an untrimmed number";
}

// With the prefix " " and 42 the question is about "42", which is stored, so the result is " 43":
// the blank is dropped for the question but kept in the number.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberSeriesTable,
    ::testing::Values(SeriesCase{"FreeAtOnce", "R/", 142, {}, "R/142"},
                      SeriesCase{"StepsPastTwo", "R/", 142, {"R/142", "R/143"}, "R/144"},
                      SeriesCase{"NoPrefix", "", 42, {"41", "42"}, "43"},
                      SeriesCase{"ABlankPrefixComparesTrimmed", " ", 42, {"42"}, " 43"},
                      SeriesCase{"TrailingBlankPrefix", "R/ ", 5, {"R/ 5"}, "R/ 6"},
                      SeriesCase{"AGapIsTaken", "R/", 1, {"R/2"}, "R/1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NumberSeries, AFailedTestTakesNoNumber)
{
    int calls = 0;
    const Loaded<QString> number = NumberSeries::firstFree("R/", 1, [&](const QString &) {
        ++calls;
        return Loaded<bool>::failed("The bills could not be read.", "disk I/O error");
    });
    EXPECT_FALSE(number.ok());
    EXPECT_EQ(number.error(), "disk I/O error");
    // The failure ends the search at the first question.
    EXPECT_EQ(calls, 1);
}

} // namespace
