#include "ReportsAgree.h"
#include "SalesFixture.h"

#include "widgets/InputFilter.h"
#include "widgets/TypeAheadList.h"
#include "sales/FrmSales.h"
#include "trade/ItemSearch.h"
#include "sales/SaleBillStore.h"
#include "support/ScriptedMessages.h"
#include "support/TypedLine.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// The retail window driven by the keyboard alone, over a shop that has
// sold RETAIL R/142 (slip 42) to DR SHARMA at the counter and TAX W/101
// (slip 43) to RAVI TRADERS from the wholesale window, both saved. Every
// step ends with the books and the reports of the day checked against the
// file.
class FrmSalesKeyboardTest : public SalesFixture, public ::testing::Test
{
protected:
    FrmSalesKeyboardTest()
    {
        InputFilter::install();
        addParacetamol();
        retailSeries();
        exec("UPDATE settings SET SaleBillMode = 'AUTO', SaleBillPrefix = 'W/', SaleNoStart = 100");
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('RAVI TRADERS', 'Sundry Debtors')");
        storeBill(BillPolicy::retail(), "RETAIL", "DR SHARMA", "20");
        storeBill(BillPolicy::wholesale(), "TAX", "RAVI TRADERS", "3");
        m_window = std::make_unique<FrmSales>(m_state);
        m_window->resize(1366, 700);
        EXPECT_TRUE(activate(m_window.get()));
        settle();
    }

    // A bill numbered, one line of PARACETAMOL added and saved through the
    // bill service of `policy`, as its window does.
    void storeBill(const BillPolicy &policy, const QString &type, const QString &party,
                   const QString &quantity)
    {
        SaleBillStore store(db(), policy);
        SaleBill bill;
        bill.billType = type;
        ASSERT_TRUE(store.newInvoice(bill, "CLERK").done);
        bill.doctor = party;
        SaleLineEditor line = store.newLine();
        const Rows found = db().select(ItemSearch::sql(false), ItemSearch::values("PARA", QDate::currentDate()));
        ASSERT_TRUE(found.ok() && !found.isEmpty());
        QVariantList fields;
        for (int c = 0; c < found.first().columnCount(); ++c)
            fields << found.first().value(c);
        ASSERT_TRUE(store.pickBatch(line, fields).ok());
        typeQuantity(line, quantity);
        line.calculate();
        const auto yes = [](const QString &) { return true; };
        const ActionResult added = store.addLine(bill, line, yes, QDate::currentDate());
        ASSERT_TRUE(added.done) << added.message().toStdString();
        const ActionResult saved = store.save(bill);
        ASSERT_TRUE(saved.done) << saved.message().toStdString();
    }

    FrmSales &window() { return *m_window; }
    QWidget *focused() { return QApplication::focusWidget(); }

    void alt(Qt::Key key)
    {
        QTest::keyClick(focused(), key, Qt::AltModifier);
        settle();
    }
    // Types into the box with the focus, what it held selected first.
    void typeHere(const QString &typed)
    {
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused(), typed);
    }
    void tab()
    {
        QTest::keyClick(focused(), Qt::Key_Tab);
        settle();
    }
    // The slip typed into its box and the box left, as the clerk opens a bill.
    void openSlip(int slip)
    {
        child<QLineEdit>(&window(), "TxtIssueSlip")->setFocus(Qt::MouseFocusReason);
        settle();
        typeHere(QString::number(slip));
        tab();
    }
    void typeDoctor(const QString &doctor)
    {
        child(&window(), "CmbCustomer")->setFocus(Qt::MouseFocusReason);
        settle();
        typeHere(doctor);
        tab();
    }
    TypeAheadList *itemList() { return child<TypeAheadList>(&window(), "ItemListView"); }
    // The item name typed, the list entered, row `row` picked by Enter.
    void pickBatch(int row = 0)
    {
        child(&window(), "TxtDescription")->setFocus(Qt::MouseFocusReason);
        settle();
        QTest::keyClicks(focused(), "PARA");
        QTest::qWait(TypeAheadList::kPauseMs + 100);
        ASSERT_TRUE(itemList()->isVisible());
        QTest::keyClick(focused(), Qt::Key_Down);
        for (int r = 0; r < row; ++r)
            QTest::keyClick(itemList(), Qt::Key_Down);
        QTest::keyClick(itemList(), Qt::Key_Return);
        settle();
    }
    void sellOneStrip()
    {
        typeDoctor("DR SHARMA");
        pickBatch();
        ASSERT_EQ(focused(), child(&window(), "TxtQuantity"));
        typeHere("10");
        const qsizetype told = m_messages.shown().size();
        alt(Qt::Key_A);
        ASSERT_EQ(m_messages.shown().size(), told) << m_messages.lastShown().toStdString();
    }
    void expectReportsAgreeToday()
    {
        for (const char *party : {"DR SHARMA", "RAVI TRADERS"}) {
            SCOPED_TRACE(party);
            expectReportsAgree(db(), QDate::currentDate(), party, "TAB", "P500");
        }
    }
    QStringList pair(const QString &billNo)
    {
        return rows("SELECT BillType, AccName, Debit, Credit FROM AccountLedger"
                    " WHERE Type = 'Sale' AND BillNo = ? ORDER BY rowid",
                    {billNo});
    }

    ScriptedMessages m_messages;
    std::unique_ptr<FrmSales> m_window;
};

