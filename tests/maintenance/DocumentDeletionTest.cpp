/*
 * Stores one small document of a kind through the program's own store, deletes it the way the
 * program does, and checks that rows, ledger postings and stock return to where they stood. Each
 * DeletionCase pairs a make function, which returns the document's key, with a remove function,
 * and both run on the same fixture object. The fixture keeps the bill, purchase header and policy
 * that make filled in, so remove must run after it. DocumentKinds supplies the tables, posting
 * rule and stock rule that the single parameterised test checks against.
 */
#include "core/Database.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "purchasing/Production.h"
#include "purchasing/PurchaseBillStore.h"
#include "sales/BillDeletion.h"
#include "sales/CFormReceipts.h"
#include "trade/ItemSearch.h"
#include "sales/SaleBillStore.h"
#include "sales/SalesFixture.h"
#include "support/BooksCheck.h"
#include "support/TypedLine.h"
#include "vouchers/CashSheet.h"
#include "vouchers/ChequeRegister.h"
#include "vouchers/VoucherStore.h"

#include <functional>
#include <ostream>

namespace {

using DocumentKinds::Id;

const QDate kDay(2026, 12, 12);
// Answers every question a store asks with yes, so that adding or deleting goes ahead without a
// person.
const SaleBillStore::Ask yes = [](const QString &) { return true; };

// A counter with PARACETAMOL 500 in stock (batch B1), the doctor DR SHARMA,
// a supplier, cash and bank accounts, and a works making F out of R1 (a
// batch of 25) at godown G.
class DocumentDeletionFixture : public SalesFixture
{
public:
    using DatabaseFixture::db;

    // The base fixture has already opened the database here, and the members built from db() exist
    // before this body runs.
    DocumentDeletionFixture()
    {
        addParacetamol();
        // Accounts named by the documents below: the supplier of purchases and vouchers, and the
        // cash account that bills and vouchers are paid through.
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES"
             " ('Medi Distributors', 'Sundry Creditors'), ('Cash', 'Cash-in-hand'),"
             " ('Sale Accounts', 'Sales Accounts')");
        exec("INSERT INTO Location (Location, production) VALUES ('Main Store', 'No'), ('G', 'Yes')");
        // F starts at 0, so it is absent from stock() until production makes some; R1 starts at
        // 25.
        exec("INSERT INTO ItemInfo (Category, ItemCode, Quantity, Product, PastItem)"
             " VALUES ('C', 'F', 0, 1, 0), ('A', 'R1', 25, 0, 0)");
        exec("INSERT INTO ProductComposition VALUES ('C', 'F', 'A', 'R1', 'KG', 2, 0)");
        // R1 at the works' godown, and its batch, which production draws on.
        exec("INSERT INTO LocationItem VALUES ('G', 'A', 'R1', 25), ('2027-06-01', 'R1B', 'R1', 25)");
    }

    // Slip 42 of DR SHARMA: a line of 15 from batch B1, saved by the store of
    // the window that sells the type.
    qint64 saleBill(const BillPolicy &policy, const QString &type, const QString &formDate)
    {
        // Kept so that store() builds later stores with the same policy; removeLastLine() relies
        // on this. Only the address is held, so the policy object must outlive the fixture.
        m_policy = &policy;
        m_bill.issueSlip = 42;
        m_bill.billType = type;
        m_bill.billNo = "R/142";
        m_bill.doctor = "DR SHARMA";
        m_bill.billDate = kDay;
        // Takes formDate as it comes: the cases pass a time of day for RETAIL and ESTIMATE, and
        // the day itself for TAX.
        m_bill.billTime = formDate;
        m_bill.user = "CLERK";
        m_bill.paymentAccount = "Cash";
        m_bill.totals.discountPercent = typed("0");
        m_bill.totals.discountAmount = typed("0");
        // An empty search must find exactly one row, because the first row found is the one put on
        // the bill.
        const Rows found = db().select(ItemSearch::sql(false), ItemSearch::values(""));
        EXPECT_EQ(found.size(), 1);
        // pickBatch takes the row as a plain list, so the columns are copied in the order the
        // query gives them.
        QVariantList fields;
        for (int c = 0; c < found.first().columnCount(); ++c)
            fields << found.first().value(c);
        SaleLineEditor line;
        EXPECT_TRUE(line.pickBatch(fields));
        // Tax and quantity are both set on the line before calculate(), which works from what the
        // line holds at that moment.
        EXPECT_TRUE(store().takeLineTax(line).ok());
        typeQuantity(line, "15");
        line.calculate();
        EXPECT_TRUE(store().addLine(m_bill, line, yes, kDay).done);
        m_bill.totals.fullPaid();
        const ActionResult saved = store().save(m_bill);
        EXPECT_TRUE(saved.done) << saved.message().toStdString();
        // The slip number is the key the test looks the bill up by, and it matches the "42" that
        // the bill deletion case passes.
        return m_bill.issueSlip;
    }
    // The bill's only line removed, and its slip with it.
    ActionResult removeLastLine()
    {
        // Needs saleBill() to have run first: m_bill must still describe the saved bill, whose one
        // line is at index 0.
        SaleLineEditor line;
        EXPECT_TRUE(store().pickLine(m_bill, 0, line).ok());
        return store().deleteLine(m_bill, line, yes);
    }
    // Builds a new store on each call, so nothing carries over between calls except m_bill and the
    // database.
    SaleBillStore store() { return SaleBillStore(db(), *m_policy); }

