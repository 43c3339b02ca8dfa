/*
 * Saves one retail sale bill through SaleBillStore and checks what reaches the tables of a test
 * database. The fixture builds the bill in memory, adding its line through the store, and the
 * tests then change the bill or the database, call save and compare rows read back with SQL. The
 * bill is shared state: a save also writes back into it, so later steps see trimmed names and
 * recalculated totals. The tests cover first and repeated saves, refusals, a failure partway,
 * deletion, and a long random run that ends with the books balanced.
 */
#include "sales/SaleBillStore.h"

#include "SalesFixture.h"
#include "trade/ItemSearch.h"
#include "support/BooksCheck.h"
#include "support/ScriptedMessages.h"
#include "support/TypedLine.h"

#include <QRandomGenerator>

#include <functional>
#include <map>
#include <utility>

namespace {

// Slip 42, "R/142" of DR SHARMA on 12 Dec 2026 for the clerk: fifteen
// PARACETAMOL 500 at 35 (52.50), no bill tax, net 52, paid in full.
class SaleBillSaveTest : public SalesFixture, public ::testing::Test
{
public:
    SaleBillSaveTest()
    {
        // The batch B1 has to exist before addLine below, which looks it up through the item
        // search.
        addParacetamol();
        bill.issueSlip = 42;
        bill.billNo = "R/142";
        bill.doctor = "DR SHARMA";
        bill.billDate = QDate(2026, 12, 12);
        bill.billTime = "10:15:00 AM";
        bill.user = "CLERK";
        bill.paymentAccount = "Cash";
        bill.totals.discountPercent = typed("0");
        bill.totals.discountAmount = typed("0");
        addLine("B1", "15");
        // Comes after the line is added, since the payment is taken from the net payable: 52, not
        // the 0 of a bill without lines.
        bill.totals.fullPaid();
    }

    // Each call makes a new store, so nothing passes from one step to the next except through the
    // database and the bill.
    SaleBillStore store() { return SaleBillStore(db()); }

    // A batch of the search added as a new line of `quantity` packs.
    void addLine(const QString &batch, const QString &quantity)
    {
        // An empty search text is used because the batch is picked by its number in the loop, not
        // by the item's name.
        const Rows found = db().select(ItemSearch::sql(false), ItemSearch::values(""));
        ASSERT_TRUE(found.ok()) << found.error().toStdString();
        for (int r = 0; r < found.size(); ++r) {
            if (found.at(r).text(ItemSearch::BatchNo) != batch)
                continue;
            // The whole row is copied in the search's column order, which is the order pickBatch
            // gets the fields in.
            QVariantList fields;
            for (int c = 0; c < found.at(r).columnCount(); ++c)
                fields << found.at(r).value(c);
            SaleLineEditor line;
            ASSERT_TRUE(line.pickBatch(fields));
            // The tax is read once the batch has set the item, and before calculate works out the
            // line's figures.
            ASSERT_TRUE(store().takeLineTax(line).ok());
            typeQuantity(line, quantity);
            line.calculate();
            // The date is a fixed one, so the outcome does not change with the day the tests are
            // run. Any question the store asks is answered Yes.
            const ActionResult added = store().addLine(bill, line, yes, QDate(2026, 12, 12));
            ASSERT_TRUE(added.done) << added.message().toStdString();
            // The first row of the batch is enough. Leaving the loop without this return means the
            // batch was not found, and the FAIL below reports it.
            return;
        }
        FAIL() << "no batch " << batch.toStdString();
    }

    // The store gets the fixture's own bill, not a copy, and so can correct it: the tests read
    // grNo, the doctor and the totals from it afterwards.
    ActionResult save() { return store().save(bill); }

