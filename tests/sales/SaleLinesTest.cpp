#include "trade/ItemSearch.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "sales/SaleBillStore.h"

#include "SalesFixture.h"
#include "support/BooksCheck.h"
#include "support/ScriptedMessages.h"
#include "support/TypedLine.h"

#include <QRandomGenerator>

#include <functional>

namespace {

// Slip 42 of DR SHARMA on 12 Dec 2026, not stored yet, with PARACETAMOL 500
// in stock.
class SaleLinesTest : public SalesFixture, public ::testing::Test
{
public:
    SaleLinesTest()
    {
        addParacetamol();
        bill.issueSlip = 42;
        bill.billNo = "R/142";
        bill.doctor = "DR SHARMA";
        bill.billDate = today;
        bill.user = "CLERK";
        bill.totals.discountPercent = typed("0");
        bill.totals.discountAmount = typed("0");
    }

    SaleBillStore store() { return SaleBillStore(db()); }

    // The rows the search lists for `typed`, each as its fields.
    std::vector<QVariantList> search(const QString &typed, bool showZero = false)
    {
        const Rows found = db().select(ItemSearch::sql(showZero), ItemSearch::values(typed, today));
        EXPECT_TRUE(found.ok()) << found.error().toStdString();
        std::vector<QVariantList> result;
        for (int r = 0; r < found.size(); ++r) {
            QVariantList fields;
            for (int c = 0; c < found.at(r).columnCount(); ++c)
                fields << found.at(r).value(c);
            result.push_back(fields);
        }
        return result;
    }

    // The batch pick of the first row for `typed`, with the tax rate.
    void pick(const QString &typed = "PARA", int row = 0)
    {
        const std::vector<QVariantList> rows = search(typed);
        ASSERT_GT(int(rows.size()), row);
        ASSERT_TRUE(line.pickBatch(rows[size_t(row)]));
        ASSERT_TRUE(store().takeLineTax(line).ok());
    }

    void setQuantity(const QString &quantity)
    {
        typeQuantity(line, quantity);
        line.calculate();
    }

    ActionResult add() { return store().addLine(bill, line, ask, today); }

    // The batch's stock and the item's.
    QStringList stock(const QString &code = "P500")
    {
        return rows("SELECT Quantity FROM LocationItem WHERE ItemCode = ?", {code})
            + rows("SELECT Quantity FROM ItemInfo WHERE ItemCode = ?", {code});
    }

    // Every table a line writes, to show that nothing changed.
    QStringList everything()
    {
        QStringList all;
        for (const char *table : {"IssueSlips", "SaleItems", "LocationItem", "ItemInfo",
                                  "PriceHistory", "Sales"})
            all << table << rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        return all;
    }

    void pickGridLine(int row)
    {
        ASSERT_TRUE(store().pickLine(bill, row, line).ok());
        ASSERT_TRUE(line.picked.has_value());
    }