    // P-ID 106 of one line, saved; deleting its line takes the P-ID.
    qint64 purchase()
    {
        m_purchase.pid = "106";
        m_purchase.date = kDay;
        m_purchase.supplier = "Medi Distributors";
        m_purchase.godown = "Main Store";
        m_purchase.invoiceNo = "INV-88";
        PurchaseLine line;
        line.category = "TAB";
        line.itemCode = "P500";
        line.description = "PARACETAMOL 500";
        line.unit = "10";
        line.batchNo = "C7";
        line.expiry = QDate(2028, 1, 1);
        // The amounts agree with each other: 25 x 18 = 450, less 4% (18) is 432, plus 12% tax
        // (51.84) makes 483.84. The 6 free units add nothing to the total.
        line.quantity = 25;
        line.freeQty = 6;
        line.mrp = 30;
        line.rate = 18;
        line.discountPercent = 4;
        line.discountAmount = 18;
        line.taxType = "GST 12";
        line.taxAmount = 51.84;
        line.total = 483.84;
        EXPECT_TRUE(m_purchases.addLine(m_purchase, line).done);
        PurchaseTotals boxes;
        const ActionResult saved = m_purchases.save(m_purchase, boxes, "admin");
        EXPECT_TRUE(saved.done) << saved.message().toStdString();
        // The same P-ID as the text "106" in the header, given as a number for the key.
        return 106;
    }
    ActionResult removePurchase()
    {
        // Reads the stored line back and picks it into a fresh PurchaseLine, so the deletion works
        // from what was saved and not from the values typed in purchase().
        PurchaseLine line;
        EXPECT_TRUE(*m_purchases.pickLine(m_purchase, m_purchases.lines(106)->front(), line));
        return m_purchases.deleteLine(m_purchase, line, yes);
    }

    // Takes the function that makes the policy and calls it for each store, so saving and removing
    // with the same function work under equal policies.
    VoucherStore vouchers(VoucherPolicy (*policy)())
    {
        return VoucherStore(db(), policy(), "WHOLESALE");
    }
    // The same values serve each voucher type; only the policy differs. The number is saved as the
    // text "100000" and returned as an integer, and the remove step in voucherCase must name the
    // same one.
    int voucher(VoucherPolicy (*policy)())
    {
        const ActionResult saved = vouchers(policy).save(
            {"100000", kDay, "Medi Distributors", 500.0, "Cash", 500, "March rent"});
        EXPECT_TRUE(saved.done) << saved.message().toStdString();
        return 100000;
    }

    // Makes batch 7 of F at godown G. The reversing case names the same 7, "C" and "F", so these
    // must change together.
    qint64 production()
    {
        const ActionResult made = Production(db()).save({"G", "7", "C", "F", 1, kDay},
                                                         [](const QString &) { return true; });
        EXPECT_TRUE(made.done) << made.message().toStdString();
        return 7;
    }

    // The sheet is looked up by its day, so the key is kDay in its stored form and not a number.
    QString cashSheet()
    {
        CashCount count;
        count.date = kDay;
        count.notes[3] = 4;
        EXPECT_TRUE(CashSheet(db()).add(count).done);
        return Dates::toStored(kDay);
    }

    // One constant for both adding and removing, so the two steps are sure to name the same bill.
    const CFormReceipts::Bill m_cFormBill{"TAX", "T/1", "2026-12-01"};

    const BillPolicy *m_policy = &BillPolicy::retail();
    SaleBill m_bill;
    PurchaseBillStore m_purchases{db()};
    PurchaseHeader m_purchase;
};