    // Every table the save writes, to show what changed.
    QStringList everything(const QStringList &tables = {"IssueSlips", "Sales", "AccountLedger",
                                                        "BalanceSheet", "tmpSaleItems",
                                                        "SaleItems", "LocationItem", "ItemInfo"})
    {
        // Table names go into the list between the rows, so a row that left one table and turned
        // up in another still makes two snapshots differ.
        QStringList all;
        for (const QString &table : tables) {
            // A save writes the bill's header again, which gives the bill a
            // new revision even where nothing in it changed.
            const QString columns = table == QLatin1String("IssueSlips")
                ? QStringLiteral("IssueSlipNo, CName, IDate, SaleOrder, DocumentIdentity")
                : QStringLiteral("*");
            all << table
                << rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns, table));
        }
        return all;
    }

    // Rows come in the order they were inserted, so the expected lists also fix that the party's
    // row stands before the sale account's.
    QStringList postings() { return rows("SELECT * FROM AccountLedger ORDER BY rowid"); }

    // Public because the refusal cases change it from lambdas outside the class.
    SaleBill bill;
    ScriptedMessages messages;
    // Initialised before the constructor's body runs, which already needs it for its call of
    // addLine.
    SaleBillStore::Ask yes = [](const QString &) { return true; };
};

TEST_F(SaleBillSaveTest, ScenarioAStoresTheHeaderTheSlipThePairAndThePrintTable)
{
    // The print table holds one bill at a time: this row of slip 7 must be gone after the save, as
    // the expected rows below hold slip 42 alone.
    exec("INSERT INTO tmpSaleItems (IssueSlipNo, SrNo) VALUES ('7', '1')"); // an earlier bill's
    const ActionResult saved = save();
    ASSERT_TRUE(saved.done) << saved.message().toStdString();
    EXPECT_EQ(saved.message(), "");

    // The bill amount keeps its half, 52.5, while the net payable is the whole number 52. A later
    // test has 53.5 become 54, so a half goes to the even number.
    EXPECT_EQ(rows("SELECT * FROM Sales"),
              QStringList{"42|R/142|2026-12-12|0|0|||0|52|RETAIL|TAX|0|0||10:15:00 AM|||||"
                          "|0|Cash|0|52.5|52|CLERK|DR SHARMA"});
    EXPECT_EQ(rows("SELECT IssueSlipNo, CName, IDate, SaleOrder FROM IssueSlips"), QStringList{"42|DR SHARMA|2026-12-12|"});
    // Both amounts are 0 because they hold bill tax plus charges, and this bill has neither.
    EXPECT_EQ(rows("SELECT * FROM BalanceSheet"),
              QStringList{"1|Current Liabilities|0|Current Assets|0|Sale|42"});
    EXPECT_EQ(postings(),
              (QStringList{"2026-12-12|Sale|RETAIL|R/142|Doctor|DR SHARMA|52|0",
                           "2026-12-12|Sale|RETAIL|R/142|Sale Accounts|Sale Accounts|0|52"}));
    // Fifteen tablets from packs of 10 at 35 are 1.5 x 35 = 52.5. The 12 % line tax on that, 6.3,
    // is shown beside the total and not added to it.
    EXPECT_EQ(rows("SELECT * FROM tmpSaleItems"),
              QStringList{"42|1|PARACETAMOL 500|15|35|0|52.5|10|P500|GST 12|6.3|B1|03-27|"});
    // The rows above read the same whether a figure is stored as text or as a number, so the
    // storage type is asked for separately.
    EXPECT_EQ(rows("SELECT typeof(Quantity), typeof(Total) FROM tmpSaleItems"),
              QStringList{"text|text"});
    expectBooksBalance(db());

    // Saved again unchanged: one more BalanceSheet row, nothing else.
    const QStringList before = everything({"IssueSlips", "Sales", "AccountLedger", "tmpSaleItems"});
    ASSERT_TRUE(save().done);
    EXPECT_EQ(everything({"IssueSlips", "Sales", "AccountLedger", "tmpSaleItems"}), before);
    // BalanceSheet is added to by each save, while the other tables have their rows for the bill
    // replaced. That is why it is left out of the comparison above.
    EXPECT_EQ(count("BalanceSheet"), 2);
}

