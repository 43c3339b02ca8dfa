#include "purchasing/PurchaseOnScreen.h"

#include "PurchaseCounterFixture.h"
#include "support/BooksCheck.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QDate kScreenDay(2026, 12, 12);

// The counter's CETIRIZINE, 100 strips in batch Z1 and 31 in C7. Purchase
// 106 of Medi Distributors, saved with its totals and its pair; purchase 200, saved under Zenith
// Pharma, came from order PO-7, which names Orbit Traders as its supplier.
// Medi Distributors, paid 300 since, gives 4 %.
class PurchaseOnScreenTest : public ::testing::Test, public PurchaseCounterFixture
{
protected:
    PurchaseOnScreenTest()
    {
        stockBatch(100, "Z1", "2027-09-01");
        exec("INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location) VALUES (106, '2026-12-10', 'Medi Distributors', '',"
             " 'Main Store')");
        exec("INSERT INTO PurchaseItems VALUES (106, 'TAB', 'CET1', 25, 18, 'STRIP', 4, 18,"
             " 'GST 12', 51.84, 483.84, 30, '2028-01-01', 'C7', 6)");
        exec("INSERT INTO Purchase VALUES (106, '2026-12-10', 'Medi Distributors', '', 'admin',"
             " 483.84, '', 0, 2.5, 12.1, 7.5, 10, 490, 'INV-88')");
        exec("INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location) VALUES (200, '2026-11-02', 'Zenith Pharma', 'PO-7',"
             " 'Main Store')");
        exec("INSERT INTO PurchaseItems VALUES (200, 'TAB', 'CET1', 100, 20, 'STRIP', 0, 0, '', 0,"
             " 2000, 25, '2027-09-01', 'Z1', 0)");
        exec("INSERT INTO Purchase VALUES (200, '2026-11-02', 'Zenith Pharma', 'PO-7', 'admin',"
             " 2000, '', 0, 7.5, 150, 0, 35, 1885, 'Z-11')");
        exec("INSERT INTO PO (PONo, PDate, SupplierName) VALUES ('PO-7', '2026-11-01',"
             " 'Orbit Traders')");
        exec("INSERT INTO PODetails (PONo, Category, ItemCode, Quantity, Rate, Unit)"
             " VALUES ('PO-7', 'TAB', 'CET1', 100, 20, 'STRIP')");
        exec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt)"
             " VALUES (100001, '2026-12-02', 'Medi Distributors', 300)");
        // What the purchases brought in and their pairs, as their saves left them.
        exec("INSERT INTO LocationItem VALUES ('2028-01-01', 'C7', 'CET1', 31)");
        exec("UPDATE ItemInfo SET Quantity = Quantity + 31 WHERE ItemCode = 'CET1'");
        exec("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName,"
             " Debit, Credit) VALUES"
             " ('2026-12-10', 'Purchase', 'Purchase', '106', 'Purchase Accounts',"
             "  'Purchase Accounts', 490, 0),"
             " ('2026-12-10', 'Purchase', 'Purchase', '106', 'Sundry Creditors',"
             "  'Medi Distributors', 0, 490),"
             " ('2026-11-02', 'Purchase', 'Purchase', '200', 'Purchase Accounts',"
             "  'Purchase Accounts', 1885, 0),"
             " ('2026-11-02', 'Purchase', 'Purchase', '200', 'Supplier', 'Zenith Pharma', 0, 1885)");
        m_screen.showData();
        m_screen.take();
    }

    static QString textOf(const ScreenChanges &changes, const QString &box)
    {
        QString last;
        for (const auto &[name, text] : changes.texts)
            if (name == box)
                last = text;
        return last;
    }
    static std::optional<double> figureOf(const ScreenChanges &changes, const QString &box)
    {
        std::optional<double> last;
        for (const auto &[name, figure] : changes.figures)
            if (name == box)
                last = figure;
        return last;
    }

    PurchaseOnScreen m_screen{db(), kScreenDay};
};

} // namespace

