#include "purchasing/PurchaseBillStore.h"

#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "masters/TaxStore.h"
#include "support/BooksCheck.h"
#include "support/DatabaseFixture.h"
#include "support/PartyReports.h"
#include "support/TypedFigures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const QDate kDate(2026, 12, 10);

// A chemist's counter with two suppliers, a godown, tablets TAB/CET1 sold by
// the strip (40 in stock, all in batch C1) and the GST rates.
class PurchaseBillStoreTest : public ::testing::Test, public DatabaseFixture
{
protected:
    PurchaseBillStoreTest()
    {
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Medi Distributors', 'Sundry Creditors')");
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Zenith Pharma', 'Supplier')");
        exec("INSERT INTO Location (Location) VALUES ('Main Store')");
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit, Quantity)"
             " VALUES ('TAB', 'CET1', 'Cetirizine 10', 'STRIP', 40)");
        exec("INSERT INTO LocationItem VALUES ('2027-06-01', 'C1', 'CET1', 40)");
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12)");
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 5', 5)");
    }

    static PurchaseHeader header(const QString &supplier = QStringLiteral("Medi Distributors"))
    {
        PurchaseHeader h;
        h.pid = QStringLiteral(" 106");
        h.date = kDate;
        h.supplier = supplier;
        h.godown = QStringLiteral("Main Store");
        h.billTaxType = QStringLiteral("TAX");
        return h;
    }

    // A line of C7 as the editor has worked it out at 18 a strip, 4 % off
    // and GST 12.
    static PurchaseLine line(const QString &quantity, const QString &freeQty,
                             const QString &discount, const QString &tax, const QString &total)
    {
        PurchaseLine l;
        l.category = QStringLiteral("TAB");
        l.itemCode = QStringLiteral("CET1");
        l.description = QStringLiteral("Cetirizine 10");
        l.unit = QStringLiteral("STRIP");
        l.batchNo = QStringLiteral("C7");
        l.expiry = QDate(2028, 1, 1);
        l.quantity = ::typed(quantity);
        l.freeQty = ::typed(freeQty);
        l.mrp = ::typed("30");
        l.rate = ::typed("18");
        l.discountPercent = ::typed("4");
        l.discountAmount = ::typed(discount);
        l.taxType = QStringLiteral("GST 12");
        l.taxAmount = ::typed(tax);
        l.total = ::typed(total);
        return l;
    }

    void add(const PurchaseHeader &h, PurchaseLine l)
    {
        const ActionResult result = m_store.addLine(h, l);
        ASSERT_TRUE(result.done) << result.message().toStdString();
    }

    // A bill of one line, 25 + 6 of C7, saved with a discount of 2.5 %,
    // carrying 10 and transport 7.5 (the totals boxes in m_boxes).
    PurchaseHeader savedPurchase()
    {
        PurchaseHeader h = header();
        add(h, line("25", "6", "18", "51.84", "483.84"));
        h.invoiceNo = QStringLiteral("INV-88");
        h.billTaxType.clear();
        m_boxes = PurchaseTotals{};
        m_boxes.discountPercent = 2.5;
        m_boxes.discountAmount = 12.1;
        m_boxes.carrying = 10;
        m_boxes.transport = 7.5;
        const ActionResult saved = m_store.save(h, m_boxes, QStringLiteral("admin"));
        EXPECT_TRUE(saved.done) << saved.message().toStdString();
        return h;
    }

    QStringList lineRows()
    {
        return rows("SELECT PID, Category, ItemCode, Quantity, Rate, Unit, DisVal, TotDisc, TaxVal,"
                    " TotTax, Total, MRP, ExpDate, BatchNo, FreeQty FROM PurchaseItems ORDER BY rowid");
    }
    QString stock()
    {
        return rows("SELECT Quantity FROM LocationItem WHERE BatchNo = 'C7'").join(',')
               + QLatin1Char('|')
               + rows("SELECT Quantity FROM ItemInfo WHERE ItemCode = 'CET1'").join(',');
    }
    QStringList postings()
    {
        return rows("SELECT BillDate, Type, BillType, BillNo, AccType, AccName, Debit, Credit"
                    " FROM AccountLedger ORDER BY Debit");
    }
    // Every table a purchase writes.
    QStringList everything()
    {
        QStringList all;
        for (const char *table : {"PurchaseMaster", "PurchaseItems", "Purchase", "LocationItem",
                                  "ItemInfo", "PurPriceHistory", "AccountLedger"})
            all << QString::fromLatin1(table)
                << rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
        return all;
    }

    PurchaseBillStore m_store{db()};
    PurchaseTotals m_boxes;
};

TEST_F(PurchaseBillStoreTest, LinesAddMergeAndChangeWithTheirStock)
{
    const PurchaseHeader h = header();
    PurchaseLine first = line("20", "4", "14.4", "41.47", "387.07");
    const ActionResult added = m_store.addLine(h, first);
    ASSERT_TRUE(added.done) << added.message().toStdString();
    EXPECT_EQ(added.focus, QStringLiteral("TxtDescription"));
    EXPECT_TRUE(first.itemCode.isEmpty()) << "the editor is emptied for the next line";
    EXPECT_EQ(rows("SELECT PID, PDate, SName, PONo, Location FROM PurchaseMaster"),
              QStringList{"106|2026-12-10|Medi Distributors||Main Store"});
    EXPECT_EQ(lineRows(), QStringList{"106|TAB|CET1|20|18|STRIP|4|14.4|GST 12|41.47|387.07|30|"
                                      "2028-01-01|C7|4"});
    EXPECT_EQ(rows("SELECT * FROM LocationItem WHERE BatchNo = 'C7'"),
              QStringList{"2028-01-01|C7|CET1|24"});
    EXPECT_EQ(stock(), QStringLiteral("24|64"));
    EXPECT_EQ(rows("SELECT * FROM PurPriceHistory"), QStringList{"2026-12-10|TAB|CET1|30|0|STRIP"});
    expectBooksBalance(db());

    // The same item, category and batch again merges into the line, with a
    // later expiry that the batch does not take.
    PurchaseLine more = line("10", "2", "7.2", "20.74", "193.54");
    more.expiry = QDate(2029, 5, 1);
    add(h, more);
    EXPECT_EQ(lineRows(), QStringList{"106|TAB|CET1|30|18|STRIP|4|21.6|GST 12|62.21|580.61|30|"
                                      "2028-01-01|C7|6"});
    EXPECT_EQ(rows("SELECT Location, Quantity FROM LocationItem WHERE BatchNo = 'C7'"),
              QStringList{"2028-01-01|36"});
    EXPECT_EQ(stock(), QStringLiteral("36|76"));
    expectBooksBalance(db());

    // Picked and changed to 25 + 6: the line gives back its 36 and takes 31.
    const Loaded<std::vector<StoredPurchaseLine>> shown = m_store.lines(106);
    ASSERT_TRUE(shown.ok());
    ASSERT_EQ(shown->size(), 1u);
    EXPECT_EQ(shown->front().description, QStringLiteral("Cetirizine 10"));
    PurchaseLine picked;
    const Loaded<bool> found = m_store.pickLine(h, shown->front(), picked);
    ASSERT_TRUE(found.ok() && *found);
    EXPECT_EQ(::shown(picked.quantity), "30");
    EXPECT_EQ(::shown(picked.freeQty), "6");
    EXPECT_EQ(::shown(picked.taxAmount), "62.21");
    ASSERT_TRUE(picked.picked.has_value());
    picked.quantity = ::typed("25");
    picked.discountAmount = ::typed("18");
    picked.taxAmount = ::typed("51.84");
    picked.total = ::typed("483.84");
    add(h, picked);
    EXPECT_EQ(lineRows(), QStringList{"106|TAB|CET1|25|18|STRIP|4|18|GST 12|51.84|483.84|30|"
                                      "2028-01-01|C7|6"});
    EXPECT_EQ(stock(), QStringLiteral("31|71"));
    EXPECT_EQ(count("PurPriceHistory"), 1) << "an MRP logged before is not logged again";
    expectBooksBalance(db());

    // A picked line moved to another batch leaves its own batch.
    PurchaseLine moved;
    ASSERT_TRUE(m_store.pickLine(h, m_store.lines(106)->front(), moved).ok());
    moved.batchNo = QStringLiteral("C1");
    add(h, moved);
    EXPECT_EQ(stock(), QStringLiteral("0|71"));
    EXPECT_EQ(rows("SELECT BatchNo, Quantity, FreeQty FROM PurchaseItems"), QStringList{"C1|25|6"});
    EXPECT_EQ(rows("SELECT Quantity FROM LocationItem WHERE BatchNo = 'C1'"), QStringList{"71"});
    expectBooksBalance(db());
}