    const QDate today{2026, 12, 12};
    SaleBill bill;
    SaleLineEditor line;
    ScriptedMessages messages;
    SaleBillStore::Ask ask = [](const QString &question) { return Messages::askYesNo(question); };
};

TEST_F(SaleLinesTest, APickedBatchAddedToANewSlip)
{
    pick();
    EXPECT_EQ(line.category, "TAB");
    EXPECT_EQ(line.itemCode, "P500");
    EXPECT_EQ(line.description, "PARACETAMOL 500");
    EXPECT_EQ(line.unit, "10");
    EXPECT_EQ(shown(line.quantity), "10");
    EXPECT_EQ(shown(line.rate), "35");
    EXPECT_EQ(line.batchNo, "B1");
    EXPECT_EQ(line.expiry, QDate(2027, 3, 1));
    EXPECT_EQ(line.taxType, "GST 12");
    EXPECT_EQ(shown(line.total), "35");
    ASSERT_TRUE(store().remQty(line).ok());
    EXPECT_EQ(line.message, " PARACETAMOL 500, Only 20 10 Remaining...");

    setQuantity("15");
    EXPECT_EQ(shown(line.total), "52.5");
    EXPECT_EQ(shown(line.taxAmount), "6.3");

    const ActionResult result = add();
    ASSERT_TRUE(result.done) << result.message().toStdString();
    EXPECT_EQ(result.focus, "TxtDescription");
    EXPECT_TRUE(messages.asked().isEmpty());
    EXPECT_EQ(rows("SELECT IssueSlipNo, CName, IDate, SaleOrder FROM IssueSlips"), QStringList{"42|DR SHARMA|2026-12-12|"});
    EXPECT_EQ(stock(), (QStringList{"18.5", "18.5"}));
    EXPECT_EQ(rows("SELECT * FROM SaleItems"),
              QStringList{"42|TAB|P500|10|15|35|0|0|GST 12|6.3|52.5|2027-03-01|B1|0|35"});
    EXPECT_EQ(rows("SELECT * FROM PriceHistory"), QStringList{"DR SHARMA|TAB|P500|35|0"});
    // The header carries the totals of the lines stored, this one with them.
    EXPECT_EQ(rows("SELECT IssueSlipNo, BillNo, BillAmount, Party, \"user\" FROM Sales"),
              QStringList{"42|R/142|52.5|DR SHARMA|CLERK"});
    // The grid and the totals follow; the editor is ready for the next line.
    ASSERT_EQ(bill.lines.size(), 1u);
    EXPECT_EQ(shown(bill.totals.billAmount), "52.5");
    EXPECT_EQ(line.description, "");
    EXPECT_EQ(shown(line.quantity), "");
    EXPECT_EQ(line.taxType, "GST 12");
    EXPECT_FALSE(line.picked.has_value());
}

TEST_F(SaleLinesTest, MergedChangedAndRemoved)
{
    pick();
    setQuantity("15");
    ASSERT_TRUE(add().done);

    // The same batch again joins the line.
    pick();
    setQuantity("5");
    ASSERT_TRUE(add().done);
    EXPECT_EQ(rows("SELECT Quantity, Total, TotalTax FROM SaleItems"), QStringList{"20|70|8.4"});
    EXPECT_EQ(stock(), (QStringList{"18", "18"}));
    // The header written by the second line holds both lines' total.
    EXPECT_EQ(rows("SELECT BillAmount FROM Sales"), QStringList{"70"});

    // Picked from the grid and changed to 10.
    pickGridLine(0);
    EXPECT_EQ(shown(line.quantity), "20");
    EXPECT_EQ(line.unit, "10");
    EXPECT_EQ(shown(line.total), "70");
    EXPECT_EQ(shown(line.taxAmount), "8.4");
    setQuantity("10");
    ASSERT_TRUE(add().done);
    EXPECT_EQ(rows("SELECT Quantity, Total, TotalTax FROM SaleItems"), QStringList{"10|35|4.2"});
    EXPECT_EQ(stock(), (QStringList{"19", "19"}));

    // Changed to loose tablets: 1 pack back, 5 tablets out.
    pickGridLine(0);
    line.unit = "TAB";
    typeQuantity(line, "5");
    line.rate = typed("3.5");
    line.calculate();
    ASSERT_TRUE(add().done);
    EXPECT_EQ(rows("SELECT Unit, Quantity, Rate, Total FROM SaleItems"),
              QStringList{"TAB|5|3.5|17.5"});
    EXPECT_EQ(stock(), (QStringList{"15", "15"}));

    // Deleted: the 5 tablets come back. The last line of the slip: No keeps
    // the slip and its bill.
    pickGridLine(0);
    messages.answer(Answer::Yes);
    messages.answer(Answer::No);
    const ActionResult deleted = store().deleteLine(bill, line, ask);
    ASSERT_TRUE(deleted.done) << deleted.message().toStdString();
    EXPECT_EQ(messages.asked(),
              (QStringList{"Want to continue...?",
                           "No Item remaining for this issue slip no. Should I delete this slip too?"}));
    EXPECT_EQ(deleted.message(), "Deleted");
    EXPECT_EQ(stock(), (QStringList{"20", "20"}));
    EXPECT_EQ(count("SaleItems"), 0);
    EXPECT_EQ(count("IssueSlips"), 1);
    // The kept bill's header follows its lines: nothing left.
    EXPECT_EQ(rows("SELECT BillAmount, TotalTax, NetAmount FROM Sales"), QStringList{"0|0|0"});
    EXPECT_EQ(bill.issueSlip, 42);
    EXPECT_EQ(bill.doctor, "DR SHARMA");
    EXPECT_FALSE(line.picked.has_value());
}

TEST_F(SaleLinesTest, DeletingTheLastLineAndItsSlip)
{
    pick();
    ASSERT_TRUE(add().done);
    // The bill's postings go with it; another bill's of the same number stay.
    exec("INSERT INTO AccountLedger (Type, BillType, BillNo, AccName) VALUES"
         " ('Sale', 'RETAIL', 'R/142', 'DR SHARMA'), ('Sale', 'RETAIL', 'R/142', 'Sale Accounts'),"
         " ('Sale', 'TAX', 'R/142', 'DR RAO')");
    pickGridLine(0);
    messages.answer(Answer::Yes);
    messages.answer(Answer::Yes);
    const ActionResult deleted = store().deleteLine(bill, line, ask);
    ASSERT_TRUE(deleted.done);
    EXPECT_EQ(deleted.message(), "Deleted");
    EXPECT_EQ(count("IssueSlips"), 0);
    EXPECT_EQ(count("Sales"), 0);
    EXPECT_EQ(rows("SELECT BillType, AccName FROM AccountLedger"), QStringList{"TAX|DR RAO"});
    EXPECT_EQ(stock(), (QStringList{"20", "20"}));
    EXPECT_EQ(bill.issueSlip, 0);
    EXPECT_EQ(bill.doctor, "");
    EXPECT_TRUE(bill.lines.empty());
}

TEST_F(SaleLinesTest, DeleteAskedAndAnsweredNo)
{
    pick();
    ASSERT_TRUE(add().done);
    const QStringList before = everything();

    // Not picked from the grid: nothing to delete.
    pick();
    ActionResult refused = store().deleteLine(bill, line, ask);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message(), "Please select a record from Grid Frist");
    EXPECT_EQ(line.description, "PARACETAMOL 500");

