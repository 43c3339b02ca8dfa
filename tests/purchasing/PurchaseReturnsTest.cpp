/*
 * Exercises the return of purchased goods to a supplier, from the search for a batch to the stored
 * slip and the lowered stock. A typical test takes an entry from picked(), sends it through
 * give(), which calculates and then makes the return, and compares the tables with a snapshot or
 * with worked figures. The starting stock is shared by the tests: batch B9 holds 12 and B0 holds
 * 88, together the item's 100. A test that changes stock by hand has to change batch and item
 * figures alike, because expectBooksBalance() closes most of them.
 */
#include "PurchaseReturnFixture.h"

#include "support/TypedFigures.h"

namespace {

class PurchaseReturnsTest : public PurchaseReturnFixture, public ::testing::Test
{
public:
    // Builds a new object on each call, so the calculation and the return inside give() run on two
    // separate objects. What one step hands to the next travels in the entry or the database.
    PurchaseReturns returns() { return PurchaseReturns(db()); }

    // Returns the entry with `quantity`, answering the question `yes`.
    ActionResult give(PurchaseReturnEntry &entry, const QString &quantity, bool yes = true)
    {
        entry.quantity = typed(quantity);
        // Calculation is expected to succeed even for figures such as "abc" or "13". The refusals
        // tested below therefore come from makeReturn(), not from this step.
        EXPECT_TRUE(returns().calculate(entry).ok());
        // The callback notes the question before it answers. An empty m_asked after a refusal thus
        // proves that the line was turned down before the user was asked to confirm.
        return returns().makeReturn(entry, [this, yes](const QString &question) {
            m_asked << question;
            return yes;
        });
    }
    QStringList listed(const PurchaseReturns::Query &query)
    {
        // Each row comes back as one string with its columns joined by "|" and a null column
        // written as "<null>", which is the form the expected lines below use.
        return rows(query.sql, query.values);
    }
    // Reduces each found row to invoice, batch, expiry and quantity, such as "INV7/B9/03-26/12",
    // and keeps the order of the search so that tests can check sorting too.
    QStringList batchesFound(const QString &typed, const QString &supplier = "Zen")
    {
        QStringList result;
        for (const QVariantList &row : found(typed, supplier))
            result << row.at(PurchaseReturns::InvNo).toString() + "/"
                          + row.at(PurchaseReturns::Batch).toString() + "/"
                          + row.at(PurchaseReturns::ExpText).toString() + "/"
                          + row.at(PurchaseReturns::Qty).toString();
        return result;
    }

