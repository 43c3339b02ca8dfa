/*
 * Checks SaleReturnStore, which takes goods sold on a bill back into stock and credits the party.
 * On the common path picked() loads a bill by its slip and picks a sold line, typeQuantity() sets
 * how much comes back, calculate() prices it, and makeReturn() asks its question, checks the entry
 * and writes. The order matters, as calculate() works from the fields that the earlier steps left
 * in the entry. The tests then read the return row, the stock of item and batch, and the ledger
 * pair, which must agree with one another.
 */
#include "SaleReturnFixture.h"

#include "books/ReportList.h"
#include "core/ReportRun.h"
#include "statements/ClientLedger.h"
#include "support/TypedLine.h"

#include <functional>

namespace {

class SaleReturnTest : public SaleReturnFixture, public ::testing::Test
{
public:
    // Public, like the helpers below, because lambdas in the refusal table call store() and
    // giveBack() from outside the class.
    SaleReturnStore store() { return SaleReturnStore(db()); }

    // Makes the return, answering the question with `yes`, and keeps what
    // was asked.
    ActionResult give(SaleReturnEntry &entry, bool yes = true)
    {
        // makeReturn() puts its question through this callback, so the test answers in the user's
        // place. The question is noted before the answer goes back, so a no leaves it in m_asked
        // as well.
        return store().makeReturn(entry, [this, yes](const QString &question) {
            m_asked << question;
            return yes;
        });
    }
    // Makes a return that must succeed. The helper is void because a failed ASSERT_TRUE leaves by
    // a plain return; that ends the helper, and not the test that called it.
    void giveBack(qint64 slip, const QString &code, const QString &quantity)
    {
        SaleReturnEntry entry = picked(slip, code);
        typeQuantity(entry, quantity);
        SaleReturnStore::calculate(entry);
        const ActionResult result = give(entry);
        ASSERT_TRUE(result.done) << result.message().toStdString();
    }
    // ORDER BY AccName fixes the order of the pair: the parties looked up here sort before Sale
    // Accounts, so the credit to the party comes first and the debit second.
    QStringList returnPair(const QString &billNo)
    {
        return rows("SELECT BillDate, Type, BillType, BillNo, AccType, AccName, Debit, Credit"
                    " FROM AccountLedger WHERE BillNo = ? ORDER BY AccName",
                    {billNo});
    }
    // Runs the query with its values bound and shortens each row to number/patient#slip, such as
    // R/142/RAM#42. The three are taken by position, so a column added in front of them would
    // shift what is compared.
    QStringList searchRows(const QString &typed)
    {
        const SaleReturnStore::Query query = SaleReturnStore::search(typed);
        QStringList found;
        for (const QString &row : rows(query.sql, query.values))
            found << row.section(QLatin1Char('|'), 2, 2) + QLatin1Char('/')
                         + row.section(QLatin1Char('|'), 4, 4) + QLatin1Char('#')
                         + row.section(QLatin1Char('|'), 11, 11);
        return found;
    }