    // No to the question: the line stays, and it is not the slip's last.
    pickGridLine(0);
    const ActionResult kept = store().deleteLine(bill, line, ask);
    EXPECT_EQ(messages.asked(), QStringList{"Want to continue...?"});
    EXPECT_EQ(kept.message(), "");
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(line.picked.has_value());
    EXPECT_EQ(line.description, "");
}

// Neither picked and updated or deleted, nor taken into an equal line by an
// Add: the return keeps naming the one line it took back, as sold.
TEST_F(SaleLinesTest, ALineWithReturnsIsNeitherChangedNorDeleted)
{
    pick();
    ASSERT_TRUE(add().done);
    exec("INSERT INTO Cust_Replacement (IssueSlipNo, BatchNo, ItemCode, Quantity)"
         " VALUES (42, 'B1', 'P500', 2)");
    const QStringList before = everything();
    pickGridLine(0);
    setQuantity("5");
    messages.answer(Answer::Yes);
    for (const ActionResult &result :
         {store().addLine(bill, line, ask, today), store().deleteLine(bill, line, ask)}) {
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), "This line has returns and cannot be changed.");
    }
    line.cancel();
    pick();
    setQuantity("3");
    // Short of stock too: the refusal comes before the question.
    exec("UPDATE LocationItem SET Quantity = 0.1 WHERE ItemCode = 'P500'");
    exec("UPDATE ItemInfo SET Quantity = 0.1 WHERE ItemCode = 'P500'");
    const QStringList shortOfStock = everything();
    const ActionResult equal = add();
    EXPECT_FALSE(equal.done);
    EXPECT_EQ(equal.message(), "This line has returns and cannot be changed.");
    EXPECT_EQ(line.description, "PARACETAMOL 500") << "the editor keeps the line";
    EXPECT_TRUE(messages.asked().isEmpty());
    EXPECT_EQ(everything(), shortOfStock);
    EXPECT_NE(before, shortOfStock);
}

// A return names its line by slip, item and batch: a line of the slip of
// another batch, or of another slip, is no line with returns.
TEST_F(SaleLinesTest, AnAddBesideAReturnedLineIsTaken)
{
    addPurchasedBatch("TAB", "P500", "B2", "10", 35, "2027-05-15", 5);
    exec("UPDATE ItemInfo SET Quantity = Quantity + 5 WHERE ItemCode = 'P500'");
    pick();
    ASSERT_TRUE(add().done);
    exec("INSERT INTO Cust_Replacement (IssueSlipNo, BatchNo, ItemCode, Quantity, Rep_Date,"
         " Total) VALUES (41, 'B1', 'P500', 2, '2026-12-12', 7),"
         " (42, 'B2', 'P500', 1, '2026-12-12', 3.5)");
    pick();
    setQuantity("5");
    const ActionResult merged = add();
    ASSERT_TRUE(merged.done) << merged.message().toStdString();
    EXPECT_EQ(rows("SELECT Quantity FROM SaleItems WHERE IssueSlipNo = 42"), QStringList{"15"});
    expectBooksBalance(db());
}

struct Refusal
{
    const char *name;
    std::function<void(SaleLinesTest &, SaleBill &, SaleLineEditor &)> change;
    QList<Answer> answers;
    const char *asked;
    const char *message;
    const char *focus;
};

class Refusals : public SaleLinesTest, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(Refusals, WriteNothing)
{
    const Refusal &c = GetParam();
    pick();
    setQuantity("15");
    c.change(*this, bill, line);
    for (Answer a : c.answers)
        messages.answer(a);
    const QStringList before = everything();
    const SaleLineEditor typedLine = line;
    const ActionResult result = add();
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message(), c.message);
    EXPECT_EQ(result.focus, c.focus);
    EXPECT_EQ(messages.asked().join("|"), c.asked);
    EXPECT_EQ(everything(), before);
    expectBooksBalance(db());
    EXPECT_EQ(line.description, typedLine.description);
    EXPECT_EQ(shown(line.quantity), shown(typedLine.quantity));
}

