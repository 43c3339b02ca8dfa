#include "support/TypedLine.h"
#include "core/Numbers.h"
#include "sales/BillDeletion.h"
#include "sales/CustomerLedgerWork.h"
#include "trade/ItemSearch.h"
#include "sales/SaleBillStore.h"
#include "statements/ClientLedger.h"
#include "wholesale/SaleReturnStore.h"

#include "support/BooksCheck.h"
#include "support/DatabaseFixture.h"

#include <functional>

namespace {

// Bills of both sale windows on one shop: PARACETAMOL 500 (TAB/P500, packs
// of "10", batch B1, MRP 35, 'GST 12', 20 in stock), ORS SACHET (GEN/ORS3,
// packs of "3", batch S3, 1 in stock) and CALPOL STRIP (TAB/CAL15, strips of
// "15", batch C15, 1 in stock); DR SHARMA and DR MEHTA doctors, BHARAT
// TRADERS and SHAH MEDICALS customers.
class BothSaleWindowsTest : public DatabaseFixture, public ::testing::Test
{
public:
    using DatabaseFixture::exec;

    BothSaleWindowsTest()
    {
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12)");
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR SHARMA', 'Doctor'),"
             " ('DR MEHTA', 'Doctor'), ('BHARAT TRADERS', 'Sundry Debtors'),"
             " ('SHAH MEDICALS', 'Sundry Debtors')");
        item("TAB", "P500", "PARACETAMOL 500", "10", "B1", 20);
        item("GEN", "ORS3", "ORS SACHET", "3", "S3", 1);
        item("TAB", "CAL15", "CALPOL STRIP", "15", "C15", 1);
    }

    void item(const QString &category, const QString &code, const QString &description,
              const QString &unit, const QString &batch, double stock)
    {
        exec("INSERT INTO ItemInfo (ItemCode, Category, Description, ItemUnit, Quantity, Rate,"
             " Discount, Tax, Rack) VALUES (?, ?, ?, ?, ?, 35, 0, 'GST 12', 'R1')",
             {code, category, description, unit, stock});
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Unit, MRP, ExpDate, BatchNo,"
             " TaxVal, Quantity) VALUES (1, ?, ?, ?, 35, '2027-03-15', ?, 'GST 12', ?)",
             {category, code, unit, batch, stock});
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
             " VALUES ('2027-03-15', ?, ?, ?)",
             {batch, code, stock});
    }

    // The bill service of the retail window or of the wholesale one.
    SaleBillStore store(bool wholesale)
    {
        return SaleBillStore(db(), wholesale ? BillPolicy::wholesale() : BillPolicy::retail());
    }
    static bool yes(const QString &) { return true; }

    // A new bill of `type` in a window, numbered as the window numbers it.
    SaleBill newBill(bool wholesale, const QString &party, const QString &type = "TAX")
    {
        SaleBill bill;
        bill.billType = type;
        const ActionResult numbered = store(wholesale).newInvoice(bill, "CLERK");
        EXPECT_TRUE(numbered.done) << numbered.message().toStdString();
        bill.doctor = party;
        return bill;
    }

    // A line of `description`'s batch added as the window adds it: the
    // batch picked, its unit and quantity typed.
    void sell(bool wholesale, SaleBill &bill, const QString &description,
              const QString &quantity, const QString &unit = QString())
    {
        SaleBillStore bills = store(wholesale);
        SaleLineEditor line = bills.newLine();
        const Rows found = db().select(ItemSearch::sql(true), ItemSearch::values(description));
        ASSERT_TRUE(found.ok() && found.size() == 1) << found.error().toStdString();
        QVariantList fields;
        for (int c = 0; c < found.at(0).columnCount(); ++c)
            fields << found.at(0).value(c);
        ASSERT_TRUE(*bills.pickBatch(line, fields));
        if (!unit.isEmpty())
            line.unit = unit;
        typeQuantity(line, quantity);
        line.calculate();
        const ActionResult added = bills.addLine(bill, line, yes);
        ASSERT_TRUE(added.done) << added.message().toStdString();
    }
    void save(bool wholesale, SaleBill &bill)
    {
        const ActionResult saved = store(wholesale).save(bill);
        ASSERT_TRUE(saved.done) << saved.message().toStdString();
    }

    // The batch's stock and the item's, as the screens show them.
    QStringList stock(const QString &code)
    {
        const double batch =
            db().scalar("SELECT Quantity FROM LocationItem WHERE ItemCode = ?", {code}).toDouble();
        const double item =
            db().scalar("SELECT Quantity FROM ItemInfo WHERE ItemCode = ?", {code}).toDouble();
        return {Numbers::stockText(batch), Numbers::stockText(item)};
    }
    // The exact figures, both of which must be `expected` but for the noise
    // of binary arithmetic.
    void expectStock(const QString &code, double expected)
    {
        for (const char *table : {"LocationItem", "ItemInfo"}) {
            SCOPED_TRACE(table);
            EXPECT_NEAR(db().scalar(QStringLiteral("SELECT Quantity FROM %1 WHERE ItemCode = ?")
                                        .arg(QLatin1String(table)),
                                    {code})
                            .toDouble(),
                        expected, 1e-9);
        }
    }

    ActionResult returnLine(qint64 slip, const QString &code, const QString &quantity,
                            std::optional<double> *amount = nullptr)
    {
        SaleReturnStore returns(db());
        SaleReturnEntry entry;
        entry.date = QDate(2026, 12, 14);
        const auto bill = returns.bill(slip);
        EXPECT_TRUE(bill.ok() && bill->has_value());
        entry.bill = **bill;
        const Loaded<std::vector<SoldLine>> sold = returns.soldLines(slip);
        EXPECT_TRUE(sold.ok());
        for (const SoldLine &line : *sold)
            if (line.itemCode == code)
                entry.pick(line);
        typeQuantity(entry, quantity);
        SaleReturnStore::calculate(entry);
        if (amount)
            *amount = entry.amount;
        return returns.makeReturn(entry, yes);
    }

    BillDeletion deletion() { return BillDeletion(db()); }

    // The bill's last line picked in the grid and removed with its slip.
    void removeLastLine(bool wholesale, SaleBill &bill)
    {
        SaleBillStore bills = store(wholesale);
        SaleLineEditor line = bills.newLine();
        ASSERT_TRUE(bills.pickLine(bill, int(bill.lines.size()) - 1, line).ok());
        const ActionResult removed = bills.deleteLine(bill, line, yes);
        ASSERT_TRUE(removed.done) << removed.message().toStdString();
    }

    QStringList returnPairs()
    {
        return rows("SELECT BillNo, AccName, Debit, Credit FROM AccountLedger"
                    " WHERE BillType = 'Sale Return' ORDER BY BillNo, AccName");
    }
};