    // Starts empty for each test, since the framework builds a new fixture object every time, but
    // grows across the rounds of a loop. One check after a loop therefore covers all its cases.
    QStringList m_asked;
};

TEST_F(PurchaseReturnsTest, AnEmptyTableProposesSlipOneAndListsNothing)
{
    EXPECT_EQ(*returns().nextSlip(), 1);
    EXPECT_TRUE(returns().slips()->isEmpty());
    EXPECT_TRUE(listed(PurchaseReturns::slipLines(1)).isEmpty());
    EXPECT_TRUE(listed(PurchaseReturns::supplierLines("Zen")).isEmpty());
    // The supplier list does not depend on stored returns: both names are offered while the table
    // of returns is still empty.
    EXPECT_EQ(*returns().suppliers(), (QStringList{"Agra Pharma", "Zen"}));
}

TEST_F(PurchaseReturnsTest, ReturnsAPickedBatchAndLowersBothStocks)
{
    const QList<QVariantList> listedRows = found("PARA");
    ASSERT_EQ(listedRows.size(), 1);
    QStringList shown;
    // Walks the columns by their enum values, so the expected list depends on the enum's order. A
    // column added between Serial and Rack shifts every value after it.
    for (int c = PurchaseReturns::Serial; c <= PurchaseReturns::Rack; ++c)
        shown << listedRows[0].at(c).toString();
    EXPECT_EQ(shown, (QStringList{"", "INV7", "01-Dec-2026", "P1", "PARACIP 500", "STRIP", "B9",
                                  "03-26", "12", "40", "25", "10", "0", "GST 5", "0", "0", "R1"}));

    PurchaseReturnEntry entry = picked();
    // Picking a row proposes the batch's whole stock as the quantity, here 12; the user then
    // lowers it.
    EXPECT_EQ(entry.quantity, 12);
    EXPECT_EQ(entry.invoiceDate, "01-Dec-2026");
    entry.quantity = 4;
    ASSERT_TRUE(returns().calculate(entry).ok());
    // 4 at a rate of 25 make 100, the 10 percent discount takes 10 and leaves 90. No tax is added,
    // because no Tax row matches the line's empty tax type.
    EXPECT_EQ(entry.amount, 100);
    EXPECT_EQ(entry.discountAmount, 10);
    EXPECT_EQ(entry.taxAmount, 0);
    EXPECT_EQ(entry.total, 90);
    EXPECT_FALSE(entry.taxed);
    const ActionResult result = give(entry, "4");
    ASSERT_TRUE(result.done) << result.message().toStdString();
    EXPECT_EQ(m_asked, QStringList{"Want to Return this Item?"});
    EXPECT_EQ(result.message(), "PARACIP 500 with Issue Slip No.: INV7 Return!");
    // The two tens are different figures: Discount holds the percentage and TotalDis the amount
    // taken off, which coincide because the amount is 100. The expiry listed as 03-26 is stored as
    // a full date, the last day of that month.
    EXPECT_EQ(rows("SELECT SR, Rep_Date, Supplier, IssueSlipNo, Batch, ItemCode, Unit, Quantity, MRP, Rate, Discount, TotalDis, TaxType, TaxAmt, Total, Remarks, Exp FROM Comp_Replacement"),
              QStringList{"1|2026-12-12|Zen|INV7|B9|P1|STRIP|4|40|25|10|10||0|90||2026-03-31"});
    // Both stock tables lose the same 4: the batch goes from 12 to 8 and the item from 100 to 96.
    // The other batch keeps its 88, so the batches still add up to the item.
    EXPECT_DOUBLE_EQ(batchStock("B9"), 8);
    EXPECT_DOUBLE_EQ(itemStock("TAB"), 96);
    EXPECT_DOUBLE_EQ(batchStock("B0"), 88);
    // A completed return empties the item part of the entry but keeps slip and supplier, so the
    // next item can go onto the same slip.
    EXPECT_FALSE(entry.pick.has_value());
    EXPECT_EQ(entry.description, "");
    EXPECT_EQ(entry.slip, "1");
    EXPECT_EQ(entry.supplier, "Zen");

    EXPECT_EQ(*returns().slips(), QStringList{"1"});
    EXPECT_EQ(*returns().nextSlip(), 2);
    // Blanks around the slip number are ignored. The result has two layers: ok() says the query
    // ran, has_value() that the slip exists.
    const auto header = returns().slipHeader(" 1 ");
    ASSERT_TRUE(header.ok() && header->has_value());
    EXPECT_EQ((*header)->supplier, "Zen");
    EXPECT_EQ((*header)->date, QDate(2026, 12, 12));
    const QString line = "|12-Dec-2026|INV7|P1|PARACIP 500|STRIP|B9|31-Mar-2026|4|40|25|10|10|90|";
    EXPECT_EQ(listed(PurchaseReturns::slipLines(1)), QStringList{"<null>" + line});
    EXPECT_EQ(listed(PurchaseReturns::supplierLines("Zen")), QStringList{"<null>" + line});
    expectBooksBalance(db());
}

TEST_F(PurchaseReturnsTest, NoWritesNothingAndEmptiesTheLine)
{
    PurchaseReturnEntry entry = picked();
    const QStringList before = everything();
    // Answering no is neither a success nor an error: nothing is done and no message is given. Yet
    // the line is emptied, whereas a refused quantity leaves it in place for correction.
    const ActionResult result = give(entry, "4", false);
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.messages.isEmpty());
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(entry.pick.has_value());
    EXPECT_EQ(entry.description, "");
    EXPECT_FALSE(entry.quantity.has_value());
}