INSTANTIATE_TEST_SUITE_P(
    Add, Refusals,
    ::testing::Values(
        Refusal{"NoSlip", [](auto &, auto &b, auto &) { b.issueSlip = 0; }, {}, "",
                "Issue Slip Not Found! Please Make It First...", "CmdNewS"},
        Refusal{"NoDoctor", [](auto &, auto &b, auto &) { b.doctor = "  "; }, {}, "",
                "Invalid Doctor Name", "CmbCustomer"},
        // The batch's own expiry is checked: a later date typed over it sells
        // nothing.
        Refusal{"ExpiredBatchUnderATypedDate",
                [](auto &t, auto &, auto &l) {
                    t.exec("UPDATE LocationItem SET Location = '2026-11-30'");
                    l.expiry = QDate(2027, 12, 1);
                },
                {}, "", "Please Check Exp. Date!", "DTPExp"},
        // Whichever window shows it, a number is one bill's within its type.
        Refusal{"NumberOfAnotherSlip",
                [](auto &t, auto &b, auto &) {
                    t.addSlip(7);
                    t.addBill(7, "RETAIL", "R/142");
                    b.billType = "RETAIL";
                },
                {}, "", "Invoice No. already used by another bill.", "TxtBillNo"},
        Refusal{"NoItem", [](auto &, auto &, auto &l) { l.description = ""; }, {}, "",
                "Please select Item", "TxtDescription"},
        Refusal{"TypedWithoutAPick", [](auto &, auto &, auto &l) { l.itemCode = ""; }, {}, "",
                "Please select Item", "TxtDescription"},
        Refusal{"RateZero", [](auto &, auto &, auto &l) { l.rate = typed("0"); }, {}, "",
                "Please enter valid rate...", "TxtRate"},
        Refusal{"QuantityZero", [](auto &, auto &, auto &l) { typeQuantity(l, "0"); }, {}, "",
                "Please enter quantity data", "TxtQuantity"},
        Refusal{"DiscountPastTheWhole", [](auto &, auto &, auto &l) { l.discountPercent = typed("150"); },
                {}, "", "Please enter valid discount...", "txtDisVal"},
        Refusal{"DiscountBelowNothing", [](auto &, auto &, auto &l) { l.discountPercent = typed("-20"); },
                {}, "", "Please enter valid discount...", "txtDisVal"},
        Refusal{"RateNotANumber", [](auto &, auto &, auto &l) { l.rate = typed("abc"); }, {}, "",
                "Please Enter Valid Rate", "TxtRate"},
        // Past its range, with a fourth decimal, or not a number: never
        // stored as some other figure.
        Refusal{"QuantityBelowNothing", [](auto &t, auto &, auto &) { t.setQuantity("-5"); }, {},
                "", "Please enter quantity data", "TxtQuantity"},
        Refusal{"QuantityTooLarge", [](auto &t, auto &, auto &) { t.setQuantity("1e20"); }, {}, "",
                "Please enter quantity data", "TxtQuantity"},
        Refusal{"QuantityNotANumber", [](auto &t, auto &, auto &) { t.setQuantity("abc"); }, {},
                "", "Please enter quantity data", "TxtQuantity"},
        Refusal{"QuantityFourDecimals", [](auto &t, auto &, auto &) { t.setQuantity("1.2345"); },
                {}, "", "Please enter quantity data", "TxtQuantity"},
        Refusal{"QuantityEmpty", [](auto &t, auto &, auto &) { t.setQuantity(""); }, {}, "",
                "Please enter quantity data", "TxtQuantity"},
        Refusal{"FreeQtyNotANumber", [](auto &, auto &, auto &l) { l.freeQty = typed("abc"); }, {}, "",
                "Please enter a valid Free Qty.", "txtFreeQty"},
        Refusal{"FreeQtyBelowNothing", [](auto &, auto &, auto &l) { l.freeQty = typed("-5"); }, {}, "",
                "Please enter a valid Free Qty.", "txtFreeQty"},
        Refusal{"RateTooLarge", [](auto &, auto &, auto &l) { l.rate = typed("1e20"); }, {}, "",
                "Please Enter Valid Rate", "TxtRate"},
        Refusal{"RateEmpty", [](auto &, auto &, auto &l) { l.rate = typed(""); }, {}, "",
                "Please Enter Valid Rate", "TxtRate"},
        Refusal{"DiscountNotANumber", [](auto &, auto &, auto &l) { l.discountPercent = typed("12 %"); },
                {}, "", "Please enter valid discount...", "txtDisVal"},
        Refusal{"MrpTooLarge", [](auto &, auto &, auto &l) { l.mrp = 1e20; }, {}, "",
                "Please enter a valid MRP.", "TxtRate"},
        // The worked-out discount and tax the user typed over are stored as
        // typed, so a text that is no number or a figure past any amount is
        // refused, never stored as 0 or as itself.
        Refusal{"LineTaxNotANumber", [](auto &, auto &, auto &l) { l.taxAmount = typed("abc"); },
                {}, "", "Please enter a valid Tot. Tax.", "txtMTaxAmount"},
        Refusal{"LineDiscountTooLarge",
                [](auto &, auto &, auto &l) { l.discountAmount = typed("1e20"); }, {}, "",
                "Please enter a valid Tot. Discount.", "txtTotDisc"},
        // A tax the master no longer holds (a file damaged or written
        // elsewhere) has no rate: the line is never charged 0 % for it.
        Refusal{"TaxTheMasterDoesNotHold", [](auto &t, auto &, auto &) { t.exec("DELETE FROM Tax"); },
                {}, "",
                "The tax \"GST 12\" is not in the GST Master: the line cannot be charged it.\n"
                "Add the tax there, or choose another.",
                "CmbmTaxType"},
        Refusal{"DoctorWithoutAnAccount", [](auto &, auto &b, auto &) { b.doctor = "DR O'NEIL"; },
                {}, "", "Party's Record Not Found!", "CmbCustomer"},
        Refusal{"SlipOfAnotherDoctor",
                [](auto &t, auto &, auto &) { t.addSlip(42, "DR RAO"); },
                {Answer::No}, "Do you want to change customer name?",
                "Different Customer Found for the same issue slip No.", "CmbCustomer"},
        Refusal{"ShortStock", [](auto &t, auto &, auto &) { t.setQuantity("201"); }, {Answer::No},
                "Only 20 remaining...\r\nMay I issue the item?", "", "TxtQuantity"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SaleLinesTest, WhatTheChecksLetThrough)
{
    // A batch expiring next month, whatever date was typed; exactly the
    // stock there is; the whole line given away; the slip's doctor changed
    // on Yes.
    addSlip(42, "DR RAO");
    exec("UPDATE LocationItem SET Location = '2027-01-01'");
    pick();
    line.expiry = QDate(2026, 1, 1);
    line.discountPercent = typed("100");
    setQuantity("200");
    messages.answer(Answer::Yes);
    const ActionResult result = add();
    ASSERT_TRUE(result.done) << result.message().toStdString();
    EXPECT_EQ(messages.asked(), QStringList{"Do you want to change customer name?"});
    EXPECT_EQ(rows("SELECT CName, IDate FROM IssueSlips"), QStringList{"DR SHARMA|2026-12-12"});
    EXPECT_EQ(stock(), (QStringList{"0", "0"}));
    EXPECT_EQ(rows("SELECT ExpDate FROM SaleItems"), QStringList{"2027-01-01"});
}

// A bill is in the books from its first line, saved or not: each Add and
// removal posts it at what its header then holds, and a bill left without
// lines posts nothing.
TEST_F(SaleLinesTest, EachLineChangePostsTheBillAtItsHeader)
{
    bill.billType = "RETAIL";
    const auto pairAndHeader = [this] {
        return rows("SELECT AccName, Debit, Credit FROM AccountLedger WHERE BillNo = 'R/142'"
                    " ORDER BY rowid")
               + rows("SELECT NetAmount FROM Sales");
    };
    pick();
    setQuantity("15");
    ASSERT_TRUE(add().done);
    EXPECT_EQ(pairAndHeader(), (QStringList{"DR SHARMA|52|0", "Sale Accounts|0|52", "52"}));
    expectBooksBalance(db());
    pick();
    setQuantity("5");
    ASSERT_TRUE(add().done);
    EXPECT_EQ(pairAndHeader(), (QStringList{"DR SHARMA|70|0", "Sale Accounts|0|70", "70"}));
    expectBooksBalance(db());

    pickGridLine(0);
    messages.answer(Answer::Yes);
    messages.answer(Answer::No); // the slip stays
    ASSERT_TRUE(store().deleteLine(bill, line, ask).done);
    EXPECT_EQ(pairAndHeader(), QStringList{"0"});
    expectBooksBalance(db());
}

TEST_F(SaleLinesTest, AFailureLeavesEveryTableAsItWas)
{
    pick();
    ASSERT_TRUE(add().done);
    exec("CREATE TRIGGER refuse BEFORE INSERT ON PriceHistory"
         " BEGIN SELECT RAISE(ABORT, 'price history locked'); END");
    const QStringList before = everything();
    pick();
    setQuantity("5");
    const ActionResult result = add();
    EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
    EXPECT_TRUE(result.message().contains("The bill line could not be saved."));
    EXPECT_TRUE(result.message().contains("price history locked")) << result.message().toStdString();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(shown(line.quantity), "5");
}

// Adds, changes (quantity and unit) and deletes at random: each item's
// stock stays the sum of its batches.
TEST_F(SaleLinesTest, StockOfTheItemStaysTheSumOfItsBatches)
{
    addPurchasedBatch("TAB", "P500", "B2", "10", 36, "2027-06-30", 30);
    exec("UPDATE ItemInfo SET Quantity = 50 WHERE ItemCode = 'P500'");
    addItem("CAP", "A250", "AMOXY 250", 12, "15");
    addPurchasedBatch("CAP", "A250", "C1", "15", 60, "2027-01-31", 12);
    for (int i = 0; i < 60; ++i)
        messages.answer(Answer::Yes);

    QRandomGenerator random(18);
    const QStringList units{"10", "TAB", "15", "3", "STRIP"};
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        const int what = random.bounded(3);
        if (what == 0 || bill.lines.empty()) {
            const std::vector<QVariantList> batches = search("", true);
            ASSERT_EQ(batches.size(), 3u);
            ASSERT_TRUE(line.pickBatch(batches[size_t(random.bounded(3))]));
            if (random.bounded(2))
                line.unit = units[random.bounded(units.size())];
            setQuantity(QString::number(1 + random.bounded(25)));
            const ActionResult added = add();
            ASSERT_TRUE(added.done) << added.message().toStdString();
        } else if (what == 1) {
            pickGridLine(random.bounded(int(bill.lines.size())));
            line.unit = units[random.bounded(units.size())];
            setQuantity(QString::number(1 + random.bounded(25)));
            const ActionResult changed = add();
            ASSERT_TRUE(changed.done) << changed.message().toStdString();
        } else {
            pickGridLine(random.bounded(int(bill.lines.size())));
            ASSERT_TRUE(store().deleteLine(bill, line, ask).done);
            if (bill.issueSlip == 0) { // the slip went with its last line
                bill.issueSlip = 42;
                bill.doctor = "DR SHARMA";
            }
        }
        // Stock holds shares of a pack: equal means equal but for the
        // arithmetic of doubles.
        EXPECT_EQ(rows("SELECT i.ItemCode, i.Quantity, (SELECT total(l.Quantity)"
                       " FROM LocationItem l WHERE l.ItemCode = i.ItemCode) FROM ItemInfo i"
                       " WHERE abs(i.Quantity - (SELECT total(l.Quantity)"
                       " FROM LocationItem l WHERE l.ItemCode = i.ItemCode)) > 0.000001"),
                  QStringList());
    }
    EXPECT_GT(count("SaleItems"), 0);
}

TEST_F(SaleLinesTest, TheSearch)
{
    // Opening stock of a second item, a batch sold out, a batch with no
    // stock row, an opening row whose opening quantity is 0, apostrophes.
    addItem("TAB", "P650", "PARACETAMOL 650", 8, "15");
    exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
         " VALUES ('OB1', 'TAB', 'P650', 8, 20, '2027-01-20')");
    exec("INSERT INTO LocationItem VALUES ('2027-01-20', 'OB1', 'P650', 8)");
    exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
         " VALUES ('OB0', 'TAB', 'P650', 0, 20, '2027-01-20')");
    exec("INSERT INTO LocationItem VALUES ('2027-01-20', 'OB0', 'P650', 5)");
    addPurchasedBatch("TAB", "P500", "B0", "10", 30, "2026-12-31", 0);
    exec("INSERT INTO PurchaseItems (Category, ItemCode, BatchNo, Unit, MRP, ExpDate)"
         " VALUES ('TAB', 'P500', 'NOROW', '10', 30, '2027-02-01')");
    addItem("TAB", "K1", "KING'S 100%", 4, "10");
    addPurchasedBatch("TAB", "K1", "K'1", "10", 9, "2027-05-01", 4);
    addItem("TAB", "K2", "KINGS 1000", 4, "10");
    addPurchasedBatch("TAB", "K2", "K2", "10", 9, "2027-05-01", 4);

    const auto listed = [this](const QString &typed, bool showZero) {
        QStringList found;
        for (const QVariantList &row : search(typed, showZero))
            found << row.at(ItemSearch::ItemCode).toString() + "/" + row.at(ItemSearch::BatchNo).toString()
                         + "/" + row.at(ItemSearch::Stock).toString();
        return found;
    };
    EXPECT_EQ(listed("para", false), (QStringList{"P500/B1/20", "P650/OB1/8"}));
    EXPECT_EQ(listed("PARA", true), (QStringList{"P500/B0/0", "P500/B1/20", "P650/OB1/8"}));
    EXPECT_EQ(listed("", false),
              (QStringList{"K1/K'1/4", "K2/K2/4", "P500/B1/20", "P650/OB1/8"}));
    EXPECT_EQ(listed("KING'S", false), QStringList{"K1/K'1/4"});
    EXPECT_EQ(listed("KING'S 100%", false), QStringList{"K1/K'1/4"});
    EXPECT_EQ(listed("KING_", false), QStringList());
    EXPECT_EQ(listed("PARACETAMOL 650'", false), QStringList());

    const std::vector<QVariantList> opening = search("PARACETAMOL 6");
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_EQ(opening[0].at(ItemSearch::Pack).toString(), "15");
    // Bought at 20, priced 35: the opening batch sells at the item's price,
    // never at what it cost.
    EXPECT_EQ(opening[0].at(ItemSearch::Mrp).toDouble(), 35);
    ASSERT_TRUE(line.pickBatch(opening[0]));
    EXPECT_EQ(shown(line.rate), "35");
    EXPECT_EQ(opening[0].at(ItemSearch::Tax).toString(), "GST 12");
    EXPECT_EQ(opening[0].at(ItemSearch::Rack).toString(), "R1");

    // A batch whose item code holds an apostrophe is found, and its stock read.
    ASSERT_TRUE(line.pickBatch(search("KING'S")[0]));
    ASSERT_TRUE(store().remQty(line).ok());
    EXPECT_EQ(line.message, " KING'S 100%, Only 4 10 Remaining...");

    // Each half starts from the typed text in description order.
    const QString plan = rows("EXPLAIN QUERY PLAN " + ItemSearch::sql(false), ItemSearch::values("PA"))
                             .join('\n');
    EXPECT_TRUE(plan.contains("ixItemInfoDescription (Description>? AND Description<?)"))
        << plan.toStdString();
    EXPECT_TRUE(plan.contains("ixPurchaseItemsBatch")) << plan.toStdString();
    EXPECT_TRUE(plan.contains("ixOpeningStockItem")) << plan.toStdString();
    EXPECT_TRUE(plan.contains("ixLocationItemBatch")) << plan.toStdString();
}