// A tax invoice may be made in either window; whatever undoes its lines
// undoes them by the rule of the window that sold it: the retail window took
// one pack for 10 loose tablets of a pack of "10", the wholesale window took
// 10 as typed.
struct UndoCase
{
    const char *name;
    bool wholesale;
    std::function<void(BothSaleWindowsTest &, SaleBill &)> undo;
};

class TaxBillUndone : public BothSaleWindowsTest, public ::testing::WithParamInterface<UndoCase>
{
};

TEST_P(TaxBillUndone, GivesBackExactlyWhatItsSaleTook)
{
    const UndoCase &c = GetParam();
    SaleBill bill = newBill(c.wholesale, c.wholesale ? "BHARAT TRADERS" : "DR SHARMA");
    sell(c.wholesale, bill, "PARACETAMOL", "10");
    save(c.wholesale, bill);
    expectStock("P500", c.wholesale ? 10 : 19);
    EXPECT_EQ(rows("SELECT BillType FROM Sales"), QStringList{"TAX"});

    // The other window shows the bill but changes none of it.
    SaleBill shown = bill;
    const ActionResult refused = store(!c.wholesale).save(shown);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message(), c.wholesale ? "This bill belongs to the wholesale sale window."
                                             : "This bill belongs to the retail sale window.");

    c.undo(*this, bill);
    expectStock("P500", 20);
    EXPECT_EQ(stock("P500"), (QStringList{"20", "20"}));
    expectBooksBalance(db());
}