    QStringList m_asked;
};

// Returns part of a pack. The unit "10" is a pack of 10 at 35.50, so one piece is 3.55 and 4
// pieces are 14.20; 10 % off is 1.42, and the 12.78 left is rounded to 13. Stock is counted in
// packs, so 4 pieces raise it by 0.4, from 5 to 5.4.
TEST_F(SaleReturnTest, ReturnsALineIntoStockAndPostsTheSumOfTheBillsReturns)
{
    SaleReturnEntry entry = picked(42, "P500");
    EXPECT_EQ(entry.bill.billNo, "R/142");
    EXPECT_EQ(entry.bill.details, "\nAddress:MG ROAD, Mobile:98100");
    EXPECT_EQ(entry.amount, 32); // the whole pack as sold
    typeQuantity(entry, "4");
    SaleReturnStore::calculate(entry);
    EXPECT_DOUBLE_EQ(entry.discountAmount, 1.42);
    EXPECT_EQ(entry.amount, 13);

    const ActionResult result = give(entry);
    ASSERT_TRUE(result.done) << result.message().toStdString();
    EXPECT_EQ(m_asked, QStringList{"Want to Replace PARACETAMOL 500 ??"});
    EXPECT_EQ(result.message(), "PARACETAMOL 500 Return Successfully !");
    EXPECT_EQ(rows("SELECT IssueSlipNo, BatchNo, ItemCode, Unit, Quantity, Rate, Discount, TotalDis, Customer, Rep_Date, Total FROM Cust_Replacement"),
              QStringList{"42|B1|P500|10|4|35.5|10|1.42|RAM|2026-12-12|13"});
    EXPECT_DOUBLE_EQ(stock("ItemInfo", "P500"), 5.4);
    EXPECT_DOUBLE_EQ(stock("LocationItem", "P500"), 5.4);
    // The pair is the bill's own: keyed by its type and number.
    EXPECT_EQ(returnPair("RETAIL R/142"),
              (QStringList{"2026-12-12|Sale|Sale Return|RETAIL R/142|Doctor|DR SHARMA|0|13",
                           "2026-12-12|Sale|Sale Return|RETAIL R/142|Sale Accounts|Sale Accounts|13|0"}));
    EXPECT_TRUE(entry.description.isEmpty());
    EXPECT_EQ(entry.amount, 0);
    const auto returned = store().returns(42);
    ASSERT_TRUE(returned.ok());
    ASSERT_EQ(returned->size(), 1u);
    EXPECT_EQ(returned->front().description, "PARACETAMOL 500");
    EXPECT_EQ(returned->front().total, 13);
    expectBooksBalance(db());

    // There is no pack here: 3 at 12.50 is 37.50, rounded to 38, and the stock rises by the full
    // 3. The ledger still has one pair for the bill, now with the sum of 13 and 38, so a second
    // return changes the pair instead of adding another.
    giveBack(42, "AMX1", "3");
    EXPECT_EQ(rows("SELECT Total FROM Cust_Replacement WHERE ItemCode = 'AMX1'"),
              QStringList{"38"});
    EXPECT_DOUBLE_EQ(stock("ItemInfo", "AMX1"), 23);
    EXPECT_DOUBLE_EQ(stock("LocationItem", "AMX1"), 23);
    EXPECT_EQ(returnPair("RETAIL R/142"),
              (QStringList{"2026-12-12|Sale|Sale Return|RETAIL R/142|Doctor|DR SHARMA|0|51",
                           "2026-12-12|Sale|Sale Return|RETAIL R/142|Sale Accounts|Sale Accounts|51|0"}));
    expectBooksBalance(db());
}

// A line that does not hold the fields its policy adds (one no window
// bound) stores them empty, the figure as none, and reads none back, not 0.
TEST_F(SaleReturnTest, AFieldThePolicyAddsThatTheLineDoesNotHoldIsStoredEmpty)
{
    exec("ALTER TABLE Cust_Replacement ADD COLUMN Reason TEXT");
    exec("ALTER TABLE Cust_Replacement ADD COLUMN Cartons REAL");
    ReturnPolicy policy = ReturnPolicy::sale();
    policy.carried = {{"TxtReason", "Reason"},
                      {"TxtCartons", "Cartons", NumberRanges::Kind::Quantity}};
    SaleReturnStore remarked(db(), policy);
    SaleReturnEntry entry = picked(42, "AMX1");
    // The entry is returned as picked, without typeQuantity() or calculate(): pick() has already
    // set the sold quantity and its amount.
    const ActionResult result = remarked.makeReturn(entry, [](const QString &) { return true; });
    ASSERT_TRUE(result.done) << result.message().toStdString();
    EXPECT_EQ(rows("SELECT Reason, Cartons IS NULL FROM Cust_Replacement"), QStringList{"|1"});
    const auto returned = remarked.returns(42);
    ASSERT_TRUE(returned.ok());
    ASSERT_EQ(returned->size(), 1u);
    EXPECT_EQ(returned->front().carried.value("Cartons"), FieldValue(std::optional<double>()));
}

TEST_F(SaleReturnTest, TheGridsListTheLinesWithTheTotalsOfTheStoredLinesBesideThem)
{
    giveBack(42, "P500", "4");
    giveBack(42, "AMX1", "3");
    const auto sold = store().listSold(42);
    ASSERT_TRUE(sold.ok());
    ASSERT_EQ(sold->cells.size(), 2);
    // The sold grid still shows 3 although all 3 have been returned: a return leaves the bill's
    // own line alone.
    EXPECT_EQ(sold->cells.at(1).mid(0, 6),
              (QStringList{"2", "AMX1", "AMOXY", "STRIP", "A1", "3"}));
    ASSERT_EQ(sold->totals.size(), 2);
    EXPECT_EQ(sold->totals.at(0).column, 5);
    EXPECT_EQ(sold->totals.at(0).figures, QList<double>{13});
    EXPECT_EQ(sold->totals.at(1).column, 8);
    // Both are 0 because the fixture stores 0 as TotalDis and Total of its lines. The figures are
    // sums of stored columns and are not worked out from quantity and rate.
    EXPECT_EQ(sold->totals.at(1).figures, (QList<double>{0, 0}));

    const auto returned = store().listReturns(42);
    ASSERT_TRUE(returned.ok());
    ASSERT_EQ(returned->lines.size(), 2u);
    ASSERT_EQ(returned->totals.size(), 2);
    EXPECT_EQ(returned->totals.at(0).column, 7);
    EXPECT_EQ(returned->totals.at(0).figures, QList<double>{7});
    EXPECT_EQ(returned->totals.at(1).column, 11);
    EXPECT_EQ(returned->totals.at(1).figures, QList<double>{51}); // 13 + 38

    // Before a bill is loaded nothing is read, and the totals are nought.
    const auto none = store().listReturns(0);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->cells.isEmpty());
    EXPECT_EQ(none->totals.at(1).figures, QList<double>{0});
}