// Single tablets of a strip leave a fraction of it; both halves of the search
// and the stock message show it at two decimals.
TEST_F(SaleLinesTest, AFractionOfAPackShowsAtTwoDecimals)
{
    const double twoThirds = 2.0 / 3;
    exec("UPDATE LocationItem SET Quantity = ?", {twoThirds});
    addItem("TAB", "P650", "PARACETAMOL 650", twoThirds, "15");
    exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
         " VALUES ('OB1', 'TAB', 'P650', 1, 20, '2027-01-20')");
    exec("INSERT INTO LocationItem VALUES ('2027-01-20', 'OB1', 'P650', ?)", {twoThirds});

    QStringList listed;
    for (const QVariantList &row : search("PARA"))
        listed << row.at(ItemSearch::BatchNo).toString() + "/" + row.at(ItemSearch::Stock).toString();
    EXPECT_EQ(listed, (QStringList{"B1/0.67", "OB1/0.67"}));

    pick();
    ASSERT_TRUE(store().remQty(line).ok());
    EXPECT_TRUE(line.message.contains(", Only 0.67 ")) << line.message.toStdString();
}

TEST_F(SaleLinesTest, APickThatCannotFillTheEditor)
{
    const std::vector<QVariantList> rows = search("PARA");
    QVariantList noExpiry = rows[0];
    noExpiry[ItemSearch::Expiry] = QVariant();
    EXPECT_FALSE(line.pickBatch(noExpiry));
    EXPECT_EQ(line.batchNo, "B1"); // the steps before the expiry are done
    EXPECT_FALSE(line.pickBatch({}));
}