TEST_F(PurchaseReturnsTest, RefusesAFigureOutsideItsRange)
{
    const struct
    {
        // A pointer to member lets each case name the box it spoils, so a single loop can cover
        // MRP, rate and discount.
        std::optional<double> PurchaseReturnEntry::*box;
        const char *typed, *message, *focus;
    } cases[] = {
        {&PurchaseReturnEntry::mrp, "abc", "Please enter a valid MRP.", "TxtMRP"},
        {&PurchaseReturnEntry::rate, "1e20", "Please enter a valid Rate.", "TxtRate"},
        {&PurchaseReturnEntry::rate, "-5", "Please enter a valid Rate.", "TxtRate"},
        {&PurchaseReturnEntry::discountPercent, "101", "Please enter a valid Disc%.", "txtDisVal"},
        {&PurchaseReturnEntry::mrp, "1e20", "Please enter a valid MRP.", "TxtMRP"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        PurchaseReturnEntry entry = picked();
        entry.*c.box = typed(c.typed);
        const QStringList before = everything();
        // The quantity 2 is valid against a stock of 12, so the spoilt box alone can explain the
        // refusal. give() overwrites only the quantity before calculating, which lets the bad
        // figure through to the check.
        const ActionResult result = give(entry, "2");
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(result.focus, c.focus);
        EXPECT_EQ(everything(), before);
        expectBooksBalance(db());
    }
    EXPECT_TRUE(m_asked.isEmpty());
}

TEST_F(PurchaseReturnsTest, RefusesAQuantityOutsideTheBatchsStock)
{
    // With 12 in stock, 13 is the first whole number too many. "1.2345" is within the stock but
    // has four decimals, and "2 tabs" shows that a leading number is not enough.
    for (const char *quantity : {"13", "0", "-1", "abc", "", "1e20", "1.2345", "2 tabs"}) {
        SCOPED_TRACE(quantity);
        PurchaseReturnEntry entry = picked();
        const QStringList before = everything();
        const ActionResult result = give(entry, quantity);
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), "Please Enter Valid Quantity!");
        EXPECT_EQ(result.focus, "TxtQuantity");
        EXPECT_EQ(everything(), before);
        EXPECT_TRUE(entry.pick.has_value()); // the line stays to be mended
    }
    EXPECT_TRUE(m_asked.isEmpty());
}

TEST_F(PurchaseReturnsTest, TheWholeStockGoesBackAndTheBatchLeavesTheSearch)
{
    PurchaseReturnEntry entry = picked();
    ASSERT_TRUE(give(entry, "12").done);
    EXPECT_DOUBLE_EQ(batchStock("B9"), 0);
    EXPECT_DOUBLE_EQ(itemStock("TAB"), 88);
    // A batch with no stock left drops out of the search, so it cannot be picked a second time.
    EXPECT_TRUE(found("PARA").isEmpty());
    expectBooksBalance(db());
}

TEST_F(PurchaseReturnsTest, ABatchHoldingAFractionOfAPackShowsItAtTwoDecimalsAndGoesBackWhole)
{
    // Single tablets sold have left two thirds of a strip in B9.
    const double twoThirds = 2.0 / 3;
    exec("UPDATE LocationItem SET Quantity = ? WHERE BatchNo = 'B9'", {twoThirds});
    // The item figure has to follow the batch: 88 in B0 plus two thirds in B9. Otherwise the
    // balance check at the end would start from unequal books.
    exec("UPDATE ItemInfo SET Quantity = ?", {88 + twoThirds});
    EXPECT_EQ(batchesFound("PARA"), QStringList{"INV7/B9/03-26/0.67"});
    PurchaseReturnEntry entry = picked();
    // The proposed 0.67 is slightly more than the 0.6667 held, yet it has to be accepted, because
    // it is what the user sees as the whole batch.
    EXPECT_EQ(entry.quantity, 0.67);
    ASSERT_TRUE(give(entry, "0.67").done);
    // Compared exactly, not approximately: returning the shown figure must bring the batch to zero
    // and not to about -0.0033.
    EXPECT_EQ(batchStock("B9"), 0);
    EXPECT_DOUBLE_EQ(itemStock("TAB"), 88);
    expectBooksBalance(db());
}