// A kind of document the program deletes: how a small one is stored through
// its store, giving its key, and how the program deletes it.
struct DeletionCase
{
    // Used both in failure output and as the suffix of the test's name, so it must be unique and
    // hold only characters gtest accepts in a name.
    const char *name;
    Id kind;
    // The returned key must be in the form the kind's tables are searched by, since rowsOf() binds
    // it as it is.
    std::function<QVariant(DocumentDeletionFixture &)> make;
    // Runs on the same fixture object after make, and may use whatever make left in it.
    std::function<ActionResult(DocumentDeletionFixture &)> remove;
};

// gtest finds this by argument lookup, so it must stay in the namespace of DeletionCase; without
// it a failure would show the parameter as raw bytes.
void PrintTo(const DeletionCase &c, std::ostream *out)
{
    *out << c.name;
}

// The fixture supplies the data and the stores, while TestWithParam supplies gtest's test base and
// GetParam().
class DocumentDeletion : public DocumentDeletionFixture,
                         public ::testing::TestWithParam<DeletionCase>
{
protected:
    // byKey() continues the statement straight after count(*) and leaves one placeholder, which
    // the key fills.
    qint64 rowsOf(const DocumentKinds::Table &table, const QVariant &key)
    {
        return db().scalar("SELECT count(*)" + table.byKey(), {key}).toLongLong();
    }
    // Each item's running stock and what its batches and godowns hold (a
    // row a document left at nothing holds nothing).
    QStringList stock()
    {
        // Items summing to zero are dropped, so a row left at 0 compares equal to no row at all.
        // The fixed order lets two readings be compared as plain lists.
        return rows("SELECT 'item', ItemCode, total(Quantity) FROM ItemInfo GROUP BY ItemCode"
                    " HAVING total(Quantity) <> 0"
                    " UNION ALL SELECT 'held', ItemCode, total(Quantity) FROM LocationItem"
                    " GROUP BY ItemCode HAVING total(Quantity) <> 0 ORDER BY 1, 2");
    }
    // Counts ledger rows matching all three parts, since a bill number alone could belong to
    // documents of different types.
    qint64 postingsOf(const Postings::Document &document)
    {
        return db()
            .scalar("SELECT count(*) FROM AccountLedger WHERE Type = ? AND BillType = ?"
                    " AND BillNo = ?",
                    {document.type, document.billType, document.billNo})
            .toLongLong();
    }
};

} // namespace

// Deleted where the program deletes it, a document leaves no row in any
// table its kind has in the register and no posting, and the stock stands as
// before it.
TEST_P(DocumentDeletion, LeavesNoRowOfItsKindAndNoPosting)
{
    const DeletionCase &c = GetParam();
    const DocumentKinds::Kind &kind = DocumentKinds::of(c.kind);
    const QStringList stockBefore = stock();
    const QVariant key = c.make(*this);
    // Checks both ways: a kind marked as moving no stock must leave it unchanged, and any other
    // kind must change it. Otherwise the comparison after deletion would prove nothing.
    EXPECT_EQ(stock() == stockBefore, kind.stock == DocumentKinds::Stock::None)
        << "the document moved no stock";
    // Stops the test here, because a document that was never stored would pass every later check
    // for zero rows.
    ASSERT_GT(rowsOf(kind.header(), key), 0) << "the document was not stored";
    std::vector<Postings::Document> posted;
    {
        // The posted documents are gathered before the deletion, as their types and numbers are
        // needed afterwards to look for leftovers. The block ends this Save before the removal
        // starts its own work.
        Save reading(db(), "read");
        posted = DocumentKinds::documents(reading, kind, key).value();
    }
    // A kind that posts must give at least one document here, and one that doesn't must give none.
    // Each one found must have exactly two ledger rows.
    EXPECT_EQ(posted.empty(), !kind.posting.posts());
    for (const Postings::Document &document : posted)
        EXPECT_EQ(postingsOf(document), 2) << document.billNo.toStdString();

    const ActionResult removed = c.remove(*this);
    ASSERT_TRUE(removed.done) << removed.message().toStdString();
    // Goes through every table of the kind, not only the header, so lines left behind without
    // their document are caught too.
    for (const DocumentKinds::Table &table : kind.tables)
        EXPECT_EQ(rowsOf(table, key), 0) << table.name.toStdString();
    for (const Postings::Document &document : posted)
        EXPECT_EQ(postingsOf(document), 0) << document.billNo.toStdString();
    EXPECT_EQ(stock(), stockBefore);
    expectBooksBalance(db());
}

