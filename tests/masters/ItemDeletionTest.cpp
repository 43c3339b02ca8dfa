/*
 * Checks the deletion of an item directly on the database, without a window: which rows go with
 * it, which stay, and which uses forbid it. The fixture stores five items, and its remove() asks
 * check() before it deletes, passing a refusal on to the test. Rows in other tables refer to an
 * item by category and code, but batches carry the code alone, so items of two categories can
 * share them, and several tests turn on that difference.
 */
#include "MastersFixture.h"

#include "masters/ItemDeletion.h"

class ItemDeletionTest : public MastersTest
{
protected:
    ItemDeletionTest()
    {
        // IT1 to IT5 get the priorities 1 to 5, so a gap left by a deletion, or a shift that
        // should not have happened, shows in the numbers.
        const char *const codes[] = {"IT1", "IT2", "IT3", "IT4", "IT5"};
        for (int i = 0; i < 5; ++i)
            addItem(QStringLiteral("TAB"), QLatin1String(codes[i]), QStringLiteral("item %1").arg(i + 1), i + 1);
    }

    // Returns the refusal of check() as it is; the deletion runs only when the check allowed it.
    ActionResult remove(const QString &category, const QString &itemCode)
    {
        const PickedItem picked{category, itemCode, 0, 0};
        ItemDeletion deletion(db());
        const ActionResult allowed = deletion.check(&picked);
        return allowed.done ? deletion.remove(picked) : allowed;
    }
};

TEST_F(ItemDeletionTest, DeletesTheItemWithItsRowsAndClosesItsGap)
{
    for (const char *table : {"PriceHistory", "ItemSupplier", "PODetails", "SODetails", "OpeningStock"})
        exec(QStringLiteral("INSERT INTO %1 (Category, ItemCode) VALUES ('TAB', 'IT3')").arg(QLatin1String(table)));
    // The first category and code are the product, the second the raw material: here IT3 goes into
    // IT5, and in the next row it is made from IT4.
    exec(QStringLiteral("INSERT INTO ProductComposition VALUES ('TAB', 'IT5', 'TAB', 'IT3', 'STRIP', 1, 1)"));
    exec(QStringLiteral("INSERT INTO ProductComposition VALUES ('TAB', 'IT3', 'TAB', 'IT4', 'STRIP', 1, 1)"));
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('2028-01-01', 'B1', 'IT3', 4)"));

    EXPECT_TRUE(ItemDeletion::question().startsWith(QLatin1String("Some records may be present")));
    // Lower case on purpose: category and code are matched whatever their case.
    EXPECT_TRUE(remove(QStringLiteral("tab"), QStringLiteral("it3")).done);

    // IT3 had place 3, so IT4 moves from 4 to 3 and IT5 from 5 to 4, while IT1 and IT2 stay.
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemCode, Priority FROM ItemInfo ORDER BY Priority")),
              QStringList({"IT1|1", "IT2|2", "IT4|3", "IT5|4"}));
    for (const char *table : {"PriceHistory", "ItemSupplier", "PODetails", "SODetails", "LocationItem"})
        EXPECT_EQ(count(QLatin1String(table)), 0) << table;
    // Its compositions go, as a raw material and as a product; its opening stock stays.
    EXPECT_EQ(count(QStringLiteral("ProductComposition")), 0);
    EXPECT_EQ(count(QStringLiteral("OpeningStock")), 1);
}

TEST_F(ItemDeletionTest, AnItemOnBillsOrPurchasesOrNotStoredIsKept)
{
    exec(QStringLiteral("INSERT INTO SaleItems (Category, ItemCode) VALUES ('TAB', 'IT2')"));
    exec(QStringLiteral("INSERT INTO PurchaseItems (Category, ItemCode) VALUES ('TAB', 'IT4')"));
    // One item on a bill, one on a purchase, and a code that is not stored, which gets the message
    // for nothing selected.
    const struct
    {
        const char *itemCode;
        const char *message;
    } cases[] = {
        {"IT2", "cannot be deleted"},
        {"IT4", "cannot be deleted"},
        {"IT9", "select the item"},
    };
    for (const auto &c : cases) {
        const ActionResult result = remove(QStringLiteral("TAB"), QLatin1String(c.itemCode));
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Refused) << c.itemCode;
        EXPECT_TRUE(result.message().contains(QLatin1String(c.message))) << result.message().toStdString();
    }
    // A null pick, meaning that no item is chosen, is refused and not followed.
    EXPECT_EQ(ItemDeletion(db()).check(nullptr).outcome, ActionResult::Outcome::Refused);
    EXPECT_EQ(count(QStringLiteral("ItemInfo")), 5);
    // The highest priority is still 5, so no refused deletion has moved the others up.
    EXPECT_EQ(rows(QStringLiteral("SELECT max(Priority) FROM ItemInfo")), QStringList{"5"});
    EXPECT_EQ(count(QStringLiteral("SaleItems")), 1);
}