struct ReturnAmountCase
{
    const char *name;
    const char *unit, *rate, *quantity, *discount;
    // calculate() can rewrite the unit: "ML10" becomes "1", and 4 at 20 make 80, while "1X15"
    // counts as a pack of one and stays as it is.
    const char *pricedUnit, *discountAmount, *amount;
};

class ReturnAmountTable : public ::testing::TestWithParam<ReturnAmountCase>
{
};

TEST_P(ReturnAmountTable, Prices)
{
    const ReturnAmountCase &c = GetParam();
    SaleReturnEntry entry;
    entry.unit = c.unit;
    entry.rate = typed(c.rate);
    typeQuantity(entry, c.quantity);
    entry.discountPercent = typed(c.discount);
    SaleReturnStore::calculate(entry);
    EXPECT_EQ(entry.unit.toStdString(), c.pricedUnit);
    EXPECT_EQ(shown(entry.discountAmount), c.discountAmount);
    EXPECT_EQ(shown(entry.amount), c.amount);
}

// The amount is rounded to a whole figure, a half going to the even neighbour: 37.50 becomes 38
// and 36.50 becomes 36. A text that is no number counts as nothing, so "ten" as discount leaves
// the full 14.20, shown as 14, and "4 tabs" as quantity gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReturnAmountTable,
    ::testing::Values(
        ReturnAmountCase{"LooseOfAPack", "10", "35.50", "4", "10", "10", "1.42", "13"},
        ReturnAmountCase{"AWholePack", "10", "35.50", "10", "10", "10", "3.55", "32"},
        ReturnAmountCase{"NoPackHalfUp", "STRIP", "12.50", "3", "0", "STRIP", "0", "38"},
        ReturnAmountCase{"NoPackHalfDown", "STRIP", "36.50", "1", "", "STRIP", "0", "36"},
        ReturnAmountCase{"PackWithoutNumber", "ML10", "20", "4", "0", "1", "0", "80"},
        ReturnAmountCase{"PackOfOne", "1X15", "3", "4", "0", "1X15", "0", "12"},
        ReturnAmountCase{"NothingPicked", "", "", "", "", "", "0", "0"},
        // Refused when returned; worked out meanwhile as nothing.
        ReturnAmountCase{"QuantityNoNumber", "10", "35.50", "4 tabs", "10", "10", "0", "0"},
        ReturnAmountCase{"DiscountNoNumber", "10", "35.50", "4", "ten", "10", "0", "14"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SaleReturnTest, ALineIsPricedAndRestockedByTheRuleOfTheWindowThatSoldIt)
{
    // 4 of P500 sold at 35.5 a unit "10" with 10 % off: the retail window
    // sells a tenth of the pack at 3.55, the wholesale window 4 of the unit.
    struct Case
    {
        const char *billType;
        // Retail: 14.20 less 1.42 is 12.78, so 13, and stock rises by 0.4. Wholesale: 4 whole
        // units are 142, less 14.20 is 127.80, so 128, and stock rises by 4.
        const char *amount;
        double stock;
    };
    for (const Case &c : {Case{"RETAIL", "13", 5.4}, Case{"TAX", "128", 9}}) {
        SCOPED_TRACE(c.billType);
        // Undoes the round before. A return row left over would make the second round refuse the
        // line as already returned, and the stock has to start from 5 again for the expected
        // figures to hold.
        exec("DELETE FROM Cust_Replacement");
        exec("DELETE FROM AccountLedger");
        exec("UPDATE ItemInfo SET Quantity = 5 WHERE ItemCode = 'P500'");
        exec("UPDATE LocationItem SET Quantity = 5 WHERE ItemCode = 'P500'");
        // Set before picked(), which copies the bill into the entry. As this bill has no time of
        // day, TAX is treated as sold by the wholesale window.
        exec("UPDATE Sales SET BillType = ? WHERE IssueSlipNo = 42", {QString(c.billType)});
        SaleReturnEntry entry = picked(42, "P500");
        typeQuantity(entry, "4");
        SaleReturnStore::calculate(entry);
        EXPECT_EQ(shown(entry.amount), c.amount);
        const ActionResult result = give(entry);
        ASSERT_TRUE(result.done) << result.message().toStdString();
        EXPECT_DOUBLE_EQ(stock("ItemInfo", "P500"), c.stock);
        EXPECT_DOUBLE_EQ(stock("LocationItem", "P500"), c.stock);
        expectBooksBalance(db());
    }
}

// A tax invoice's goods come back with the GST its line charged, as the
// bill worked it out; a bill whose rates hold their tax (the retail window's,
// a tax invoice of it too) comes back as it always did. The amount the boxes
// show is what the return row keeps, what the pair credits the party with,
// what the sale-return report lists and what the client ledger counts.
struct TaxedReturnCase
{
    const char *name;
    const char *billType;
    const char *formDate; // a time of day: the retail window sold it
    const char *soldDiscount;
    const char *quantity;
    // Matched with the description in the Tax table to find the rate; a text without a row there
    // adds no tax.
    const char *taxType;
    const char *amount;
};

class TaxedReturnTable : public SaleReturnTest, public ::testing::WithParamInterface<TaxedReturnCase>
{
public:
    // What a run lists, once its work is done.
    QStringList listed(const ReportRun &run)
    {
        WorkProgress progress;
        // A run may have to prepare its rows first. Where it has such a work step, that must end
        // as Done before the rows are read; a run without one goes straight to reading.
        if (run.work) {
            EXPECT_EQ(run.work(progress), WorkStep::Done) << progress.message().toStdString();
        }
        const auto read = run.readRows(db(), QStringLiteral("the report"));
        EXPECT_TRUE(read.ok()) << read.error().toStdString();
        QStringList shown;
        for (const QVariantList &row : read.valueOr({})) {
            QStringList fields;
            for (const QVariant &field : row)
                fields << field.toString();
            shown << fields.join(QLatin1Char('|'));
        }
        return shown;
    }
};

TEST_P(TaxedReturnTable, ComesBackWithItsTaxWhereTheBillChargedIt)
{
    const TaxedReturnCase &c = GetParam();
    // The rate is found through this row and not taken from the TotalTax stored with the sale.
    // That is why the "Multi Tax" case, with 85.68 stored but no row of that name, comes back at
    // 714.
    exec("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12)");
    exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('BHARAT TRADERS', 'Sundry Debtors')");
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (60, 'BHARAT TRADERS',"
         " '2026-12-01')");
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillType, BillDate, FormDate, Party, Patient,"
         " DiscountValue, Octroi, Payment, PnF) VALUES (60, 'T/60', ?, '2026-12-01', ?,"
         " 'BHARAT TRADERS', '', 0, 0, 0, 0)",
         {QString(c.billType), c.formDate ? QVariant(QString(c.formDate)) : QVariant()});
    // 30 strips at 23.80 with 12 % GST: 714 and 85.68 of tax, 799.68 on a
    // tax invoice (less the discount sold with, where one was).
    exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, Rate, Discount,"
         " TotalDis, TaxType, TotalTax, Total, BatchNo) VALUES (60, 'CAP', 'AMX1', 'STRIP', 30,"
         " 23.8, ?, 0, ?, 85.68, 799.68, 'A1')",
         {QString(c.soldDiscount), QString(c.taxType)});

    SaleReturnEntry entry = picked(60, "AMX1");
    typeQuantity(entry, c.quantity);
    SaleReturnStore::calculate(entry);
    EXPECT_EQ(shown(entry.amount), c.amount);
    const ActionResult result = give(entry);
    ASSERT_TRUE(result.done) << result.message().toStdString();

    const QString amount = QString::fromLatin1(c.amount);
    EXPECT_EQ(rows("SELECT Total FROM Cust_Replacement"), QStringList{amount});
    const QString document = QString(c.billType) + " T/60";
    EXPECT_EQ(returnPair(document),
              (QStringList{"2026-12-12|Sale|Sale Return|" + document
                               + "|Sundry Debtors|BHARAT TRADERS|0|" + amount,
                           "2026-12-12|Sale|Sale Return|" + document
                               + "|Sale Accounts|Sale Accounts|" + amount + "|0"}));
    ReportCriteria december;
    december.from = QDate(2026, 12, 1);
    december.to = QDate(2026, 12, 31);
    const QStringList report =
        listed(ReportList(db(), "WHOLESALE").run(ReportList::SaleReturns, december));
    ASSERT_EQ(report.size(), 1);
    EXPECT_EQ(report.first().section(QLatin1Char('|'), -1), amount) << report.first().toStdString();
    const Loaded<QList<QVariantList>> read =
        ClientLedger(db()).read("BHARAT TRADERS", december.from, december.to);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    QStringList texts;
    for (const QVariantList &row : *read) {
        QStringList fields;
        for (const QVariant &field : row)
            fields << field.toString();
        texts << fields.join(QLatin1Char('|'));
    }
    const QStringList ledger = texts.filter("|Sale Return|");
    ASSERT_EQ(ledger.size(), 1);
    EXPECT_EQ(ledger.first().section(QLatin1Char('|'), 5, 5), amount)
        << ledger.first().toStdString();
    expectBooksBalance(db());
}