// A purchase comes back by its typed id, by the public openers or by its
// invoice: the order its header names is looked up and puts its supplier in,
// but a purchase opened with its totals shows the supplier it was saved
// under; the net payable is worked out from the lines and the typed totals.
TEST_F(PurchaseOnScreenTest, AReopenLooksTheOrderUpAndShowsTheTotalsItWasSavedWith)
{
    struct Case
    {
        const char *name;
        std::function<void(PurchaseOnScreen &)> open;
        QString pid, supplier, invoice;
        bool order, typedShown;
        double discount, net;
    };
    const Case cases[] = {
        {"typed id, the totals typed stay", [](PurchaseOnScreen &s) {
             s.header.pid = QStringLiteral("200");
             s.totals.discountAmount = 100;
             s.idTyped();
         },
         "200", "Orbit Traders", "", true, false, 100, 1900},
        {"by id with its totals", [](PurchaseOnScreen &s) { s.openByPurchaseId(200, false); },
         "200", "Zenith Pharma", "Z-11", true, true, 150, 1885},
        {"by invoice", [](PurchaseOnScreen &s) {
             s.openByInvoice(QStringLiteral("Medi Distributors"), QStringLiteral("INV-88"), false);
         },
         "106", "Medi Distributors", "INV-88", false, true, 12.1, 490},
        {"an invoice never saved shows the bill on screen", [](PurchaseOnScreen &s) {
             s.header.pid = QStringLiteral("106");
             s.header.supplier = QStringLiteral("Medi Distributors");
             s.header.invoiceNo = QStringLiteral("INV-99");
             s.invoiceLeft();
         },
         "106", "Medi Distributors", "INV-99", false, false, 0, 484},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseOnScreen screen(db(), kScreenDay);
        c.open(screen);
        const ScreenChanges changes = screen.take();
        EXPECT_TRUE(changes.failures.isEmpty()) << changes.failures.join(' ').toStdString();
        EXPECT_EQ(screen.header.pid, c.pid);
        EXPECT_EQ(screen.header.supplier, c.supplier);
        EXPECT_EQ(screen.header.invoiceNo, c.invoice);
        EXPECT_EQ(screen.order().has_value(), c.order);
        EXPECT_EQ(screen.typedTotalsShown(), c.typedShown);
        EXPECT_EQ(screen.totals.discountAmount, c.discount);
        EXPECT_EQ(figureOf(changes, "TxtNetPayable"), c.net);
        EXPECT_EQ(screen.listed().lines.size(), 1u);
        EXPECT_EQ(textOf(changes, "LblGrandTotal"), c.pid == "200" ? "2000" : "483.84");
        EXPECT_TRUE(changes.stored);
        // Opened with its totals, a purchase shows its typed totals boxes.
        const bool withTotals = c.typedShown || c.invoice == "INV-99";
        const unsigned parts = PurchaseOnScreen::Header | PurchaseOnScreen::Grid
                               | (withTotals ? unsigned(PurchaseOnScreen::Totals) : 0u)
                               | (c.order ? unsigned(PurchaseOnScreen::Order) : 0u);
        EXPECT_EQ(changes.parts, parts);
    }
}

// New Purchase: the bill of the next id, its order gone, the header and the
// line's discount emptied (the line reckoned again), the typed totals kept,
// and the supplier to be picked next.
TEST_F(PurchaseOnScreenTest, NewPurchaseShowsTheNextIdWithoutTheOrder)
{
    m_screen.openByPurchaseId(200, false);
    m_screen.line.quantity = 10;
    m_screen.line.rate = 20;
    m_screen.line.discountPercent = 4;
    m_screen.take();

    m_screen.newPurchase();
    const ScreenChanges changes = m_screen.take();
    EXPECT_TRUE(changes.failures.isEmpty()) << changes.failures.join(' ').toStdString();
    EXPECT_EQ(m_screen.header.pid, " 108");
    EXPECT_EQ(m_screen.header.supplier, "");
    EXPECT_EQ(m_screen.header.invoiceNo, "");
    EXPECT_EQ(m_screen.header.orderNo, "");
    EXPECT_EQ(m_screen.header.date, kScreenDay);
    EXPECT_FALSE(m_screen.order().has_value());
    EXPECT_TRUE(changes.parts & PurchaseOnScreen::Order) << "the totals come back";
    EXPECT_FALSE(m_screen.line.quantity.has_value());
    EXPECT_FALSE(m_screen.line.discountPercent.has_value());
    EXPECT_EQ(m_screen.totals.discountAmount, 150) << "the last bill's typed totals stay";
    EXPECT_EQ(figureOf(changes, "TxtNetPayable"), 0) << "a bill without lines pays nothing";
    EXPECT_EQ(textOf(changes, "CmdAdd"), "&Add");
    EXPECT_EQ(textOf(changes, "LblGrandTotal"), "0");
    EXPECT_EQ(textOf(changes, "LblTotalQO"), "");
    EXPECT_TRUE(changes.shown.contains(qMakePair(QStringLiteral("lblMSG"), false)));
    EXPECT_EQ(changes.focus, "CmbSupplier");
    EXPECT_TRUE(changes.stored);
}