TEST_F(PurchaseReturnsTest, AListShownBeforeAReturnCannotTakeTheBatchBelowNothing)
{
    // Batch B9 bought on two invoices lists twice with its whole stock; both
    // rows are picked from the list as it stood before either return.
    purchase(15, "INV8", "Zen", "2026-12-05");
    purchaseLine(15, "TAB", "P1", "B9", "2026-03-31", 12, 25, 10, 40);
    // The second argument is the row in the found list. Both picks are taken now, while each row
    // still shows 12, so the second is out of date once the first return is made.
    PurchaseReturnEntry first = picked("1", 0);
    PurchaseReturnEntry second = picked("1", 1);
    ASSERT_NE(first.pick->invoice, second.pick->invoice);
    ASSERT_TRUE(give(first, "8").done);
    const QStringList before = everything();
    // The first return left 12 - 8 = 4. Asking for 5 is within the 12 seen when picking but beyond
    // the present stock, so the check has to read the batch again at the time of the return.
    const ActionResult result = give(second, "5");
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message(), "Please Enter Valid Quantity!");
    EXPECT_EQ(everything(), before);
    // The same entry can be given again because a refused quantity keeps its pick.
    ASSERT_TRUE(give(second, "4").done) << "what the batch still holds may go";
    EXPECT_DOUBLE_EQ(batchStock("B9"), 0);
    expectBooksBalance(db());
}