TEST_F(SaleBillSaveTest, WhatChangedAfterTheLastLineReachesTheBooks)
{
    // The first save stores the bill, so the second has to replace rows that already exist.
    ASSERT_TRUE(save().done);
    // A second line, 10 % off, carrying cost, 40 paid, a bill tax and the
    // patient; the date moves on.
    addPurchasedBatch("TAB", "P500", "B2", "10", 35, "2027-06-30", 10);
    // The item's own quantity is raised by the ten that the new batch brings, to keep it equal to
    // the sum of its batches for the books check.
    exec("UPDATE ItemInfo SET Quantity = Quantity + 10 WHERE ItemCode = 'P500'");
    exec("INSERT INTO Tax (description, tax) VALUES ('GST 5', 5)");
    addLine("B2", "10");
    bill.totals.discountPercent = typed("10");
    // With this set the percent gives the amount, here 10 % of 87.5 = 8.75. The next test leaves
    // it unset, and there a typed amount of 2.5 stands although the percent is 0.
    bill.discountPercentEdited = true;
    bill.totals.charges = typed("5.5");
    bill.taxType = "GST 5";
    // Brings the rate of GST 5 into the totals, so it must run before recompute uses that rate.
    ASSERT_TRUE(store().takeBillTax(bill).ok());
    bill.recompute();
    // Entered after recompute so that the amount due is worked out from the new net payable: 88 -
    // 40 = 48.
    bill.totals.payment = typed("40");
    bill.totals.paymentChanged();
    // The apostrophe would break the statement if the name were pasted into the SQL instead of
    // bound as a value.
    bill.patient = "RAM O'BRIEN";
    bill.billDate = QDate(2026, 12, 13);
    // 87.5 less 8.75 is 78.75, 5 % tax on that is 3.94, and 5.5 of charges bring it to 88.19,
    // rounded to 88.
    ASSERT_EQ(shown(bill.totals.netPayable), "88");

    const ActionResult saved = save();
    ASSERT_TRUE(saved.done) << saved.message().toStdString();
    EXPECT_EQ(rows("SELECT BillDate, DiscountValue, GrNo, PnF, Payment, Patient, Octroi, TotalTax,"
                   " BillAmount, NetAmount FROM Sales"),
              QStringList{"2026-12-13|10|8.75|48|40|RAM O'BRIEN|5.5|3.94|87.5|88"});
    // The save put the discount amount into the bill's grNo as well as into the GrNo column.
    EXPECT_EQ(bill.grNo, "8.75");
    EXPECT_EQ(rows("SELECT IDate FROM IssueSlips"), QStringList{"2026-12-13"});
    // The row of the first save stays as it was. The second holds tax plus charges: 3.94 + 5.5 =
    // 9.44.
    EXPECT_EQ(rows("SELECT LiabilityAmount, AssetAmount, SlipNo FROM BalanceSheet"),
              (QStringList{"0|0|42", "9.44|9.44|42"}));
    // Still two rows, now with the new date and amount: a save replaces the bill's postings and
    // does not add a correcting pair.
    EXPECT_EQ(postings(),
              (QStringList{"2026-12-13|Sale|RETAIL|R/142|Doctor|DR SHARMA|88|0",
                           "2026-12-13|Sale|RETAIL|R/142|Sale Accounts|Sale Accounts|0|88"}));
    EXPECT_EQ(rows("SELECT SrNo, BatchNo, Total FROM tmpSaleItems ORDER BY rowid"),
              (QStringList{"1|B1|52.5", "2|B2|35"}));
    expectBooksBalance(db());
}