// A line keeps its quantities as typed, to three decimals, and its batch and
// item hold exactly that: adding, merging, changing and deleting it (with the
// purchase id) leaves them where they started.
TEST_F(PurchaseBillStoreTest, TypedQuantitiesMoveExactlyTheStockTheLineHolds)
{
    struct Case
    {
        const char *name;
        std::vector<QString> clicks; // "&Add" of C7 with these quantities
        QString freeQty;             // each click's free quantity
        QString stored;              // Quantity|FreeQty of the line
        QString stock;               // C7 | the item, after the clicks
        QString updatedTo;           // then picked and changed to this quantity
        bool mergedAfterPick;        // a click merged into the line after its pick
        QString updatedStock;
    };
    const Case cases[] = {
        {"one line", {"1.125"}, "0.5", "1.125|0.5", "1.625|41.625", "", false, ""},
        {"two clicks merge", {"1.125", "1.125"}, "0.5", "2.25|1", "3.25|43.25", "", false, ""},
        {"picked and changed", {"1.125"}, "0", "1.125|0", "1.125|41.125", "2.5", false,
         "2.5|42.5"},
        {"picked, merged into, then changed", {"1.125"}, "0", "1.125|0", "1.125|41.125", "2.5",
         true, "2.5|42.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM PurchaseMaster");
        exec("DELETE FROM PurchaseItems");
        exec("DELETE FROM LocationItem WHERE BatchNo = 'C7'");
        exec("UPDATE ItemInfo SET Quantity = 40");
        PurchaseHeader h = header();
        for (const QString &quantity : c.clicks)
            add(h, line(quantity, c.freeQty, "0", "0", "20.25"));
        EXPECT_EQ(rows("SELECT Quantity, FreeQty FROM PurchaseItems"), QStringList{c.stored});
        EXPECT_EQ(stock(), c.stock);
        const Loaded<ReopenedPurchase> reopened = m_store.openByPurchaseId(106);
        ASSERT_TRUE(reopened.ok());
        EXPECT_EQ(Numbers::numberText(reopened->totals.totalQuantity), c.stored.section('|', 0, 0));
        expectBooksBalance(db());

        PurchaseLine l;
        ASSERT_TRUE(*m_store.pickLine(h, m_store.lines(106)->front(), l));
        if (!c.updatedTo.isEmpty()) {
            if (c.mergedAfterPick)
                add(h, line("1.125", "0", "0", "0", "20.25"));
            l.quantity = ::typed(c.updatedTo);
            add(h, l);
            EXPECT_EQ(rows("SELECT Quantity FROM PurchaseItems"), QStringList{c.updatedTo});
            EXPECT_EQ(stock(), c.updatedStock);
            expectBooksBalance(db());
            ASSERT_TRUE(*m_store.pickLine(h, m_store.lines(106)->front(), l));
        }
        const ActionResult deleted = m_store.deleteLine(h, l, [](const QString &) { return true; });
        ASSERT_TRUE(deleted.done) << deleted.message().toStdString();
        EXPECT_EQ(count("PurchaseMaster"), 0) << "the purchase id went with its last line";
        EXPECT_EQ(stock(), QStringLiteral("0|40"));
        expectBooksBalance(db());
    }
}

TEST_F(PurchaseBillStoreTest, MrpRisesAreLoggedAgainstTheLastLoggedRate)
{
    struct Case
    {
        const char *mrp;
        const char *logged; // the row the add appends, empty for none
    };
    const Case cases[] = {
        {"40", "40|0"}, {"44", "44|4"}, {"42", ""}, {"40", ""}, {"46", "46|2"},
    };
    PurchaseHeader h = header();
    int step = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mrp);
        h.date = kDate.addDays(step);
        PurchaseLine l = line("1", "", "", "", "18");
        l.batchNo = QStringLiteral("B%1").arg(step++);
        l.mrp = ::typed(c.mrp);
        const qint64 before = count("PurPriceHistory");
        add(h, l);
        const QStringList appended =
            rows("SELECT Rate, RateHigh FROM PurPriceHistory WHERE rowid > ?", {before});
        EXPECT_EQ(appended, QString::fromLatin1(c.logged).isEmpty()
                                ? QStringList()
                                : QStringList{QString::fromLatin1(c.logged)});
    }
    // An MRP of 0 logs nothing, for an item never logged or one logged.
    exec("INSERT INTO ItemInfo (Category, ItemCode, Description, Quantity)"
         " VALUES ('TAB', 'NEW1', 'New', 0)");
    for (const char *code : {"NEW1", "CET1"}) {
        const qint64 before = count("PurPriceHistory");
        PurchaseLine l = line("1", "", "", "", "18");
        l.itemCode = QString::fromLatin1(code);
        l.mrp = ::typed("0");
        add(h, l);
        EXPECT_EQ(count("PurPriceHistory"), before) << code;
    }
    expectBooksBalance(db());
}