// The slip and the stock take one figure: the quantity as typed, three
// decimals at most; a fourth is refused, since the batch could not lose
// exactly what the slip shows.
TEST_F(PurchaseReturnsTest, StoresTheQuantityAsTypedAndMovesExactlyThat)
{
    // The accepted cases take exactly the typed figure from both stocks: 12 - 0.125 = 11.875 and
    // 100 - 0.125 = 99.875. The refused ones have four or five decimals and leave 12 and 100.
    const struct
    {
        const char *typed;
        const char *stored; // nullptr: refused
        double batch, item;
    } cases[] = {
        {"0.125", "0.125", 11.875, 99.875},
        {"1.062", "1.062", 10.938, 98.938},
        {"0.12549", nullptr, 12, 100},
        {"1.0625", nullptr, 12, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Every round returns the same batch on the same slip, so the stored line has to go first,
        // or the next round would be refused as a repeated return. Both stocks are reset with it.
        exec("DELETE FROM Comp_Replacement");
        exec("UPDATE LocationItem SET Quantity = 12 WHERE BatchNo = 'B9'");
        exec("UPDATE ItemInfo SET Quantity = 100");
        PurchaseReturnEntry entry = picked();
        const ActionResult result = give(entry, c.typed);
        ASSERT_EQ(result.done, c.stored != nullptr) << result.message().toStdString();
        // Read back as text, so a rounding error in the stored quantity would show as extra
        // digits.
        EXPECT_EQ(rows("SELECT Quantity FROM Comp_Replacement"),
                  c.stored ? QStringList{c.stored} : QStringList());
        EXPECT_DOUBLE_EQ(batchStock("B9"), c.batch);
        EXPECT_DOUBLE_EQ(itemStock("TAB"), c.item);
        expectBooksBalance(db());
    }
}

TEST_F(PurchaseReturnsTest, ALineIsReturnedOncePerSlip)
{
    PurchaseReturnEntry entry = picked("1");
    ASSERT_TRUE(give(entry, "2").done);

    // A fresh pick is needed because the successful return emptied the entry. It names the same
    // invoice, batch and slip as before, and that makes it a repeat.
    entry = picked("1");
    const QStringList before = everything();
    const ActionResult again = give(entry, "2");
    EXPECT_FALSE(again.done);
    EXPECT_EQ(again.message(), "Item Already Replaced by Zen!");
    EXPECT_EQ(again.kind, MessageKind::Critical);
    EXPECT_EQ(again.focus, "TxtDescription");
    // Unlike a wrong quantity, a repeated line cannot be mended by typing, and the entry is
    // emptied.
    EXPECT_FALSE(entry.pick.has_value());
    EXPECT_EQ(entry.description, "");
    EXPECT_EQ(everything(), before);

    // The rule holds within one slip: the same batch goes through on slip 2, which leaves 12 - 2 -
    // 2 = 8.
    entry = picked("2");
    ASSERT_TRUE(give(entry, "2").done);
    EXPECT_DOUBLE_EQ(batchStock("B9"), 8);
    expectBooksBalance(db());
}

TEST_F(PurchaseReturnsTest, RefusesALineWithoutAPickedBatchOrSlip)
{
    struct Case
    {
        const char *what;
        std::function<void(PurchaseReturnEntry &)> change;
        QString message;
        QString focus;
    };
    const Case cases[] = {
        {"typed text, nothing picked",
         [](PurchaseReturnEntry &e) {
             // Fills the boxes with the values of a real batch but leaves no pick behind. Matching
             // text alone must not be enough to choose a batch.
             e.clear();
             e.description = "PARACIP 500";
             e.itemCode = "P1";
             e.batchNo = "B9";
             e.invoice = "INV7";
         },
         "Please Slect Item from Grid!", "ListView1"},
        {"an empty description", [](PurchaseReturnEntry &e) { e.description = "  "; },
         "Please Slect Item from Grid!", "ListView1"},
        {"an empty slip", [](PurchaseReturnEntry &e) { e.slip = ""; },
         "Please Enter Valid Slip No.!", "CmbslipNo"},
        {"a slip that is no number", [](PurchaseReturnEntry &e) { e.slip = "1'; --"; },
         "Please Enter Valid Slip No.!", "CmbslipNo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PurchaseReturnEntry entry = picked();
        c.change(entry);
        const QStringList before = everything();
        const ActionResult result = give(entry, "4");
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(result.focus, c.focus);
        EXPECT_EQ(everything(), before);
    }
    EXPECT_TRUE(m_asked.isEmpty());
}

TEST_F(PurchaseReturnsTest, ThePickNotTheEditedBoxesNamesTheBatch)
{
    PurchaseReturnEntry entry = picked();
    // None of these edits may reach the stored line or the stock: the return goes by the invoice,
    // batch and code captured when the row was picked.
    entry.itemCode = "XX";
    entry.batchNo = "B0";
    entry.invoice = "OTHER";
    ASSERT_TRUE(give(entry, "1").done);
    EXPECT_EQ(rows("SELECT IssueSlipNo, Batch, ItemCode FROM Comp_Replacement"),
              QStringList{"INV7|B9|P1"});
    EXPECT_DOUBLE_EQ(batchStock("B9"), 11);
    EXPECT_DOUBLE_EQ(batchStock("B0"), 88);
    expectBooksBalance(db());
}

TEST_F(PurchaseReturnsTest, ListsBatchesByDescriptionThenMonthAndYearText)
{
    batch("B10", "P1", 5);
    purchaseLine(14, "TAB", "P1", "B10", "2027-01-31", 5, 25, 0, 40);
    // B9 bought again on a second invoice: listed for each, with its whole stock.
    purchase(15, "INV8", "Zen", "2026-12-05");
    purchaseLine(15, "TAB", "P1", "B9", "2026-03-31", 6, 24, 0, 40);
    item("TAB", "A1", "ASPIRO", "STRIP", 0);
    item("TAB", "Q1", "PARA QUICK", "STRIP", 0);
    batch("Q9", "Q1", 0); // no stock: not listed
    purchaseLine(14, "TAB", "Q1", "Q9", "2026-01-31", 3, 5, 0, 9);
    // Another supplier's purchase of the item is not Zen's.
    purchase(16, "AG1", "Agra Pharma", "2026-12-06");
    batch("G1", "P1", 0.5);
    purchaseLine(16, "TAB", "P1", "G1", "2026-02-28", 1, 25, 0, 40);
    // Keeps the books level after the added batches: 12 + 88 + 5 + 0.5 = 105.5.
    exec("UPDATE ItemInfo SET Quantity = 105.5 WHERE ItemCode = 'P1'");

    // The expiry sorts as text, month first, so 01-27 comes before 03-26 although it is the later
    // date. Rows that tie on it follow by invoice here.
    EXPECT_EQ(batchesFound("PARA"),
              (QStringList{"INV7/B10/01-27/5", "INV7/B9/03-26/12", "INV8/B9/03-26/12"}));
    EXPECT_EQ(batchesFound("para"), batchesFound("PARA"));
    EXPECT_EQ(batchesFound("ASP"), QStringList{});
    // A percent sign is searched for literally and does not act as a wildcard. Empty text, by
    // contrast, lists everything the supplier has in stock.
    EXPECT_EQ(batchesFound("PARA%"), QStringList{});
    EXPECT_EQ(batchesFound(""), batchesFound("PARA"));
    EXPECT_EQ(batchesFound("PARA").size(), 3);
    // Through the items the same rows come in the same order.
    for (const char *typed : {"", "PARA", "para", "PARA Q", "A", "O'"}) {
        for (const char *supplier : {"Zen", "Agra Pharma"}) {
            SCOPED_TRACE(std::string(typed) + " / " + supplier);
            // The walk may change only how the rows are reached. Since searchFor() chooses between
            // the two, a difference in rows or order would make the list depend on the supplier's
            // number of purchases.
            EXPECT_EQ(found(typed, supplier, PurchaseReturns::Walk::ItemsByDescription),
                      found(typed, supplier));
        }
    }

    // A return from the second invoice lowers the one batch row; the check
    // of a repeated return tells the invoices apart.
    PurchaseReturnEntry entry = picked("1", 2);
    EXPECT_EQ(entry.invoice, "INV8");
    ASSERT_TRUE(give(entry, "2").done);
    // Still slip 1 and batch B9, but invoice INV7, so it does not count as a repeat. The single
    // batch row loses both quantities: 12 - 2 - 3 = 7.
    entry = picked("1", 1);
    EXPECT_EQ(entry.invoice, "INV7");
    ASSERT_TRUE(give(entry, "3").done);
    EXPECT_DOUBLE_EQ(batchStock("B9"), 7);
    EXPECT_EQ(rows("SELECT count(*) FROM LocationItem WHERE BatchNo = 'B9'"), QStringList{"1"});
    expectBooksBalance(db());
}

TEST_F(PurchaseReturnsTest, ASupplierOfManyPurchasesIsSearchedThroughTheItems)
{
    // Tells which walk searchFor() chose by comparing its SQL with that of the walk through the
    // items.
    const auto walkFor = [this](const QString &supplier) {
        const PurchaseReturns::Query query = returns().searchFor(supplier, "PARA");
        return query.sql == PurchaseReturns::search(supplier, "PARA",
                                                    PurchaseReturns::Walk::ItemsByDescription)
                                .sql;
    };
    EXPECT_FALSE(walkFor("Zen"));
    // Numbers from 100 stay clear of the purchases the fixture already has. Only Zen reaches the
    // limit, and Agra Pharma keeping the other walk shows that purchases are counted per supplier.
    for (int pid = 100; pid < 100 + PurchaseReturns::kManyPurchases; ++pid)
        exec("INSERT INTO Purchase (PID, SName, InvNo) VALUES (?, 'Zen', 'X')", {pid});
    EXPECT_TRUE(walkFor("Zen"));
    EXPECT_FALSE(walkFor("Agra Pharma"));
}

TEST_F(PurchaseReturnsTest, AnApostropheIsSearchedForAsTyped)
{
    item("TAB", "O1", "O'NEIL SYRUP", "BTL", 3);
    batch("OB", "O1", 3);
    purchaseLine(14, "TAB", "O1", "OB", "2027-05-31", 3, 10, 0, 20);
    EXPECT_EQ(batchesFound("O'NE"), QStringList{"INV7/OB/05-27/3"});
    // The supplier is matched as one whole name, quotes included, so this text equals no supplier
    // and finds nothing.
    EXPECT_EQ(batchesFound("O'NE", "Zen' OR '1'='1"), QStringList{});
}

TEST_F(PurchaseReturnsTest, ACodeUnderTwoCategoriesMovesThePickedOneAndListsOnce)
{
    // Adds a second item with code P1 under another category. Moving stock by code alone would
    // lower both rows, and joining by code alone would list the line twice.
    item("CAP", "P1", "PARACAP", "CAP", 0);
    PurchaseReturnEntry entry = picked();
    ASSERT_TRUE(give(entry, "4").done);
    EXPECT_DOUBLE_EQ(itemStock("TAB"), 96);
    EXPECT_DOUBLE_EQ(itemStock("CAP"), 0);
    for (const PurchaseReturns::Query &query :
         {PurchaseReturns::slipLines(1), PurchaseReturns::supplierLines("Zen")}) {
        const QStringList lines = listed(query);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].section('|', 4, 4), "PARACIP 500");
        // Totals the listing itself: a line doubled by a join would give 180 instead of 90.
        EXPECT_EQ(rows("SELECT total(Total) FROM (" + query.sql + ")", query.values),
                  QStringList{"90"});
    }
    expectBooksBalance(db());
}