INSTANTIATE_TEST_SUITE_P(
    BothWindows, TaxBillUndone,
    ::testing::ValuesIn(std::vector<UndoCase>{
        {"RetailDeleted", false,
         [](BothSaleWindowsTest &t, SaleBill &bill) {
             const ActionResult deleted = t.deletion().deleteBill(
                 "DR SHARMA", QString::number(bill.issueSlip));
             ASSERT_TRUE(deleted.done) << deleted.message().toStdString();
         }},
        {"WholesaleDeleted", true,
         [](BothSaleWindowsTest &t, SaleBill &bill) {
             const ActionResult deleted = t.deletion().deleteBill(
                 "BHARAT TRADERS", QString::number(bill.issueSlip));
             ASSERT_TRUE(deleted.done) << deleted.message().toStdString();
         }},
        {"RetailLastLineRemoved", false,
         [](BothSaleWindowsTest &t, SaleBill &bill) { t.removeLastLine(false, bill); }},
        {"WholesaleLastLineRemoved", true,
         [](BothSaleWindowsTest &t, SaleBill &bill) { t.removeLastLine(true, bill); }},
        {"RetailReturned", false,
         [](BothSaleWindowsTest &t, SaleBill &bill) {
             std::optional<double> amount;
             const ActionResult returned = t.returnLine(bill.issueSlip, "P500", "10", &amount);
             ASSERT_TRUE(returned.done) << returned.message().toStdString();
             EXPECT_EQ(amount, 35); // one pack at its rate, as sold
         }},
        {"WholesaleReturned", true,
         [](BothSaleWindowsTest &t, SaleBill &bill) {
             std::optional<double> amount;
             const ActionResult returned = t.returnLine(bill.issueSlip, "P500", "10", &amount);
             ASSERT_TRUE(returned.done) << returned.message().toStdString();
             // 10 at the trade rate 23.80 with their GST, as sold: 238 and 28.56.
             EXPECT_EQ(amount, 267);
         }},
    }),
    [](const auto &info) { return std::string(info.param.name); });

// The client ledger debits a bill with what the bill posted to its party,
// however its window priced it: a retail bill in whole rupees, a tax
// invoice of the wholesale window with its lines' GST, a tax invoice of the
// retail window with its bill's tax; a return of every line credits him as
// much, so he owes nothing. Each time the ledger's closing is the party's
// balance in the books.
struct LedgerCase
{
    const char *name;
    bool wholesale;
    const char *party;
    const char *billType;
    const char *taxType; // the bill's
    const char *quantity;
    bool returned;
    const char *debit;   // the bill's row
    const char *closing; // "Amount To Be Received" (or "-" and "Amount To Be Paid")
};

class BillInTheClientLedger : public BothSaleWindowsTest,
                              public ::testing::WithParamInterface<LedgerCase>
{
};

TEST_P(BillInTheClientLedger, DebitsWhatTheBillPostedToTheParty)
{
    const LedgerCase &c = GetParam();
    SaleBill bill = newBill(c.wholesale, c.party, c.billType);
    bill.billDate = QDate(2026, 12, 10);
    bill.taxType = c.taxType;
    sell(c.wholesale, bill, "PARACETAMOL", c.quantity);
    save(c.wholesale, bill);
    if (c.returned) {
        ASSERT_TRUE(returnLine(bill.issueSlip, "P500", c.quantity).done);
    }

    const Loaded<QList<QVariantList>> read =
        ClientLedger(db()).read(c.party, QDate(2026, 12, 1), QDate(2026, 12, 31));
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    QStringList shown;
    for (const QVariantList &row : *read) {
        QStringList fields;
        for (const QVariant &field : row)
            fields << field.toString();
        shown << fields.join(QLatin1Char('|'));
    }
    const QStringList billRows = shown.filter("|Sales Type ");
    ASSERT_EQ(billRows.size(), 1) << shown.join('\n').toStdString();
    const QString debit = billRows.first().section(QLatin1Char('|'), 4, 4);
    EXPECT_EQ(debit, c.debit);
    EXPECT_EQ(rows("SELECT Debit FROM AccountLedger WHERE Type = 'Sale' AND BillType = ?"
                   " AND AccName = ?",
                   {QString(c.billType), QString(c.party)}),
              QStringList{debit});
    EXPECT_EQ(rows("SELECT NetAmount FROM Sales"), QStringList{debit});
    const QString balance =
        rows("SELECT total(Debit) - total(Credit) FROM AccountLedger WHERE AccName = ?",
             {QString(c.party)})
            .value(0);
    const bool owed = c.closing[0] != '-';
    EXPECT_EQ(shown.last(), QStringLiteral("31-Dec-2026|%1| | |%2|%3")
                                .arg(owed ? "Amount To Be Received" : "Amount To Be Paid",
                                     owed ? " " : c.closing + 1, owed ? c.closing : " "))
        << shown.join('\n').toStdString();
    EXPECT_EQ(QString(owed ? c.closing : c.closing + 1), balance);

    // The old-bill window's customer ledger works the bill out again to the
    // paisa: in whole rupees it comes to what the bill posted.
    ASSERT_TRUE(CustomerLedgerWork(db()).fillCustomerLedger(c.party).result.done);
    const QStringList nets = rows("SELECT NetAmount FROM CustomerLedger");
    ASSERT_EQ(nets.size(), 1);
    EXPECT_EQ(Numbers::numberText(Numbers::roundHalfEven(nets.first().toDouble(), 0)), debit)
        << nets.first().toStdString();
    expectBooksBalance(db());
}