// The last two cases differ from the first in the window that sold the goods: the RETAIL bill, and
// the TAX bill with a time of day, have their tax inside the rate. Both come back at 30 times
// 23.80, which is 714.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaxedReturnTable,
    ::testing::Values(
        TaxedReturnCase{"TaxInvoiceWhole", "TAX", nullptr, "0", "30", "GST 12", "800"},
        // 238 and 28.56 of tax.
        TaxedReturnCase{"TaxInvoicePartly", "TAX", nullptr, "0", "10", "GST 12", "267"},
        // 714 less 35.70, then 81.40 of tax: 759.70.
        TaxedReturnCase{"TaxInvoiceDiscounted", "TAX", nullptr, "5", "30", "GST 12", "760"},
        TaxedReturnCase{"TaxTypeNoTaxRowHas", "TAX", nullptr, "0", "30", "Multi Tax", "714"},
        TaxedReturnCase{"RetailBill", "RETAIL", "10:15:00", "0", "30", "GST 12", "714"},
        TaxedReturnCase{"TaxInvoiceOfTheRetailWindow", "TAX", "10:15:00", "0", "30", "GST 12",
                        "714"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SaleReturnTest, APackOfOneTakesTheQuantityIntoStock)
{
    // The sold units are ML10 and 1X15. Neither divides the quantity, so returning 4 raises the
    // stock by 4: from 8 to 12 for the syrup and from 30 to 34 for the tablets.
    giveBack(43, "S1", "4");
    giveBack(43, "T15", "4");
    EXPECT_EQ(rows("SELECT ItemCode, Unit FROM Cust_Replacement ORDER BY rowid"),
              (QStringList{"S1|1", "T15|1X15"}));
    EXPECT_DOUBLE_EQ(stock("ItemInfo", "S1"), 12);
    EXPECT_DOUBLE_EQ(stock("LocationItem", "T15"), 34);
    expectBooksBalance(db());
}

struct ReturnRefusalCase
{
    const char *name;
    // Gets the test as well as the entry, since some cases have to write to the database or load
    // another bill.
    std::function<void(SaleReturnTest &, SaleReturnEntry &)> setUp;
    bool yes;
    const char *message; // "" for none
    const char *focus;
    MessageKind kind;
    // Whether the entry is without a line afterwards, either because the case cleared it or
    // because makeReturn() did, as it does for goods already returned.
    bool emptied;
};

class ReturnRefusalTable : public SaleReturnTest, public ::testing::WithParamInterface<ReturnRefusalCase>
{
};

TEST_P(ReturnRefusalTable, WritesNothing)
{
    const ReturnRefusalCase &c = GetParam();
    SaleReturnEntry entry = picked(42, "P500");
    // The case runs before the snapshot because AlreadyReturned makes a real return of its own; a
    // snapshot taken earlier would differ by that return.
    c.setUp(*this, entry);
    const QStringList before = everything();

    const ActionResult result = give(entry, c.yes);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message().toStdString(), c.message);
    EXPECT_EQ(result.focus.toStdString(), c.focus);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(entry.description.isEmpty(), c.emptied);
    EXPECT_EQ(everything(), before);
    expectBooksBalance(db());
}