TEST_F(PurchaseBillStoreTest, RefusalsWriteNothing)
{
    savedPurchase();
    const QStringList before = everything();
    struct Case
    {
        const char *name;
        std::function<void(PurchaseHeader &, PurchaseLine &)> change;
        bool save; // the header is saved rather than the line added
        QString message;
        QString focus;
        std::function<void(PurchaseTotals &)> changeBoxes = {};
    };
    const auto typed = [](std::optional<double> PurchaseLine::*box, const char *text) {
        return [box, text](PurchaseHeader &, PurchaseLine &l) { l.*box = ::typed(text); };
    };
    const auto keep = [](PurchaseHeader &, PurchaseLine &) {};
    const QString unknown = QStringLiteral("Supplier Record Not Found!\r\n"
                                           "Please select a name from list or create a new"
                                           " supplier first");
    const Case cases[] = {
        {"no id", [](auto &h, auto &) { h.pid = QStringLiteral("  "); }, false,
         "Please Create A New Purchase Record First", ""},
        {"no supplier", [](auto &h, auto &) { h.supplier = QStringLiteral(" "); }, false,
         "Please select supplier name", "CmbSupplier"},
        {"no item", [](auto &, auto &l) { l.description = QStringLiteral(" "); }, false,
         "Please select valid Item.", "TxtDescription"},
        {"item not picked", [](auto &, auto &l) { l.itemCode.clear(); }, false,
         "Please select valid Item.", "TxtDescription"},
        {"only free goods", [](auto &, auto &l) { l.quantity = ::typed("0"); }, false,
         "Please enter quantity data", "TxtQuantity"},
        {"quantity not a number", [](auto &, auto &l) { l.quantity = ::typed("abc"); },
         false, "Please enter quantity data", "TxtQuantity"},
        {"quantity stored as 0", [](auto &, auto &l) { l.quantity = ::typed("0.0004"); },
         false, "Please enter quantity data", "TxtQuantity"},
        {"rate 0", [](auto &, auto &l) { l.rate = ::typed("0"); }, false,
         "Please Enter Valid Rate", "TxtRate"},
        {"negative rate", [](auto &, auto &l) { l.rate = ::typed("-5"); }, false,
         "Please Enter Valid Rate", "TxtRate"},
        // Below 0, past the range, a fourth decimal of a quantity, no number
        // or nothing: never stored as some other figure.
        {"negative quantity", typed(&PurchaseLine::quantity, "-5"), false,
         "Please enter quantity data", "TxtQuantity"},
        {"huge quantity", typed(&PurchaseLine::quantity, "1e20"), false,
         "Please enter quantity data", "TxtQuantity"},
        {"fourth decimal", typed(&PurchaseLine::quantity, "1.2345"), false,
         "Please enter quantity data", "TxtQuantity"},
        {"no quantity", typed(&PurchaseLine::quantity, ""), false, "Please enter quantity data",
         "TxtQuantity"},
        {"negative free", typed(&PurchaseLine::freeQty, "-5"), false,
         "Please enter a valid Free Qty.", "txtFreeQty"},
        {"free not a number", typed(&PurchaseLine::freeQty, "abc"), false,
         "Please enter a valid Free Qty.", "txtFreeQty"},
        {"huge free", typed(&PurchaseLine::freeQty, "1e20"), false,
         "Please enter a valid Free Qty.", "txtFreeQty"},
        {"huge mrp", typed(&PurchaseLine::mrp, "1e20"), false, "Please enter a valid MRP.",
         "TxtMRP"},
        {"negative mrp", typed(&PurchaseLine::mrp, "-5"), false, "Please enter a valid MRP.",
         "TxtMRP"},
        {"mrp not a number", typed(&PurchaseLine::mrp, "abc"), false,
         "Please enter a valid MRP.", "TxtMRP"},
        {"huge rate", typed(&PurchaseLine::rate, "1e20"), false, "Please Enter Valid Rate",
         "TxtRate"},
        {"no rate", typed(&PurchaseLine::rate, ""), false, "Please Enter Valid Rate", "TxtRate"},
        {"discount past the whole", typed(&PurchaseLine::discountPercent, "101"), false,
         "Please enter a valid Disc%.", "txtDisVal"},
        {"discount not a number", typed(&PurchaseLine::discountPercent, "4 %"), false,
         "Please enter a valid Disc%.", "txtDisVal"},
        {"total too large", typed(&PurchaseLine::total, "1e10"), false,
         "Please enter a valid Total.", "TxtQuantity"},
        // A tax the master does not hold has no rate: never charged as 0 %.
        {"tax the master does not hold", [](auto &, auto &l) { l.taxType = QStringLiteral("GST 28"); },
         false, TaxStore::unheldMessage("GST 28"), "CmbmTaxType"},
        {"unknown supplier", [](auto &h, auto &) { h.supplier = QStringLiteral("Raj's Agency"); },
         false, unknown, "CmbSupplier"},
        {"save of a negative discount", keep, true, "Please enter a valid Discount.",
         "TxtDiscount", [](PurchaseTotals &b) { b.discountPercent = NumberRanges::typedNumber("-5"); }},
        {"save of huge charges", keep, true, "Please enter a valid Carrying Cost.", "TxtOctroi",
         [](PurchaseTotals &b) { b.carrying = NumberRanges::typedNumber("1e20"); }},
        {"save of charges not a number", keep, true, "Please enter a valid Transport Charges.",
         "TxtPnFCharges", [](PurchaseTotals &b) { b.transport = NumberRanges::typedNumber("abc"); }},
        {"save without id", [](auto &h, auto &) { h.pid.clear(); }, true,
         "Please Create A New Purchase Record First", ""},
        {"save of an id never added to", [](auto &h, auto &) { h.pid = QStringLiteral("107"); },
         true, "Please Create A New Purchase Record First", ""},
        {"save without supplier", [](auto &h, auto &) { h.supplier.clear(); }, true,
         "Please select supplier name", "CmbSupplier"},
        {"save to no account", [](auto &h, auto &) { h.supplier = QStringLiteral("दवा घर"); }, true,
         unknown, "CmbSupplier"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseHeader h = header();
        PurchaseLine l = line("5", "1", "3.6", "10.37", "96.77");
        c.change(h, l);
        PurchaseTotals boxes = m_boxes;
        if (c.changeBoxes)
            c.changeBoxes(boxes);
        const PurchaseLine shown = l;
        const ActionResult result = c.save ? m_store.save(h, boxes, QStringLiteral("admin"))
                                           : m_store.addLine(h, l);
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Refused);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(result.focus, c.focus);
        EXPECT_EQ(l.itemCode, shown.itemCode) << "a refused line stays in the editor";
        EXPECT_EQ(everything(), before);
        expectBooksBalance(db());
    }
}

