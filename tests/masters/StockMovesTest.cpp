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
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON ItemInfo BEGIN SELECT RAISE(ABORT, 'no'); END");
    Save save(db(), "The stock could not be moved.");
    EXPECT_FALSE(StockMoves::move(save, "TAB", "P500", "B1", -1));
    EXPECT_FALSE(save.ok());
    EXPECT_TRUE(save.failed().message().contains("no"));
}

} // namespace
