/*
 * Checks how a stored purchase order is read for the purchase window and how one of its lines is
 * moved into the purchase editor. PurchaseOrders reads the order and its lines from the database,
 * and PurchaseOrderMove::intoEditor then fills a PurchaseLine from one ordered line, with
 * PurchaseBillService at hand for the item's description. The tests share the order PO-12 that the
 * constructor writes.
 */
#include "purchasing/PurchaseBillService.h"
#include "purchasing/PurchaseOrderMove.h"
#include "PurchaseOrderFixture.h"
#include "support/TypedFigures.h"

#include <gtest/gtest.h>

namespace {

// Order PO-12 to 'Medi Distributors' written R4 first, then R1; a third line
// names an item the master no longer holds.
class PurchaseOrderMoveTest : public PurchaseOrderFixture, public ::testing::Test
{
protected:
    PurchaseOrderMoveTest()
    {
        addOrder("PO-12");
        addLine("PO-12", "CAP", "R4", 12, 7.5, "BOX");
        addLine("PO-12", "TAB", "R1", 60, 4.2, "STRIP");
        addLine("PO-12", "TAB", "R0", 5, 2, "STRIP");
    }
    PurchaseOrders orders{db()};
};

TEST_F(PurchaseOrderMoveTest, TheOrderFrameReadsTheLinesByItemCodeWithTheirTotals)
{
    // The spaces around the number are trimmed before the look-up. Sorting goes by item code
    // alone, so CAP/R4 comes after both TAB lines although it was written first.
    const auto order = orders.order(" PO-12 ", PurchaseOrders::LineOrder::ByItemCode);
    ASSERT_TRUE(order.ok());
    ASSERT_TRUE(order->has_value());
    EXPECT_EQ((*order)->supplier, "Medi Distributors");
    EXPECT_EQ(PurchaseOrders::gridCells((*order)->lines.lines),
              (QList<QStringList>{{"1", "TAB", "R0", "", "5", "STRIP", "2", "10"},
                                  {"2", "TAB", "R1", "RANITAB 150", "60", "STRIP", "4.2", "252"},
                                  {"3", "CAP", "R4", "ROXICAP", "12", "BOX", "7.5", "90"}}));
    // 5 + 60 + 12 = 77 and 10 + 252 + 90 = 352: the line whose item is gone from the master still
    // counts in both totals.
    EXPECT_EQ((*order)->lines.totalQuantity, 77);
    EXPECT_EQ((*order)->lines.grandTotal, 352);

    // The order window keeps the lines as they were written.
    const auto written = orders.lines("PO-12");
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written->lines.first().itemCode, "R4");

    // An unknown number is no failure: the load succeeds and holds no order.
    const auto none = orders.order("PO-99", PurchaseOrders::LineOrder::ByItemCode);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
}

TEST_F(PurchaseOrderMoveTest, OrderNumbersComeNewestOrderDateFirst)
{
    // PO-12 has the fixture's default date, 2 March, so it belongs between these two although it
    // was stored before them.
    addOrder("PO-9", "2026-05-01");
    addOrder("PO-10", "2026-01-10");
    const auto numbers = orders.orderNumbersByDate();
    ASSERT_TRUE(numbers.ok());
    EXPECT_EQ(*numbers, (QStringList{"PO-9", "PO-12", "PO-10"}));
}

TEST_F(PurchaseOrderMoveTest, AnOrderLineTakesTheEditorsItemQuantityUnitAndRate)
{
    // The doubled quotes are SQL escapes for S'1 and O'NEIL SYRUP: a quote in the code must not
    // break the item's look-up.
    exec("INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit, PurchaseRate)"
         " VALUES ('SYR', 'S''1', 'O''NEIL SYRUP', 'BOTTLE', 30)");
    struct Case
    {
        PurchaseOrderLine ordered;
        QString description, unit, quantity, rate, total;
    } cases[] = {
        // The order's unit and rate win over the item's.
        {{"TAB", "R1", {}, 60, "BOX10", 4.2}, "RANITAB 150", "BOX10", "60", "4.2", "252"},
        {{"SYR", "S'1", {}, 3, "BOTTLE", 28.5}, "O'NEIL SYRUP", "BOTTLE", "3", "28.5", "85.5"},
        // An item gone from the master leaves no description for the Add.
        {{"TAB", "R0", {}, 5, "STRIP", 2}, "", "STRIP", "5", "2", "10"},
    };
    PurchaseBillService bills(db());
    for (const Case &c : cases) {
        PurchaseLine line;
        // Left from an earlier item. It must go even when the ordered item has no description, or
        // the line would carry the wrong name.
        line.description = "LEFT OVER";
        line.batchNo = "B-7";
        line.mrp = ::typed("99");
        // With the discount box empty nothing is taken off, so the total is plain quantity x rate:
        // 3 x 28.5 = 85.5.
        line.discountPercent = ::typed("");
        ASSERT_TRUE(PurchaseOrderMove::intoEditor(bills, line, c.ordered).ok());
        EXPECT_EQ(line.category, c.ordered.category);
        EXPECT_EQ(line.itemCode, c.ordered.itemCode);
        EXPECT_EQ(line.description, c.description) << c.ordered.itemCode.toStdString();
        EXPECT_EQ(line.unit, c.unit);
        EXPECT_EQ(shown(line.quantity), c.quantity.toStdString());
        EXPECT_EQ(shown(line.rate), c.rate.toStdString());
        EXPECT_EQ(shown(line.total), c.total.toStdString()) << c.ordered.itemCode.toStdString();
        // What the order does not carry stays as the editor had it.
        EXPECT_EQ(line.batchNo, "B-7");
        EXPECT_EQ(shown(line.mrp), "99");
    }
}

} // namespace
