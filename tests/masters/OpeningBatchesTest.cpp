/*
 * Checks how OpeningBatches keeps an item's batches in LocationItem and OpeningStock and weighs
 * their sum against ItemInfo.Quantity. The tests write batches through add or placeRemainder, or
 * plant rows with SQL, and then compare the tables as text. In LocationItem a batch row has its
 * expiry date in Location, while a finished product's godown row has the godown's name there and
 * the category in BatchNo. Once a document has moved a batch, a new figure is logged in
 * StockMovement as a CORRECTION instead of rewriting its opening row.
 */
#include "MastersFixture.h"

#include "masters/OpeningBatches.h"

#include "support/TypedFigures.h"

class OpeningBatchesTest : public MastersTest
{
protected:
    // The item the tests work on: IT101 in category TAB, with a stock of 10 until check or an
    // UPDATE sets another.
    OpeningBatchesTest() { addItem(QStringLiteral("TAB"), QStringLiteral("IT101"), QStringLiteral("Paracip"), 1, 10); }

    // For batches that must be accepted. Tests of refusals call the store directly, since this
    // helper fails the test on a refusal.
    void add(const char *batch, const char *quantity, const QDate &expiry = QDate(2028, 3, 13),
             const char *category = "TAB", const char *rate = "80")
    {
        // The entry's order is code, category, rate, batch, expiry, quantity: the rate comes well
        // before the quantity, the reverse of this helper's parameters.
        const ActionResult result = OpeningBatches(db()).add(
            {QStringLiteral("IT101"), QLatin1String(category), typed(rate), QLatin1String(batch),
             expiry, typed(quantity)});
        EXPECT_TRUE(result.done) << result.message().toStdString();
    }

    // The check with the item's stock set to `quantity`.
    OpeningBatches::Check check(const char *quantity)
    {
        exec(QStringLiteral("UPDATE ItemInfo SET Quantity = ? WHERE ItemCode = 'IT101'"),
             {QString::fromLatin1(quantity).toDouble()});
        const Loaded<OpeningBatches::Check> checked =
            OpeningBatches(db()).check(QStringLiteral("IT101"));
        EXPECT_TRUE(checked.ok()) << checked.message().toStdString();
        // A failed load has already been reported by the line above; Unmatched is only there so
        // that something can be returned.
        return checked.valueOr(OpeningBatches::Check::Unmatched);
    }
};

TEST_F(OpeningBatchesTest, BatchesAreKeptTwiceAndMustAddUpToTheQuantity)
{
    // The batch number is trimmed: the rows below read B1.
    add(" B1 ", "4");
    add("B2", "5", QDate(2029, 1, 31));
    // 4 + 5 = 9, one short of 10.
    EXPECT_EQ(check("10"), OpeningBatches::Check::Unmatched);
    EXPECT_EQ(OpeningBatches::unmatched(), QStringLiteral("Quantity not matched, add more quantity!"));

    // The same batch number again replaces the batch.
    add("B2", "6", QDate(2029, 2, 28), "TAB", "75");
    // B2 went from 5 to 6 rather than gaining a second row, so 4 + 6 = 10. Its expiry and rate
    // were replaced along with the quantity.
    EXPECT_EQ(check("10"), OpeningBatches::Check::Matched);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM LocationItem ORDER BY BatchNo")),
              QStringList({"2028-03-13|B1|IT101|4", "2029-02-28|B2|IT101|6"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo, Category, ItemCode, Quantity, Rate, Exp"
                                  " FROM OpeningStock ORDER BY BatchNo")),
              QStringList({"B1|TAB|IT101|4|80|2028-03-13", "B2|TAB|IT101|6|75|2029-02-28"}));

    const Loaded<Rows> listed = OpeningBatches(db()).batches(QStringLiteral("IT101"));
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(listed->size(), 2);

    // A quantity of 0 takes the batch out of both tables.
    add("B1", "0");
    EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo FROM LocationItem")), QStringList{"B2"});
    EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo FROM OpeningStock")), QStringList{"B2"});

    // A batch a bill has sold from keeps its row, emptied: the bill names it.
    // Its 0 is a count, its opening row kept.
    exec(QStringLiteral("INSERT INTO SaleItems (IssueSlipNo, ItemCode, Category, BatchNo, Quantity)"
                        " VALUES (1, 'IT101', 'TAB', 'B2', 1)"));
    // The planted bill did not lower the stock, so B2 still holds 6 when 0 is typed. The count is
    // logged as 0 - 6 = -6, and the opening row keeps its 6.
    add("B2", "0");
    EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo, Quantity FROM LocationItem")),
              QStringList{"B2|0"});
    EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo, Quantity FROM OpeningStock")),
              QStringList{"B2|6"});
    EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo, Kind, Quantity FROM StockMovement")),
              QStringList{"B2|CORRECTION|-6"});
}