TEST_F(PurchaseBillStoreTest, SaveWritesTheTotalsRowAndOnePostingPair)
{
    PurchaseHeader h = savedPurchase();
    EXPECT_EQ(rows("SELECT * FROM Purchase"),
              QStringList{"106|2026-12-10|Medi Distributors||admin|483.84||0|2.5|12.1|7.5|10|490|INV-88"});
    EXPECT_EQ(postings(),
              (QStringList{"2026-12-10|Purchase|Purchase|106|Sundry Creditors|Medi Distributors|0|490",
                           "2026-12-10|Purchase|Purchase|106|Purchase Accounts|Purchase Accounts|490|0"}));
    expectBooksBalance(db());

    // Saved again under another supplier and date: one pair, the new
    // supplier's, and the header row names it too.
    h.supplier = QStringLiteral("Zenith Pharma");
    h.date = kDate.addDays(1);
    const ActionResult again = m_store.save(h, m_boxes, QStringLiteral("admin"));
    ASSERT_TRUE(again.done) << again.message().toStdString();
    EXPECT_EQ(again.message(), QStringLiteral("Purchase Saved!"));
    EXPECT_EQ(again.focus, QStringLiteral("CmdNewP"));
    EXPECT_EQ(postings(),
              (QStringList{"2026-12-11|Purchase|Purchase|106|Supplier|Zenith Pharma|0|490",
                           "2026-12-11|Purchase|Purchase|106|Purchase Accounts|Purchase Accounts|490|0"}));
    EXPECT_EQ(rows("SELECT PDate, SName FROM PurchaseMaster"), QStringList{"2026-12-11|Zenith Pharma"});
    EXPECT_EQ(rows("SELECT count(*), SName FROM Purchase"), QStringList{"1|Zenith Pharma"});
    expectBooksBalance(db());

    // A box left behind by a line added after the totals were worked out is
    // not saved: the grand total and the net come from the stored lines.
    PurchaseLine more = line("10", "2", "7.2", "20.74", "193.54");
    more.batchNo = QStringLiteral("C9");
    add(h, more);
    ASSERT_TRUE(m_store.save(h, m_boxes, QStringLiteral("admin")).done);
    EXPECT_EQ(rows("SELECT TotalAmt, NetAmount FROM Purchase"), QStringList{"677.38|682"});
    expectBooksBalance(db());
}

// An id typed over a saved purchase keeps its invoice number on screen: the
// supplier's invoice is refused on a second purchase, another one saves.
// A purchase left without "&Save" (the window closed after its lines) is in
// the books as its lines left it: its totals row and its supplier's pair
// follow each line added and removed, and "&Save" then adds the boxes.
TEST_F(PurchaseBillStoreTest, APurchaseStandsInTheBooksFromItsFirstLine)
{
    const auto expectStatedFromTheLines = [this] {
        EXPECT_EQ(rows("SELECT TotalAmt FROM Purchase"), rows("SELECT total(Total) FROM PurchaseItems"));
        EXPECT_EQ(rows("SELECT Credit FROM AccountLedger WHERE AccName = 'Medi Distributors'"),
                  rows("SELECT NetAmount FROM Purchase"));
        EXPECT_EQ(rows("SELECT Debit FROM AccountLedger WHERE AccName = 'Purchase Accounts'"),
                  rows("SELECT NetAmount FROM Purchase"));
        expectBooksBalance(db());
    };
    PurchaseHeader h = header();
    h.invoiceNo = QStringLiteral("INV-90");
    add(h, line("25", "6", "18", "51.84", "483.84"));
    EXPECT_EQ(rows("SELECT PID, SName, InvNo, NetAmount FROM Purchase"),
              QStringList{"106|Medi Distributors|INV-90|484"});
    PurchaseLine second = line("10", "2", "7.2", "20.74", "193.54");
    second.batchNo = QStringLiteral("C9");
    add(h, second);
    EXPECT_EQ(rows("SELECT NetAmount FROM Purchase"), QStringList{"677"});
    expectStatedFromTheLines();

    PurchaseLine picked;
    ASSERT_TRUE(*m_store.pickLine(h, m_store.lines(106)->back(), picked));
    ASSERT_TRUE(m_store.deleteLine(h, picked, [](const QString &) { return true; }).done);
    EXPECT_EQ(rows("SELECT NetAmount FROM Purchase"), QStringList{"484"});
    expectStatedFromTheLines();

    // Another purchase under the supplier's invoice is refused at its first
    // line, with nothing written.
    PurchaseHeader other = header();
    other.pid = QStringLiteral("107");
    other.invoiceNo = QStringLiteral("INV-90");
    const QStringList before = everything();
    PurchaseLine refusedLine = line("5", "1", "3.6", "10.37", "96.77");
    const ActionResult refused = m_store.addLine(other, refusedLine);
    EXPECT_EQ(refused.message(), "Invoice No. already used by another purchase of this supplier.");
    EXPECT_EQ(refused.focus, "txtInvNo");
    EXPECT_EQ(everything(), before);

    m_boxes.carrying = 10;
    ASSERT_TRUE(m_store.save(h, m_boxes, QStringLiteral("admin")).done);
    EXPECT_EQ(rows("SELECT NetAmount, user FROM Purchase"), QStringList{"494|admin"});
    EXPECT_EQ(count("AccountLedger"), 2);
    expectBooksBalance(db());
}

TEST_F(PurchaseBillStoreTest, ASuppliersInvoiceIsOnePurchase)
{
    savedPurchase();
    PurchaseHeader h = header();
    h.pid = QStringLiteral("107");
    add(h, line("5", "1", "3.6", "10.37", "96.77"));
    h.invoiceNo = QStringLiteral(" INV-88");
    const QStringList before = everything();
    const ActionResult refused = m_store.save(h, PurchaseTotals{}, QStringLiteral("admin"));
    EXPECT_EQ(refused.outcome, ActionResult::Outcome::Refused);
    EXPECT_EQ(refused.message(), "Invoice No. already used by another purchase of this supplier.");
    EXPECT_EQ(refused.focus, "txtInvNo");
    EXPECT_EQ(everything(), before);

    h.invoiceNo = QStringLiteral("INV-89");
    ASSERT_TRUE(m_store.save(h, PurchaseTotals{}, QStringLiteral("admin")).done);
    EXPECT_EQ(rows("SELECT PID, InvNo FROM Purchase ORDER BY PID"),
              (QStringList{"106|INV-88", "107|INV-89"}));
    expectBooksBalance(db());
}

// A merge may leave two purchases on one supplier's invoice (its report
// names them): each saves as stored and takes a line, while the invoice
// typed anew (a new purchase's, or one typed over) is still refused.
TEST_F(PurchaseBillStoreTest, AnInvoiceTwoPurchasesHoldAfterAMergeLocksNeither)
{
    const PurchaseHeader first = savedPurchase();
    PurchaseHeader second = header();
    second.pid = QStringLiteral("107");
    second.invoiceNo = QStringLiteral("INV-89");
    add(second, line("5", "1", "3.6", "10.37", "96.77"));
    ASSERT_TRUE(m_store.save(second, PurchaseTotals{}, QStringLiteral("admin")).done);
    exec("UPDATE Purchase SET InvNo = 'INV-88' WHERE PID = 107");
    exec("INSERT INTO SharedInvoices (PID, SName, InvNo) VALUES (107, 'Medi Distributors',"
         " 'INV-88')");
    second.invoiceNo = QStringLiteral("inv-88 ");

    for (const PurchaseHeader &stored : {first, second}) {
        SCOPED_TRACE(stored.pid.toStdString());
        const ActionResult saved = m_store.save(stored, m_boxes, QStringLiteral("admin"));
        EXPECT_TRUE(saved.done) << saved.message().toStdString();
    }
    PurchaseLine more = line("10", "2", "7.2", "20.74", "193.54");
    more.batchNo = QStringLiteral("C9");
    add(second, more);
    expectBooksBalance(db());

    const QString held = QStringLiteral("Invoice No. already used by another purchase of this"
                                        " supplier.");
    PurchaseHeader fresh = header();
    fresh.pid = QStringLiteral("108");
    fresh.invoiceNo = QStringLiteral("INV-88");
    PurchaseLine freshLine = line("5", "1", "3.6", "10.37", "96.77");
    const QStringList before = everything();
    EXPECT_EQ(m_store.addLine(fresh, freshLine).message(), held);
    EXPECT_EQ(everything(), before);
    PurchaseHeader typedOver = second;
    typedOver.invoiceNo = QStringLiteral("INV-90");
    ASSERT_TRUE(m_store.save(typedOver, PurchaseTotals{}, QStringLiteral("admin")).done);
    typedOver.invoiceNo = QStringLiteral("INV-88");
    EXPECT_EQ(m_store.save(typedOver, PurchaseTotals{}, QStringLiteral("admin")).message(), held);
    typedOver.supplier = QStringLiteral("Zenith Pharma");
    typedOver.invoiceNo = QStringLiteral("INV-90");
    EXPECT_TRUE(m_store.changeHeader(typedOver).done);
    typedOver.supplier = QStringLiteral("Medi Distributors");
    typedOver.invoiceNo = QStringLiteral("INV-88");
    EXPECT_EQ(m_store.changeHeader(typedOver).message(), held);
    EXPECT_EQ(rows("SELECT PID, SName, InvNo FROM Purchase ORDER BY PID"),
              (QStringList{"106|Medi Distributors|INV-88", "107|Zenith Pharma|INV-90"}));
    expectBooksBalance(db());
}