// Whatever the totals boxes were left holding, the bill stores and posts the
// figures of its stored lines and its own discount, tax type and charges,
// and the boxes show them after the save.
TEST_F(SaleBillSaveTest, TheBillPostsItsStoredLinesNotItsBoxes)
{
    exec("INSERT INTO Tax (description, tax) VALUES ('GST 5', 5)");
    // These three figures fit neither the lines nor each other, so any of them reaching a table
    // would show at once.
    bill.totals.billAmount = 1000;
    bill.totals.netPayable = 999;
    bill.totals.taxAmount = 77;
    bill.totals.discountAmount = typed("2.5");
    bill.totals.charges = typed("1");
    bill.taxType = "GST 5";
    // The rate box is blank while the tax type is set, so the 5 % has to be read from the Tax
    // table during the save.
    bill.totals.taxPercent = typed("");
    bill.totals.payment = typed("20");

    const ActionResult saved = save();
    ASSERT_TRUE(saved.done) << saved.message().toStdString();
    // 52.5 less 2.5 is 50, with 5 % tax 2.5 and 1 of charges: 53.5, to 54.
    EXPECT_EQ(rows("SELECT BillAmount, GrNo, TotalTax, Octroi, NetAmount, Payment, PnF FROM Sales"),
              QStringList{"52.5|2.5|2.5|1|54|20|34"});
    // One side of each posting is 0, so the sum gives its amount whichever side it is on.
    EXPECT_EQ(rows("SELECT Debit + Credit FROM AccountLedger"), (QStringList{"54", "54"}));
    // The tax of 2.5 and the charges of 1.
    EXPECT_EQ(rows("SELECT LiabilityAmount FROM BalanceSheet"), QStringList{"3.5"});
    EXPECT_EQ(shown(bill.totals.billAmount), "52.5");
    EXPECT_EQ(shown(bill.totals.taxPercent), "5");
    EXPECT_EQ(shown(bill.totals.netPayable), "54");
    EXPECT_EQ(shown(bill.totals.due), "34");
    expectBooksBalance(db());
}

// The old party row was posted under the group Doctor. A save that looked for it under the party's
// present group would miss it and leave a third posting behind.
TEST_F(SaleBillSaveTest, APartyMovedToAnotherGroupIsPostedOnce)
{
    ASSERT_TRUE(save().done);
    exec("UPDATE LedgerGroup SET GroupName = 'Sundry Debtors' WHERE Name = 'DR SHARMA'");
    ASSERT_TRUE(save().done);
    EXPECT_EQ(rows("SELECT AccType, AccName, Debit, Credit FROM AccountLedger ORDER BY rowid"),
              (QStringList{"Sundry Debtors|DR SHARMA|52|0", "Sale Accounts|Sale Accounts|0|52"}));

    // Another doctor on the bill: the party row follows, the bill's
    // postings stay two.
    exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR RAO', 'Doctor')");
    // The spaces around the name must not reach the tables. The checks below find it trimmed in
    // the ledger, the slip, the sale and the bill itself.
    bill.doctor = " DR RAO ";
    ASSERT_TRUE(save().done);
    EXPECT_EQ(rows("SELECT AccType, AccName, Debit, Credit FROM AccountLedger ORDER BY rowid"),
              (QStringList{"Doctor|DR RAO|52|0", "Sale Accounts|Sale Accounts|0|52"}));
    EXPECT_EQ(rows("SELECT CName FROM IssueSlips"), QStringList{"DR RAO"});
    EXPECT_EQ(rows("SELECT Party FROM Sales"), QStringList{"DR RAO"});
    EXPECT_EQ(bill.doctor, "DR RAO");
}

// The old postings carry R/142 while the bill already says R/900, so the save cannot find them by
// the bill's current number alone.
TEST_F(SaleBillSaveTest, ABillNumberedAgainLeavesNoPostingUnderTheOldNumber)
{
    ASSERT_TRUE(save().done);
    bill.billNo = "R/900";
    ASSERT_TRUE(save().done);
    EXPECT_EQ(rows("SELECT DISTINCT BillNo FROM AccountLedger"), QStringList{"R/900"});
    expectBooksBalance(db());
}

// One reason for a save to be refused: a change that spoils a good bill, and the message and field
// the user is then sent to.
struct SaveRefusal
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    // Run after a good save, it may change the bill in memory or, through exec, the database.
    std::function<void(SaleBillSaveTest &)> change;
    const char *message;
    // The name of the input the result asks to put the cursor in.
    const char *focus;
};

// The fixture already brings in testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class SaveRefusals : public SaleBillSaveTest, public ::testing::WithParamInterface<SaveRefusal>
{
};