// A slip no bill holds, typed after a stored bill was opened: the new bill
// takes the number its series gives the slip, never the one shown, and the
// stored bill's pair stays its own.
TEST_F(FrmSalesKeyboardTest, AnUnknownSlipAfterAStoredBillIsNumberedAfresh)
{
    const struct
    {
        const char *what;
        int shownSlip;
        const char *shownNumber;
        const char *newNumber;
    } cases[] = {
        {"a retail bill", 42, "R/142", "R/150"},
        {"a TAX bill of the wholesale window", 43, "W/101", "W/150"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList storedPair = pair(c.shownNumber);
        ASSERT_EQ(storedPair.size(), 2);
        alt(Qt::Key_N);
        openSlip(c.shownSlip);
        ASSERT_EQ(text(&window(), "TxtBillNo"), c.shownNumber);
        openSlip(50);
        EXPECT_EQ(text(&window(), "TxtBillNo"), c.newNumber);

        sellOneStrip();
        alt(Qt::Key_S);
        EXPECT_EQ(m_messages.plainAsked().last(), "Want to Print?");
        EXPECT_EQ(text(&window(), "TxtBillNo"), c.newNumber);
        EXPECT_EQ(rows("SELECT IssueSlipNo FROM Sales WHERE BillNo = ?", {c.shownNumber}),
                  QStringList{QString::number(c.shownSlip)});
        EXPECT_EQ(rows("SELECT BillNo FROM Sales WHERE IssueSlipNo = 50"), QStringList{c.newNumber});
        EXPECT_EQ(pair(c.shownNumber), storedPair);
        EXPECT_EQ(pair(c.newNumber).size(), 2);
        expectReportsAgreeToday();

        // Slip 50 goes again for the next case, with its pair and its stock.
        m_messages.answer(Answer::Yes);
        m_messages.answer(Answer::Yes);
        child<QTableWidget>(&window(), "MSGrid")->setFocus(Qt::MouseFocusReason);
        child<QTableWidget>(&window(), "MSGrid")->setCurrentCell(0, 3);
        QTest::keyClick(focused(), Qt::Key_Space);
        click(&window(), "CmdDelete");
        settle();
        ASSERT_EQ(count("SaleItems WHERE IssueSlipNo = 50"), 0);
        expectReportsAgreeToday();
    }
}

// The batch is what is checked: a later date typed into the expiry box sells
// nothing, and the list marks the batch before it is picked.
TEST_F(FrmSalesKeyboardTest, AnExpiredBatchIsNotSoldUnderATypedDate)
{
    const QDate lapsed = QDate::currentDate().addMonths(-1);
    addPurchasedBatch("TAB", "P500", "C2511", "10", 35, lapsed.toString(Qt::ISODate), 6);
    exec("UPDATE ItemInfo SET Quantity = Quantity + 6 WHERE ItemCode = 'P500'");
    alt(Qt::Key_N);
    typeDoctor("DR SHARMA");
    child(&window(), "TxtDescription")->setFocus(Qt::MouseFocusReason);
    settle();
    QTest::keyClicks(focused(), "PARA");
    QTest::qWait(TypeAheadList::kPauseMs + 100);
    ASSERT_TRUE(itemList()->isVisible());
    const QAbstractItemModel *listed = itemList()->model();
    ASSERT_GE(listed->rowCount(), 2);
    EXPECT_EQ(listed->index(0, ItemSearch::BatchNo).data().toString(), "C2511");
    EXPECT_EQ(listed->index(0, ItemSearch::Expired).data().toString(), "Expired");
    EXPECT_EQ(listed->index(1, ItemSearch::Expired).data().toString(), "");
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(itemList(), Qt::Key_Return);
    settle();
    ASSERT_EQ(text(&window(), "txtBatchNo"), "C2511");
    const QStringList before = rows("SELECT ItemCode, BatchNo, Quantity FROM LocationItem ORDER BY rowid");

    alt(Qt::Key_A);
    EXPECT_EQ(m_messages.lastShown(), "Please Check Exp. Date!");
    auto *expiry = child<QDateEdit>(&window(), "DTPExp");
    expiry->setFocus(Qt::MouseFocusReason);
    settle();
    QTest::keyClicks(expiry, "122027");
    alt(Qt::Key_A);
    EXPECT_EQ(m_messages.shown(), QStringList(2, "Please Check Exp. Date!"));
    EXPECT_EQ(expiry->date(), QDate(lapsed.year(), lapsed.month(), 1));
    EXPECT_EQ(count("SaleItems WHERE BatchNo = 'C2511'"), 0);
    EXPECT_EQ(rows("SELECT ItemCode, BatchNo, Quantity FROM LocationItem ORDER BY rowid"), before);
    expectReportsAgreeToday();
}

// Esc after Add: the question says the bill is not saved and where it
// stays; on Yes the bill stays as its lines left it, counted alike by every
// report, its pair at what its header holds.
TEST_F(FrmSalesKeyboardTest, EscAfterAddSaysWhatStaysAndEveryReportCountsTheBill)
{
    alt(Qt::Key_N);
    ASSERT_EQ(text(&window(), "TxtBillNo"), "R/144");
    sellOneStrip();
    expectReportsAgreeToday();

    m_messages.answer(Answer::No);
    QTest::keyClick(focused(), Qt::Key_Escape);
    settle();
    const QString question = "Bill R/144 is not saved; it stays on slip 44 as its lines left it,"
                             " in the books and the reports.\nWant to Exit from Sale?";
    ASSERT_EQ(m_messages.asked(), QStringList{question});
    ASSERT_TRUE(window().isVisible());

    // Closed, the window deletes itself.
    const QPointer<FrmSales> closing = m_window.get();
    m_messages.answer(Answer::Yes);
    QTest::keyClick(focused(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(m_messages.asked(), QStringList(2, question));
    EXPECT_TRUE(closing.isNull());
    if (closing.isNull())
        (void)m_window.release();
    EXPECT_EQ(rows("SELECT s.NetAmount FROM Sales s WHERE s.IssueSlipNo = 44"),
              QStringList{"35"});
    EXPECT_EQ(pair("R/144"), (QStringList{"RETAIL|DR SHARMA|35|0", "RETAIL|Sale Accounts|0|35"}));
    expectReportsAgreeToday();
}

// A loose sale by keys alone: the item picked, Tab back from the quantity to
// the pack, a sub-unit of the item's strip typed there takes its rate (the
// strip's over the tablets in it), Tab on to the quantity, and the line added
// sells that many tablets at that rate. Tab from the item name reaches the
// pack too.
TEST_F(FrmSalesKeyboardTest, ALooseSaleTakesASubUnitThroughThePackBox)
{
    exec("INSERT INTO UnitMaster VALUES ('10', 'TAB', 10)");
    alt(Qt::Key_N);
    typeDoctor("DR SHARMA");
    QWidget *pack = child(&window(), "CmbUnit");
    const auto inPack = [&] { return focused() == pack || pack->isAncestorOf(focused()); };
    child(&window(), "TxtDescription")->setFocus(Qt::TabFocusReason);
    settle();
    tab();
    EXPECT_TRUE(inPack()) << focused()->objectName().toStdString();

    pickBatch();
    ASSERT_EQ(focused(), child(&window(), "TxtQuantity"));
    QTest::keyClick(focused(), Qt::Key_Backtab);
    settle();
    ASSERT_TRUE(inPack()) << focused()->objectName().toStdString();
    typeHere("TAB");
    tab();
    ASSERT_EQ(focused(), child(&window(), "TxtQuantity"));
    EXPECT_EQ(text(&window(), "TxtRate"), "3.5");
    typeHere("3");
    settle();
    EXPECT_EQ(text(&window(), "TxtTotalCost"), "10.5");
    const qsizetype told = m_messages.shown().size();
    alt(Qt::Key_A);
    ASSERT_EQ(m_messages.shown().size(), told) << m_messages.lastShown().toStdString();
    EXPECT_EQ(rows("SELECT Unit, Quantity, Rate FROM SaleItems WHERE IssueSlipNo = 44"),
              QStringList{"TAB|3|3.5"});
}

// A bill opened and left as it was asks only whether to leave.
TEST_F(FrmSalesKeyboardTest, EscOnABillAsStoredAsksOnlyToLeave)
{
    openSlip(42);
    QTest::keyClick(focused(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(m_messages.asked(), QStringList{"Want to Exit from Sale?"});
}

} // namespace