// Whatever of the header is typed after the first line, the next change
// states the purchase whole: its header, its totals row and its pair name
// one supplier, one invoice and one day, and the invoice is the supplier's
// from then on. A line's removal states it again from what is stored.
TEST_F(PurchaseBillStoreTest, EveryChangeStatesThePurchaseWhole)
{
    const auto stated = [this] {
        return rows("SELECT m.PDate, m.SName, p.PDate, p.SName, p.InvNo, p.NetAmount"
                    " FROM PurchaseMaster m JOIN Purchase p ON p.PID = m.PID")
               + rows("SELECT BillDate, AccName, Debit + Credit FROM AccountLedger ORDER BY Debit");
    };
    PurchaseHeader h = header();
    add(h, line("25", "6", "18", "51.84", "483.84"));
    h.supplier = QStringLiteral("Zenith Pharma");
    h.invoiceNo = QStringLiteral("INV-9");
    h.date = kDate.addDays(2);
    PurchaseLine second = line("10", "2", "7.2", "20.74", "193.54");
    second.batchNo = QStringLiteral("C8");
    add(h, second);
    EXPECT_EQ(stated(), (QStringList{"2026-12-12|Zenith Pharma|2026-12-12|Zenith Pharma|INV-9|677",
                                     "2026-12-12|Zenith Pharma|677",
                                     "2026-12-12|Purchase Accounts|677"}));
    expectBooksBalance(db());

    PurchaseHeader other = header(QStringLiteral("Zenith Pharma"));
    other.pid = QStringLiteral("107");
    other.invoiceNo = QStringLiteral("inv-9");
    PurchaseLine refusedLine = line("5", "1", "3.6", "10.37", "96.77");
    const ActionResult refused = m_store.addLine(other, refusedLine);
    EXPECT_EQ(refused.message(), "Invoice No. already used by another purchase of this supplier.");
    EXPECT_EQ(count("PurchaseMaster"), 1);

    // Removed with the boxes showing yet another supplier: the purchase is
    // stated as stored, never half from the boxes.
    PurchaseHeader typedOver = h;
    typedOver.supplier = QStringLiteral("Medi Distributors");
    PurchaseLine picked;
    ASSERT_TRUE(*m_store.pickLine(typedOver, m_store.lines(106)->back(), picked));
    ASSERT_TRUE(m_store.deleteLine(typedOver, picked, [](const QString &) { return true; }).done);
    EXPECT_EQ(stated(), (QStringList{"2026-12-12|Zenith Pharma|2026-12-12|Zenith Pharma|INV-9|484",
                                     "2026-12-12|Zenith Pharma|484",
                                     "2026-12-12|Purchase Accounts|484"}));
    expectBooksBalance(db());
}

// The supplier or the date typed over on a stored purchase is its own at
// once, in every row of it; one refused, or a purchase not stored yet,
// writes nothing.
TEST_F(PurchaseBillStoreTest, AHeaderTypedOverOnAStoredPurchaseIsItsAtOnce)
{
    PurchaseHeader h = header();
    h.supplier = QStringLiteral("Zenith Pharma");
    EXPECT_TRUE(m_store.changeHeader(h).messages.isEmpty());
    EXPECT_EQ(count("PurchaseMaster"), 0);

    h = savedPurchase();
    PurchaseHeader held = header(QStringLiteral("Zenith Pharma"));
    held.pid = QStringLiteral("107");
    held.invoiceNo = QStringLiteral("Z-1");
    add(held, line("5", "1", "3.6", "10.37", "96.77"));
    ASSERT_TRUE(m_store.save(held, PurchaseTotals{}, QStringLiteral("admin")).done);
    const struct
    {
        const char *supplier;
        const char *invoice;
        const char *message;
        const char *focus;
    } refusals[] = {
        {"", "INV-88", "Please select supplier name", "CmbSupplier"},
        {"Nobody", "INV-88",
         "Supplier Record Not Found!\r\nPlease select a name from list or create a new supplier first",
         "CmbSupplier"},
        {"Zenith Pharma", "Z-1", "Invoice No. already used by another purchase of this supplier.",
         "txtInvNo"},
    };
    const QStringList before = everything();
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.supplier);
        PurchaseHeader typed = h;
        typed.supplier = QString::fromUtf8(c.supplier);
        typed.invoiceNo = QString::fromUtf8(c.invoice);
        const ActionResult refused = m_store.changeHeader(typed);
        EXPECT_EQ(refused.outcome, ActionResult::Outcome::Refused);
        EXPECT_EQ(refused.message(), c.message);
        EXPECT_EQ(refused.focus, c.focus);
        EXPECT_EQ(everything(), before);
    }

    h.supplier = QStringLiteral("Zenith Pharma");
    h.date = kDate.addDays(-1);
    ASSERT_TRUE(m_store.changeHeader(h).done);
    EXPECT_EQ(rows("SELECT m.PDate, m.SName, p.PDate, p.SName, p.InvNo FROM PurchaseMaster m"
                   " JOIN Purchase p ON p.PID = m.PID WHERE m.PID = 106"),
              QStringList{"2026-12-09|Zenith Pharma|2026-12-09|Zenith Pharma|INV-88"});
    EXPECT_EQ(rows("SELECT BillDate, AccName FROM AccountLedger WHERE BillNo = '106'"
                   " AND Credit > 0"),
              QStringList{"2026-12-09|Zenith Pharma"});
    expectBooksBalance(db());
}