// Builds the setUp of the quantity cases. The inner lambda runs long after this call has returned,
// so it keeps its own copy of the pointer; the text behind it must outlive the table, as string
// literals do.
const auto quantity = [](const char *typed) {
    return [typed](SaleReturnTest &, SaleReturnEntry &e) { typeQuantity(e, typed); };
};

// The starting point is the full 10 of P500 picked from bill 42, so 12 is past what was sold, and
// the message repeats the figure typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReturnRefusalTable,
    ::testing::Values(
        ReturnRefusalCase{"MoreThanSold", quantity("12"), true, "Invalide Quantity 12!", "TxtQuantity",
                    MessageKind::Critical, false},
        ReturnRefusalCase{"Zero", quantity("0"), true, "Please Enter Valid Quantity!", "TxtQuantity",
                    MessageKind::Information, false},
        ReturnRefusalCase{"Letters", quantity("abc"), true, "Please Enter Valid Quantity!",
                    "TxtQuantity", MessageKind::Information, false},
        ReturnRefusalCase{"Empty", quantity(""), true, "Please Enter Valid Quantity!", "TxtQuantity",
                    MessageKind::Information, false},
        ReturnRefusalCase{"Negative", quantity("-5"), true, "Please Enter Valid Quantity!",
                    "TxtQuantity", MessageKind::Information, false},
        ReturnRefusalCase{"Huge", quantity("1e20"), true, "Please Enter Valid Quantity!",
                    "TxtQuantity", MessageKind::Information, false},
        ReturnRefusalCase{"FourthDecimal", quantity("1.2345"), true, "Please Enter Valid Quantity!",
                    "TxtQuantity", MessageKind::Information, false},
        ReturnRefusalCase{"WithLetters", quantity("2 tabs"), true, "Please Enter Valid Quantity!",
                    "TxtQuantity", MessageKind::Information, false},
        ReturnRefusalCase{"DiscountNotANumber",
                    [](SaleReturnTest &, SaleReturnEntry &e) { e.discountPercent = typed("abc"); }, true,
                    "Please Enter Valid Discount!", "txtDisVal", MessageKind::Information, false},
        ReturnRefusalCase{"AmountTooLarge",
                    [](SaleReturnTest &, SaleReturnEntry &e) { e.amount = typed("1e20"); }, true,
                    "Please Enter Valid Amount!", "TxtTotalCost", MessageKind::Information, false},
        ReturnRefusalCase{"AmountEmpty",
                    [](SaleReturnTest &, SaleReturnEntry &e) { e.amount = typed(""); }, true,
                    "Please Enter Valid Amount!", "TxtTotalCost", MessageKind::Information, false},
        ReturnRefusalCase{"DiscountPastTheWhole",
                    [](SaleReturnTest &, SaleReturnEntry &e) {
                        // 150 % of 14.20 is 21.30, more than the goods cost. The refusal names the
                        // discount even after calculate() has worked out an amount from it.
                        typeQuantity(e, "4");
                        e.discountPercent = typed("150");
                        SaleReturnStore::calculate(e);
                    },
                    true, "Please Enter Valid Discount!", "txtDisVal", MessageKind::Information,
                    false},
        ReturnRefusalCase{"DiscountBelowNothing",
                    [](SaleReturnTest &, SaleReturnEntry &e) { e.discountPercent = typed("-50"); }, true,
                    "Please Enter Valid Discount!", "txtDisVal", MessageKind::Information, false},
        ReturnRefusalCase{"AmountTypedBelowNothing",
                    [](SaleReturnTest &, SaleReturnEntry &e) { e.amount = typed("-13"); }, true,
                    "Please Enter Valid Amount!", "TxtTotalCost", MessageKind::Information, false},
        ReturnRefusalCase{"AmountNotANumber",
                    [](SaleReturnTest &, SaleReturnEntry &e) { e.amount = typed("13 rs"); }, true,
                    "Please Enter Valid Amount!", "TxtTotalCost", MessageKind::Information, false},
        // The rate box may be typed over: letters or a figure past any price
        // would be stored as some other rate.
        ReturnRefusalCase{"RateNotANumber",
                    [](SaleReturnTest &, SaleReturnEntry &e) { e.rate = typed("abc"); }, true,
                    "Please enter a valid Rate.", "TxtRate", MessageKind::Information, false},
        ReturnRefusalCase{"RateTooLarge",
                    [](SaleReturnTest &, SaleReturnEntry &e) { e.rate = typed("1e20"); }, true,
                    "Please enter a valid Rate.", "TxtRate", MessageKind::Information, false},
        ReturnRefusalCase{"NoLinePicked",
                    [](SaleReturnTest &, SaleReturnEntry &e) { e.clearLine(); }, true,
                    "Please Slect Item Code from!", "MSGrid", MessageKind::Information, true},
        ReturnRefusalCase{"AnsweredNo", quantity("4"), false, "", "", MessageKind::Information, false},
        ReturnRefusalCase{"AlreadyReturned",
                    [](SaleReturnTest &t, SaleReturnEntry &) { t.giveBack(42, "P500", "4"); },
                    true, "PARACETAMOL 500\nItem Already Replaced!", "MSGrid",
                    MessageKind::Information, true},
        ReturnRefusalCase{"ALineOfAnotherBill",
                    [](SaleReturnTest &t, SaleReturnEntry &e) {
                        // The entry keeps the line picked from bill 42 while its bill becomes 43.
                        // The store must notice that the two do not belong together, or the goods
                        // would be credited on a bill that did not sell them.
                        e.bill = **t.store().bill(43);
                    },
                    true, "Please Slect Item Code from!", "MSGrid", MessageKind::Information,
                    false}),
    [](const auto &info) { return std::string(info.param.name); });

