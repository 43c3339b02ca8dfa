#include "core/AmountInWords.h"
#include "core/Messages.h"
#include "wholesale/WholesaleInvoice.h"

#include "WholesaleFixture.h"
#include "support/BooksCheck.h"
#include "support/PrintedReports.h"
#include "support/ScriptedMessages.h"
#include "support/TypedLine.h"

#include <QRegularExpression>

#include <functional>

namespace {

// Slip 78, bill WS-505 of Bharat Traders (Sundry Debtors) on 12 Dec 2026,
// not stored yet, with AMOXY 250 batch A1 (50 in stock, item 55).
class WholesaleBillLinesTest : public WholesaleBillTest, public PrintedReports
{
public:
    WholesaleBillLinesTest()
    {
        addAmoxy();
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Bharat Traders', 'Sundry Debtors')");
        bill.issueSlip = 78;
        bill.billNo = "WS-505";
        bill.billType = "TAX";
        bill.taxType.clear();
        bill.doctor = "Bharat Traders";
        bill.billDate = today;
        bill.totals.discountPercent = typed("0");
        bill.totals.discountAmount = typed("0");
    }

    // Batch A1 picked, `quantity` at 60 less 3 %.
    void pickA1(const QString &quantity)
    {
        line = store().newLine();
        ASSERT_TRUE(line.pickBatch(row("A1")));
        ASSERT_TRUE(store().takeLineTax(line).ok());
        typeQuantity(line, quantity);
        line.rate = typed("60");
        line.discountPercent = typed("3");
        line.calculate();
    }
    ActionResult add() { return store().addLine(bill, line, ask, today); }
    ActionResult save()
    {
        store().calGrandTotal(bill);
        return store().save(bill);
    }
    QStringList stock()
    {
        return rows("SELECT Quantity FROM LocationItem WHERE BatchNo = 'A1'")
            + rows("SELECT Quantity FROM ItemInfo WHERE ItemCode = 'AMX1'");
    }
    QStringList everything()
    {
        QStringList all;
        for (const char *table : {"IssueSlips", "SaleItems", "LocationItem", "ItemInfo",
                                  "PriceHistory", "Sales", "AccountLedger", "BalanceSheet",
                                  "tmpSaleItems"})
            all << table << rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        return all;
    }
    // The bill of the scenario saved: 30 at 60 less 3 %, 2 % off, carrying 15.
    void savedBill()
    {
        pickA1("30");
        ASSERT_TRUE(add().done);
        bill.totals.discountPercent = typed("2");
        bill.totals.charges = typed("15");
        bill.discountPercentEdited = true;
        bill.discountAmountEdited = false;
        const ActionResult saved = save();
        ASSERT_TRUE(saved.done) << saved.message().toStdString();
    }

