#include "masters/StockMoves.h"

#include "MastersFixture.h"

#include "core/Database.h"

namespace {

class StockMovesTest : public MastersTest
{
};

// A batch moves by one row even when it is listed twice, the item's row
// with it; a finished product's godown row of the same name stays.
TEST_F(StockMovesTest, OneBatchRowAndTheItemMoveTogether)
{
    addItem("TAB", "P500", "PARACETAMOL 500", 1, 20);
    exec("INSERT INTO Location (Location) VALUES ('Main')");
    exec("INSERT INTO LocationItem VALUES ('2027-03-15', 'B1', 'P500', 12),"
         " ('2027-03-15', 'B1', 'P500', 8), ('Main', 'B1', 'P500', 50), (NULL, 'B2', 'P500', 0)");
    {
        Save save(db(), "moved");
        ASSERT_TRUE(StockMoves::move(save, " TAB ", "P500 ", "B1", -1.5));
        ASSERT_TRUE(StockMoves::move(save, "TAB", "P500", "B2", 0.33));
        ASSERT_TRUE(save.commit().done);
    }
    EXPECT_EQ(rows("SELECT Quantity FROM LocationItem ORDER BY rowid"),
              (QStringList{"10.5", "8", "50", "0.33"}));
    EXPECT_EQ(rows("SELECT Quantity FROM ItemInfo"), QStringList{"18.83"});
}

// A share of a pack is kept whole, so three thirds take exactly one pack;
// only the noise of binary arithmetic is settled.
TEST_F(StockMovesTest, SharesOfAPackAreKeptAndNoiseIsSettled)
{
    addItem("GEN", "ORS3", "ORS SACHET", 1, 1);
    exec("INSERT INTO LocationItem VALUES ('2027-03-15', 'S3', 'ORS3', 1)");
    const auto moveBy = [this](double quantity) {
        Save save(db(), "moved");
        ASSERT_TRUE(StockMoves::move(save, "GEN", "ORS3", "S3", quantity));
        ASSERT_TRUE(save.commit().done);
    };
    moveBy(-1.0 / 3);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Quantity FROM LocationItem").toDouble(), 2.0 / 3);
    moveBy(-1.0 / 3);
    moveBy(-1.0 / 3);
    EXPECT_EQ(rows("SELECT Quantity FROM LocationItem UNION ALL SELECT Quantity FROM ItemInfo"),
              (QStringList{"0", "0"}));
    moveBy(0.1);
    moveBy(0.2);
    EXPECT_EQ(rows("SELECT Quantity FROM LocationItem UNION ALL SELECT Quantity FROM ItemInfo"),
              (QStringList{"0.3", "0.3"}));
}

TEST_F(StockMovesTest, AFailedMoveFailsTheSave)
{
    addItem("TAB", "P500", "PARACETAMOL 500", 1, 20);
    exec("INSERT INTO LocationItem VALUES ('2027-03-15', 'B1', 'P500', 20)");
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON ItemInfo BEGIN SELECT RAISE(ABORT, 'no'); END");
    Save save(db(), "The stock could not be moved.");
    EXPECT_FALSE(StockMoves::move(save, "TAB", "P500", "B1", -1));
    EXPECT_FALSE(save.ok());
    EXPECT_TRUE(save.failed().message().contains("no"));
}

// Stock never moves without both of its rows: a batch that no batch row
// holds (a godown row of the name is none) or an item no row holds refuses
// the move, and the save writes nothing.
TEST_F(StockMovesTest, AMoveWithoutItsBatchOrItemIsRefused)
{
    addItem("TAB", "P500", "PARACETAMOL 500", 1, 12);
    exec("INSERT INTO Location (Location) VALUES ('Main')");
    exec("INSERT INTO LocationItem VALUES ('2027-03-15', 'B1', 'P500', 12), ('Main', 'TAB', 'P500', 5)");
    const struct
    {
        const char *category;
        const char *batch;
        const char *message;
    } cases[] = {
        {"TAB", "", "Batch \"\" of item P500 is not in stock: its stock cannot move."},
        {"TAB", "B9", "Batch \"B9\" of item P500 is not in stock: its stock cannot move."},
        {"TAB", "TAB", "Batch \"TAB\" of item P500 is not in stock: its stock cannot move."},
        {"CAP", "B1", "Item (CAP)P500 is not in the item list: its stock cannot move."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.batch);
        Save save(db(), "The stock could not be moved.");
        EXPECT_FALSE(StockMoves::move(save, c.category, "P500", c.batch, -2));
        const ActionResult refused = save.failed();
        EXPECT_EQ(refused.outcome, ActionResult::Outcome::Refused);
        EXPECT_EQ(refused.message(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(rows("SELECT Quantity FROM LocationItem UNION ALL SELECT Quantity FROM ItemInfo"),
              (QStringList{"12", "5", "12"}));
}

// Stock taken back may leave its batch at 0, never below: what has gone out
// since is named, the bills that sold from the batch first. A sale may still
// take a batch below zero, the counter having asked.
TEST_F(StockMovesTest, StockTakenBackNeverLeavesItsBatchBelowZero)
{
    addItem("TAB", "P500", "PARACETAMOL 500", 1, 5);
    exec("INSERT INTO LocationItem VALUES ('2027-03-15', 'B1', 'P500', 3), ('2027-03-15', 'B1', 'P500', 2)");
    const struct
    {
        const char *name;
        const char *sales; // bills that sold from B1, if any
        double quantity;
        const char *message; // empty: moved
    } cases[] = {
        {"to 0", "", -5, ""},
        {"gone out", "", -5.5,
         "Batch B1 has gone out since it was bought: without this line its stock would fall below"
         " zero. The line is kept."},
        {"sold from", "RETAIL", -6,
         "Batch B1 has been sold from (RETAIL R/7, TAX T/2): without this line its stock would"
         " fall below zero. The line is kept."},
        {"given in", "", 4, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.sales) {
            exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillType) VALUES (7, 'R/7', 'RETAIL'),"
                 " (9, 'T/2', 'TAX')");
            exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, BatchNo, Quantity)"
                 " VALUES (7, 'TAB', 'P500', 'B1', 2), (9, 'TAB', 'P500', 'B1', 1),"
                 " (9, 'TAB', 'P500', 'B2', 1)");
        }
        Save save(db(), "The stock could not be moved.");
        const bool moved = StockMoves::takeBack(save, "TAB", "P500", "B1", c.quantity);
        EXPECT_EQ(moved, *c.message == 0);
        EXPECT_EQ(save.ok(), moved);
        if (!moved) {
            EXPECT_EQ(save.failed().message(), QString::fromUtf8(c.message));
            const std::optional<ActionResult> told =
                StockMoves::takeBackRefusal(db(), "TAB", "P500", "B1", c.quantity);
            ASSERT_TRUE(told.has_value()) << "told before the save as the save refuses it";
            EXPECT_EQ(told->message(), QString::fromUtf8(c.message));
        }
    }
    Save sale(db(), "The stock could not be moved.");
    EXPECT_TRUE(StockMoves::move(sale, "TAB", "P500", "B1", -6));
    ASSERT_TRUE(sale.commit().done);
    EXPECT_EQ(rows("SELECT Quantity FROM LocationItem UNION ALL SELECT Quantity FROM ItemInfo"),
              (QStringList{"-3", "2", "-1"}));
}

} // namespace