TEST_F(PurchaseReturnsTest, ASlipTextThatIsNoNumberFindsNoSlip)
{
    PurchaseReturnEntry entry = picked();
    ASSERT_TRUE(give(entry, "1").done);
    // Slip 1 exists at this point, so "1'" and "1 OR 1=1" show that the whole text must be a
    // number. Zero is what slipNumber() returns for unusable text and is itself no slip.
    for (const char *text : {"", "abc", "1'", "1 OR 1=1", "0"}) {
        SCOPED_TRACE(text);
        const auto header = returns().slipHeader(text);
        ASSERT_TRUE(header.ok());
        EXPECT_FALSE(header->has_value());
        EXPECT_EQ(PurchaseReturns::slipNumber(text), 0);
    }
}

TEST_F(PurchaseReturnsTest, ATaxRowOfTheTaxTypeAddsItsTax)
{
    // The empty description matches the picked line's empty tax type. Tax is charged after the
    // discount: 5 percent of 90 is 4.5, which brings the total to 94.5.
    exec("INSERT INTO Tax (description, tax) VALUES ('', 5)");
    PurchaseReturnEntry entry = picked();
    entry.quantity = 4;
    ASSERT_TRUE(returns().calculate(entry).ok());
    EXPECT_TRUE(entry.taxed);
    EXPECT_EQ(entry.taxAmount, 4.5);
    EXPECT_EQ(entry.total, 94.5);
    const ActionResult result = returns().makeReturn(entry, [](const QString &) { return true; });
    ASSERT_TRUE(result.done);
    EXPECT_EQ(rows("SELECT TaxType, TaxAmt, Total FROM Comp_Replacement"),
              QStringList{"|4.5|94.5"});
}

TEST_F(PurchaseReturnsTest, AFailedStockMoveLeavesNothingWritten)
{
    // Makes the item's stock update fail inside the database. The unchanged tables then show that
    // the slip line and the batch's stock do not stay written without it.
    exec("CREATE TRIGGER refuseMove BEFORE UPDATE ON ItemInfo"
         " BEGIN SELECT RAISE(ABORT, 'stock is locked'); END");
    PurchaseReturnEntry entry = picked();
    const QStringList before = everything();
    const ActionResult result = give(entry, "4");
    EXPECT_FALSE(result.done);
    // Failed sets a database error apart from a refusal by the rules, and the database's own text
    // reaches the message.
    EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
    EXPECT_TRUE(result.message().contains("stock is locked")) << result.message().toStdString();
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(entry.pick.has_value()); // kept for another try
}

} // namespace