    const QDate today{2026, 12, 12};
    ScriptedMessages messages;
    SaleBillStore::Ask ask = [](const QString &question) { return Messages::askYesNo(question); };
    SaleBill bill;
    SaleLineEditor line;
};

TEST_F(WholesaleBillLinesTest, AddingMergingAndChangingALine)
{
    pickA1("12");
    ActionResult added = add();
    ASSERT_TRUE(added.done) << added.message().toStdString();
    EXPECT_EQ(rows("SELECT IssueSlipNo, CName, IDate, SaleOrder FROM IssueSlips"), QStringList{"78|Bharat Traders|2026-12-12|"});
    EXPECT_EQ(rows("SELECT * FROM SaleItems"),
              QStringList{"78|CAP|AMX1|STRIP|12|60|3|21.6|GST 5|34.92|733.32|2027-08-01|A1|0|80"});
    EXPECT_EQ(rows("SELECT * FROM PriceHistory"), QStringList{"Bharat Traders|CAP|AMX1|60|3"});
    EXPECT_EQ(rows("SELECT IssueSlipNo, BillNo, BillType, Party FROM Sales"),
              QStringList{"78|WS-505|TAX|Bharat Traders"});
    EXPECT_EQ(stock(), (QStringList{"38", "43"}));
    EXPECT_EQ(shown(bill.totals.billAmount), "733.32");
    expectBooksBalance(db());

    // More than the batch holds asks first; No writes nothing.
    const QStringList before = everything();
    pickA1("40");
    messages.answer(Answer::No);
    added = add();
    EXPECT_FALSE(added.done);
    EXPECT_EQ(messages.asked(), QStringList{"Only 38 remaining...\r\nMay I issue the item?"});
    EXPECT_EQ(everything(), before);

    // The same batch again merges; the free quantity and expiry stay.
    pickA1("20");
    line.freeQty = typed("5");
    line.expiry = QDate(2028, 1, 1);
    ASSERT_TRUE(add().done);
    EXPECT_EQ(rows("SELECT Quantity, TotalDis, TotalTax, Total, FreeQty, ExpDate FROM SaleItems"),
              QStringList{"32|57.6|93.12|1955.52|0|2027-08-01"});
    EXPECT_EQ(stock(), (QStringList{"18", "23"}));

    // The picked line changed to 30: the question meets the batch as it
    // stands, and the stock moves by the difference.
    ASSERT_TRUE(store().pickLine(bill, 0, line).ok());
    ASSERT_TRUE(line.picked.has_value());
    typeQuantity(line, "30");
    line.calculate();
    messages.answer(Answer::Yes);
    added = add();
    ASSERT_TRUE(added.done) << added.message().toStdString();
    EXPECT_EQ(messages.asked().last(), "Only 18 remaining...\r\nMay I issue the item?");
    EXPECT_EQ(rows("SELECT Quantity, TotalDis, TotalTax, Total FROM SaleItems"),
              QStringList{"30|54|87.3|1833.3"});
    EXPECT_EQ(stock(), (QStringList{"20", "25"}));
    EXPECT_FALSE(line.picked.has_value());
    expectBooksBalance(db());
}

TEST_F(WholesaleBillLinesTest, LineRefusals)
{
    struct Case
    {
        const char *name;
        std::function<void(WholesaleBillLinesTest &)> change;
        const char *message;
    } cases[] = {
        // The batch's own expiry is checked, whatever date is typed.
        {"expired batch",
         [](auto &t) {
             t.line.batchNo = "A0";
             t.line.expiry = QDate(2028, 1, 1);
         },
         "Please Check Exp. Date!"},
        {"no customer", [](auto &t) { t.bill.doctor = " "; }, "Invalid Customer Name"},
        {"rate no number", [](auto &t) { t.line.rate = typed("abc"); }, "Please Enter Valid Rate"},
        {"rate 0", [](auto &t) { t.line.rate = typed("0"); }, "Please enter valid rate..."},
        {"quantity 0", [](auto &t) { typeQuantity(t.line, "x"); }, "Please enter quantity data"},
        {"no account", [](auto &t) { t.bill.doctor = "Nobody"; }, "Party's Record Not Found!"},
        {"number of another slip",
         [](auto &t) { t.addBill(70, "TAX", "WS-505"); }, "Invoice No. already used by another bill."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WholesaleBillLinesTest &t = *this;
        exec("DELETE FROM Sales");
        pickA1("12");
        const QStringList before = everything();
        SaleBill kept = bill;
        c.change(t);
        const ActionResult result = add();
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), c.message);
        exec("DELETE FROM Sales WHERE IssueSlipNo = 70");
        EXPECT_EQ(everything(), before);
        bill = kept;
    }
}