TEST_F(ItemDeletionTest, SharedBatchesStayAndAnItemWithoutPlaceMovesNoOther)
{
    // A second IT1 in another category, with priority 0, which means it has no place in the order.
    // The batch stored next carries only the code and so belongs to both.
    addItem(QStringLiteral("SYRUP"), QStringLiteral("IT1"), QStringLiteral("syrup"), 0);
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('2028-01-01', 'B1', 'IT1', 4)"));

    EXPECT_TRUE(remove(QStringLiteral("SYRUP"), QStringLiteral("IT1")).done);
    EXPECT_EQ(count(QStringLiteral("LocationItem")), 1);
    // Closing a gap at 0 would have moved the five others to 0 to 4.
    EXPECT_EQ(rows(QStringLiteral("SELECT Priority FROM ItemInfo ORDER BY Priority")),
              QStringList({"1", "2", "3", "4", "5"}));

    // The last item with the code takes the batches with it.
    EXPECT_TRUE(remove(QStringLiteral("TAB"), QStringLiteral("IT1")).done);
    EXPECT_EQ(count(QStringLiteral("LocationItem")), 0);
}

TEST_F(ItemDeletionTest, AProductTakesItsGodownRowsButLeavesTheSharedBatches)
{
    addItem(QStringLiteral("SYRUP"), QStringLiteral("IT1"), QStringLiteral("syrup"), 0);
    // Main is a stored location, and rows of LocationItem under its name hold the category where a
    // batch row has its number. That tells whose they are: the SYRUP row goes with the deleted
    // item, the TAB row stays, and B1 stays because the other IT1 still uses it.
    exec(QStringLiteral("INSERT INTO Location VALUES ('Main', '', '', 'Yes', 'No')"));
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('2028-01-01', 'B1', 'IT1', 4)"));
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('Main', 'SYRUP', 'IT1', 60)"));
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('Main', 'TAB', 'IT1', 40)"));

    EXPECT_TRUE(remove(QStringLiteral("SYRUP"), QStringLiteral("IT1")).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo FROM LocationItem ORDER BY BatchNo")),
              QStringList({"B1", "TAB"}));
}

// A production gives back what it took from its raw materials when it is
// reversed: an item it took is kept, the refusal naming the first voucher
// and its day; the product it made, and a material of a composition alone,
// are not kept by it.
TEST_F(ItemDeletionTest, ARawMaterialOfAStoredProductionIsKept)
{
    exec(QStringLiteral("INSERT INTO ProductionDetails (Location, PCode, PDate, Category, ItemCode,"
                        " Quantity) VALUES ('Main', 7, '2026-03-04', 'TAB', 'IT5', 2)"));
    exec(QStringLiteral("INSERT INTO ProductionDetails (Location, PCode, PDate, Category, ItemCode,"
                        " Quantity) VALUES ('Main', 9, '2026-03-09', 'TAB', 'IT5', 1)"));
    // Voucher 9 is stored before 7, so a refusal that took the first row found would name the
    // wrong one. The material is written in lower case and must still match IT2.
    for (const char *pcode : {"9", "7"})
        exec(QStringLiteral("INSERT INTO ProductionMaterials (PCode, Category, ItemCode, Location,"
                            " MaterialCategory, MaterialCode, BatchNo, Quantity)"
                            " VALUES (%1, 'TAB', 'IT5', 'Main', 'tab', 'it2', 'B1', 4)")
                 .arg(QLatin1String(pcode)));
    exec(QStringLiteral("INSERT INTO ProductComposition VALUES ('TAB', 'IT5', 'TAB', 'IT3', 'STRIP', 1, 1)"));

    const ActionResult refused = remove(QStringLiteral("TAB"), QStringLiteral("IT2"));
    EXPECT_EQ(refused.outcome, ActionResult::Outcome::Refused);
    // Names voucher 7 with its own day, turned from the stored form into day, month name and year.
    EXPECT_EQ(refused.message(), ItemDeletion::rawMaterialMessage("7", "04-Mar-2026"));
    const PickedItem picked{QStringLiteral("TAB"), QStringLiteral("IT2"), 0, 0};
    // Called without check() before it: remove() refuses by itself, so skipping the check cannot
    // delete the item.
    EXPECT_EQ(ItemDeletion(db()).remove(picked).outcome, ActionResult::Outcome::Refused);
    EXPECT_EQ(count(QStringLiteral("ItemInfo")), 5);
    EXPECT_EQ(count(QStringLiteral("ProductionMaterials")), 2);

    // IT3 is only listed in a composition, and IT5 is the product of both vouchers; neither was
    // taken by a production, so both go and 5 - 2 = 3 items remain.
    EXPECT_TRUE(remove(QStringLiteral("TAB"), QStringLiteral("IT3")).done);
    EXPECT_TRUE(remove(QStringLiteral("TAB"), QStringLiteral("IT5")).done);
    EXPECT_EQ(count(QStringLiteral("ItemInfo")), 3);
}