TEST_F(SaleLinesTest, TheItemCodeLookUp)
{
    exec("INSERT INTO UnitMaster VALUES ('10', 'TAB', 10)");
    line.category = "TAB";
    line.itemCode = "P500";
    line.batchNo = "B1";
    typeQuantity(line, "10");
    ASSERT_TRUE(store().lookUpItem(line, "DR SHARMA").ok());
    EXPECT_EQ(line.description, "PARACETAMOL 500");
    EXPECT_EQ(shown(line.rate), "35");
    EXPECT_EQ(line.unit, "10");
    EXPECT_EQ(shown(line.total), "35");
    EXPECT_EQ(line.message, " PARACETAMOL 500, Only 20 10 Remaining...");

    // The doctor's last price wins over the item's.
    exec("INSERT INTO PriceHistory VALUES ('DR SHARMA', 'TAB', 'P500', 33, 5)");
    ASSERT_TRUE(store().lookUpItem(line, " DR SHARMA ").ok());
    EXPECT_EQ(shown(line.rate), "33");
    EXPECT_EQ(shown(line.discountPercent), "5");

    // A sub-unit of the item's unit: the rate of one tablet.
    line.unit = "TAB";
    ASSERT_TRUE(store().unitRate(line).ok());
    EXPECT_EQ(shown(line.rate), "3.5"); // shown as every figure is

    // No such item empties the line; its tax rate goes to 0.
    line.taxRate = 12;
    line.itemCode = "O'NO";
    ASSERT_TRUE(store().lookUpItem(line, "DR SHARMA").ok());
    EXPECT_EQ(line.description, "");
    EXPECT_EQ(shown(line.rate), "");
    EXPECT_EQ(line.taxRate, 0);
}