// The question comes before the check for a picked line, so it is asked even with an empty name,
// which leaves two blanks in the text. The refusal for the missing line follows the yes.
TEST_F(SaleReturnTest, TheQuestionNamesNoLineWhenNoneIsPicked)
{
    SaleReturnEntry entry = picked(42, "P500");
    entry.clearLine();
    give(entry);
    EXPECT_EQ(m_asked, QStringList{"Want to Replace  ??"});
}

TEST_F(SaleReturnTest, SearchesByPatientOrNumberAndLoadsTheBillPicked)
{
    EXPECT_EQ(searchRows(""), (QStringList{"17/GOPAL#50", "17/O'BRIEN#51", "R/142/RAM#42",
                                           "R/143/SITA#43"}));
    // Case does not matter for the patient, and the apostrophe is part of the text searched for.
    EXPECT_EQ(searchRows("o'brien"), QStringList{"17/O'BRIEN#51"});
    EXPECT_EQ(searchRows("17"), (QStringList{"17/GOPAL#50", "17/O'BRIEN#51"}));
    // The match is from the start of the number or the patient: O'BRIEN has an R inside and is not
    // found.
    EXPECT_EQ(searchRows("R"), (QStringList{"R/142/RAM#42", "R/143/SITA#43"}));

    // The ESTIMATE bill numbered 17 loads by its slip, not the RETAIL one.
    const auto bill = store().bill(51);
    ASSERT_TRUE(bill.ok() && bill->has_value());
    EXPECT_EQ((*bill)->doctor, "DR MEHTA");
    EXPECT_EQ((*bill)->patient, "O'BRIEN");
    const auto lines = store().soldLines(51);
    ASSERT_TRUE(lines.ok());
    ASSERT_EQ(lines->size(), 1u);
    EXPECT_EQ(lines->front().itemCode, "AMX1");
    EXPECT_EQ(lines->front().description, "AMOXY");
}

