#include "core/WorkTable.h"

#include "support/DatabaseFixture.h"

namespace {

class WorkTableTest : public DatabaseFixture, public ::testing::Test
{
public:
    WorkTableTest()
    {
        exec("INSERT INTO BackLog (PONo, Category, ItemCode, Quantity, Received)"
             " VALUES ('PO-1', 'TAB', 'OLD', '5', '0')");
        exec("INSERT INTO PODetails (PONo, Category, ItemCode, Quantity)"
             " VALUES ('PO-7', 'TAB', 'P500', 10), ('PO-7', 'CAP', 'C7', 4)");
    }

    // The back-log refilled with one row worked out here and the order's
    // lines selected by the database; false when any step failed.
    ActionResult refill()
    {
        Save save(db(), "The back-log could not be filled.");
        WorkTable backLog(save, "BackLog", {"PONo", "Category", "ItemCode", "Quantity", "Received"});
        if (!backLog.add({"PO-7", "SYP", "S1", "2", "0"})
            || !backLog.addSelected("SELECT PONo, Category, ItemCode, Quantity, '0' FROM PODetails"
                                    " WHERE PONo = ? ORDER BY rowid",
                                    {"PO-7"}))
            return save.failed();
        EXPECT_EQ(backLog.rows(), 3);
        return save.commit();
    }

    QStringList backLog() { return rows("SELECT PONo, ItemCode FROM BackLog ORDER BY rowid"); }
};

TEST_F(WorkTableTest, EmptiesAndRefillsTheTable)
{
    ASSERT_TRUE(refill().done);
    EXPECT_EQ(backLog(), (QStringList{"PO-7|S1", "PO-7|P500", "PO-7|C7"}));
}

// A row refused by the database, whether added one by one or selected,
// rolls the refill back: the rows of the last report stay.
TEST_F(WorkTableTest, AFailingRowKeepsTheOldRows)
{
    for (const char *refused : {"S1", "C7"}) {
        exec("DROP TRIGGER IF EXISTS refuse");
        exec(QString("CREATE TRIGGER refuse BEFORE INSERT ON BackLog WHEN NEW.ItemCode = '%1'"
                     " BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                 .arg(refused));
        const ActionResult result = refill();
        EXPECT_FALSE(result.done) << refused;
        EXPECT_TRUE(result.message().contains("refused by test")) << result.message().toStdString();
        EXPECT_EQ(backLog(), QStringList{"PO-1|OLD"}) << refused;
    }
}

} // namespace