// A supplier picked shows his balance and puts his discount into the line,
// which is reckoned again; picked again with the same discount, the line
// is left as it stands.
TEST_F(PurchaseOnScreenTest, APickedSupplierGivesTheLineHisDiscount)
{
    m_screen.header.supplier = QStringLiteral("Medi Distributors");
    m_screen.line.quantity = 10;
    m_screen.line.rate = 20;
    m_screen.supplierPicked();
    ScreenChanges changes = m_screen.take();
    EXPECT_EQ(textOf(changes, "lblMSG"), "Balance: 190");
    EXPECT_TRUE(changes.shown.contains(qMakePair(QStringLiteral("lblMSG"), true)));
    EXPECT_EQ(m_screen.line.discountPercent, 4);
    EXPECT_EQ(m_screen.line.discountAmount, 8);
    EXPECT_EQ(m_screen.line.total, 192);
    EXPECT_TRUE(changes.parts & PurchaseOnScreen::Line);

    m_screen.line.discountAmount = 9;
    m_screen.supplierPicked();
    changes = m_screen.take();
    EXPECT_FALSE(changes.parts & PurchaseOnScreen::Line);
    EXPECT_EQ(m_screen.line.discountAmount, 9);
}

// Deleting the last line of a purchase from an order, with its id: the
// header is emptied and the order looked up again, so the totals come back.
TEST_F(PurchaseOnScreenTest, TheLastLineDeletedWithItsIdTakesTheOrderAway)
{
    m_screen.openByPurchaseId(200, false);
    ASSERT_TRUE(m_screen.order().has_value());
    m_screen.pickLine(0);
    ScreenChanges changes = m_screen.take();
    EXPECT_EQ(textOf(changes, "CmdAdd"), "&Update");
    EXPECT_EQ(changes.focus, "TxtDescription");

    const ActionResult deleted = m_screen.deleteLine([](const QString &) { return true; });
    ASSERT_TRUE(deleted.done) << deleted.message().toStdString();
    m_screen.afterLineChange(deleted);
    changes = m_screen.take();
    EXPECT_EQ(m_screen.header.pid, "");
    EXPECT_EQ(m_screen.header.orderNo, "");
    EXPECT_FALSE(m_screen.order().has_value());
    EXPECT_TRUE(changes.parts & PurchaseOnScreen::Order);
    EXPECT_EQ(textOf(changes, "CmdAdd"), "&Add");
    EXPECT_TRUE(changes.enabled.contains(qMakePair(QStringLiteral("cmdSave"), true)));
    EXPECT_TRUE(m_screen.listed().lines.empty());
    expectBooksBalance(db());
}

// A line already expired (its month began before today, as the counter
// counts it) is taken only on a Yes; one of next month on without a word.
TEST_F(PurchaseOnScreenTest, ALineAlreadyExpiredAsksBeforeItIsTaken)
{
    m_screen.newPurchase();
    m_screen.header.supplier = QStringLiteral("Medi Distributors");
    m_screen.take();
    const auto lineOf = [](const QString &batch, const QDate &expiry) {
        PurchaseLine l;
        l.category = QStringLiteral("TAB");
        l.itemCode = QStringLiteral("CET1");
        l.description = QStringLiteral("CETIRIZINE");
        l.unit = QStringLiteral("STRIP");
        l.batchNo = batch;
        l.expiry = expiry;
        l.quantity = 5;
        l.rate = 18;
        l.total = 90;
        return l;
    };
    const struct
    {
        const char *what;
        QDate expiry;
        bool answer;
        QStringList asked;
        bool taken;
    } cases[] = {
        {"expired, No", QDate(2026, 11, 1), false,
         {"This batch expired in Nov-2026: the counter cannot sell it.\nWant to take it all the same?"},
         false},
        {"expired, Yes", QDate(2026, 11, 1), true,
         {"This batch expired in Nov-2026: the counter cannot sell it.\nWant to take it all the same?"},
         true},
        {"this month", QDate(2026, 12, 1), true,
         {"This batch expired in Dec-2026: the counter cannot sell it.\nWant to take it all the same?"},
         true},
        {"next month", QDate(2027, 1, 1), false, {}, true},
    };
    int batch = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString number = QStringLiteral("X%1").arg(++batch);
        m_screen.line = lineOf(number, c.expiry);
        QStringList asked;
        const ActionResult result = m_screen.addLine([&](const QString &question) {
            asked << question;
            return c.answer;
        });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(result.done, c.taken) << result.message().toStdString();
        EXPECT_EQ(count(QStringLiteral("PurchaseItems WHERE BatchNo = '%1'").arg(number)), c.taken ? 1 : 0);
        if (!c.taken) {
            EXPECT_EQ(result.focus, "DTPExp");
        }
        expectBooksBalance(db());
    }
}
