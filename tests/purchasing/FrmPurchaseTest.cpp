/*
 * Drives the purchase window with simulated keys, clicks and signals, then checks its boxes, grid,
 * messages and the database rows behind it. Two fixtures share the pattern: the constructor seeds
 * the database, openActive() builds and activates the window on it, and the steps after that go
 * through m_window. FrmPurchaseTest covers numbering, opening, searching and totals on stored
 * purchases; FrmPurchaseSavingTest follows bills through add, merge, update, save, reopen and
 * delete. Answers to the window's questions are queued in m_messages before the action that asks
 * them.
 */
#include "PurchaseCounterFixture.h"
#include "core/Dates.h"
#include "widgets/InputFilter.h"
#include "widgets/TypeAheadList.h"
#include "widgets/WindowRegistry.h"
#include "purchasing/FrmPurchase.h"
#include "purchasing/PurchasingWindows.h"
#include "support/BooksCheck.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Handed to the window as today's date so that results don't hang on the machine's clock. The
// stored expiry is reckoned from it too: 300 days later is 2027-10-08.
const QDate kToday(2026, 12, 12);

// Purchases 101, 102, 103 and 105 numbered "AUTO" from 100 with a blank
// prefix; the supplier Medi Distributors owes 650 and gives 4 %; XYLO TAB
// (code X1, also a code of the CAP category) bought on purchase 101.
class FrmPurchaseTest : public DatabaseFixture, public ::testing::Test
{
protected:
    // Seeding can run here because the DatabaseFixture base is already constructed, and the
    // window, built later in openActive(), finds the rows in place.
    FrmPurchaseTest()
    {
        exec("UPDATE settings SET PurchaseNoMode = 'AUTO', PurchasePrefix = ' ',"
             " PurchaseNoStart = 100");
        // The ids skip 104 on purpose of the numbering check: the next number expected is 106, one
        // past the highest id. Filling the gap, or counting four rows on from 100, would give 104.
        for (int id : {101, 102, 103, 105})
            exec("INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location)"
                 " VALUES (?, '2026-12-01', 'Medi Distributors', '', 'MAIN')",
                 {id});
        // The 4 in MaximumDays is the figure that turns up in txtDisVal as the discount once this
        // supplier is picked.
        exec("INSERT INTO LedgerGroup (Name, GroupName, MaximumDays)"
             " VALUES ('Medi Distributors', 'Sundry Creditors', 4)");
        // Together with the payment below this makes the balance: 950 - 300 = 650. The 950 has no
        // tie to the line total of 224 on the same purchase, so the two can be changed apart.
        exec("INSERT INTO Purchase (PID, PDate, SName, NetAmount, InvNo)"
             " VALUES (101, '2026-12-01', 'Medi Distributors', 950, 'M-1')");
        exec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt)"
             " VALUES (100001, '2026-12-02', 'Medi Distributors', 300)");
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12)");
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit, Quantity, Rate,"
             " PurchaseRate, Tax) VALUES ('TAB', 'X1', 'XYLO TAB', 'STRIP', 10, 90, 20, 'GST 12'),"
             " ('CAP', 'X1', 'XYLO CAP', 'STRIP', 0, 70, 15, 'GST 12')");
        // The amounts agree with each other: 10 x 20 = 200, 12 % tax on it is 24, total 224. Tests
        // expect these same figures in the grid, the labels and the editor, so change them
        // together.
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Rate, Unit, TaxVal,"
             " TotTax, Total, MRP, ExpDate, BatchNo, FreeQty) VALUES (101, 'TAB', 'X1', 10, 20,"
             " 'STRIP', 'GST 12', 24, 224, 90, ?, 'XB1', 1)",
             {Dates::toStored(kToday.addDays(300))});
    }

    // Meant to be called once in a test, after any extra rows are inserted. The date is set before
    // the window is activated, and m_owner takes the window at once, so it is freed even when a
    // later check ends the test early.
    FrmPurchase &openActive()
    {
        InputFilter::install();
        m_window = new FrmPurchase(m_state);
        m_owner.reset(m_window);
        m_window->setToday(kToday);
        m_window->resize(1366, 768);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which doesn't compile
        // in a function that returns a reference.
        EXPECT_TRUE(activate(m_window));
        settle();
        return *m_window;
    }
    // Null when no widget of the application has the keyboard focus, so it is of use only after
    // openActive() has activated the window.
    QWidget *focused() const { return QApplication::focusWidget(); }
    void search(const QString &typed) { typeAhead(m_window, "TxtDescription", typed); }
    TypeAheadList *list() { return child<TypeAheadList>(m_window, "ItemListView"); }

    // Declared before m_owner because members are destroyed in reverse order: the window goes
    // first, while the scripted messages and the database base still exist.
    ScriptedMessages m_messages;
    FrmPurchase *m_window = nullptr;
    // Owns what m_window points to. A test that lets the window close and delete itself must
    // release this first, or it would be deleted twice.
    std::unique_ptr<FrmPurchase> m_owner;
};

} // namespace