// A purchase return names its purchase by supplier and invoice: either typed
// over on the purchase, its returns take the new ones in the same change,
// and the returns of the old supplier's other purchases stay his. Of those
// under no invoice, only the returns of a batch the purchase bought follow.
TEST_F(PurchaseBillStoreTest, APurchasesReturnsFollowItsSupplierAndInvoice)
{
    PurchaseHeader invoiced = savedPurchase(); // 106, INV-88, batch C7
    const auto purchase = [this](const char *pid, const char *batch) {
        PurchaseHeader h = header();
        h.pid = QString::fromLatin1(pid);
        PurchaseLine l = line("5", "1", "3.6", "10.37", "96.77");
        l.batchNo = QString::fromLatin1(batch);
        add(h, l);
        return h;
    };
    PurchaseHeader uninvoiced = purchase("107", "C8");
    purchase("108", "C9");
    exec("INSERT INTO Comp_Replacement (SR, Supplier, IssueSlipNo, ItemCode, Batch, Quantity)"
         " VALUES (1, 'Medi Distributors', 'INV-88', 'CET1', 'C7', 4),"
         " (1, 'Medi Distributors', '', 'CET1', 'C8', 1),"
         " (2, 'Medi Distributors', '', 'CET1', 'C9', 2)");
    expectBooksBalance(db());
    const auto returns = [this] {
        return rows("SELECT Supplier, IssueSlipNo, Batch FROM Comp_Replacement ORDER BY rowid");
    };

    invoiced.supplier = QStringLiteral("Zenith Pharma");
    ASSERT_TRUE(m_store.changeHeader(invoiced).done);
    EXPECT_EQ(returns(), (QStringList{"Zenith Pharma|INV-88|C7", "Medi Distributors||C8",
                                      "Medi Distributors||C9"}));
    expectBooksBalance(db());

    invoiced.invoiceNo = QStringLiteral("INV-89");
    ASSERT_TRUE(m_store.save(invoiced, m_boxes, QStringLiteral("admin")).done);
    uninvoiced.supplier = QStringLiteral("Zenith Pharma");
    ASSERT_TRUE(m_store.changeHeader(uninvoiced).done);
    EXPECT_EQ(returns(), (QStringList{"Zenith Pharma|INV-89|C7", "Zenith Pharma||C8",
                                      "Medi Distributors||C9"}));
    expectBooksBalance(db());

    // Nor is a line goods went back from changed or removed: the return
    // would name goods its purchase no longer holds.
    PurchaseLine picked;
    ASSERT_TRUE(*m_store.pickLine(invoiced, m_store.lines(106)->front(), picked));
    PurchaseLine changed = picked;
    changed.quantity = 20;
    const QStringList before = everything();
    for (const ActionResult &refused :
         {m_store.addLine(invoiced, changed),
          m_store.deleteLine(invoiced, picked, [](const QString &) { return true; })}) {
        EXPECT_EQ(refused.outcome, ActionResult::Outcome::Refused);
        EXPECT_EQ(refused.message(), "This line has returns and cannot be changed.");
    }
    EXPECT_EQ(everything(), before);

    // The books check tells a return left behind by its purchase.
    exec("UPDATE Comp_Replacement SET Supplier = 'Medi Distributors' WHERE Batch = 'C7'");
    EXPECT_EQ(booksFaults(db()),
              QStringList{"Purchase return slip 1 of CET1 / C7 names invoice \"INV-89\" of"
                          " Medi Distributors, which no purchase of Medi Distributors holds"});
}

// A purchase line whose batch has been sold from since gives back only what
// the batch still holds: lowered past it, moved to another batch or removed,
// the change is refused with the bills that sold from it, and nothing is
// written. Lowered within it, the line changes.
TEST_F(PurchaseBillStoreTest, ALineSoldFromGivesBackOnlyWhatItsBatchHolds)
{
    PurchaseHeader h = header();
    add(h, line("10", "0", "7.2", "20.74", "193.54"));
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillType) VALUES (1, 'R/1', 'RETAIL')");
    exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, BatchNo, Quantity)"
         " VALUES (1, 'TAB', 'CET1', 'C7', 8)");
    exec("UPDATE LocationItem SET Quantity = Quantity - 8 WHERE BatchNo = 'C7'");
    exec("UPDATE ItemInfo SET Quantity = Quantity - 8");
    const QString sold = QStringLiteral("Batch C7 has been sold from (RETAIL R/1): without this"
                                        " line its stock would fall below zero. The line is kept.");
    const struct
    {
        const char *name;
        const char *quantity;
        const char *batch;
        bool remove;
        QString message;
        const char *stock; // C7 | the item
    } cases[] = {
        {"lowered past the batch", "2", "C7", false, sold, "2|42"},
        {"moved to another batch", "10", "C9", false, sold, "2|42"},
        {"removed", "10", "C7", true, sold, "2|42"},
        {"lowered within the batch", "9", "C7", false, QString(), "1|41"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = everything();
        PurchaseLine picked;
        ASSERT_TRUE(*m_store.pickLine(h, m_store.lines(106)->front(), picked));
        picked.quantity = ::typed(c.quantity);
        picked.batchNo = QString::fromLatin1(c.batch);
        QStringList asked;
        const ActionResult result = c.remove
            ? m_store.deleteLine(h, picked, [&](const QString &q) { asked << q; return true; })
            : m_store.addLine(h, picked);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(result.done, c.message.isEmpty());
        EXPECT_TRUE(asked.isEmpty()) << "refused before its questions";
        if (!result.done) {
            EXPECT_EQ(everything(), before);
        }
        EXPECT_EQ(stock(), QString::fromLatin1(c.stock));
        expectBooksBalance(db());
    }
}