namespace {

using F = DocumentDeletionFixture;

// The policy function pointer is copied into both lambdas, which run long after this call has
// returned.
DeletionCase voucherCase(const char *name, Id kind, VoucherPolicy (*policy)())
{
    return {name, kind, [policy](F &f) { return QVariant(f.voucher(policy)); },
            [policy](F &f) { return f.vouchers(policy).remove("100000"); }};
}

// A sale bill as the window of its type stores it (FormDate a time of day
// or the day), deleted by the bill deletion or by removing its last line
// with its slip.
enum class SaleRemoval { BillDeletion, LastLineWithSlip };

// The lambda outlives this call. Capturing the policy reference by reference reaches the object it
// names, so that object must last until the tests run; a temporary would dangle. type and formDate
// are copied as pointers, which suits the string literals passed in.
DeletionCase saleBillCase(const char *name, Id kind, const BillPolicy &policy, const char *type,
                          const char *formDate, SaleRemoval removal)
{
    // Starts with removal by the last line, which the BillDeletion choice below replaces.
    DeletionCase c{name, kind,
                   [&policy, type, formDate](F &f) {
                       return QVariant(f.saleBill(policy, type, formDate));
                   },
                   [](F &f) { return f.removeLastLine(); }};
    if (removal == SaleRemoval::BillDeletion)
        c.remove = [](F &f) { return BillDeletion(f.db()).deleteBill("DR SHARMA", "42"); };
    return c;
}

} // namespace

// Some kinds appear more than once because they can be stored or deleted in different ways:
// Receipt, for example, is made under two voucher policies. A new kind needs a make and a remove
// that agree on the key.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DocumentDeletion,
    ::testing::Values(
        saleBillCase("RetailBillDeleted", Id::RetailBill, BillPolicy::retail(), "RETAIL",
                     "10:15:00 AM", SaleRemoval::BillDeletion),
        saleBillCase("RetailBillLastLineWithItsSlip", Id::RetailBill, BillPolicy::retail(),
                     "RETAIL", "10:15:00 AM", SaleRemoval::LastLineWithSlip),
        saleBillCase("WholesaleBillDeleted", Id::WholesaleBill, BillPolicy::wholesale(), "TAX",
                     "2026-12-12", SaleRemoval::BillDeletion),
        saleBillCase("WholesaleBillLastLineWithItsSlip", Id::WholesaleBill,
                     BillPolicy::wholesale(), "TAX", "2026-12-12", SaleRemoval::LastLineWithSlip),
        saleBillCase("EstimateDeleted", Id::Estimate, BillPolicy::retail(), "ESTIMATE",
                     "10:15:00 AM", SaleRemoval::BillDeletion),
        DeletionCase{"PurchaseByItsLastLine", Id::Purchase,
                     [](F &f) { return QVariant(f.purchase()); },
                     [](F &f) { return f.removePurchase(); }},
        voucherCase("Payment", Id::Payment, &VoucherPolicy::payment),
        voucherCase("Receipt", Id::Receipt, &VoucherPolicy::receipt),
        voucherCase("BillReceipt", Id::Receipt, &VoucherPolicy::billReceipt),
        voucherCase("Contra", Id::Contra, &VoucherPolicy::contra),
        voucherCase("Journal", Id::Journal, &VoucherPolicy::journal),
        voucherCase("DebitNote", Id::DebitNote, &VoucherPolicy::debitNote),
        voucherCase("CreditNote", Id::CreditNote, &VoucherPolicy::creditNote),
        DeletionCase{"ProductionReversed", Id::Production,
                     [](F &f) { return QVariant(f.production()); },
                     [](F &f) { return Production(f.db()).reverse({7, "C", "F"}); }},
        DeletionCase{"Cheque", Id::Cheque,
                     [](F &f) {
                         // The expectation sits inside make, so a cheque that fails to save is
                         // reported here before the row check stops the test.
                         EXPECT_TRUE(ChequeRegister(f.db())
                                         .save({"100000", kDay, "Medi Distributors", 1500, ""})
                                         .done);
                         return QVariant(100000);
                     },
                     [](F &f) { return ChequeRegister(f.db()).remove("100000"); }},
        DeletionCase{"CashSheetOfTheDay", Id::CashSheet,
                     [](F &f) { return QVariant(f.cashSheet()); },
                     [](F &f) { return CashSheet(f.db()).removeDay(kDay, kDay); }},
        DeletionCase{"CFormBillTakenOff", Id::CForm,
                     [](F &f) {
                         EXPECT_TRUE(CFormReceipts(f.db())
                                         .add("DR SHARMA", "CF-1", kDay, {f.m_cFormBill})
                                         .done);
                         return QVariant("CF-1");
                     },
                     [](F &f) { return CFormReceipts(f.db()).remove("CF-1", f.m_cFormBill); }}),
    [](const auto &info) { return std::string(info.param.name); });
