#include "EnquiryFixture.h"

#include "enquiries/StockCorrection.h"

namespace {

// The item enquiry's options.
constexpr int kSupplierDetails = 0;
constexpr int kSummary = 1;
constexpr int kItemDetails = 2;

class ItemEnquiryTest : public EnquiryFixture, public ::testing::Test
{
protected:
    static EnquiryLayout layout(int option)
    {
        return EnquiryPolicy::item().layout(option, QStringLiteral("RETAIL"));
    }
    static EnquiryCriteria switched(const QStringList &switches, QList<FilterSlot> filters = {})
    {
        EnquiryCriteria criteria;
        criteria.switches = switches;
        criteria.filters = filters;
        return criteria;
    }
    static QStringList column(const QStringList &rows, int field)
    {
        QStringList values;
        for (const QString &row : rows)
            values << row.section(QLatin1Char('|'), field, field);
        return values;
    }
    QString stock(const QString &batch)
    {
        return rows("SELECT Quantity FROM LocationItem WHERE BatchNo = ?", {batch}).join(',');
    }
    QString itemStock() { return rows("SELECT Quantity FROM ItemInfo WHERE ItemCode = 'P1'").join(','); }
};

} // namespace

// A batch bought twice is listed once, at its latest purchase's MRP; a batch
// at or below 0 shows only with "Show Zero Quantity"; the totals are the
// stock value, then the quantity.
TEST_F(ItemEnquiryTest, ItemDetailsListEachBatchOnce)
{
    addStock();
    const EnquiryLayout details = layout(kItemDetails);
    EXPECT_EQ(listed(details, {}),
              QStringList({"TAB|P1|PARACIP 500|STRIP|B2|30|01-Dec-2026|5|150|5",
                           "TAB|P1|PARACIP 500|STRIP|B1|42|01-Jun-2027|10|420|5"}));
    EXPECT_EQ(totals(details, {}), QStringList({"2|570|15"}));
    EXPECT_EQ(column(listed(details, switched({"chkZero"})), 4), QStringList({"B3", "B2", "B1"}));
    EXPECT_EQ(totals(details, switched({"chkZero"})), QStringList({"3|510|13"}));

    const struct
    {
        const char *what;
        EnquiryCriteria criteria;
        QStringList batches;
    } cases[] = {
        {"Batch No B1", switched({}, ticked(3, {"B1"})), {"B1"}},
        {"Reorder Level 5", switched({}, ticked(4, {"5"})), {"B2", "B1"}},
        {"Category CAP", switched({}, ticked(0, {"CAP"})), {}},
        {"Item Code P1", switched({}, ticked(1, {"P1"})), {"B2", "B1"}},
        {"Item Code P9", switched({}, ticked(1, {"P9"})), {}},
        {"expiring in December 2026", {true, QDate(2026, 12, 1), QDate(2026, 12, 1), {}, {}}, {"B2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(column(listed(details, c.criteria), 4), c.batches);
    }
    // One item's batches are found through the batch rows' index, not by
    // walking every batch of the shop.
    const EnquiryQuery oneItem = EnquiryQuery::of(details, switched({}, ticked(1, {"P1"})));
    const QString plan = rows("EXPLAIN QUERY PLAN " + oneItem.sql, oneItem.values).join('\n');
    EXPECT_TRUE(plan.contains("LI USING INDEX ixLocationItem")) << plan.toStdString();
    // Unfiltered, the items are walked in the order of their names, so the
    // first page does not wait for every batch of the shop to be sorted.
    const EnquiryQuery every = EnquiryQuery::of(details, {});
    const QString walk = rows("EXPLAIN QUERY PLAN " + every.sql, every.values).join('\n');
    EXPECT_TRUE(walk.contains("I USING INDEX ixItemInfoDescription")) << walk.toStdString();
    // Every purchase of a batch in stock, with its supplier.
    EXPECT_EQ(column(listed(layout(kSupplierDetails), {}), 0), QStringList({"102", "101", "104"}));
}

// The summary lists items: "Show Zero Quantity" those at 0 or below, "Show
// Re-Order Level" those at or below their level; it has no batch or period.
TEST_F(ItemEnquiryTest, SummaryListsItemsBySwitch)
{
    addStock();
    const EnquiryLayout summary = layout(kSummary);
    EXPECT_EQ(summary.widthsTwips.first(), 800);
    EXPECT_FALSE(summary.hasPeriod);
    EXPECT_TRUE(summary.filters.at(3).disabled);
    const struct
    {
        const char *what;
        EnquiryCriteria criteria;
        QStringList codes;
    } cases[] = {
        {"every item", {}, {"C9", "P1", "X1"}},
        {"Show Zero Quantity", switched({"chkZero"}), {"C9"}},
        {"Show Re-Order Level", switched({"chkReOrder"}), {"C9", "X1"}},
        {"both", switched({"chkZero", "chkReOrder"}), {"C9"}},
        {"a batch and a period ignored",
         {true, QDate(2020, 1, 1), QDate(2020, 1, 1), ticked(3, {"B1"}), {}},
         {"C9", "P1", "X1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(column(listed(summary, c.criteria), 1), c.codes);
    }
    EXPECT_EQ(listed(summary, switched({"chkZero"})).first(), "TAB|C9|CROCIN|STRIP|10|0|0.00|2");
    EXPECT_EQ(totals(summary, {}), QStringList({"3|621|18"}));
}

// The export is named by the period alone, whatever the layout.
TEST_F(ItemEnquiryTest, ExportIsNamedByThePeriod)
{
    const EnquiryLayout details = layout(kItemDetails);
    EXPECT_EQ(details.exportNameFor(false), "Item Report");
    EXPECT_EQ(details.headingFor(false, QDate(2026, 4, 1), QDate(2026, 4, 5)), "Item Report ");
    EXPECT_EQ(details.exportNameFor(true), "Item Exipry Report");
    EXPECT_EQ(details.headingFor(true, QDate(2026, 4, 1), QDate(2026, 4, 5)),
              "Item Exipry Report from 01-Apr-2026 to 05-Apr-2026");
}

// A batch set to the answer as typed, the item's stock the exact sum of its
// batches, those below 0 included (the 10, 5 and -2 of P1), and the change
// logged for the stock register; a bad answer, or no such batch, writes
// nothing.
TEST_F(ItemEnquiryTest, StockCorrectionSetsTheBatchAndTheItem)
{
    const struct
    {
        const char *what;
        QString batch, answer;
        bool done;
        QString message, batchStock, itemStock;
    } cases[] = {
        {"B1 to -1", "B1", "-1", true, " Quantity Successfully Updated!-1", "-1", "2"},
        {"B2 to 12.5", "B2", " 12.5 ", true, " Quantity Successfully Updated!12.5", "12.5", "20.5"},
        {"B3 to 0", "B3", "0", true, " Quantity Successfully Updated!0", "0", "15"},
        {"letters", "B1", "abc", false, "Type mismatch", "10", "15"},
        {"a number and letters", "B1", "12 tabs", false, "Type mismatch", "10", "15"},
        {"too large", "B1", "40000", false, "Overflow", "10", "15"},
        {"too small", "B1", "-32768.6", false, "Overflow", "10", "15"},
        {"no such batch", "", "4", false, "Data not available", "10", "15"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM LocationItem");
        exec("DELETE FROM ItemInfo");
        addStock();
        const ActionResult result = StockCorrection(db()).apply("P1", c.batch, c.answer);
        EXPECT_EQ(result.done, c.done);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(stock(c.batch.isEmpty() ? QStringLiteral("B1") : c.batch), c.batchStock);
        EXPECT_EQ(itemStock(), c.itemStock);
    }
    EXPECT_EQ(StockCorrection::prompt("40"), "Stock Quantity is :40\r\n Enter Current Quantity:");
    EXPECT_EQ(rows("SELECT Category, ItemCode, BatchNo, Kind, Quantity FROM StockMovement"),
              QStringList({"TAB|P1|B1|CORRECTION|-11", "TAB|P1|B2|CORRECTION|7.5",
                           "TAB|P1|B3|CORRECTION|2"}));
}

// A failing update of the item leaves the batch as it was.
TEST_F(ItemEnquiryTest, StockCorrectionWritesBothOrNeither)
{
    addStock();
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON ItemInfo BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const ActionResult result = StockCorrection(db()).apply("P1", "B1", "3");
    EXPECT_FALSE(result.done);
    EXPECT_EQ(stock("B1"), "10");
    EXPECT_EQ(itemStock(), "15");
}