// Both bills carry the number 17, so the slip tells them apart in the return rows and the bill
// type in the ledger. Keyed by number alone, the second return would fall into the pair of the
// first. 2 at 12.50 is 25, and a full pack at 35.50 is rounded to 36.
TEST_F(SaleReturnTest, EachBillOfANumberCreditsItsOwnPartyWithItsOwnReturns)
{
    giveBack(51, "AMX1", "2");
    giveBack(50, "P500", "10");
    EXPECT_EQ(rows("SELECT IssueSlipNo, Customer, Total FROM Cust_Replacement ORDER BY rowid"),
              (QStringList{"51|O'BRIEN|25", "50|GOPAL|36"}));
    EXPECT_EQ(returnPair("ESTIMATE 17"),
              (QStringList{"2026-12-12|Sale|Sale Return|ESTIMATE 17|Doctor|DR MEHTA|0|25",
                           "2026-12-12|Sale|Sale Return|ESTIMATE 17|Sale Accounts|Sale Accounts|25|0"}));
    EXPECT_EQ(returnPair("RETAIL 17"),
              (QStringList{"2026-12-12|Sale|Sale Return|RETAIL 17|Doctor|DR SHARMA|0|36",
                           "2026-12-12|Sale|Sale Return|RETAIL 17|Sale Accounts|Sale Accounts|36|0"}));
    expectBooksBalance(db());
}

