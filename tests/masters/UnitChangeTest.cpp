/*
 * Checks how an item's stored rate is turned into the rate for the unit chosen on a line. Each
 * case stores item A1 and its unit pairs, then UnitRateLookup reads them into a UnitRateData.
 * UnitChange turns that data into the text for the rate field, and unitRate gives the same result
 * as a number, so the two are compared with each other. The item and the pairs have to be in the
 * database before the look-up runs. The last test makes the look-up itself fail.
 */
#include "MastersFixture.h"

#include "masters/UnitChange.h"
#include "masters/UnitRateLookup.h"

#include <optional>
#include <vector>

namespace {

struct UnitPair
{
    // One unit holds factor subunits, so a rate per unit is divided by factor: 100 per BOX at 3
    // STRIP each is 33.33 per STRIP.
    const char *unit;
    const char *subunit;
    double factor;
};

struct UnitChangeCase
{
    const char *name;
    double rate;             // of item GEN / A1
    const char *itemUnit;
    std::vector<UnitPair> units;
    const char *itemCode;    // the line's item (A1 exists)
    const char *chosenUnit;
    RateText format;
    bool active;
    std::optional<QString> expected; // nullopt: the rate field is left alone
};

// GoogleTest finds this by argument-dependent look-up, so it must stay in the namespace of
// UnitChangeCase; without it a failure prints the raw bytes of the case.
void PrintTo(const UnitChangeCase &c, std::ostream *out)
{
    *out << c.name;
}

class UnitChangeTest : public MastersFixture, public ::testing::TestWithParam<UnitChangeCase>
{
};

constexpr RateText kBill = RateText::TwoDecimals;
constexpr RateText kGoods = RateText::Plain;

// A pair counts when its unit is the item's own and its subunit is the chosen one. A rate that is
// converted follows the format, so a factor of 1 turns 12.5 into "12.50"; a rate that finds no
// usable pair keeps its plain text, "12.5", even with kBill.
const UnitChangeCase kCases[] = {
    {"BillDividesByThePairFactor", 100, "BOX", {{"BOX", "STRIP", 3}}, "A1", "STRIP", kBill, true,
     QStringLiteral("33.33")},
    {"FinishedGoodsKeepsTheQuotientUnrounded", 100, "BOX", {{"BOX", "STRIP", 3}}, "A1", "STRIP",
     kGoods, true, QStringLiteral("33.3333333333333")},
    {"OwnUnitWithoutItsPairKeepsTheStoredRate", 12.5, "BOX", {{"BOX", "STRIP", 3}}, "A1", "BOX",
     kBill, true, QStringLiteral("12.5")},
    {"OwnUnitWithFactorOneIsWrittenWithTwoDecimals", 12.5, "BOX", {{"BOX", "BOX", 1}}, "A1", "BOX",
     kBill, true, QStringLiteral("12.50")},
    {"HalfWayRoundsToEven", 0.125, "BOX", {{"BOX", "BOX", 1}}, "A1", "BOX", kBill, true,
     QStringLiteral("0.12")},
    {"ALargerUnitIsNeverMultiplied", 10, "STRIP", {{"BOX", "STRIP", 10}}, "A1", "BOX", kBill, true,
     QStringLiteral("10")},
    {"UnknownItemEmptiesTheRate", 100, "BOX", {{"BOX", "STRIP", 3}}, "ZZ", "STRIP", kBill, true,
     QString()},
    {"ZeroFactorMeansNoConversion", 100, "BOX", {{"BOX", "STRIP", 0}}, "A1", "STRIP", kBill, true,
     QStringLiteral("100")},
    {"NegativeFactorMeansNoConversion", 100, "BOX", {{"BOX", "STRIP", -5}}, "A1", "STRIP", kGoods,
     true, QStringLiteral("100")},
    {"ChosenUnitIsTrimmedAndCaseBlind", 100, "BOX", {{"BOX", "STRIP", 4}}, " a1 ", " strip ",
     kBill, true, QStringLiteral("25.00")},
    {"OtherUnitsPairsDoNotCount", 100, "BOX", {{"PACK", "STRIP", 4}}, "A1", "STRIP", kBill, true,
     QStringLiteral("100")},
    {"BillWhileNotTypingLeavesTheField", 100, "BOX", {{"BOX", "STRIP", 3}}, "A1", "STRIP", kBill,
     false, std::nullopt},
};

} // namespace

TEST_P(UnitChangeTest, RateInTheChosenUnit)
{
    // The rate and the unit are bound as values, so the item is always A1 in GEN; the ZZ case
    // misses because it looks up another code.
    const UnitChangeCase &c = GetParam();
    exec(QStringLiteral("INSERT INTO ItemInfo (ItemCode, Description, ItemUnit, Rate, Category)"
                        " VALUES ('A1', 'Paracetamol', ?, ?, 'GEN')"),
         {QString::fromLatin1(c.itemUnit), c.rate});
    for (const UnitPair &pair : c.units)
        exec(QStringLiteral("INSERT INTO UnitMaster (unit, subunit, Factor) VALUES (?, ?, ?)"),
             {QString::fromLatin1(pair.unit), QString::fromLatin1(pair.subunit), pair.factor});

    // The blanks around GEN are deliberate: the look-up has to trim the category as well as the
    // code and the unit.
    const Loaded<UnitRateData> data =
        UnitRateLookup(db()).find(QStringLiteral(" GEN "), QString::fromLatin1(c.itemCode),
                                  QString::fromLatin1(c.chosenUnit));
    // An unknown item still counts as a look-up that worked, so the ZZ case passes here and shows
    // itself as an empty rate below. The data may be dereferenced only after this check.
    ASSERT_TRUE(data.ok()) << data.message().toStdString();
    EXPECT_EQ(UnitChange(*data, c.format, c.active), c.expected);
    // A line holding its rate as a number takes the figure the text shows.
    if (c.active) {
        const std::optional<double> figure = unitRate(*data, c.format);
        // No figure must go with an empty text, as for the unknown item. An inactive case expects
        // nullopt, which is why this part runs only when active is set.
        ASSERT_EQ(figure.has_value(), !c.expected->isEmpty());
        if (figure) {
            // The text is cut to 15 significant digits, so 33.3333333333333 differs slightly from
            // 100 / 3 and needs the tolerance.
            EXPECT_NEAR(*figure, c.expected->toDouble(), 1e-9);
        }
    }
}

// The case name becomes part of the test name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UnitChangeTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

using UnitRateLookupTest = MastersTest;

// The look-up says it failed, so the window leaves the rate alone (see
// frmItemProductTest) instead of taking the failure for an unknown item.
TEST_F(UnitRateLookupTest, AFailedLookUpLeavesTheRateAlone)
{
    // This test stores no item A1, so a look-up that hid the missing table could be mistaken for
    // one that found no item.
    exec(QStringLiteral("DROP TABLE UnitMaster"));
    const Loaded<UnitRateData> data = UnitRateLookup(db()).find(QStringLiteral("GEN"),
                                                                QStringLiteral("A1"),
                                                                QStringLiteral("BOX"));
    EXPECT_FALSE(data.ok());
    EXPECT_TRUE(data.error().contains(QLatin1String("UnitMaster"))) << data.message().toStdString();
}
