/*
 * Checks how unit rows are saved to and removed from UnitMaster. UnitStore takes the texts as
 * typed and answers with an ActionResult, which says whether the action was done and, if not,
 * which message to show and which field gets the focus. The tests then read the table itself, so a
 * refusal must also leave no row behind.
 */
#include "MastersFixture.h"

#include "masters/UnitStore.h"

namespace {

struct FactorCase
{
    // The text goes to save() exactly as typed, so "12 tabs" and "1,5" must be refused as a whole
    // instead of being read up to the first odd character.
    const char *typed;
    const char *stored; // nullptr: refused, nothing stored
};

class UnitFactorTest : public MastersFixture, public ::testing::TestWithParam<FactorCase>
{
};

// A factor is a whole count of sub-units; an empty box stands for 1.
const FactorCase kFactors[] = {
    {"", "1"},        {"12", "12"},       {"abc", nullptr}, {"0", nullptr},
    {"-5", nullptr},  {"1,5", nullptr},   {"2.5", nullptr}, {"1e20", nullptr},
    {"12 tabs", nullptr},
};

} // namespace

TEST_P(UnitFactorTest, FactorIsAWholeCountAboveZero)
{
    // The unit and sub-unit are valid in each case, so a refusal can only come from the factor.
    const ActionResult result = UnitStore(db()).save(QStringLiteral("BOX"), QStringLiteral("STRIP"),
                                                     QString::fromLatin1(GetParam().typed));
    if (!GetParam().stored) {
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), QStringLiteral("Please enter a valid Unit Factor."));
        EXPECT_EQ(result.focus, QStringLiteral("TxtFactor"));
        EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM UnitMaster")).isEmpty());
        // A refused case has no stored text to compare, and building the expected row below from a
        // null pointer would be wrong.
        return;
    }
    EXPECT_TRUE(result.done);
    // rows() joins the columns of a row with a bar, so a typed "12" is expected as BOX|STRIP|12.
    EXPECT_EQ(rows(QStringLiteral("SELECT unit, subunit, Factor FROM UnitMaster")),
              QStringList{QStringLiteral("BOX|STRIP|") + QLatin1String(GetParam().stored)});
}

INSTANTIATE_TEST_SUITE_P(Typed, UnitFactorTest, ::testing::ValuesIn(kFactors));

using UnitStoreTest = MastersTest;

TEST_F(UnitStoreTest, SaveReplacesTheUnitsRow)
{
    UnitStore units(db());
    // The name is trimmed before it is stored, so the next save meets the same BOX row and
    // replaces its factor 3 with 10.
    EXPECT_TRUE(units.save(QStringLiteral(" BOX "), QStringLiteral("STRIP"), "3").done);
    EXPECT_TRUE(units.save(QStringLiteral("BOX"), QStringLiteral("STRIP"), "10").done);
    // An empty sub-unit makes the unit its own; blanks are kept as an empty text.
    EXPECT_TRUE(units.save(QStringLiteral("KG"), QString(), QStringLiteral("1")).done);
    // Blanks differ from the empty sub-unit above: KG gets itself as sub-unit, while PCS is stored
    // with an empty one.
    EXPECT_TRUE(units.save(QStringLiteral("PCS"), QStringLiteral("   "), QStringLiteral("1")).done);
    // The sub-unit keeps an apostrophe.
    EXPECT_TRUE(units.save(QStringLiteral("DOZ"), QStringLiteral("6'S"), QStringLiteral("2")).done);
    // Sorting by unit fixes the order, so the comparison does not hang on how rows were inserted
    // or replaced.
    EXPECT_EQ(rows(QStringLiteral("SELECT unit, subunit, Factor FROM UnitMaster ORDER BY unit")),
              (QStringList{"BOX|STRIP|10", "DOZ|6'S|2", "KG|KG|1", "PCS||1"}));
}

TEST_F(UnitStoreTest, EmptyNameIsRefusedAndDeleteOfNothingChangesNothing)
{
    UnitStore units(db());
    // The empty factor would stand for 1, so the blank name is the one reason to refuse.
    const ActionResult refused = units.save(QStringLiteral("  "), QStringLiteral("X"), {});
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message(), QStringLiteral("Please Enter Unit Name"));
    EXPECT_EQ(refused.focus, QStringLiteral("TxtUnit"));
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM UnitMaster")).isEmpty());

    EXPECT_TRUE(units.save(QStringLiteral("BOX"), QStringLiteral("STRIP"), "3").done);
    // Removing an empty name reports success but must not match any row; BOX has to survive it.
    EXPECT_TRUE(units.remove(QString()).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT unit FROM UnitMaster")), QStringList{"BOX"});
    // The name is trimmed and compared without regard to case, so " box " removes BOX.
    EXPECT_TRUE(units.remove(QStringLiteral(" box ")).done);
    EXPECT_TRUE(rows(QStringLiteral("SELECT unit FROM UnitMaster")).isEmpty());
}