// Two items share the code P500, one in TAB and one in SYR. The category of the sale line decides
// which is raised, by 0.4 for 4 out of a pack of 10, and the syrup stays at 0.
TEST_F(SaleReturnTest, RaisesTheSaleLinesOwnItemAndNamesNoGroupForADoctorWithoutAccount)
{
    exec("INSERT INTO ItemInfo (Category, ItemCode, Description, Quantity)"
         " VALUES ('SYR', 'P500', 'PARACETAMOL SYRUP', 0)");
    // DR NEW has no LedgerGroup row, so the credit is posted under the name with an empty group
    // instead of being refused.
    exec("UPDATE Sales SET Party = 'DR NEW' WHERE IssueSlipNo = 42");
    giveBack(42, "P500", "4");
    EXPECT_EQ(rows("SELECT Category, Quantity FROM ItemInfo WHERE ItemCode = 'P500'"
                   " ORDER BY Category"),
              (QStringList{"SYR|0", "TAB|5.4"}));
    EXPECT_EQ(rows("SELECT AccType, AccName FROM AccountLedger WHERE Credit > 0"),
              QStringList{"|DR NEW"});
    expectBooksBalance(db());
}

// The stock of the batch is the step that fails here. Return row, item stock and ledger pair
// belong to the same return, so they must stay as they were too; otherwise the party could be
// credited for goods that are not back in stock.
TEST_F(SaleReturnTest, AFailedStockMoveLeavesEverythingAsItWas)
{
    exec("CREATE TRIGGER stockLocked BEFORE UPDATE ON LocationItem"
         " BEGIN SELECT RAISE(ABORT, 'stock is locked'); END");
    SaleReturnEntry entry = picked(42, "P500");
    typeQuantity(entry, "4");
    SaleReturnStore::calculate(entry);
    const QStringList before = everything();

    const ActionResult result = give(entry);
    EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
    EXPECT_TRUE(result.message().startsWith("The return could not be saved."));
    EXPECT_TRUE(result.message().contains("stock is locked")) << result.message().toStdString();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(entry.description, "PARACETAMOL 500"); // the boxes stay for another try
    expectBooksBalance(db());
}

} // namespace
