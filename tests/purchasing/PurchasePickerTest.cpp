/*
 * Checks two readers of the purchase tables against a small test database: the picker, which lists
 * and looks up orders or purchases, and the back-log, which sets ordered against received
 * quantities. The fixtures build on each other, so purchase 14 is there first, then the two
 * orders, then the order lines and purchase 20. The picker tests compare answers joined into one
 * string. The back-log tests run `fill`, then read the BackLog table it leaves, either directly or
 * through the printed report.
 */
#include "PurchaseReturnFixture.h"

#include "purchasing/PurchaseBackLog.h"
#include "purchasing/PurchasePicker.h"
#include "support/PrintedReports.h"

namespace {

using Mode = PurchasePicker::Mode;

// Orders PO1 (1 Dec 2026) and PO2 (2 Dec 2026) of Zen, and purchase 14 of
// the fixture.
class PurchasePickerTest : public PurchaseReturnFixture, public ::testing::Test
{
public:
    PurchasePickerTest()
    {
        order("PO1", "2026-12-01");
        order("PO2", "2026-12-02");
    }
    void order(const QString &number, const QString &date)
    {
        exec("INSERT INTO PO (PONo, PDate, SupplierName) VALUES (?, ?, 'Zen')", {number, date});
    }
    PurchasePicker picker() { return PurchasePicker(db()); }
    QString choice(Mode mode, const QString &typed)
    {
        // The result has two layers: not ok means the look-up itself failed, while ok without a
        // value means no such number. Both come back as "none", but a failure also fails the test
        // here.
        const auto found = picker().lookUp(mode, typed);
        EXPECT_TRUE(found.ok()) << found.message().toStdString();
        if (!found.ok() || !found->has_value())
            return "none";
        return (*found)->number + "|" + (*found)->date + "|" + (*found)->supplier;
    }
};

TEST_F(PurchasePickerTest, PendingOrdersAreThoseNoPurchaseNames)
{
    EXPECT_EQ(*picker().numbers(Mode::PurchaseOrders), (QStringList{"PO1", "PO2"}));
    // The header row alone takes PO2 off the pending list; the purchase needs no lines for that.
    purchase(20, "INV9", "Zen", "2026-12-03", "PO2");
    EXPECT_EQ(*picker().numbers(Mode::PurchaseOrders), QStringList{"PO1"});
    EXPECT_EQ(*picker().numbers(Mode::OldPurchases), (QStringList{"14", "20"}));
}

TEST_F(PurchasePickerTest, LooksUpTheTrimmedNumber)
{
    // The number comes back as typed, only trimmed: "po2" finds PO2 yet answers "po2". A stray
    // quote or trailing letters must find nothing rather than raise an error, so "14abc" is not
    // read as 14.
    const struct
    {
        Mode mode;
        const char *typed;
        const char *expected;
    } cases[] = {
        {Mode::PurchaseOrders, " PO1 ", "PO1|01-Dec-2026|Zen"},
        {Mode::PurchaseOrders, "po2", "po2|02-Dec-2026|Zen"},
        {Mode::PurchaseOrders, "PO9", "none"},
        {Mode::PurchaseOrders, "PO1'", "none"},
        {Mode::PurchaseOrders, "", "none"},
        {Mode::OldPurchases, "14", "14|01-Dec-2026|Zen"},
        {Mode::OldPurchases, " 14 ", "14|01-Dec-2026|Zen"},
        {Mode::OldPurchases, "15", "none"},
        {Mode::OldPurchases, "PO1", "none"},
        {Mode::OldPurchases, "14abc", "none"},
        {Mode::OldPurchases, "", "none"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(choice(c.mode, c.typed), c.expected);
    }
}

TEST_F(PurchasePickerTest, AnEmptyPurchaseTableOffersNothing)
{
    // The orders stay in place, which shows that this mode draws on purchases alone. An empty
    // table is a good answer with no numbers, not a failure.
    exec("DELETE FROM PurchaseMaster");
    EXPECT_TRUE(picker().numbers(Mode::OldPurchases)->isEmpty());
    EXPECT_EQ(choice(Mode::OldPurchases, "14"), "none");
}

// The back-log of 1 Dec 2026: PO1 orders TAB/P1 10 and CAP/P1 5; purchase 20
// names PO1 and brings TAB/P1 4 (2 free) and 3; PO2, of the next day, orders
// TAB/P1 7.
class PurchaseBackLogTest : public PurchasePickerTest, public PrintedReports
{
public:
    PurchaseBackLogTest()
    {
        item("CAP", "P1", "PARACAP", "CAP", 0);
        orderLine("PO1", "TAB", "P1", 10);
        orderLine("PO1", "CAP", "P1", 5);
        orderLine("PO2", "TAB", "P1", 7);
        purchase(20, "INV9", "Zen", "2026-12-03", "PO1");
        // This line and the next are added up as received: 4 + 3 = 7. The 2 free ones are left
        // out, or the back-log would show 9.
        purchaseLine(20, "TAB", "P1", "B9", "2026-03-31", 4, 25, 0, 40, 2);
        purchaseLine(20, "TAB", "P1", "B9", "2026-03-31", 3, 25, 0, 40);
        // A purchase whose number reads as the order's does not count.
        purchase(1, "INV1", "Zen", "2026-12-03");
        // Were purchase 1 taken for PO1, CAP/P1 would show 9 received instead of 0.
        purchaseLine(1, "CAP", "P1", "B9", "2026-03-31", 9, 25, 0, 40);
    }
    void orderLine(const QString &order, const QString &category, const QString &code,
                   double quantity)
    {
        exec("INSERT INTO PODetails (PONo, Category, ItemCode, Quantity) VALUES (?, ?, ?, ?)",
             {order, category, code, quantity});
    }
    PurchaseBackLog backLog() { return PurchaseBackLog(db()); }
};

TEST_F(PurchaseBackLogTest, SetsEachOrderLineOfTheDayBesideWhatWasReceived)
{
    const ActionResult filled = backLog().fill(QDate(2026, 12, 1));
    ASSERT_TRUE(filled.done) << filled.message().toStdString();
    // Reading by rowid gives the order of writing: the order lines as entered, then a closing row
    // with a single space in each column.
    EXPECT_EQ(rows("SELECT * FROM BackLog ORDER BY rowid"),
              (QStringList{"PO1|TAB|P1|10|7", "PO1|CAP|P1|5|0", " | | | | "}));

    const auto written = backLog().rows();
    ASSERT_TRUE(written.ok());
    const QStringList printed = printedLines(
        PurchaseBackLog::report(Print::CompanyProfile{}, QDate(2026, 12, 1), *written));
    const QString all = printed.join("\n");
    EXPECT_TRUE(all.contains("Purchase Order Back Log : 01-Dec-2026")) << all.toStdString();
    // On the list, `contains` asks for a whole printed line; on the joined text it finds any part.
    // The figures are therefore checked exactly and the heading loosely.
    EXPECT_TRUE(printed.contains("PO1 TAB P1 10 7")) << all.toStdString();
    EXPECT_TRUE(printed.contains("PO1 CAP P1 5 0")) << all.toStdString();
    EXPECT_FALSE(all.contains("PO2"));

    // A second Print starts afresh.
    ASSERT_TRUE(backLog().fill(QDate(2026, 12, 2)).done);
    // The rows for 1 December are gone, and PO2 has nothing received because purchase 20 names
    // PO1.
    EXPECT_EQ(rows("SELECT * FROM BackLog ORDER BY rowid"),
              (QStringList{"PO2|TAB|P1|7|0", " | | | | "}));
}

TEST_F(PurchaseBackLogTest, ADayWithoutOrdersLeavesTheBlankRow)
{
    // A day without orders still counts as done. Only `empty` removes the blank row as well.
    ASSERT_TRUE(backLog().fill(QDate(2026, 11, 30)).done);
    EXPECT_EQ(rows("SELECT * FROM BackLog"), QStringList{" | | | | "});
    ASSERT_TRUE(backLog().empty().done);
    EXPECT_EQ(count("BackLog"), 0);
}

TEST_F(PurchaseBackLogTest, AFailedFillLeavesTheLastRun)
{
    ASSERT_TRUE(backLog().fill(QDate(2026, 12, 1)).done);
    const QStringList before = rows("SELECT * FROM BackLog ORDER BY rowid");
    // The blank row is the last one a fill writes, so this trigger stops the run after the line of
    // PO2 has gone in. The old rows can only survive if the whole fill is undone together.
    exec("CREATE TRIGGER refuseBlank BEFORE INSERT ON BackLog WHEN NEW.PONo = ' '"
         " BEGIN SELECT RAISE(ABORT, 'back-log is locked'); END");
    const ActionResult failed = backLog().fill(QDate(2026, 12, 2));
    EXPECT_FALSE(failed.done);
    EXPECT_TRUE(failed.message().contains("back-log is locked"));
    EXPECT_EQ(rows("SELECT * FROM BackLog ORDER BY rowid"), before);
}

} // namespace