// An order names no batch: its line sells from the item's batch of the
// earliest expiry that has stock and that the bill takes today (its month
// not begun before the day), with that batch's expiry and MRP, whatever the
// editor held; without one it is refused, saying why. Added, it moves that
// batch with the item.
TEST_F(SaleLinesTest, AnOrderLineSellsFromTheFirstBatchTheBillTakes)
{
    exec("INSERT INTO SO (SONo, SDate, CName, Location) VALUES ('SO1', '2026-12-01', 'DR SHARMA', 'Main')");
    exec("INSERT INTO SODetails VALUES ('SO1', 'TAB', 'P500', 2, 35, '10', 0, 0)");
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (42, 'DR SHARMA', '2026-12-12', 'SO1')");
    bill.saleOrder = "SO1";
    const SaleBillStore::SaleOrder order = **store().LoadSO(bill);
    const auto take = [&] {
        SaleLineEditor taken;
        taken.batchNo = "LEFT";
        taken.expiry = QDate(2027, 6, 1);
        taken.mrp = 99;
        messages.answer(Answer::Yes);
        const ActionResult result = store().takeOrderLine(bill, order, 0, taken, ask, today);
        return result.message()
               + (result.done ? QStringLiteral("%1 %2 %3").arg(taken.batchNo,
                                                              Dates::toStored(taken.expiry),
                                                              Numbers::numberText(taken.mrp))
                              : QString());
    };
    const struct
    {
        const char *name;
        const char *batch; // a batch added before the take: code, MRP, expiry, stock
        double mrp;
        const char *expiry;
        double stock;
        const char *taken;
    } cases[] = {
        {"the only batch", nullptr, 0, nullptr, 0, "B1 2027-03-01 35"},
        {"an earlier batch with no stock", "B0", 30, "2027-01-31", 0, "B1 2027-03-01 35"},
        {"an earlier batch whose month has begun", "BX", 30, "2026-12-31", 6, "B1 2027-03-01 35"},
        {"an earlier batch the bill takes", "B2", 32, "2027-02-10", 3, "B2 2027-02-01 32"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.batch)
            addPurchasedBatch("TAB", "P500", c.batch, "10", c.mrp, c.expiry, c.stock);
        EXPECT_EQ(take(), QString::fromLatin1(c.taken));
    }
    exec("UPDATE LocationItem SET Quantity = 0 WHERE BatchNo IN ('B1', 'B2')");
    EXPECT_EQ(take(), QStringLiteral("PARACETAMOL 500 has no batch in stock that has not expired:"
                                     " the order's line cannot be sold."));

    exec("UPDATE LocationItem SET Quantity = 0 WHERE BatchNo <> 'B1'");
    exec("UPDATE LocationItem SET Quantity = 20 WHERE BatchNo = 'B1'");
    messages.answer(Answer::Yes);
    ASSERT_TRUE(store().takeOrderLine(bill, order, 0, line, ask, today).done);
    const ActionResult added = add();
    ASSERT_TRUE(added.done) << added.message().toStdString();
    EXPECT_EQ(rows("SELECT BatchNo, ExpDate, Quantity FROM SaleItems"),
              QStringList{"B1|2027-03-01|2"});
    EXPECT_EQ(rows("SELECT Quantity FROM LocationItem WHERE BatchNo = 'B1'"),
              rows("SELECT Quantity FROM ItemInfo"));
    EXPECT_NE(rows("SELECT Quantity FROM ItemInfo"), QStringList{"20"});
    expectBooksBalance(db());
}