TEST_P(SaveRefusals, WriteNothing)
{
    const SaveRefusal &c = GetParam();
    ASSERT_TRUE(save().done);
    // The bill now differs from what is stored, so even a partial write by the refused save would
    // change a row.
    bill.totals.payment = typed("10");
    bill.totals.paymentChanged();
    c.change(*this);
    // Taken after the change, so that only the save can make the two snapshots differ.
    const QStringList before = everything();
    const ActionResult result = save();
    EXPECT_FALSE(result.done);
    // Refused means the bill's contents were turned down, as against Failed, which reports a
    // database error.
    EXPECT_EQ(result.outcome, ActionResult::Outcome::Refused);
    EXPECT_EQ(result.message(), c.message);
    EXPECT_EQ(result.focus, c.focus);
    EXPECT_EQ(everything(), before);
}

// The first case is an empty bill, which lacks more than its number, so it also fixes that the
// number is checked first. Several cases set a box without recalculating the totals, so the save
// has to check the typed text itself.
INSTANTIATE_TEST_SUITE_P(
    Save, SaveRefusals,
    ::testing::Values(
        SaveRefusal{"NoBillNumber", [](auto &t) { t.bill = SaleBill(); }, "Please Enter Bill No.",
                "TxtBillNo"},
        SaveRefusal{"BlankBillNumber", [](auto &t) { t.bill.billNo = "  "; }, "Please Enter Bill No.",
                "TxtBillNo"},
        SaveRefusal{"EmptiedDoctor", [](auto &t) { t.bill.doctor = ""; }, "Invalid Doctor Name",
                "CmbCustomer"},
        SaveRefusal{"DoctorsAccountDeleted",
                [](auto &t) { t.exec("DELETE FROM LedgerGroup WHERE Name = 'DR SHARMA'"); },
                "Party's Record Not Found!", "CmbCustomer"},
        SaveRefusal{"NegativePayment",
                [](auto &t) {
                    // A negative amount is a number like any other and gets through
                    // paymentChanged, so it takes a range check in the save to refuse it.
                    t.bill.totals.payment = typed("-100");
                    t.bill.totals.paymentChanged();
                },
                "Please Enter Valid Payment!", "TxtPayment"},
        SaveRefusal{"DoctorWithoutAnAccount", [](auto &t) { t.bill.doctor = "DR O'NEIL"; },
                "Party's Record Not Found!", "CmbCustomer"},
        SaveRefusal{"PaymentNotANumber", [](auto &t) { t.bill.totals.payment = typed("abc"); },
                "Please Enter Valid Payment!", "TxtPayment"},
        SaveRefusal{"PaymentTooLarge", [](auto &t) { t.bill.totals.payment = typed("1e20"); },
                "Please Enter Valid Payment!", "TxtPayment"},
        SaveRefusal{"DiscountPastTheWhole", [](auto &t) { t.bill.totals.discountPercent = typed("101"); },
                "Please enter a valid Discount.", "TxtDiscount"},
        SaveRefusal{"DiscountAmountBelowNothing",
                [](auto &t) { t.bill.totals.discountAmount = typed("-5"); },
                "Please enter a valid Discount.", "TxtTotalDiscount"},
        SaveRefusal{"ChargesNotANumber", [](auto &t) { t.bill.totals.charges = typed("12 Rs"); },
                "Please enter a valid Carrying Cost.", "TxtOctroi"},
        SaveRefusal{"ChargesTooLarge", [](auto &t) { t.bill.totals.charges = typed("1e20"); },
                "Please enter a valid Carrying Cost.", "TxtOctroi"},
        SaveRefusal{"NewBillWithoutLines",
                [](auto &t) {
                    // Slip 43 was never stored, so the message is about the missing slip. A stored
                    // slip that has lost its lines gets another message, as the next test shows.
                    t.bill.issueSlip = 43;
                    t.bill.billNo = "R/143";
                    t.bill.lines.clear();
                },
                "Issue Slip Not Found! Please Make It First...", "CmdNewS"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SaleBillSaveTest, AStoredBillWhoseLinesWereAllRemoved)
{
    ASSERT_TRUE(save().done);
    SaleLineEditor line;
    ASSERT_TRUE(store().pickLine(bill, 0, line).ok());
    // std::exchange hands back the old value and leaves false, so the first question gets Yes and
    // any later one No.
    bool first = true;
    // Yes to the delete, No to deleting the slip.
    const ActionResult deleted =
        store().deleteLine(bill, line, [&](const QString &) { return std::exchange(first, false); });
    ASSERT_TRUE(deleted.done) << deleted.message().toStdString();
    ASSERT_TRUE(bill.lines.empty());
    // The bill sells nothing now: its sale pair went with its last line.
    EXPECT_EQ(count("AccountLedger"), 0);
    // Charges alone make the net payable 12, so the refusal below must come from the missing lines
    // and not from an amount of zero.
    bill.totals.charges = typed("12");
    bill.recompute();
    ASSERT_EQ(shown(bill.totals.netPayable), "12");

    // Nothing to bill: the save is refused and writes nothing.
    const QStringList before = everything();
    const ActionResult saved = save();
    EXPECT_EQ(saved.outcome, ActionResult::Outcome::Refused);
    EXPECT_EQ(saved.message(), "Please add at least one item.");
    EXPECT_EQ(saved.focus, "TxtDescription");
    EXPECT_EQ(everything(), before);
    expectBooksBalance(db());
}

TEST_F(SaleBillSaveTest, AFailingPrintTableLeavesEveryTableAsItWas)
{
    ASSERT_TRUE(save().done);
    // RAISE(ABORT) undoes only the statement that fired the trigger. What the save wrote before it
    // goes back only if the whole save is one transaction.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON tmpSaleItems"
         " BEGIN SELECT RAISE(ABORT, 'print table locked'); END");
    // The new payment and date would show in the Sales and ledger rows if any part of the save
    // were kept.
    bill.totals.payment = typed("20");
    bill.totals.paymentChanged();
    bill.billDate = QDate(2026, 12, 14);
    const QStringList before = everything();
    const ActionResult result = save();
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
    EXPECT_EQ(result.title, "Error");
    // The message opens with the store's own sentence and also carries the database's text.
    EXPECT_TRUE(result.message().startsWith("The bill could not be saved."));
    EXPECT_TRUE(result.message().contains("print table locked")) << result.message().toStdString();
    EXPECT_EQ(everything(), before);
}

TEST_F(SaleBillSaveTest, ASavedBillDeletedWithItsSlipLeavesNothingOfIt)
{
    ASSERT_TRUE(save().done);
    SaleLineEditor line;
    ASSERT_TRUE(store().pickLine(bill, 0, line).ok());
    // Yes to both questions, the line and then the slip, so the header, the sale and its postings
    // go along with the last line.
    ASSERT_TRUE(store().deleteLine(bill, line, yes).done);
    for (const char *table : {"IssueSlips", "Sales"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(rows("SELECT * FROM AccountLedger WHERE BillNo = 'R/142'"), QStringList());
    expectBooksBalance(db());
}

// A month of bills through the service: new invoices of two doctors (one
// moved between groups), lines added, changed and deleted, bills saved and
// saved again, slips deleted with their last line. Every saved bill has its
// pair at its net payable, and the books balance.
TEST_F(SaleBillSaveTest, AMonthOfBillsKeepsTheBooksBalanced)
{
    // Drops what the fixture's constructor stored, so the counts at the end are of this month's
    // bills alone.
    exec("DELETE FROM SaleItems");
    exec("DELETE FROM Sales");
    exec("DELETE FROM IssueSlips");
    exec("DELETE FROM PriceHistory");
    exec("UPDATE settings SET RetailInvoiceMode = 'AUTO', RetailInvoicePrefix = 'R/',"
         " RetailNoStart = 100, issueslipno = 1");
    exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR RAO', 'Sundry Debtors')");
    // Raised before AMOXY 250 is added, which keeps its own 3000. At most 60 bills x 4 lines x 9 =
    // 2160 are sold, so neither batch runs out.
    exec("UPDATE LocationItem SET Quantity = 5000");
    exec("UPDATE ItemInfo SET Quantity = 5000");
    addItem("CAP", "A250", "AMOXY 250", 3000, "15");
    addPurchasedBatch("CAP", "A250", "C1", "15", 60, "2027-01-31", 3000);
    const QStringList batches{"B1", "C1"};
    const QStringList doctors{"DR SHARMA", "DR RAO"};

    // The fixed seed gives the same month on each run, so a failure can be repeated.
    QRandomGenerator random(19);
    // Keyed by slip, so a bill saved twice is still one entry.
    std::map<qint64, QString> saved; // slip: its bill number
    bool answer = true;
    const SaleBillStore::Ask ask = [&](const QString &) { return answer; };
    for (int day = 1; day <= 30; ++day) {
        for (int n = 0; n < 2; ++n) {
            SCOPED_TRACE(QString("day %1 bill %2").arg(day).arg(n).toStdString());
            bill = SaleBill();
            ASSERT_TRUE(store().newInvoice(bill, "CLERK").done);
            bill.billDate = QDate(2026, 11, day);
            bill.doctor = doctors[random.bounded(2)];
            // bounded(4) gives 0 to 3, so a bill has one to four lines, each of 1 to 9.
            for (int l = 0, lines = 1 + random.bounded(4); l < lines; ++l)
                addLine(batches[random.bounded(2)], QString::number(1 + random.bounded(9)));
            if (random.bounded(3) == 0) { // a line changed
                SaleLineEditor line;
                ASSERT_TRUE(store().pickLine(bill, 0, line).ok());
                typeQuantity(line, QString::number(1 + random.bounded(9)));
                line.calculate();
                answer = true;
                ASSERT_TRUE(store().addLine(bill, line, ask, QDate(2026, 11, 1)).done);
            }
            // A discount of 0, 5 or 10 percent.
            bill.totals.discountPercent = random.bounded(3) * 5;
            bill.discountPercentEdited = true;
            bill.recompute();
            // From 0 to 199 whatever the net payable is, so a payment may fall short of it or go
            // past it.
            bill.totals.payment = random.bounded(200);
            bill.totals.paymentChanged();
            ASSERT_TRUE(save().done);
            saved[bill.issueSlip] = bill.billNo;
            if (random.bounded(3) == 0) { // saved again after a change
                // The party changes group between two saves of one bill, so the second save meets
                // a posting made under the other group.
                if (random.bounded(2))
                    exec("UPDATE LedgerGroup SET GroupName = CASE GroupName WHEN 'Doctor'"
                         " THEN 'Sundry Debtors' ELSE 'Doctor' END WHERE Name = 'DR RAO'");
                bill.doctor = doctors[random.bounded(2)];
                bill.totals.charges = random.bounded(20);
                bill.recompute();
                ASSERT_TRUE(save().done);
            }
            if (random.bounded(5) == 0) { // every line deleted, the slip with the last
                // Kept aside because deleting the last line sets the bill's slip to 0, and the
                // entry in saved is found by it.
                const qint64 slip = bill.issueSlip;
                answer = true;
                while (!bill.lines.empty()) {
                    SaleLineEditor line;
                    // Index 0 each time, since a deleted line leaves bill.lines and the next one
                    // moves up.
                    ASSERT_TRUE(store().pickLine(bill, 0, line).ok());
                    ASSERT_TRUE(store().deleteLine(bill, line, ask).done);
                }
                ASSERT_EQ(bill.issueSlip, 0);
                saved.erase(slip);
            }
        }
    }

    // Up to 60 bills are made. This guards against a run that deletes so many that the checks
    // below prove little.
    ASSERT_GT(saved.size(), 30u);
    EXPECT_EQ(count("Sales"), qint64(saved.size()));
    // Two postings a bill, however often it was saved: one more would be left over from an earlier
    // save, one fewer would be lost.
    EXPECT_EQ(count("AccountLedger"), 2 * qint64(saved.size()));
    // Each bill's party is debited its net payable.
    EXPECT_EQ(rows("SELECT s.BillNo FROM Sales s WHERE NOT EXISTS (SELECT 1 FROM AccountLedger a"
                   " WHERE a.Type = 'Sale' AND a.BillType = s.BillType AND a.BillNo = s.BillNo"
                   " AND a.AccName = s.Party AND a.Debit = s.NetAmount)"),
              QStringList());
    expectBooksBalance(db());
}

} // namespace