// The bad figures are typed for B1, which already exists with 4, because replacing a batch could
// lose the old row. Refusal has to come before either table is touched.
TEST_F(OpeningBatchesTest, AQuantityOrRateOutsideItsRangeTakesNoBatchAway)
{
    add("B1", "4");
    const QStringList before = rows(QStringLiteral("SELECT * FROM LocationItem"))
        + rows(QStringLiteral("SELECT * FROM OpeningStock"));
    // Text that is no number, a negative, four decimals and a figure beyond the upper limit are
    // refused as quantities. The last case has a good quantity, so the rate's own message and
    // focus are reached.
    const struct
    {
        const char *quantity, *rate, *message, *focus;
    } cases[] = {
        {"abc", "80", "Please enter a valid Quantity.", "TxtLocQty"},
        {"-5", "80", "Please enter a valid Quantity.", "TxtLocQty"},
        {"1.2345", "80", "Please enter a valid Quantity.", "TxtLocQty"},
        {"1e20", "80", "Please enter a valid Quantity.", "TxtLocQty"},
        {"4", "1e20", "Please enter a valid Purchase Rate.", "TxtPurchasePrice"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity);
        const ActionResult result = OpeningBatches(db()).add(
            {QStringLiteral("IT101"), QStringLiteral("TAB"), typed(c.rate), QStringLiteral("B1"),
             QDate(2028, 3, 13), typed(c.quantity)});
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), QLatin1String(c.message));
        EXPECT_EQ(result.focus, QLatin1String(c.focus));
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM LocationItem"))
                      + rows(QStringLiteral("SELECT * FROM OpeningStock")),
                  before);
    }
}

TEST_F(OpeningBatchesTest, CheckComparesRoundedFiguresAndAsksWhenThereIsNoBatch)
{
    // A stock of 10 with no batch at all asks for batches, while a stock of 0 with none already
    // agrees.
    EXPECT_EQ(check("10"), OpeningBatches::Check::AskForMore);
    EXPECT_EQ(check("0"), OpeningBatches::Check::Matched);

    add("B1", "0.1");
    add("B2", "0.2");
    // In doubles 0.1 + 0.2 comes to slightly more than 0.3, so an exact comparison would call this
    // exceeded. Rounding both sides makes them equal.
    EXPECT_EQ(check("0.3"), OpeningBatches::Check::Matched);

    // The batches of the same code in another category count too.
    add("S1", "1", QDate(2028, 3, 13), "SYRUP");
    // The SYRUP batch brings the sum to 0.1 + 0.2 + 1 = 1.3: above 0.3, below 1.4 and equal to
    // 1.3, which gives the three answers in turn.
    EXPECT_EQ(check("0.3"), OpeningBatches::Check::Exceeded);
    EXPECT_EQ(check("1.4"), OpeningBatches::Check::Unmatched);
    EXPECT_EQ(check("1.3"), OpeningBatches::Check::Matched);
}

TEST_F(OpeningBatchesTest, AFinishedProductsGodownRowsAreNotBatches)
{
    exec(QStringLiteral("INSERT INTO Location VALUES ('Main', '', '', 'Yes', 'No')"));
    // A godown row: Main in place of an expiry date and the category TAB in place of a batch
    // number.
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('Main', 'TAB', 'IT101', 60)"));
    add("B1", "10");
    // Nor do they hold the product's stock: its batches do, as the books
    // check has it.
    EXPECT_EQ(check("10"), OpeningBatches::Check::Matched);
    // 70 is what 10 and the godown's 60 would add up to. Unmatched shows that the 60 is left out
    // of the sum.
    EXPECT_EQ(check("70"), OpeningBatches::Check::Unmatched);
    const Loaded<Rows> listed = OpeningBatches(db()).batches(QStringLiteral("IT101"));
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(listed->size(), 1);

    // A batch numbered like the product's category leaves its godown row alone.
    add("TAB", "3");
    // The batch TAB and the godown row share batch number and item code and differ only in
    // Location. Emptying the batch must therefore delete by more than those two columns, or the 60
    // in Main would go with it.
    add("TAB", "0");
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM LocationItem ORDER BY Location")),
              QStringList({"2028-03-13|B1|IT101|10", "Main|TAB|IT101|60"}));
}