TEST_F(WholesaleBillLinesTest, SavingPostsAndFillsThePrintTable)
{
    savedBill();
    EXPECT_EQ(rows("SELECT BillAmount, DiscountValue, GrNo, Octroi, NetAmount, BillType, Party,"
                   " TotalTax FROM Sales"),
              QStringList{"1833.3|2|36.67|15|1812|TAX|Bharat Traders|0"});
    EXPECT_EQ(rows("SELECT * FROM AccountLedger ORDER BY Debit DESC"),
              (QStringList{"2026-12-12|Sale|TAX|WS-505|Sundry Debtors|Bharat Traders|1812|0",
                           "2026-12-12|Sale|TAX|WS-505|Sale Accounts|Sale Accounts|0|1812"}));
    EXPECT_EQ(rows("SELECT * FROM BalanceSheet"),
              QStringList{"1|Current Liabilities|15|Current Assets|15|Sale|78"});
    const QStringList printed = rows("SELECT * FROM tmpSaleItems ORDER BY rowid");
    ASSERT_EQ(printed.size(), 13);
    EXPECT_EQ(printed.first(), "78|1|AMOXY 250|30+0 |60|3|1833.3|STRIP|AMX1|GST 5|87.3|A1|08-27|80");
    EXPECT_EQ(printed.last(), "78| | | | || | | | | | | | ");
    expectBooksBalance(db());

    // The customer moved to another group: saved again, one pair under it.
    exec("UPDATE LedgerGroup SET GroupName = 'Wholesale Debtors' WHERE Name = 'Bharat Traders'");
    ASSERT_TRUE(save().done);
    EXPECT_EQ(rows("SELECT AccType, Debit FROM AccountLedger WHERE AccName = 'Bharat Traders'"),
              QStringList{"Wholesale Debtors|1812"});
    EXPECT_EQ(count("AccountLedger"), 2);
    EXPECT_EQ(count("Sales"), 1);
    EXPECT_EQ(count("BalanceSheet"), 2);
    expectBooksBalance(db());

    // Delete, Yes twice: the stock back, the slip, bill and postings gone.
    ASSERT_TRUE(store().pickLine(bill, 0, line).ok());
    messages.answer(Answer::Yes);
    messages.answer(Answer::Yes);
    const ActionResult deleted = store().deleteLine(bill, line, ask);
    ASSERT_TRUE(deleted.done) << deleted.message().toStdString();
    EXPECT_EQ(deleted.message(), "Deleted");
    EXPECT_EQ(stock(), (QStringList{"50", "55"}));
    EXPECT_EQ(count("IssueSlips") + count("Sales") + count("AccountLedger"), 0);
    expectBooksBalance(db());
}

TEST_F(WholesaleBillLinesTest, SaveRefusals)
{
    pickA1("12");
    ASSERT_TRUE(add().done);
    struct Case
    {
        const char *name;
        std::function<void(WholesaleBillLinesTest &)> change;
        const char *message;
    } cases[] = {
        {"no number", [](auto &t) { t.bill.billNo = "  "; }, "Please Enter Bill No."},
        {"no slip", [](auto &t) { t.bill.issueSlip = 79; },
         "Issue Slip Not Found! Please Make It First..."},
        {"no customer", [](auto &t) { t.bill.doctor.clear(); }, "Invalid Customer Name"},
        {"no account", [](auto &t) { t.bill.doctor = "Bharat"; }, "Party's Record Not Found!"},
        {"number of another slip", [](auto &t) { t.addBill(70, "TAX", "WS-505"); },
         "Invoice No. already used by another bill."},
        {"retail bill", [](auto &t) { t.exec("UPDATE Sales SET BillType = 'RETAIL'"); },
         "This bill belongs to the retail sale window."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SaleBill kept = bill;
        c.change(*this);
        const QStringList before = everything();
        const ActionResult result = save();
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(everything(), before);
        exec("DELETE FROM Sales WHERE IssueSlipNo = 70");
        exec("UPDATE Sales SET BillType = 'TAX'");
        bill = kept;
    }
}

TEST_F(WholesaleBillLinesTest, ARetailBillIsNeverChangedHere)
{
    pickA1("12");
    ASSERT_TRUE(add().done);
    exec("UPDATE Sales SET BillType = 'ESTIMATE'");
    const Loaded<SaleBill> loaded = store().load(bill, 78);
    ASSERT_TRUE(loaded.ok());
    bill = *loaded;
    EXPECT_EQ(bill.lines.size(), 1u);
    EXPECT_EQ(bill.billType, "ESTIMATE");
    const QStringList before = everything();
    ASSERT_TRUE(store().pickLine(bill, 0, line).ok());
    messages.answer(Answer::Yes);
    messages.answer(Answer::Yes);
    EXPECT_EQ(store().deleteLine(bill, line, ask).message(),
              "This bill belongs to the retail sale window.");
    pickA1("1");
    EXPECT_EQ(add().message(), "This bill belongs to the retail sale window.");
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(messages.asked().isEmpty());
}

TEST_F(WholesaleBillLinesTest, AFailingStatementLeavesTheBooksAsBefore)
{
    savedBill();
    struct Case
    {
        const char *name;
        const char *trigger;
        std::function<ActionResult(WholesaleBillLinesTest &)> act;
    } cases[] = {
        {"add", "BEFORE UPDATE ON Sales",
         [](auto &t) {
             t.pickA1("2");
             return t.add();
         }},
        {"save", "BEFORE INSERT ON tmpSaleItems", [](auto &t) { return t.save(); }},
        {"delete", "BEFORE DELETE ON IssueSlips",
         [](auto &t) {
             EXPECT_TRUE(t.store().pickLine(t.bill, 0, t.line).ok());
             t.messages.answer(Answer::Yes);
             t.messages.answer(Answer::Yes);
             return t.store().deleteLine(t.bill, t.line, t.ask);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'locked'); END")
                 .arg(c.trigger));
        const QStringList before = everything();
        const ActionResult result = c.act(*this);
        EXPECT_FALSE(result.done);
        EXPECT_TRUE(result.message().contains("locked")) << result.message().toStdString();
        EXPECT_EQ(everything(), before);
        exec("DROP TRIGGER refuse");
        expectBooksBalance(db());
    }
}

TEST_F(WholesaleBillLinesTest, ReopeningAStoredBill)
{
    savedBill();
    SaleBill shown;
    shown.billType = "TAX";
    shown.billNo = "WS-600";
    Loaded<SaleBill> loaded = store().load(shown, 78);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded->billNo, "WS-505");
    EXPECT_EQ(loaded->doctor, "Bharat Traders");
    EXPECT_EQ(loaded->lines.size(), 1u);
    EXPECT_EQ(::shown(loaded->totals.netPayable), "1812");

    // The discount amount follows the stored percent, whatever GrNo holds.
    exec("UPDATE Sales SET DiscountValue = 5, GrNo = 999, Octroi = 0");
    exec("UPDATE SaleItems SET Total = 1000");
    loaded = store().load(shown, 78);
    EXPECT_EQ(::shown(loaded->totals.discountAmount), "50");

    // An unknown slip: no lines; type, number and customer stay.
    shown.doctor = "Bharat Traders";
    loaded = store().load(shown, 4711);
    EXPECT_TRUE(loaded->lines.empty());
    EXPECT_EQ(loaded->billType, "TAX");
    EXPECT_EQ(loaded->billNo, "WS-600");
    EXPECT_EQ(loaded->doctor, "Bharat Traders");
}