TEST_F(SaleLinesTest, TheSaleOrderFrame)
{
    exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR RAO', 'Doctor')");
    exec("INSERT INTO SO (SONo, SDate, CName, Location) VALUES ('SO1', '2026-12-01', 'DR RAO', 'Main')");
    exec("INSERT INTO SODetails VALUES ('SO1', 'TAB', 'P500', 5, 35, '10', 10, 17.5)");
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (42, 'DR SHARMA', '2026-12-12', 'SO1')");
    addBill(42, "RETAIL", "R/142");
    SaleBill loaded = *store().load(SaleBill(), 42);
    EXPECT_EQ(loaded.saleOrder, "SO1");
    const auto order = store().LoadSO(loaded);
    ASSERT_TRUE(order.ok() && order->has_value());
    EXPECT_EQ(loaded.doctor, "DR RAO");
    const SaleBillStore::SaleOrder &so = **order;
    ASSERT_EQ(so.lines.size(), 1u);
    EXPECT_EQ(so.lines[0].description, "PARACETAMOL 500");
    EXPECT_EQ(so.lines[0].amount, 157.5);

    // No: the editor stays as it was.
    line.description = "TYPED";
    line.category = "X";
    EXPECT_FALSE(store().takeOrderLine(loaded, so, 0, line, ask).done);
    EXPECT_EQ(line.description, "TYPED");
    EXPECT_EQ(line.category, "X");

    messages.answer(Answer::Yes);
    const ActionResult taken = store().takeOrderLine(loaded, so, 0, line, ask);
    ASSERT_TRUE(taken.done);
    EXPECT_EQ(taken.focus, "CmdAdd");
    EXPECT_EQ(line.itemCode, "P500");
    EXPECT_EQ(line.description, "PARACETAMOL 500");
    EXPECT_EQ(shown(line.quantity), "5");
    EXPECT_EQ(shown(line.rate), "35");
    EXPECT_EQ(shown(line.discountPercent), "10");
    EXPECT_EQ(line.unit, "10");
    EXPECT_TRUE(line.itemFixed);
    EXPECT_EQ(line.message, " PARACETAMOL 500,  Only 20 10 Remaining.. At Main ");

    // With no slip open the category is emptied and nothing else happens.
    loaded.issueSlip = 0;
    SaleLineEditor other;
    other.category = "X";
    messages.answer(Answer::Yes);
    EXPECT_FALSE(store().takeOrderLine(loaded, so, 0, other, ask).done);
    EXPECT_EQ(other.category, "");
    EXPECT_EQ(other.itemCode, "");

    // A slip with no order shows no frame.
    SaleBill plain = bill;
    plain.saleOrder = "SO9";
    const auto none = store().LoadSO(plain);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
    EXPECT_EQ(plain.doctor, "DR SHARMA");
}

} // namespace