// Leaving batch entry puts what the batches lack of the stock into the
// item's unnamed batch, in both tables; the opening row changes by as much,
// so a batch sold from keeps what it opened with. Batches above the stock are
// lowered by the user, unless only the unnamed batch or a product's godown
// rows can give the excess back.
TEST_F(OpeningBatchesTest, TheRemainderOfTheStockGoesIntoTheUnnamedBatch)
{
    // Two cases worked through: an unnamed batch holding 5 that opened with 20, against a stock of
    // 15, lacks 10, so it becomes 15 and its opening row 30, still at rate 70. An unnamed batch of
    // 30 beside B1's 80 makes 110 against 100, so 10 comes off the unnamed one in both tables.
    const struct
    {
        const char *label;
        std::vector<const char *> before; // statements after the item of stock 10
        // May be negative: at -3 the unnamed batch goes from 5 to -3 and no opening row is
        // written.
        double stock;
        // False only where the named batch B1 holds 120 against a stock of 100. There is no
        // unnamed batch to take the 20 off, so nothing is changed.
        bool placed;
        // The unnamed batch has an empty number, so "|40" is 40 held in it.
        QStringList locationItem; // BatchNo|Quantity, by batch
        // Planted batches mostly come without an opening row, so the rows listed here are largely
        // what placeRemainder wrote. A new one takes the rate of 80 passed in; one already there
        // keeps its 70.
        QStringList openingStock; // BatchNo|Quantity|Rate
    } cases[] = {
        {"no batch", {}, 100, true, {"|100"}, {"|100|80"}},
        {"60 of 100",
         {"INSERT INTO LocationItem VALUES ('2028-03-13', 'B1', 'IT101', 60)"},
         100, true, {"|40", "B1|60"}, {"|40|80"}},
        {"100 of 100",
         {"INSERT INTO LocationItem VALUES ('2028-03-13', 'B1', 'IT101', 100)"},
         100, true, {"B1|100"}, {}},
        {"unnamed batch sold from",
         {"INSERT INTO LocationItem VALUES ('2027-01-01', '', 'IT101', 5)",
          "INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
          " VALUES ('', 'TAB', 'IT101', 20, 70, '2027-01-01')"},
         15, true, {"|15"}, {"|30|70"}},
        {"unnamed batch gives up the excess",
         {"INSERT INTO LocationItem VALUES ('2027-01-01', '', 'IT101', 30)",
          "INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
          " VALUES ('', 'TAB', 'IT101', 30, 70, '2027-01-01')",
          "INSERT INTO LocationItem VALUES ('2028-03-13', 'B1', 'IT101', 80)"},
         100, true, {"|20", "B1|80"}, {"|20|70"}},
        {"batches above the stock",
         {"INSERT INTO LocationItem VALUES ('2028-03-13', 'B1', 'IT101', 120)"},
         100, false, {"B1|120"}, {}},
        {"godown rows beside the stock",
         {"INSERT INTO Location VALUES ('Main', '', '', 'Yes', 'No')",
          "INSERT INTO LocationItem VALUES ('Main', 'TAB', 'IT101', 60)"},
         50, true, {"|50", "TAB|60"}, {"|50|80"}},
        {"a stock typed below what the unnamed batch holds",
         {"INSERT INTO LocationItem VALUES ('2027-01-01', '', 'IT101', 5)",
          "INSERT INTO SaleItems (IssueSlipNo, ItemCode, Category, BatchNo, Quantity)"
          " VALUES (1, 'IT101', 'TAB', '', 1)"},
         -3, true, {"|-3"}, {}},
    };
    for (const auto &c : cases) {
        // The cases share one database, so what the last one left is cleared. ItemInfo is not in
        // the list: the item from the constructor stays and only its stock is set.
        for (const char *table :
             {"LocationItem", "OpeningStock", "Location", "StockMovement", "SaleItems"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        for (const char *statement : c.before)
            exec(QLatin1String(statement));
        exec(QStringLiteral("UPDATE ItemInfo SET Quantity = ?"), {c.stock});

        const ActionResult result = OpeningBatches(db()).placeRemainder(
            QStringLiteral("IT101"), QStringLiteral("TAB"), 80, QDate(2029, 1, 31));
        EXPECT_EQ(result.done, c.placed) << c.label;
        EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo, Quantity FROM LocationItem ORDER BY BatchNo")),
                  c.locationItem)
            << c.label;
        EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo, Quantity, Rate FROM OpeningStock")),
                  c.openingStock)
            << c.label;
        // After a placement the batches must add up to the stock, the negative one included. check
        // writes the same stock again before comparing.
        if (c.placed) {
            EXPECT_EQ(check(QByteArray::number(c.stock).constData()),
                      OpeningBatches::Check::Matched)
                << c.label;
        } else {
            EXPECT_EQ(result.message(), OpeningBatches::exceeded());
            EXPECT_EQ(result.focus, QStringLiteral("txtBatch"));
        }
    }
    // A new unnamed batch expires on the date given.
    for (const char *table : {"LocationItem", "OpeningStock", "StockMovement", "SaleItems"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    exec(QStringLiteral("UPDATE ItemInfo SET Quantity = 50"));
    ASSERT_TRUE(OpeningBatches(db())
                    .placeRemainder(QStringLiteral("IT101"), QStringLiteral("TAB"), 80,
                                    QDate(2029, 1, 31))
                    .done);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM LocationItem")), QStringList{"2029-01-31||IT101|50"});
    EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo, Category, ItemCode, Quantity, Rate, Exp"
                                  " FROM OpeningStock")),
              QStringList{"|TAB|IT101|50|80|2029-01-31"});

    // A stock typed to the thousandth over a batch holding a third of a
    // strip leaves nothing between them: the item takes its batch's figure.
    exec(QStringLiteral("DELETE FROM LocationItem"));
    // 10.3333... against 10.333 differs by about 0.0003, which is nothing at three decimals. No
    // unnamed batch is due, but the two stored figures are still not equal.
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('2028-03-13', 'B1', 'IT101', ?)"),
         {10.0 + 1.0 / 3});
    exec(QStringLiteral("UPDATE ItemInfo SET Quantity = 10.333"));
    ASSERT_TRUE(OpeningBatches(db())
                    .placeRemainder(QStringLiteral("IT101"), QStringLiteral("TAB"), 80,
                                    QDate(2029, 1, 31))
                    .done);
    // SQL yields 1 only if both doubles are identical. The unfiltered join gives one row per pair,
    // so the single "1" also shows that no second batch was added.
    EXPECT_EQ(rows(QStringLiteral("SELECT i.Quantity = l.Quantity FROM ItemInfo i, LocationItem l")),
              QStringList{"1"});
}

