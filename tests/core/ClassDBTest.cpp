/*
 * Runs ClassDB's read helpers against a database whose TC and printer tables are emptied before
 * each fixture test, then filled by SQL. A test calls a helper, compares its answer, and reads
 * what ScriptedMessages has recorded to see whether the user was told. getMaximumNo hands a
 * failure back in its Loaded result, while the other helpers show a message and return nullopt,
 * false or an empty text. Recorded messages add up within a test, so the order of calls matters to
 * the counts. The last test covers value reading alone and needs no database.
 */
#include "core/Numbers.h"
#include "core/ClassDB.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class ClassDBFixture : public DatabaseFixture, public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db().exec("DELETE FROM TC"));
        ASSERT_TRUE(db().exec("DELETE FROM printer"));
    }

    // An invalid QVariant is stored as Null, which is how the tests make Null rows. ASSERT_TRUE
    // returns only from this function, so a failed insert does not end the calling test.
    void addConditions(const QVariantList &texts)
    {
        for (const QVariant &text : texts)
            ASSERT_TRUE(db().exec("INSERT INTO TC VALUES (?)", {text}));
    }

    ScriptedMessages messages;
};

} // namespace

TEST_F(ClassDBFixture, MaximumNoReadsTheLeadingNumberOfTheMaximum)
{
    ClassDB helper(db());
    // No expected number here is 0, so valueOr(0) keeps a failed read from passing as a result.
    EXPECT_EQ(helper.getMaximumNo("conditions", "TC").valueOr(0), 1) << "empty table";

    const struct
    {
        QVariantList texts;
        // The leading number of the text maximum plus one: "12B" reads as 12 and gives 13, while
        // "A7" has no leading number, counts as 0 and gives 1.
        qint64 next;
    } cases[] = {
        {{"41"}, 42},
        {{"9", "10"}, 10}, // compared as text, "9" is the maximum
        {{"12B"}, 13},
        {{"A7"}, 1},
        {{QVariant()}, 1}, // only Nulls
        {{" 7 5"}, 76},    // blanks inside the number are passed over
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM TC"));
        addConditions(c.texts);
        EXPECT_EQ(helper.getMaximumNo("conditions", "tc").valueOr(0), c.next) << c.texts.size();
    }

    ASSERT_TRUE(db().exec("INSERT INTO printer VALUES (41, 2.5)"));
    EXPECT_EQ(helper.getMaximumNo("Height", "printer").valueOr(0), 42);
    // The fraction is kept until one has been added: 2.5 + 1 = 3.5 gives 4, where rounding first
    // would give 2 + 1 = 3.
    EXPECT_EQ(helper.getMaximumNo("Width", "printer").valueOr(0), 4)
        << "2.5 + 1 rounds half to even";
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(ClassDBFixture, NamesOutsideTheSchemaAreRefusedBeforeAnyStatement)
{
    ClassDB helper(db());
    addConditions({"A"});
    const Loaded<qint64> noTable = helper.getMaximumNo("conditions", "NoSuchTable");
    EXPECT_FALSE(noTable.ok());
    EXPECT_TRUE(noTable.message().contains("NoSuchTable")) << noTable.message().toStdString();
    EXPECT_FALSE(helper.getMaximumNo("conditions) FROM TC; DELETE FROM TC; --", "TC").ok());
    // The one row added above is still there, so the DELETE inside the field name never ran.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM TC").toInt(), 1);
    EXPECT_TRUE(messages.shown().isEmpty()) << "getMaximumNo leaves the telling to its caller";

    EXPECT_EQ(helper.DistinctRecord("conditions", "TC; DROP TABLE users"), std::nullopt);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.titles().last(), "Quorry Tesselin");
    EXPECT_TRUE(db().tableExists("users"));
}

TEST_F(ClassDBFixture, DistinctRecordListsEachValueOnceWithoutEmptyOrNull)
{
    addConditions({"B", "A", "", QVariant(), "A"});
    const auto list = ClassDB(db()).DistinctRecord("Conditions", "tc");
    ASSERT_TRUE(list.has_value());
    // The values come back sorted, not in the order they were inserted.
    EXPECT_EQ(*list, QStringList({"A", "B"}));
}

TEST_F(ClassDBFixture, ComboListTakesOneFieldOfAStatementOrATable)
{
    addConditions({"Cash", "Bank", QVariant()});
    ClassDB helper(db());
    EXPECT_EQ(helper.addAnyCategoryInCombo(0, "SELECT conditions FROM TC WHERE conditions <> ? "
                                              "ORDER BY conditions",
                                           {"Cash"}),
              QStringList({"Bank"}));
    EXPECT_EQ(helper.addAnyCategoryInCombo(0, "TC"), QStringList({"Cash", "Bank"}))
        << "a table name lists its rows; a Null is left out";
    // A field out of range gives an empty list, whereas a blank source or a failed statement gives
    // nullopt; of these three only the failed statement shows a message.
    EXPECT_EQ(helper.addAnyCategoryInCombo(3, "TC"), QStringList()) << "a field beyond the row";
    EXPECT_EQ(helper.addAnyCategoryInCombo(0, "   "), std::nullopt);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(helper.addAnyCategoryInCombo(0, "SELECT nothing FROM TC"), std::nullopt);
    EXPECT_EQ(messages.shown().size(), 1);
}