INSTANTIATE_TEST_SUITE_P(
    BothWindows, BillInTheClientLedger,
    ::testing::Values(
        // 3 loose tablets of a pack of 10 at 35: 10.50, posted in whole rupees.
        LedgerCase{"RetailBill", false, "DR SHARMA", "RETAIL", "TAX", "3", false, "10", "10"},
        // 10 at the trade rate 23.80 and their 12 % GST: 238 and 28.56.
        LedgerCase{"TaxInvoiceOfTheWholesaleWindow", true, "BHARAT TRADERS", "TAX", "TAX", "10",
                   false, "267", "267"},
        // One pack at 35 and the bill's 12 % GST: 39.20.
        LedgerCase{"TaxInvoiceOfTheRetailWindow", false, "DR SHARMA", "TAX", "GST 12", "10",
                   false, "39", "39"},
        LedgerCase{"TaxInvoiceReturnedWhole", true, "BHARAT TRADERS", "TAX", "TAX", "10", true,
                   "267", "-0"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BothSaleWindowsTest, AQuantityIsStoredAsTypedAndItsStockAsTheRuleRoundsIt)
{
    // 1.125 at the trade rate 23.80: 26.78 less nothing, 3.21 tax, 29.99.
    SaleBill bill = newBill(true, "BHARAT TRADERS");
    sell(true, bill, "PARACETAMOL", "1.125");
    EXPECT_EQ(rows("SELECT Quantity, Total FROM SaleItems"), QStringList{"1.125|29.99"});
    expectStock("P500", 18.88);

    // Merged, the line holds 2.25 and has taken 2.25: no paisa of stock lost.
    sell(true, bill, "PARACETAMOL", "1.125");
    EXPECT_EQ(rows("SELECT Quantity, Total FROM SaleItems"), QStringList{"2.25|59.98"});
    expectStock("P500", 17.75);

    // Changed back to 1.125, it holds what it held after its first Add.
    SaleBillStore bills = store(true);
    SaleLineEditor line = bills.newLine();
    ASSERT_TRUE(bills.pickLine(bill, 0, line).ok());
    typeQuantity(line, "1.125");
    line.calculate();
    ASSERT_TRUE(bills.addLine(bill, line, yes).done);
    EXPECT_EQ(rows("SELECT Quantity, Total FROM SaleItems"), QStringList{"1.125|29.99"});
    expectStock("P500", 18.88);

    ASSERT_TRUE(deletion().deleteBill("BHARAT TRADERS", QString::number(bill.issueSlip)).done);
    expectStock("P500", 20);
    expectBooksBalance(db());
}

TEST_F(BothSaleWindowsTest, APacksUnitsSoldOneByOneTakeExactlyThePack)
{
    // Three sachets of a pack of 3, each on a bill of its own.
    for (int sachet = 0; sachet < 3; ++sachet) {
        SaleBill bill = newBill(false, "DR SHARMA", "RETAIL");
        sell(false, bill, "ORS", "1");
        save(false, bill);
    }
    expectStock("ORS3", 0);
    EXPECT_EQ(stock("ORS3"), (QStringList{"0", "0"}));
    // Nothing is left to sell: the search lists no stock under the batch.
    EXPECT_EQ(db().select(ItemSearch::sql(false), ItemSearch::values("ORS")).size(), 0);

    // Fifteen tablets of a strip of 15, added one line at a time.
    SaleBill bill = newBill(false, "DR SHARMA", "RETAIL");
    for (int tablet = 0; tablet < 15; ++tablet) {
        SCOPED_TRACE(tablet);
        sell(false, bill, "CALPOL", "1");
        if (tablet == 6) {
            EXPECT_EQ(stock("CAL15"), (QStringList{"0.53", "0.53"}));
        }
    }
    EXPECT_EQ(rows("SELECT Quantity FROM SaleItems WHERE ItemCode = 'CAL15'"), QStringList{"15"});
    expectStock("CAL15", 0);
    EXPECT_EQ(stock("CAL15"), (QStringList{"0", "0"}));
    expectBooksBalance(db());
}

TEST_F(BothSaleWindowsTest, ADeletedBillGivesBackExactlyWhatItsAddsTook)
{
    item("GEN", "BAN8", "BANDAGE ROLL", "8", "G8", 10);
    SaleBill bill = newBill(false, "DR SHARMA", "RETAIL");
    sell(false, bill, "BANDAGE", "1");
    sell(false, bill, "BANDAGE", "1");
    expectStock("BAN8", 9.75);
    save(false, bill);
    ASSERT_TRUE(deletion().deleteBill("DR SHARMA", QString::number(bill.issueSlip)).done);
    expectStock("BAN8", 10);
    EXPECT_EQ(stock("BAN8"), (QStringList{"10", "10"}));
    expectBooksBalance(db());
}

TEST_F(BothSaleWindowsTest, ABillsReturnsCreditItsOwnPartyWhereverTheBillGoes)
{
    // A retail bill and a tax invoice that share the number 2.
    SaleBill retail = newBill(false, "DR MEHTA", "RETAIL");
    retail.billNo = "2";
    sell(false, retail, "PARACETAMOL", "10");
    save(false, retail);
    SaleBill invoice = newBill(true, "BHARAT TRADERS");
    invoice.billNo = "2";
    sell(true, invoice, "CALPOL", "1");
    save(true, invoice);

    ASSERT_TRUE(returnLine(retail.issueSlip, "P500", "10").done);
    ASSERT_TRUE(returnLine(invoice.issueSlip, "CAL15", "1").done);
    // The invoice's strip comes back with its GST: 23.80 and 2.86, as billed.
    EXPECT_EQ(returnPairs(),
              (QStringList{"RETAIL 2|DR MEHTA|0|35", "RETAIL 2|Sale Accounts|35|0",
                           "TAX 2|BHARAT TRADERS|0|27", "TAX 2|Sale Accounts|27|0"}));
    expectBooksBalance(db());

    // Saved again under another customer, the invoice takes its returns
    // with it: the first customer is owed nothing of it any more.
    invoice.doctor = "SHAH MEDICALS";
    save(true, invoice);
    EXPECT_EQ(returnPairs(),
              (QStringList{"RETAIL 2|DR MEHTA|0|35", "RETAIL 2|Sale Accounts|35|0",
                           "TAX 2|Sale Accounts|27|0", "TAX 2|SHAH MEDICALS|0|27"}));
    EXPECT_EQ(rows("SELECT count(*) FROM AccountLedger WHERE AccName = 'BHARAT TRADERS'"),
              QStringList{"0"});
    expectBooksBalance(db());
}

TEST_F(BothSaleWindowsTest, ARemovedLineLeavesTheStoredHeaderEqualToTheLines)
{
    SaleBill bill = newBill(false, "DR SHARMA", "RETAIL");
    sell(false, bill, "PARACETAMOL", "10");
    sell(false, bill, "CALPOL", "15");
    save(false, bill);
    removeLastLine(false, bill);
    EXPECT_EQ(rows("SELECT BillAmount, NetAmount FROM Sales"), QStringList{"35|35"});
    EXPECT_EQ(rows("SELECT total(Total) FROM SaleItems"), QStringList{"35"});
    expectStock("CAL15", 1);
    expectBooksBalance(db());
}

} // namespace