TEST(FrmPurchaseRegistration, ThePurchaseBillOpensByItsName)
{
    // Needs no database or window, hence a plain TEST. The registry is one shared instance, so it
    // is cleared at the end to keep these registrations from reaching other tests.
    registerPurchasingWindows();
    EXPECT_TRUE(WindowRegistry::instance().has(QStringLiteral("FrmPurchase")));
    WindowRegistry::instance().clear();
}

TEST_F(FrmPurchaseTest, NewPurchaseNumbersTheBillAndWaitsForTheSupplier)
{
    FrmPurchase &window = openActive();
    EXPECT_EQ(window.windowTitle(), "-::- Purchase Section -::-");
    // Leaves something in the editor before the new bill, so that the empty box checked further
    // down proves that CmdNewP clears it.
    type(&window, "txtDisVal", "9");
    click(&window, "CmdNewP");
    settle();
    // The box shows the blank prefix in front of the number, while the header below holds the bare
    // 106.
    EXPECT_EQ(text(&window, "TxtPID"), " 106");
    EXPECT_EQ(window.header().purchaseId(), 106);
    EXPECT_EQ(focused(), child(&window, "CmbSupplier"));
    EXPECT_EQ(text(&window, "txtDisVal"), "");
    EXPECT_EQ(gridRows(&window, "MSGrid"), QStringList{"||||||||Total|0|0|0|0|0|0|0"});
    EXPECT_EQ(text(&window, "TxtNetPayable"), "0");
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

// The line's code is also a CAP code: still one row, with its own total.
TEST_F(FrmPurchaseTest, ThePurchaseIdShowsItsLinesAndTotals)
{
    FrmPurchase &window = openActive();
    type(&window, "TxtPID", "101");
    settle();
    const QStringList rows = gridRows(&window, "MSGrid");
    // One line and the Total row. Matching the item by code alone would also bring in XYLO CAP and
    // give three rows. ASSERT stops the test here, since the rows are indexed next.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith("1|TAB|X1|XYLO TAB|STRIP|XB1|")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].endsWith("Total|10|1|0|0|0|24|224")) << rows[1].toStdString();
    EXPECT_EQ(text(&window, "LblTotQty"), "10");
    EXPECT_EQ(text(&window, "LblGrandTotal"), "224");
    EXPECT_EQ(text(&window, "TxtNetPayable"), "224");

    // The discount pair follows the box being typed in.
    child(&window, "TxtDiscount")->setFocus();
    settle();
    // Typed as a percentage: 12.5 % of 224 is 28, which leaves 224 - 28 = 196 payable.
    QTest::keyClicks(focused(), "12.5");
    EXPECT_EQ(text(&window, "TxtTotalDiscount"), "28");
    EXPECT_EQ(text(&window, "TxtNetPayable"), "196");
}

// Lines keep their quantities to three decimals; the totals are not cut to
// two places a line at a time.
TEST_F(FrmPurchaseTest, TheQuantityTotalsKeepThreeDecimals)
{
    // Two batches, so two separate lines of 1.125 with 0.125 free. Summed in full they give 2.25
    // and 0.25; cut to two places first, 1.12 + 1.12 would give 2.24, and rounded up, 1.13 + 1.13
    // would give 2.26.
    for (const char *batch : {"XB2", "XB3"})
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Rate, Unit, TaxVal,"
             " TotTax, Total, MRP, ExpDate, BatchNo, FreeQty) VALUES (103, 'TAB', 'X1', 1.125,"
             " 20, 'STRIP', 'GST 12', 0, 22.5, 90, '2027-10-01', ?, 0.125)",
             {QString::fromLatin1(batch)});
    FrmPurchase &window = openActive();
    type(&window, "TxtPID", "103");
    settle();
    const QStringList rows = gridRows(&window, "MSGrid");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[2].endsWith("Total|2.25|0.25|0|0|0|0|45")) << rows[2].toStdString();
    EXPECT_EQ(text(&window, "LblTotQty"), "2.25");
}

TEST_F(FrmPurchaseTest, APickedSupplierShowsHisBalanceButATypedOneDoesNot)
{
    FrmPurchase &window = openActive();
    click(&window, "CmdNewP");
    settle();
    // Typing the full name leaves the combo box without a pick from its list, so neither the
    // balance nor the discount may appear yet.
    QTest::keyClicks(focused(), "Medi Distributors");
    settle();
    EXPECT_FALSE(shown(&window, "lblMSG"));
    EXPECT_EQ(text(&window, "txtDisVal"), "");

    auto *supplier = child<QComboBox>(&window, "CmbSupplier");
    const int index = supplier->findText("Medi Distributors");
    ASSERT_GE(index, 0);
    supplier->setCurrentIndex(index);
    // Setting the index from code doesn't make Qt emit activated(), which is sent when a user
    // chooses an entry. The test emits it by hand to stand for the pick.
    emit supplier->activated(index);
    settle();
    EXPECT_TRUE(shown(&window, "lblMSG"));
    EXPECT_EQ(text(&window, "lblMSG"), "Balance: 650");
    EXPECT_EQ(text(&window, "txtDisVal"), "4");
}