// The figure typed for a batch is what it holds now, as counted. A batch no
// document has moved is opening stock and takes the figure in both tables;
// one a document has moved keeps what the documents did, its opening row and
// its expiry, and the change is logged as a count. A batch another category
// of the code holds is refused as a purchase line is, nothing written.
TEST_F(OpeningBatchesTest, ABatchDocumentsMovedIsCountedAndAnotherCategorysIsRefused)
{
    // The same code in a second category, so that CAP is a real item and a refusal can only be
    // about the batch.
    addItem(QStringLiteral("CAP"), QStringLiteral("IT101"), QStringLiteral("Paracip Caps"), 2);
    const QString purchased =
        QStringLiteral("INSERT INTO PurchaseItems (PID, Category, ItemCode, BatchNo, Quantity)"
                       " VALUES (1, 'TAB', 'IT101', 'B1', 10)");
    // Rate 70 and expiry 2027-01-31 differ from the 80 and 2028-03-13 that are typed later, so the
    // expected rows tell whether the opening row was kept or replaced.
    const QString openedTen =
        QStringLiteral("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
                       " VALUES ('B1', 'TAB', 'IT101', 10, 70, '2027-01-31')");
    const struct
    {
        const char *label;
        QStringList before; // beside B1's row, expiring 2027-01-31
        // Set by hand to what the documents would have left, as the planted rows do not move stock
        // themselves: opened with 10 and sold 4 gives 6.
        double held; // B1's stock before
        const char *category;
        const char *typed;
        // Empty where the add must succeed. It is compared with the message in both outcomes, so a
        // success has to be silent.
        QString refusal;
        // The middle column shows the expiry: 2027-01-31 where a moved batch keeps its own,
        // 2028-03-13 where the typed one was taken.
        QStringList stock; // BatchNo|Location|Quantity
        QStringList opening; // BatchNo|Category|Quantity|Rate|Exp
        // A count is the typed figure less what was held: 5 - 10 = -5 for the purchased batch and
        // 5 - 6 = -1 for the one sold from. A batch counted before from 10 to 8 and now typed as 9
        // adds a row of 1 beside the older -2.
        QStringList counts; // Category|BatchNo|Quantity
    } cases[] = {
        {"an opening batch typed again", {openedTen}, 10, "TAB", "4", {},
         {"B1|2028-03-13|4"}, {"B1|TAB|4|80|2028-03-13"}, {}},
        {"a purchased batch counted lower", {purchased}, 10, "TAB", "5", {},
         {"B1|2027-01-31|5"}, {}, {"TAB|B1|-5"}},
        {"a purchased batch counted higher", {purchased}, 10, "TAB", "15", {},
         {"B1|2027-01-31|15"}, {}, {"TAB|B1|5"}},
        {"a purchased batch counted at 0", {purchased}, 10, "TAB", "0", {},
         {"B1|2027-01-31|0"}, {}, {"TAB|B1|-10"}},
        {"an opening batch sold from",
         {openedTen,
          QStringLiteral("INSERT INTO SaleItems (IssueSlipNo, ItemCode, Category, BatchNo, Quantity)"
                         " VALUES (1, 'IT101', 'TAB', 'B1', 4)")},
         6, "TAB", "5", {}, {"B1|2027-01-31|5"}, {"B1|TAB|10|70|2027-01-31"}, {"TAB|B1|-1"}},
        {"an opening batch counted before", {openedTen,
          QStringLiteral("INSERT INTO StockMovement (MoveDate, Category, ItemCode, BatchNo,"
                         " Kind, RefNo, Quantity) VALUES ('2026-04-01', 'TAB', 'IT101', 'B1',"
                         " 'CORRECTION', '', -2)")},
         8, "TAB", "9", {}, {"B1|2027-01-31|9"}, {"B1|TAB|10|70|2027-01-31"},
         {"TAB|B1|-2", "TAB|B1|1"}},
        {"another category's opening batch", {openedTen}, 10, "CAP", "4",
         QStringLiteral("Batch B1 of item IT101 belongs to category TAB: please give this line"
                        " another batch number."),
         {"B1|2027-01-31|10"}, {"B1|TAB|10|70|2027-01-31"}, {}},
        {"another category's purchased batch, sold out", {purchased}, 0, "CAP", "4",
         QStringLiteral("Batch B1 of item IT101 belongs to category TAB: please give this line"
                        " another batch number."),
         {"B1|2027-01-31|0"}, {}, {}},
        {"another category's empty batch no document names", {}, 0, "CAP", "4", {},
         {"B1|2028-03-13|4"}, {"B1|CAP|4|80|2028-03-13"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        for (const char *table :
             {"LocationItem", "OpeningStock", "PurchaseItems", "SaleItems", "StockMovement"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // B1's row exists in every case and names no category. A purchase line ties it to TAB even
        // at a stock of 0, whereas with no document and no opening row CAP may take it over.
        exec(QStringLiteral("INSERT INTO LocationItem VALUES ('2027-01-31', 'B1', 'IT101', ?)"),
             {c.held});
        for (const QString &statement : c.before)
            exec(statement);
        const ActionResult result = OpeningBatches(db()).add(
            {QStringLiteral("IT101"), QLatin1String(c.category), typed("80"), QStringLiteral("B1"),
             QDate(2028, 3, 13), typed(c.typed)});
        EXPECT_EQ(result.message(), c.refusal);
        EXPECT_EQ(result.done, c.refusal.isEmpty());
        if (!result.done) {
            // The batch number is what the user has to change, so the focus goes there and not to
            // the quantity.
            EXPECT_EQ(result.focus, QStringLiteral("txtBatch"));
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo, Location, Quantity FROM LocationItem")),
                  c.stock);
        EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo, Category, Quantity, Rate, Exp"
                                      " FROM OpeningStock")),
                  c.opening);
        // In order of writing, so a count planted beforehand comes ahead of the one this add logs.
        EXPECT_EQ(rows(QStringLiteral("SELECT Category, BatchNo, Quantity FROM StockMovement"
                                      " WHERE Kind = 'CORRECTION' ORDER BY rowid")),
                  c.counts);
    }
}