TEST_F(ClassDBFixture, DataIsExistByQuery)
{
    addConditions({"Cash"});
    ClassDB helper(db());
    // The column compares without regard to case, so "cash" finds "Cash".
    EXPECT_TRUE(helper.DataIsExistByQuery("SELECT * FROM TC WHERE conditions = ?", {"cash"}));
    EXPECT_FALSE(helper.DataIsExistByQuery("SELECT * FROM TC WHERE conditions = ?", {"Bank"}));
    EXPECT_TRUE(helper.DataIsExistByQuery("UPDATE TC SET conditions = ? WHERE 0", {"x"}))
        << "a statement without rows to return answers true";
    EXPECT_TRUE(messages.shown().isEmpty());
    // A failed statement answers false just as an empty result does; only the message tells them
    // apart.
    EXPECT_FALSE(helper.DataIsExistByQuery("SELECT * FROM Missing"));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.lastShown().contains("Missing"));
    EXPECT_EQ(messages.kinds().last(), MessageKind::Information);
}

TEST_F(ClassDBFixture, GetDataByQryGivesTheFirstValueAsText)
{
    // "Null" is stored here as a word, not as a missing value. The lookup for "NULL" finds that
    // row, yet the answer is still empty.
    addConditions({"Null", "12.5"});
    ASSERT_TRUE(db().exec("INSERT INTO printer VALUES (12.5, 3)"));
    ClassDB helper(db());
    const struct
    {
        const char *sql;
        QVariantList values;
        const char *expected;
    } cases[] = {
        {"SELECT Height FROM printer", {}, "12.5"},
        {"SELECT Width FROM printer", {}, "3"},
        {"SELECT sum(Height) FROM printer WHERE Width > ?", {5}, ""},
        {"SELECT conditions FROM TC WHERE conditions = ?", {"Nothing"}, ""},
        {"SELECT conditions FROM TC WHERE conditions = ?", {"NULL"}, ""},
        {"SELECT count(*) FROM TC", {}, "2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(helper.getDataByQry(c.sql, c.values).toStdString(), c.expected) << c.sql;
    EXPECT_TRUE(messages.shown().isEmpty());

    const QString faulty = "SELECT Heigth FROM printer";
    EXPECT_EQ(helper.getDataByQry(faulty), "");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.lastShown().contains("Heigth"));
    EXPECT_TRUE(messages.lastShown().endsWith("\n" + faulty));
}

TEST_F(ClassDBFixture, ListRowsRunTheStatementGivenEachTime)
{
    addConditions({"A", "B"});
    ClassDB helper(db());
    EXPECT_EQ(helper.ShowInAListView("  "), std::nullopt);
    const auto first = helper.ShowInAListView("SELECT conditions FROM TC WHERE conditions = ?", {"A"});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), 1);
    const auto second = helper.ShowInAListView("SELECT conditions FROM TC ORDER BY 1 DESC");
    ASSERT_TRUE(second.has_value());
    ASSERT_EQ(second->size(), 2);
    EXPECT_EQ(second->first().text(0), "B");
    EXPECT_EQ(helper.ShowInAListView("SELECT * FROM Missing"), std::nullopt);
    // Only the failed statement is counted: the blank one at the start returned nullopt without a
    // message.
    EXPECT_EQ(messages.shown().size(), 1);
}

TEST(ClassDBValues, TextAndNumberReading)
{
    EXPECT_EQ(ClassDB::valueText(12.5), "12.5");
    EXPECT_EQ(ClassDB::valueText(qlonglong(42)), "42");
    EXPECT_EQ(ClassDB::valueText(QVariant()), "");
    const struct
    {
        QVariant value;
        // True only when the whole text, blanks around it aside, is a finite number. "12B" is
        // therefore refused here, although getMaximumNo takes 12 from it.
        bool number;
    } cases[] = {{12.5, true},       {qlonglong(3), true}, {QString("  12.50 "), true},
                 {QString("-3"), true}, {QString("12B"), false}, {QString(""), false},
                 {QVariant(), false}, {QString("2026-04-05"), false}, {QString("inf"), false}};
    for (const auto &c : cases)
        EXPECT_EQ(Numbers::readsAsNumber(c.value), c.number) << c.value.toString().toStdString();
}