TEST_F(FrmPurchaseTest, APickFillsTheEditorAndGoesToThePack)
{
    FrmPurchase &window = openActive();
    // Typed before the pick to show that picking an item keeps the free quantity, although it
    // fills the batch, quantity and cost.
    type(&window, "txtFreeQty", "2");
    search("xylo");
    ASSERT_TRUE(list()->isVisible());
    // XYLO CAP, never bought, comes first; XYLO TAB's batch below it.
    QTest::keyClick(focused(), Qt::Key_Down);
    // The first Down, sent to the search box, moves into the list; this one goes to the list
    // itself and steps from XYLO CAP to XYLO TAB.
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(text(&window, "TxtDescription"), "XYLO TAB");
    EXPECT_EQ(text(&window, "txtBatchNo"), "XB1");
    EXPECT_EQ(text(&window, "TxtQuantity"), "1");
    EXPECT_EQ(text(&window, "txtFreeQty"), "2");
    // One strip at the last purchase rate: 1 x 20 plus 12 % tax is 22.40. Ten strips further down
    // give 200 + 24 = 224.00.
    EXPECT_EQ(text(&window, "TxtTotalCost"), "22.40");
    const QDate expiry = kToday.addDays(300);
    // The expiry is held to the month: the stored 2027-10-08 comes into the box as 2027-10-01.
    EXPECT_EQ(child<QDateEdit>(&window, "DTPExp")->date(), QDate(expiry.year(), expiry.month(), 1));
    EXPECT_EQ(window.line().itemCode, "X1");
    EXPECT_EQ(focused(), child(&window, "CmbUnit"));

    // A quantity typed reckons the line again.
    type(&window, "TxtQuantity", "10");
    EXPECT_EQ(text(&window, "TxtTotalCost"), "224.00");
}