// One item code held by two categories keeps a batch number to one of them:
// a batch row names no category, so a second category buying into it would
// part both categories' stock from their batches, whichever bought first.
TEST_F(PurchaseBillStoreTest, ABatchNumberServesOneCategoryOfItsCode)
{
    // C1 came in as the tablets' opening stock, so it stays theirs.
    exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
         " VALUES ('C1', 'TAB', 'CET1', 40, 20, '2027-06-01')");
    exec("INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit, Quantity)"
         " VALUES ('CAP', 'CET1', 'Cetirizine Caps', 'STRIP', 0)");
    const struct
    {
        const char *name;
        const char *first;  // the category that brings C7 in
        const char *second; // the category buying into C7 after it
        QString message;
        bool reset = false; // the first purchase gone, C7 left empty
    } cases[] = {
        {"the later category first by name", "TAB", "CAP",
         "Batch C7 of item CET1 belongs to category TAB: please give this line another batch"
         " number."},
        {"the earlier category first by name", "CAP", "TAB",
         "Batch C7 of item CET1 belongs to category CAP: please give this line another batch"
         " number."},
        {"the same category again", "TAB", "TAB", QString()},
        {"an empty batch no document names any more", "CAP", "TAB", QString(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM PurchaseItems");
        exec("DELETE FROM LocationItem WHERE BatchNo = 'C7'");
        exec("UPDATE ItemInfo SET Quantity = CASE Category WHEN 'TAB' THEN 40 ELSE 0 END");
        const PurchaseHeader h = header();
        PurchaseLine first = line("10", "0", "7.2", "20.74", "193.54");
        first.category = QString::fromLatin1(c.first);
        add(h, first);
        if (c.reset) {
            for (const char *table : {"PurchaseItems", "PurchaseMaster", "Purchase", "AccountLedger"})
                exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            exec("UPDATE LocationItem SET Quantity = 0 WHERE BatchNo = 'C7'");
            exec("UPDATE ItemInfo SET Quantity = 0 WHERE Category = 'CAP'");
        }
        const QStringList before = everything();
        PurchaseLine second = line("5", "0", "3.6", "10.37", "96.77");
        second.category = QString::fromLatin1(c.second);
        const ActionResult result = m_store.addLine(h, second);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(result.done, c.message.isEmpty());
        if (!result.done) {
            EXPECT_EQ(result.focus, "txtBatchNo");
            EXPECT_EQ(everything(), before);
        }
        expectBooksBalance(db());
    }
}

// A purchase kept without lines posts nothing, and "&Save" refuses it as a
// sale's does: no supplier is owed a carrying cost for no goods. A line
// added again puts it back in the books.
TEST_F(PurchaseBillStoreTest, AnEmptiedPurchaseKeptPostsNothing)
{
    PurchaseHeader h = savedPurchase();
    PurchaseLine picked;
    ASSERT_TRUE(*m_store.pickLine(h, m_store.lines(106)->front(), picked));
    int answers = 0;
    ASSERT_TRUE(m_store.deleteLine(h, picked, [&](const QString &) { return ++answers == 1; }).done);
    EXPECT_EQ(count("PurchaseMaster"), 1);
    EXPECT_EQ(count("Purchase") + count("AccountLedger"), 0);
    const ActionResult refused = m_store.save(h, m_boxes, QStringLiteral("admin"));
    EXPECT_EQ(refused.message(), QStringLiteral("Please add at least one item."));
    EXPECT_EQ(refused.focus, QStringLiteral("TxtDescription"));
    EXPECT_EQ(count("Purchase") + count("AccountLedger"), 0);
    EXPECT_EQ(partyReports(db(), QStringLiteral("Medi Distributors")).supplierSheet.value_or(0), 0);
    expectBooksBalance(db());

    add(h, line("10", "2", "7.2", "20.74", "193.54"));
    EXPECT_EQ(rows("SELECT SName, InvNo, NetAmount FROM Purchase"),
              QStringList{"Medi Distributors|INV-88|194"});
    expectBooksBalance(db());
}

TEST_F(PurchaseBillStoreTest, StoredPurchasesOpenByIdAndByInvoice)
{
    savedPurchase();
    // A purchase of 2000 with 150 off, carrying 35 and GST 5 on the bill.
    exec("INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location) VALUES (200, '2026-11-02', 'Zenith Pharma', NULL, 'Main Store')");
    exec("INSERT INTO PurchaseItems VALUES (200, 'TAB', 'CET1', 100, 20, 'STRIP', 0, 0, '', 0, 2000,"
         " 25, '2027-09-01', 'Z1', 0)");
    exec("INSERT INTO Purchase VALUES (200, '2026-11-02', 'Zenith Pharma', NULL, 'admin', 2000,"
         " 'GST 5', 0, 7.5, 150, 0, 35, 1978, 'Z-11')");

    struct Case
    {
        const char *name;
        std::function<Loaded<ReopenedPurchase>(PurchaseBillStore &)> open;
        QString pid, supplier, date, invoice;
        double discount, carrying;
        QString taxType;
        double taxAmount, net;
        int lines;
    };
    const Case cases[] = {
        {"by id", [](auto &s) { return s.openByPurchaseId(106); }, "106", "Medi Distributors",
         "2026-12-10", "INV-88", 12.1, 10, "", 0, 490, 1},
        {"charges and bill tax", [](auto &s) { return s.openByPurchaseId(200); }, "200",
         "Zenith Pharma", "2026-11-02", "Z-11", 150, 35, "GST 5", 92.5, 1978, 1},
        {"by invoice", [](auto &s) { return s.openByInvoice("medi distributors", "INV-88", 200); },
         "106", "Medi Distributors", "2026-12-10", "INV-88", 12.1, 10, "", 0, 490, 1},
        {"unknown invoice", [](auto &s) { return s.openByInvoice("Medi Distributors", "INV-99", 106); },
         "106", "Medi Distributors", "2026-12-10", "INV-99", 0, 0, "", 0, 484, 1},
        {"invoice of another supplier",
         [](auto &s) { return s.openByInvoice("Zenith Pharma", "INV-88", 200); }, "200",
         "Zenith Pharma", "2026-11-02", "INV-88", 0, 0, "", 0, 2000, 1},
        {"empty invoice", [](auto &s) { return s.openByInvoice("Zenith Pharma", " ", 200); }, "200",
         "Zenith Pharma", "2026-11-02", "Z-11", 150, 35, "GST 5", 92.5, 1978, 1},
        {"an id never stored", [](auto &s) { return s.openByPurchaseId(300); }, "300", "", "", "",
         0, 0, "", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded<ReopenedPurchase> opened = c.open(m_store);
        ASSERT_TRUE(opened.ok()) << opened.message().toStdString();
        const PurchaseHeader &h = opened->header;
        const PurchaseTotals &t = opened->totals;
        EXPECT_EQ(h.pid, c.pid);
        EXPECT_EQ(h.supplier, c.supplier);
        EXPECT_EQ(h.date.isValid() ? h.date.toString(Qt::ISODate) : QString(), c.date);
        EXPECT_EQ(h.invoiceNo, c.invoice);
        EXPECT_EQ(t.discountAmount, c.discount);
        EXPECT_EQ(t.carrying, c.carrying);
        EXPECT_EQ(h.billTaxType, c.taxType);
        EXPECT_EQ(t.taxAmount, c.taxAmount);
        EXPECT_EQ(t.netPayable, c.net);
        EXPECT_EQ(int(opened->lines.size()), c.lines);
    }
    const Loaded<ReopenedPurchase> stored = m_store.openByPurchaseId(200);
    EXPECT_TRUE(stored->header.orderNo.isEmpty()) << "a null order number opens empty";
    EXPECT_EQ(stored->totals.grandTotal, 2000);
    EXPECT_EQ(stored->totals.totalQuantity, 100);
    EXPECT_EQ(stored->lines.front().expiry, QDate(2027, 9, 1));
}

TEST_F(PurchaseBillStoreTest, DeletingLinesGivesTheirStockBack)
{
    struct Case
    {
        const char *name;
        bool proceed;     // "Want to continue...?"
        bool dropId;      // "No Items for this purchase ID! ..."
        QString message;
        QString stock;    // C7 | the item
        qint64 lines, masters, purchases, postings;
    };
    const Case cases[] = {
        {"no to continue", false, true, "", "31|71", 1, 1, 1, 2},
        // Kept without lines, the purchase buys nothing and posts nothing:
        // the carrying cost it was saved with is owed for no goods.
        {"line only", true, false, "Deleted", "0|40", 0, 1, 0, 0},
        {"line and id", true, true, "Deleted", "0|40", 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM PurchaseMaster");
        exec("DELETE FROM PurchaseItems");
        exec("DELETE FROM Purchase");
        exec("DELETE FROM AccountLedger");
        exec("DELETE FROM LocationItem WHERE BatchNo = 'C7'");
        exec("UPDATE ItemInfo SET Quantity = 40");
        PurchaseHeader h = savedPurchase();
        PurchaseLine l;
        QStringList asked;
        // Delete without a picked line is refused.
        ActionResult result = m_store.deleteLine(h, l, [&](const QString &) { return true; });
        EXPECT_EQ(result.message(), QStringLiteral("Please select a record from Grid Frist"));
        ASSERT_TRUE(*m_store.pickLine(h, m_store.lines(106)->front(), l));
        // Nor is a line picked while another bill is on screen.
        PurchaseHeader other = h;
        other.pid = QStringLiteral("107");
        PurchaseLine foreign = l;
        result = m_store.deleteLine(other, foreign, [&](const QString &) { return true; });
        EXPECT_EQ(result.message(), QStringLiteral("Please select a record from Grid Frist"));
        EXPECT_EQ(count("PurchaseItems"), 1);
        result = m_store.deleteLine(h, l, [&](const QString &q) {
            asked << q;
            return asked.size() == 1 ? c.proceed : c.dropId;
        });
        EXPECT_EQ(result.done, c.proceed);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(asked.size(), c.proceed ? 2 : 1);
        if (c.proceed) {
            EXPECT_EQ(asked.last(), QStringLiteral("No Items for this purchase ID! Should I delete this P-ID?"));
        }
        EXPECT_FALSE(l.picked.has_value()) << "the editor is emptied after the answer";
        EXPECT_EQ(stock(), c.stock);
        EXPECT_EQ(count("PurchaseItems"), c.lines);
        EXPECT_EQ(count("PurchaseMaster"), c.masters);
        EXPECT_EQ(count("Purchase"), c.purchases);
        EXPECT_EQ(count("AccountLedger"), c.postings);
        EXPECT_EQ(h.pid.isEmpty(), c.masters == 0);
        EXPECT_EQ(result.focus, c.proceed ? (c.dropId ? "CmdNewP" : "TxtDescription") : "");
        expectBooksBalance(db());
    }
}

// A line removed from a saved purchase takes its share out of the totals row
// and the supplier's credit at once: when the next line's removal is
// refused, the purchase already stands for the lines it keeps.
TEST_F(PurchaseBillStoreTest, ARemovedLineLeavesTheSavedTotalsAndPairToTheLinesKept)
{
    PurchaseHeader h = savedPurchase();
    PurchaseLine second = line("10", "2", "7.2", "20.74", "193.54");
    second.batchNo = QStringLiteral("C8");
    add(h, second);
    ASSERT_TRUE(m_store.save(h, m_boxes, QStringLiteral("admin")).done);
    // Four of C8 went out on a bill since.
    exec("UPDATE LocationItem SET Quantity = Quantity - 4 WHERE BatchNo = 'C8'");
    exec("UPDATE ItemInfo SET Quantity = Quantity - 4 WHERE ItemCode = 'CET1'");

    const auto lineOf = [&](const char *batch) {
        PurchaseLine l;
        const Loaded<std::vector<StoredPurchaseLine>> stored = m_store.lines(106);
        EXPECT_TRUE(stored.ok());
        for (const StoredPurchaseLine &line : *stored) {
            if (line.batchNo == QLatin1String(batch)) {
                EXPECT_TRUE(*m_store.pickLine(h, line, l));
            }
        }
        return l;
    };
    const auto yes = [](const QString &) { return true; };
    PurchaseLine first = lineOf("C7");
    ASSERT_TRUE(m_store.deleteLine(h, first, yes).done);
    PurchaseLine sold = lineOf("C8");
    const ActionResult refused = m_store.deleteLine(h, sold, yes);
    EXPECT_FALSE(refused.done);
    EXPECT_TRUE(refused.message().startsWith(QStringLiteral("Batch C8 has gone out")))
        << refused.message().toStdString();

    // The totals the window works out from the lines kept, with the
    // discount and charges the purchase was saved with.
    const Loaded<ReopenedPurchase> reopened = m_store.openByPurchaseId(106);
    ASSERT_TRUE(reopened.ok());
    const double net = reopened->totals.netPayable;
    EXPECT_EQ(rows("SELECT TotalAmt FROM Purchase"), rows("SELECT total(Total) FROM PurchaseItems"));
    EXPECT_EQ(rows("SELECT TotalAmt, NetAmount, DiscountValue, PFCharges, OthersCharges"
                   " FROM Purchase"),
              QStringList{QStringLiteral("193.54|%1|2.5|7.5|10").arg(Numbers::numberText(net))});
    EXPECT_EQ(rows("SELECT AccName, Debit, Credit FROM AccountLedger ORDER BY AccName"),
              (QStringList{QStringLiteral("Medi Distributors|0|%1").arg(Numbers::numberText(net)),
                           QStringLiteral("Purchase Accounts|%1|0").arg(Numbers::numberText(net))}));
    expectBooksBalance(db());
    // Every report of the supplier reads the purchase as it now stands.
    EXPECT_EQ(partyReportFaults(db(), partiesOf(db())), QStringList());
    EXPECT_EQ(partyReports(db(), QStringLiteral("Medi Distributors")).supplierSheet, net);
}

TEST_F(PurchaseBillStoreTest, AStatementFailingHalfWayLeavesEverythingAsItWas)
{
    struct Case
    {
        const char *name;
        const char *trigger;
        std::function<ActionResult(PurchaseBillStore &, PurchaseHeader &)> act;
    };
    const auto picked = [](PurchaseBillStore &s, const PurchaseHeader &h) {
        PurchaseLine l;
        s.pickLine(h, s.lines(106)->front(), l);
        return l;
    };
    const Case cases[] = {
        {"add", "BEFORE INSERT ON PurPriceHistory",
         [](auto &s, auto &h) {
             PurchaseLine l = line("5", "1", "3.6", "10.37", "96.77");
             l.batchNo = QStringLiteral("C8");
             l.mrp = ::typed("35");
             return s.addLine(h, l);
         }},
        {"update", "BEFORE INSERT ON PurchaseItems",
         [&](auto &s, auto &h) {
             PurchaseLine l = picked(s, h);
             l.quantity = ::typed("2");
             return s.addLine(h, l);
         }},
        {"delete", "BEFORE DELETE ON AccountLedger",
         [&](auto &s, auto &h) {
             PurchaseLine l = picked(s, h);
             return s.deleteLine(h, l, [](const QString &) { return true; });
         }},
        {"save", "BEFORE INSERT ON AccountLedger",
         [&](auto &s, auto &h) {
             PurchaseTotals boxes = m_boxes;
             boxes.carrying = 40;
             return s.save(h, boxes, QStringLiteral("clerk"));
         }},
    };
    PurchaseHeader saved = savedPurchase();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = everything();
        exec(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'disk refused'); END")
                 .arg(QLatin1String(c.trigger)));
        PurchaseHeader h = saved;
        const ActionResult result = c.act(m_store, h);
        exec("DROP TRIGGER refuse");
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
        EXPECT_TRUE(result.message().contains(QStringLiteral("disk refused")))
            << result.message().toStdString();
        EXPECT_EQ(h.pid, saved.pid) << "a failed delete keeps the header";
        EXPECT_EQ(everything(), before);
        EXPECT_FALSE(db().inTransaction());
        expectBooksBalance(db());
    }
}

} // namespace