TEST_F(WholesaleBillLinesTest, TheInvoice)
{
    savedBill();
    exec("UPDATE TC SET conditions = 'Goods once sold will not be taken back.'");
    Print::CompanyProfile shop;
    shop.name = "JAIN DISTRIBUTORS";
    shop.webSite = "MH-PZ-1234";
    const Loaded<Print::Report> invoice = WholesaleInvoice(db()).report(bill, shop);
    ASSERT_TRUE(invoice.ok()) << invoice.message().toStdString();
    EXPECT_EQ(invoice->caption(), "Wholesale Invoice");
    const QStringList lines = printedLines(*invoice);
    const QString all = lines.join('\n');
    for (const QString &text :
         {QString("Inv. No.:WS-505 TAX Invoice Date:12-Dec-2026"), QString("Ms. : Bharat Traders"),
          QString("1 AMOXY 250 STRIP A1 08-27 3 80 30 87.3 1833.3"), QString("Sub Total: 1833.3"),
          QString("Discount: 2%36.67"), QString("Net Amt.: 1812"), AmountInWords(1812).simplified(),
          QString("Goods once sold will not be taken back."), QString("For JAIN DISTRIBUTORS")})
        EXPECT_TRUE(all.contains(text)) << text.toStdString() << " not in:\n" << all.toStdString();
    EXPECT_FALSE(all.contains("Paid Rs."));

    // Without terms, and with a description longer than its field, the
    // invoice still prints, the description cut.
    exec("DELETE FROM TC");
    bill.lines.front().description = QString(60, 'D');
    const Loaded<Print::Report> cut = WholesaleInvoice(db()).report(bill, shop);
    ASSERT_TRUE(cut.ok()) << cut.message().toStdString();
    const QString printed = printedLines(*cut).join('\n');
    // The description wraps in its column: its pieces hold 50 letters.
    qsizetype letters = 0;
    for (const QRegularExpressionMatch &run : QRegularExpression("D{10,}").globalMatch(printed))
        letters += run.capturedLength();
    EXPECT_EQ(letters, 50) << printed.toStdString();
    EXPECT_FALSE(printed.contains("Goods once sold"));
}

} // namespace