TEST_F(FrmPurchaseTest, AnApostropheListsWhatMatchesWithoutABox)
{
    // The doubled apostrophe is SQL quoting, so the stored name has a single one, as in the text
    // searched for below. The search has to match it as an ordinary character and finish without a
    // message.
    exec("INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit)"
         " VALUES ('TAB', 'D1', 'DR. REDDY''S CALPOL', 'STRIP')");
    FrmPurchase &window = openActive();
    child<QCheckBox>(&window, "chkAll")->click();
    settle();
    search("dr. reddy's");
    ASSERT_TRUE(list()->isVisible());
    EXPECT_EQ(list()->list()->rowCount(), 1);
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

TEST_F(FrmPurchaseTest, ExitHidesTheListThenAsksAndNoKeepsTheWindow)
{
    FrmPurchase &window = openActive();
    search("xylo");
    ASSERT_TRUE(list()->isVisible());
    QTest::keyClick(focused(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(list()->isVisible());
    // With the list open, Esc goes no further than closing it; a question here would mean that the
    // same key had also reached the exit.
    EXPECT_TRUE(m_messages.asked().isEmpty());

    click(&window, "CmdExit");
    settle();
    // No answer has been queued, and the question then counts as not confirmed: the window stays,
    // with the typed text untouched.
    EXPECT_EQ(m_messages.asked(), QStringList{"Want to Exit from Purchase?"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(text(&window, "TxtDescription"), "xylo");

    m_messages.answer(Answer::Yes);
    // Once confirmed, the window deletes itself on closing, so m_owner gives it up first. The
    // QPointer turns null when the object is destroyed, which is how the deletion is seen;
    // m_window and the window reference must not be used after that.
    m_owner.release();
    QPointer<FrmPurchase> closing(&window);
    click(&window, "CmdExit");
    settle();
    EXPECT_TRUE(closing.isNull());
}

namespace {

// Today for the saving tests and the date of their bills, so it returns as 2026-12-10 in the rows
// they expect.
const QDate kBillDate(2026, 12, 10);

// The counter's CETIRIZINE, 40 strips in batch C1; the next purchase id is
// 106; GST 5 is a second tax and STRIP a unit of the master.
class FrmPurchaseSavingTest : public PurchaseCounterFixture, public ::testing::Test
{
protected:
    FrmPurchaseSavingTest()
    {
        // These 40 strips are the starting point of the running stock: every figure after the bar
        // in stock() is 40 plus what the purchases added.
        stockBatch(40, "C1", "2027-06-01");
        exec("INSERT INTO UnitMaster (unit) VALUES ('STRIP')");
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 5', 5)");
        // Set before the window is built from m_state; the saved Purchase row is expected to carry
        // this name.
        m_state.CurrentUser = QStringLiteral("admin");
    }

    // Same steps and limits as in FrmPurchaseTest, with kBillDate as today.
    FrmPurchase &openActive()
    {
        InputFilter::install();
        m_window = new FrmPurchase(m_state);
        m_owner.reset(m_window);
        m_window->setToday(kBillDate);
        m_window->resize(1366, 768);
        EXPECT_TRUE(activate(m_window));
        settle();
        return *m_window;
    }
    QWidget *focused() const { return QApplication::focusWidget(); }

    // New Purchase, Medi Distributors picked from the list, the invoice
    // number typed and left.
    void startBill(const QString &invoice)
    {
        click(m_window, "CmdNewP");
        settle();
        child<QDateEdit>(m_window, "DTPDate")->setDate(kBillDate);
        auto *supplier = child<QComboBox>(m_window, "CmbSupplier");
        const int index = supplier->findText("Medi Distributors");
        // A fatal assertion in a helper returns from the helper alone; the test that called it
        // runs on with the bill half started.
        ASSERT_GE(index, 0);
        supplier->setCurrentIndex(index);
        emit supplier->activated(index);
        child(m_window, "txtInvNo")->setFocus(Qt::TabFocusReason);
        settle();
        type(m_window, "txtInvNo", invoice);
        // Moving the focus away is part of the step: the window acts on the invoice number when
        // its box is left.
        child(m_window, "TxtQuantity")->setFocus(Qt::TabFocusReason);
        settle();
    }
    // The item picked from the list of every item, then the batch, expiry,
    // quantities, MRP and rate typed.
    void enterLine(const QString &quantity, const QString &freeQty)
    {
        auto *all = child<QCheckBox>(m_window, "chkAll");
        // A click toggles the box, so it is clicked only when unchecked; without the test a second
        // call would switch the full list off again.
        if (!all->isChecked())
            all->click();
        typeAhead(m_window, "TxtDescription", "ceti");
        auto *list = child<TypeAheadList>(m_window, "ItemListView");
        ASSERT_TRUE(list->isVisible());
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        settle();
        // Typed after the pick, because the pick fills the editor itself and would overwrite a
        // batch entered earlier.
        type(m_window, "txtBatchNo", "C7");
        child<QDateEdit>(m_window, "DTPExp")->setDate(QDate(2028, 1, 1));
        type(m_window, "TxtQuantity", quantity);
        type(m_window, "txtFreeQty", freeQty);
        type(m_window, "TxtMRP", "30");
        type(m_window, "TxtRate", "18");
    }
    // Gives the box the focus before typing. The discount pair follows the box being typed in, so
    // the percentage has to be entered with TxtDiscount focused for the amount to be worked out
    // from it.
    void typeInto(const char *box, const QString &value)
    {
        child(m_window, box)->setFocus(Qt::TabFocusReason);
        settle();
        type(m_window, box, value);
    }
    // Returns the stock of batch C7 and the running stock of the item as "batch|item". The left
    // side is empty while no row for the batch exists, as in "|40", and is 0 once a row exists but
    // is used up, as in "0|40".
    QString stock()
    {
        return rows("SELECT Quantity FROM LocationItem WHERE BatchNo = 'C7'").join(',')
               + QLatin1Char('|')
               + rows("SELECT Quantity FROM ItemInfo WHERE ItemCode = 'CET1'").join(',');
    }
    QStringList lineRows()
    {
        return rows("SELECT PID, Category, ItemCode, Quantity, Rate, Unit, DisVal, TotDisc, TaxVal,"
                    " TotTax, Total, MRP, ExpDate, BatchNo, FreeQty FROM PurchaseItems ORDER BY rowid");
    }
    // Ordered by debit, so the credit to the supplier, with debit 0, comes before the debit to the
    // purchase account.
    QStringList postings()
    {
        return rows("SELECT BillDate, Type, BillType, BillNo, AccType, AccName, Debit, Credit"
                    " FROM AccountLedger ORDER BY Debit");
    }

    ScriptedMessages m_messages;
    FrmPurchase *m_window = nullptr;
    std::unique_ptr<FrmPurchase> m_owner;
};

} // namespace

TEST_F(FrmPurchaseSavingTest, ALineIsAddedMergedChangedAndTheBillSaved)
{
    FrmPurchase &window = openActive();
    startBill("INV-88");
    EXPECT_EQ(text(&window, "TxtPID"), " 106");
    enterLine("20", "4");
    EXPECT_EQ(text(&window, "txtDisVal"), "4") << "the supplier's discount";
    // The discount comes off before the tax: 20 x 18 = 360, less 4 % (14.40) is 345.60, plus 12 %
    // (41.47) is 387.07.
    EXPECT_EQ(text(&window, "TxtTotalCost"), "387.07");
    click(&window, "CmdAdd");
    settle();
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
    EXPECT_EQ(rows("SELECT PID, PDate, SName, PONo, Location FROM PurchaseMaster"),
              QStringList{"106|2026-12-10|Medi Distributors||Main Store"});
    EXPECT_EQ(lineRows(), QStringList{"106|TAB|CET1|20|18|STRIP|4|14.4|GST 12|41.47|387.07|30|"
                                      "2028-01-01|C7|4"});
    // For a batch the first column holds the expiry date, where other rows of this table hold a
    // place. The 24 is the 20 bought plus the 4 free; the free strips count as stock though they
    // cost nothing.
    EXPECT_EQ(rows("SELECT * FROM LocationItem WHERE BatchNo = 'C7'"),
              QStringList{"2028-01-01|C7|CET1|24"});
    EXPECT_EQ(stock(), "24|64");
    EXPECT_EQ(rows("SELECT * FROM PurPriceHistory"), QStringList{"2026-12-10|TAB|CET1|30|0|STRIP"});
    EXPECT_EQ(text(&window, "TxtDescription"), "");
    EXPECT_EQ(focused(), child(&window, "TxtDescription"));
    EXPECT_EQ(text(&window, "LblGrandTotal"), "387.07");
    EXPECT_EQ(text(&window, "TxtNetPayable"), "387");
    expectBooksBalance(db());

    // The same batch again merges into the line.
    enterLine("10", "2");
    click(&window, "CmdAdd");
    settle();
    // Quantities add up and the amounts are worked out anew from the sum: 30 x 18 = 540, less
    // 21.60 is 518.40, plus 62.21 tax is 580.61. Stock rises by 10 + 2, from 24 to 36 and from 64
    // to 76.
    EXPECT_EQ(lineRows(), QStringList{"106|TAB|CET1|30|18|STRIP|4|21.6|GST 12|62.21|580.61|30|"
                                      "2028-01-01|C7|6"});
    EXPECT_EQ(stock(), "36|76");
    EXPECT_EQ(gridRows(&window, "MSGrid").size(), 2);
    expectBooksBalance(db());

    // Space on the line picks it; "&Update" records the changed quantity.
    auto *grid = child<QTableWidget>(&window, "MSGrid");
    grid->setFocus();
    grid->setCurrentCell(0, 3);
    QTest::keyClick(grid, Qt::Key_Space);
    settle();
    EXPECT_EQ(text(&window, "CmdAdd"), "&Update");
    EXPECT_EQ(text(&window, "TxtQuantity"), "30");
    EXPECT_EQ(text(&window, "txtFreeQty"), "6");
    type(&window, "TxtQuantity", "25");
    EXPECT_EQ(text(&window, "TxtTotalCost"), "483.84");
    click(&window, "CmdAdd");
    settle();
    // An update replaces the line's quantity instead of adding to it. Stock moves by the
    // difference, 25 - 30 = -5, so 36 becomes 31 and 76 becomes 71.
    EXPECT_EQ(lineRows(), QStringList{"106|TAB|CET1|25|18|STRIP|4|18|GST 12|51.84|483.84|30|"
                                      "2028-01-01|C7|6"});
    EXPECT_EQ(stock(), "31|71");
    EXPECT_EQ(text(&window, "CmdAdd"), "&Add");
    EXPECT_EQ(text(&window, "LblGrandTotal"), "483.84");
    expectBooksBalance(db());

    // The invoice number left before any line emptied the bill tax type.
    typeInto("TxtDiscount", "2.5");
    typeInto("TxtOctroi", "10");
    typeInto("TxtPnFCharges", "7.5");
    EXPECT_EQ(text(&window, "TxtTotalDiscount"), "12.1");
    // The order of rounding shows here: 483.84 - 12.10 = 471.74, and 471.74 + 17.50 = 489.24 would
    // round to 489. The expected 490 fits rounding to 472 before the charges: 472 + 10 + 7.50 =
    // 489.50.
    EXPECT_EQ(text(&window, "TxtNetPayable"), "490");
    click(&window, "cmdSave");
    settle();
    EXPECT_EQ(m_messages.shown(), QStringList{"Purchase Saved!"});
    EXPECT_EQ(rows("SELECT * FROM Purchase"),
              QStringList{"106|2026-12-10|Medi Distributors||admin|483.84||0|2.5|12.1|7.5|10|490|INV-88"});
    // Two rows for the whole bill, both of the net payable 490, so debit and credit cancel out.
    EXPECT_EQ(postings(),
              (QStringList{"2026-12-10|Purchase|Purchase|106|Sundry Creditors|Medi Distributors|0|490",
                           "2026-12-10|Purchase|Purchase|106|Purchase Accounts|Purchase Accounts|490|0"}));
    EXPECT_FALSE(enabled(&window, "cmdSave"));
    EXPECT_EQ(focused(), child(&window, "CmdNewP"));
    expectBooksBalance(db());

    // A line added after the save enables Save again; the hidden Print saves
    // without a word, under the supplier now in the box.
    enterLine("1", "");
    // Another batch number keeps this a line of its own; left at C7 it would merge into the line
    // already there.
    type(&window, "txtBatchNo", "C9");
    click(&window, "CmdAdd");
    settle();
    EXPECT_TRUE(enabled(&window, "cmdSave"));
    type(&window, "CmbSupplier", "Zenith Pharma");
    click(&window, "CmdPrint");
    settle();
    EXPECT_EQ(m_messages.shown(), QStringList{"Purchase Saved!"}) << "no second message";
    EXPECT_EQ(rows("SELECT SName FROM PurchaseMaster"), QStringList{"Zenith Pharma"});
    // Still two rows, now under Zenith Pharma: saving again replaces the earlier postings instead
    // of adding to them. The amount is read from the window, as this check is about the names and
    // the balance.
    EXPECT_EQ(rows("SELECT AccName, Debit, Credit FROM AccountLedger ORDER BY Debit"),
              (QStringList{"Zenith Pharma|0|" + text(&window, "TxtNetPayable"),
                           "Purchase Accounts|" + text(&window, "TxtNetPayable") + "|0"}));
    expectBooksBalance(db());
}

// The batch's expiry month typed by its name or number, as it is read off
// the strip, is stored as a month picked with the arrows would be.
TEST_F(FrmPurchaseSavingTest, TheExpiryMonthIsTyped)
{
    FrmPurchase &window = openActive();
    startBill("INV-90");
    const char *typed[] = {"Jun-2028", "06-2028", "6-2028", "jun2028"};
    // Each round enters the same batch, so it merges and one line remains to be read back.
    // enterLine() first puts the expiry at January 2028, which means each spelling has to bring
    // the box to June by itself.
    for (const char *expiry : typed) {
        SCOPED_TRACE(expiry);
        enterLine("2", "");
        auto *box = child<QDateEdit>(&window, "DTPExp");
        box->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClicks(box, expiry);
        EXPECT_EQ(box->date().month(), 6);
        EXPECT_EQ(box->date().year(), 2028);
        click(&window, "CmdAdd");
        settle();
        EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
        const QStringList stored = rows("SELECT ExpDate FROM PurchaseItems WHERE BatchNo = 'C7'");
        ASSERT_EQ(stored.size(), 1);
        // Compared as far as the month; the day stored with it is left open.
        EXPECT_TRUE(stored.first().startsWith("2028-06-")) << stored.first().toStdString();
    }
    // A month that is none is not taken: the box keeps what it showed.
    auto *box = child<QDateEdit>(&window, "DTPExp");
    box->setDate(QDate(2028, 6, 1));
    box->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClicks(box, "Xq");
    EXPECT_EQ(box->date(), QDate(2028, 6, 1));
}

TEST_F(FrmPurchaseSavingTest, RefusalsAreShownAndWriteNothing)
{
    FrmPurchase &window = openActive();
    struct Case
    {
        const char *name;
        std::function<void()> prepare;
        const char *button;
        QString message;
    };
    // The cases share one window and run in this order, each on the state the last one left. The
    // first needs a window where CmdNewP hasn't been clicked yet; the last starts its own new bill
    // and leaves its line in the editor for the checks after the loop.
    const Case cases[] = {
        {"add before New Purchase", [] {}, "CmdAdd", "Please Create A New Purchase Record First"},
        {"save of an id never added to", [&] { click(&window, "CmdNewP"); }, "cmdSave",
         "Please Create A New Purchase Record First"},
        {"delete without a pick", [] {}, "CmdDelete", "Please select a record from Grid Frist"},
        {"add to no account",
         [&] {
             click(&window, "CmdNewP");
             type(&window, "CmbSupplier", "Raj's Agency");
             enterLine("5", "1");
         },
         "CmdAdd",
         "Supplier Record Not Found!\r\nPlease select a name from list or create a new supplier first"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        settle();
        // Taken after the preparation, so the comparison below proves that the button brought up
        // exactly one message, the expected one.
        const QStringList before = m_messages.shown();
        click(&window, c.button);
        settle();
        EXPECT_EQ(m_messages.shown(), before + QStringList{c.message});
        // Counts can't be negative, so a sum of 0 means that each of the four tables is empty.
        EXPECT_EQ(count("PurchaseMaster") + count("PurchaseItems") + count("Purchase")
                      + count("AccountLedger"),
                  0);
    }
    EXPECT_EQ(text(&window, "TxtQuantity"), "5") << "a refused line stays in the editor";
    // No row for batch C7 and the running stock still at the starting 40: the refused line moved
    // no stock.
    EXPECT_EQ(stock(), "|40");
}

TEST_F(FrmPurchaseSavingTest, StoredPurchasesReopen)
{
    exec("INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location) VALUES (106, '2026-12-10', 'Medi Distributors', '', 'Main Store')");
    // Inserts without column names depend on the column order of the tables; a column added to the
    // schema has to be added here as well.
    exec("INSERT INTO PurchaseItems VALUES (106, 'TAB', 'CET1', 25, 18, 'STRIP', 4, 18, 'GST 12',"
         " 51.84, 483.84, 30, '2028-01-01', 'C7', 6)");
    exec("INSERT INTO Purchase VALUES (106, '2026-12-10', 'Medi Distributors', '', 'admin', 483.84,"
         " '', 0, 2.5, 12.1, 7.5, 10, 490, 'INV-88')");
    exec("INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location) VALUES (200, '2026-11-02', 'Zenith Pharma', 'PO-7', 'Main Store')");
    exec("INSERT INTO PurchaseItems VALUES (200, 'TAB', 'CET1', 100, 20, 'STRIP', 0, 0, '', 0, 2000,"
         " 25, '2027-09-01', 'Z1', 0)");
    // The net fits the bill tax taken after the discount and before the carrying charge: 2000 -
    // 150 = 1850, 5 % of it is 92.50, together 1942.50, plus 35 is 1977.50, rounded to 1978.
    exec("INSERT INTO Purchase VALUES (200, '2026-11-02', 'Zenith Pharma', 'PO-7', 'admin', 2000,"
         " 'GST 5', 0, 7.5, 150, 0, 35, 1978, 'Z-11')");
    FrmPurchase &window = openActive();
    struct Case
    {
        const char *name;
        std::function<void()> open;
        // What the window should show after the case: carrying is compared with TxtOctroi, net
        // with TxtNetPayable, grand with LblGrandTotal and order with the header's order number.
        QString pid, supplier, date, invoice, discount, carrying, net, grand, order;
    };
    // The order matters, as the cases reuse one window. The unknown invoice keeps bill 106 and its
    // lines on screen but drops the discount and charges, so 483.84 rounds to 484. Typing an id
    // loads the lines and header without the saved charges or invoice, so INV-99 is still there
    // from the case before and the net equals the line total, 2000.
    const Case cases[] = {
        {"by id", [&] { window.openByPurchaseId(106); }, "106", "Medi Distributors",
         "2026-12-10", "INV-88", "12.1", "10", "490", "483.84", ""},
        {"charges and bill tax", [&] { window.openByPurchaseId(200); }, "200", "Zenith Pharma",
         "2026-11-02", "Z-11", "150", "35", "1978", "2000", "PO-7"},
        {"by invoice", [&] { window.openByInvoice("Medi Distributors", "INV-88"); }, "106",
         "Medi Distributors", "2026-12-10", "INV-88", "12.1", "10", "490", "483.84", ""},
        {"unknown invoice", [&] { window.openByInvoice("Medi Distributors", "INV-99"); }, "106",
         "Medi Distributors", "2026-12-10", "INV-99", "", "", "484", "483.84", ""},
        {"typed id", [&] { type(&window, "TxtPID", "200"); }, "200", "Zenith Pharma",
         "2026-11-02", "INV-99", "", "", "2000", "2000", "PO-7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        settle();
        EXPECT_EQ(text(&window, "TxtPID"), c.pid);
        EXPECT_EQ(text(&window, "CmbSupplier"), c.supplier);
        EXPECT_EQ(child<QDateEdit>(&window, "DTPDate")->date().toString(Qt::ISODate), c.date);
        EXPECT_EQ(text(&window, "txtInvNo"), c.invoice);
        EXPECT_EQ(text(&window, "TxtTotalDiscount"), c.discount);
        EXPECT_EQ(text(&window, "TxtOctroi"), c.carrying);
        EXPECT_EQ(text(&window, "TxtNetPayable"), c.net);
        EXPECT_EQ(text(&window, "LblGrandTotal"), c.grand);
        EXPECT_EQ(window.header().orderNo, c.order);
        EXPECT_EQ(gridRows(&window, "MSGrid").size(), 2);
        EXPECT_TRUE(enabled(&window, "FramP"));
    }
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();

    // Read-only keeps the header disabled, also through a later reopen.
    window.openByPurchaseId(106, true);
    settle();
    EXPECT_FALSE(enabled(&window, "FramP"));
    window.openByInvoice("Zenith Pharma", "Z-11");
    settle();
    EXPECT_EQ(text(&window, "TxtPID"), "200");
    EXPECT_FALSE(enabled(&window, "FramP"));
}

TEST_F(FrmPurchaseSavingTest, DeletingTheLastLineAsksTwiceAndTakesThePurchase)
{
    FrmPurchase &window = openActive();
    startBill("INV-88");
    enterLine("20", "4");
    click(&window, "CmdAdd");
    settle();
    click(&window, "cmdSave");
    settle();
    // Makes sure there are postings to lose, since the zero counts at the end would otherwise
    // prove nothing about the ledger.
    ASSERT_EQ(count("AccountLedger"), 2);
    expectBooksBalance(db());

    auto *grid = child<QTableWidget>(&window, "MSGrid");
    emit grid->cellDoubleClicked(0, 3);
    settle();
    EXPECT_EQ(text(&window, "CmdAdd"), "&Update");
    // Two answers for two questions, used in order: the first removes the line, the second the
    // purchase left without lines.
    m_messages.answer(Answer::Yes);
    m_messages.answer(Answer::Yes);
    click(&window, "CmdDelete");
    settle();
    EXPECT_EQ(m_messages.asked(),
              (QStringList{"Want to continue...?",
                           "No Items for this purchase ID! Should I delete this P-ID?"}));
    EXPECT_EQ(m_messages.lastShown(), "Deleted");
    // The 24 strips go out of both figures. The batch row stays with 0 instead of being deleted,
    // and the item is back at its 40.
    EXPECT_EQ(stock(), "0|40");
    EXPECT_EQ(count("PurchaseMaster") + count("PurchaseItems") + count("Purchase")
                  + count("AccountLedger"),
              0);
    EXPECT_EQ(text(&window, "TxtPID"), "");
    EXPECT_EQ(text(&window, "CmbSupplier"), "");
    EXPECT_EQ(text(&window, "CmdAdd"), "&Add");
    EXPECT_EQ(gridRows(&window, "MSGrid").size(), 1);
    EXPECT_EQ(focused(), child(&window, "CmdNewP"));
    expectBooksBalance(db());
}

TEST_F(FrmPurchaseSavingTest, APickedLineGoesWithItsBillWhenAnotherIsShown)
{
    FrmPurchase &window = openActive();
    startBill("INV-88");
    enterLine("20", "4");
    click(&window, "CmdAdd");
    settle();
    ASSERT_EQ(lineRows().size(), 1);
    const QStringList before = lineRows();
    auto *grid = child<QTableWidget>(&window, "MSGrid");
    emit grid->cellDoubleClicked(0, 3);
    settle();
    ASSERT_EQ(text(&window, "CmdAdd"), "&Update");

    // Another purchase shown while the line of 106 sits in the editor.
    window.openByPurchaseId(107);
    settle();
    EXPECT_EQ(text(&window, "CmdAdd"), "&Add") << "the pick was of the bill no longer shown";
    // Queued although no question is expected: if the delete did ask, it would be told Yes, and
    // the loss of the line would show in the checks below.
    m_messages.answer(Answer::Yes);
    m_messages.answer(Answer::Yes);
    click(&window, "CmdDelete");
    settle();
    EXPECT_EQ(m_messages.lastShown(), "Please select a record from Grid Frist");
    EXPECT_EQ(lineRows(), before) << "a line of a bill not on screen is never deleted";
    EXPECT_EQ(stock(), "24|64");
    EXPECT_EQ(count("PurchaseMaster"), 1);

    // What the editor holds is added to the bill shown, under its own
    // invoice (106 holds INV-88 from its first line); 106 keeps its line.
    type(&window, "txtInvNo", "INV-89");
    click(&window, "CmdAdd");
    settle();
    EXPECT_EQ(rows("SELECT PID, Quantity, FreeQty FROM PurchaseItems ORDER BY PID"),
              (QStringList{"106|20|4", "107|20|4"}));
    // The editor's 20 + 4 came in a second time, for 107: 24 + 24 = 48 in the batch and 64 + 24 =
    // 88 for the item.
    EXPECT_EQ(stock(), "48|88");
    expectBooksBalance(db());
}

// Esc on a purchase whose lines changed since its save: the question says
// it stays in the books as its lines left it; saved, or emptied of its
// lines, only whether to leave is asked.
TEST_F(FrmPurchaseSavingTest, EscOnAnUnsavedPurchaseSaysWhatStays)
{
    FrmPurchase &window = openActive();
    const QString plain = "Want to Exit from Purchase?";
    const QString unsaved = "Purchase 106 is not saved; it stays as its lines left it,"
                            " in the books and the reports.\n" + plain;
    // Leaves the window open by answering No, and returns the question just asked. It relies on
    // the item list being closed, since an open list would take the Esc for itself and no question
    // would come.
    const auto esc = [&] {
        m_messages.answer(Answer::No);
        child(&window, "TxtDescription")->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClick(focused(), Qt::Key_Escape);
        settle();
        EXPECT_TRUE(window.isVisible());
        return m_messages.asked().last();
    };
    startBill("INV-88");
    enterLine("20", "4");
    QTest::keyClick(focused(), Qt::Key_A, Qt::AltModifier);
    settle();
    ASSERT_EQ(lineRows().size(), 1);
    EXPECT_EQ(esc(), unsaved);

    QTest::keyClick(focused(), Qt::Key_S, Qt::AltModifier);
    settle();
    ASSERT_EQ(m_messages.lastShown(), "Purchase Saved!");
    EXPECT_EQ(esc(), plain);

    // The last line removed and the purchase kept: nothing of it stands.
    auto *grid = child<QTableWidget>(&window, "MSGrid");
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(0, 3);
    QTest::keyClick(grid, Qt::Key_Space);
    settle();
    // Yes removes the line and No keeps the purchase itself, which leaves a bill without lines.
    // That state has to get the plain question, although its lines changed after the save.
    m_messages.answer(Answer::Yes);
    m_messages.answer(Answer::No);
    QTest::keyClick(focused(), Qt::Key_D, Qt::AltModifier);
    settle();
    ASSERT_EQ(lineRows().size(), 0);
    EXPECT_EQ(esc(), plain);
}
