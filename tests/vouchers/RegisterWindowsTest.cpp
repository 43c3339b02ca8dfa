/*
 * Drives the cheque register and the cash sheet as a user would, through their boxes, buttons and
 * lists, and checks both what the windows show and what the tables hold. The windows are opened
 * through the registry, and message boxes are answered from replies lined up before the click that
 * raises them. The constructor registers the two windows, and the destructor deletes them and any
 * previews, so a test starts without leftovers. Neither window writes to AccountLedger in these
 * runs.
 */
#include "VouchersFixture.h"

#include "widgets/InputFilter.h"
#include "widgets/PagedList.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowRegistry.h"
#include "support/WindowProbe.h"
#include "vouchers/FrmCashInHand.h"
#include "vouchers/FrmPaymentMade.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The cheque register and the cash sheet as the user works them, opened
// through the registry as the purchase window's link and the menu open them.
class RegisterWindowsTest : public VouchersFixture
{
protected:
    RegisterWindowsTest()
    {
        // The registry is shared by the whole program and the factories capture this, so they must
        // not outlive the test; the destructor clears them again.
        WindowRegistry::instance().clear();
        WindowRegistry::instance().add(QStringLiteral("FrmPaymentMade"),
                                       [this] { return new FrmPaymentMade(m_state); });
        WindowRegistry::instance().add(QStringLiteral("FrmCashInHand"),
                                       [this] { return new FrmCashInHand(m_state); });
    }
    ~RegisterWindowsTest() override
    {
        // The windows go before the registry is cleared, while find can still reach them and the
        // m_state they were given still stands. Deleting a null result does nothing.
        for (const char *name : {"FrmPaymentMade", "FrmCashInHand"})
            delete WindowRegistry::instance().find(QLatin1String(name));
        WindowRegistry::instance().clear();
        // Previews are windows of their own, not registered above, so they are picked out of the
        // top-level widgets by type.
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreview *>(shown))
                delete shown;
    }

    QWidget *open(const char *name)
    {
        QWidget *window = WindowRegistry::instance().open(QLatin1String(name));
        settle();
        return window;
    }

    // Counts only previews on screen; a closed one may still be among the top-level widgets.
    static QList<ReportPreview *> previews()
    {
        QList<ReportPreview *> found;
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<ReportPreview *>(shown); preview && preview->isVisible())
                found << preview;
        return found;
    }

    // Clicks (or double-clicks) data row `row` of the window's list.
    static void pickRow(QWidget *window, int row, bool twice = false)
    {
        // Setting the current index sends neither clicked nor doubleClicked, so the signal the
        // window waits for is emitted by hand.
        auto *grid = child<PagedList>(window, "Grid");
        const QModelIndex index = grid->model()->index(row, 1);
        grid->setCurrentIndex(index);
        if (twice)
            emit grid->doubleClicked(index);
        else
            emit grid->clicked(index);
        settle();
    }

    // Fills the boxes but leaves the number box alone and saves nothing, so the number the window
    // offers, or an emptied box, stays as it is.
    static void cheque(QWidget *window, const QString &supplier, const QString &amount)
    {
        child<QDateEdit>(window, "DTPDate")->setDate(march5());
        // Sets the text without picking from the list, so a supplier not in it can be entered.
        child<QComboBox>(window, "CmbCustomer")->setEditText(supplier);
        type(window, "TxtAmount", amount);
        type(window, "TxtRemarks", QStringLiteral("March bill"));
    }

    QStringList stored() { return rows(QStringLiteral("SELECT ChequeNo, PayDate, Supplier, PayAmt, Description FROM PaymentMade ORDER BY ChequeNo")); }
};

const QString kOverwrite =
    QStringLiteral("A Cheque already exist with this Cheque no. Want to update that one");

TEST_F(RegisterWindowsTest, TheRegisterSavesLoadsAndReplacesACheque)
{
    QWidget *window = open("FrmPaymentMade");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "-::- Payment Made -::-");
    EXPECT_EQ(text(window, "TxtRecieptNo"), "100000");

    cheque(window, QStringLiteral(" New Traders "), QStringLiteral("1500"));
    m_messages.answer(Answer::No); // no cheque printed
    click(window, "CmdAdd");
    settle();
    EXPECT_EQ(m_messages.asked(), QStringList{"Information Saved!\nWant to Print Cheque??"});
    // The spaces typed around the name are gone from the stored row.
    EXPECT_EQ(stored(), QStringList{"100000|2026-03-05|New Traders|1500|March bill"});
    // After a save the window moves on to the next number and empties supplier and amount, but
    // keeps the date for the next cheque.
    EXPECT_EQ(text(window, "TxtRecieptNo"), "100001");
    EXPECT_EQ(text(window, "CmbCustomer"), "");
    EXPECT_EQ(text(window, "TxtAmount"), "");
    EXPECT_EQ(child<QDateEdit>(window, "DTPDate")->date(), march5());

    // The print button before a cheque is loaded prints nothing.
    click(window, "CmdPrint");
    settle();
    EXPECT_TRUE(previews().isEmpty());

    // The day's cheques; a click loads one and switches the captions.
    child<QComboBox>(window, "CmbCriteria")->setCurrentIndex(0);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand to fill the list.
    emit child<QComboBox>(window, "CmbCriteria")->activated(0);
    settle();
    EXPECT_EQ(child<PagedList>(window, "Grid")->list()->dataRowCount(), 1);
    pickRow(window, 0);
    EXPECT_EQ(text(window, "TxtRecieptNo"), "100000");
    EXPECT_EQ(text(window, "CmbCustomer"), "New Traders");
    EXPECT_EQ(text(window, "TxtAmount"), "1500");
    EXPECT_EQ(text(window, "CmdPrint"), "&Print Cheque");
    EXPECT_EQ(text(window, "CmdExit"), "&Cancel");

    // A loaded cheque prints.
    click(window, "CmdPrint");
    settle();
    EXPECT_EQ(previews().size(), 1);

    // Cancel keeps the values; saving them asks, and No writes nothing.
    click(window, "CmdExit");
    settle();
    EXPECT_EQ(text(window, "CmdPrint"), "&Print");
    EXPECT_EQ(text(window, "CmdExit"), "E&xit");
    EXPECT_EQ(text(window, "TxtAmount"), "1500");
    // Cancel ended the edit while 100000 stayed in the number box. The save therefore counts as a
    // new cheque under a used number, and the overwrite question comes up.
    type(window, "TxtAmount", QStringLiteral("1750"));
    m_messages.answer(Answer::No);
    click(window, "CmdAdd");
    settle();
    EXPECT_EQ(m_messages.asked().last(), kOverwrite);
    EXPECT_EQ(stored(), QStringList{"100000|2026-03-05|New Traders|1500|March bill"});
    // The replies are used in order: Yes to overwriting, No to printing.
    m_messages.answer(Answer::Yes);
    m_messages.answer(Answer::No);
    click(window, "CmdAdd");
    settle();
    EXPECT_EQ(stored(), QStringList{"100000|2026-03-05|New Traders|1750|March bill"});

    // A delete empties the number box; a save then stops at once.
    type(window, "TxtRecieptNo", QStringLiteral("100000"));
    m_messages.answer(Answer::Yes);
    click(window, "CmdDelete");
    settle();
    EXPECT_EQ(stored(), QStringList());
    EXPECT_EQ(text(window, "TxtRecieptNo"), "");
    // The supplier and amount are valid again, so the missing number is the one reason left to
    // refuse.
    cheque(window, QStringLiteral("Zen"), QStringLiteral("10"));
    click(window, "CmdAdd");
    settle();
    EXPECT_EQ(m_messages.lastShown(), "Please enter Cheque no.");
    // (The cheque's preview is the active window now.)
    EXPECT_EQ(window->focusWidget(), child<QWidget>(window, "TxtRecieptNo"));
    EXPECT_EQ(count(QStringLiteral("AccountLedger")), 0);
}

TEST_F(RegisterWindowsTest, TheCashSheetCountsAddsShowsAndDeletes)
{
    // Dates are taken from the current day because the sheet opens on it and only that day's sheet
    // may be deleted.
    const QDate today = QDate::currentDate();
    // Yesterday's sheet of 50 notes of 100 makes 5000, the base for today's expected cash.
    exec(QStringLiteral("INSERT INTO CashInHand (sDate, CashInHand, Note100) VALUES (?, 5000, 50)"),
         {Dates::toStored(today.addDays(-1))});
    exec(QStringLiteral("INSERT INTO Sales (BillNo, BillDate, Payment, \"Transaction\")"
                        " VALUES ('R1', ?, 2500, 'Cash'), ('R2', ?, 800, 'Bank')"),
         {Dates::toStored(today), Dates::toStored(today)});
    exec(QStringLiteral("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt)"
                        " VALUES (1, ?, 'Zen', 900), (2, ?, 'Zen', 300)"),
         {Dates::toStored(today), Dates::toStored(today)});

    QWidget *window = open("FrmCashInHand");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "-::- Cash In Hand -::-");
    EXPECT_FALSE(enabled(window, "CmdDelete"));
    // Only the "Cash" sale counts, 2500; the "Bank" one of 800 stays out. The payments add up to
    // 900 + 300 = 1200.
    EXPECT_EQ(text(window, "text1_0"), "2500");
    EXPECT_EQ(text(window, "text1_1"), "1200");

    // No note counted: nothing written, the first count box to fill.
    click(window, "CmdAdd");
    settle();
    EXPECT_EQ(m_messages.lastShown(), "Please Enter Valid Bill Amount");
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(window, "text1_2"));
    EXPECT_EQ(count(QStringLiteral("CashInHand")), 1);

    type(window, "text1_3", QStringLiteral("3"));
    type(window, "text1_5", QStringLiteral("4"));
    type(window, "text1_8", QStringLiteral("7"));
    type(window, "text1_10", QStringLiteral("100"));
    type(window, "text1_11", QStringLiteral("50"));
    // Each count is multiplied by its note: 3 x 500, 4 x 100 and 7 x 10, together 1970.
    EXPECT_EQ(text(window, "text2_3"), "1500");
    EXPECT_EQ(text(window, "text2_5"), "400");
    EXPECT_EQ(text(window, "text2_8"), "70");
    EXPECT_EQ(text(window, "TxtBalance"), "1970");
    // 5000 from yesterday + 2500 received - 1200 paid - 100 - 50 from the two boxes typed last =
    // 6150. The counted notes have no part in it.
    EXPECT_EQ(text(window, "text1_12"), "6150");
    click(window, "CmdAdd");
    settle();
    EXPECT_EQ(count(QStringLiteral("CashInHand")), 2);
    EXPECT_EQ(child<PagedList>(window, "Grid")->list()->dataRowCount(), 2);
    // The new sheet is the base from the next recalculation on.
    EXPECT_EQ(text(window, "text1_12"), "6150");
    // Typing in a box sets off the recalculation. The base is now the added sheet: 1970 + 2500 -
    // 1200 - 150 = 3120.
    type(window, "text1_13", QStringLiteral("0"));
    EXPECT_EQ(text(window, "text1_12"), "3120");

    // Yesterday's sheet: its counts back, no delete.
    pickRow(window, 1, true);
    EXPECT_EQ(child<QDateEdit>(window, "DtpDate")->date(), today.addDays(-1));
    EXPECT_EQ(text(window, "text1_5"), "50");
    EXPECT_EQ(text(window, "TxtBalance"), "5000");
    EXPECT_FALSE(enabled(window, "CmdDelete"));

    // Today's enables it; then yesterday shown is refused.
    pickRow(window, 0, true);
    EXPECT_TRUE(enabled(window, "CmdDelete"));
    pickRow(window, 1, true);
    // Showing an older sheet does not switch the button off again, so the refusal comes only on
    // the click.
    EXPECT_TRUE(enabled(window, "CmdDelete"));
    click(window, "CmdDelete");
    settle();
    EXPECT_EQ(m_messages.lastShown(), "You can't delete Old Record!");
    EXPECT_EQ(count(QStringLiteral("CashInHand")), 2);

    // Today's goes without a question, with the list and the day's figures.
    child<QDateEdit>(window, "DtpDate")->setDate(today);
    settle();
    // The number of questions so far, compared after the click to show that the delete asked none.
    const int asked = m_messages.asked().size();
    click(window, "CmdDelete");
    settle();
    EXPECT_EQ(m_messages.asked().size(), asked);
    // Yesterday's sheet is the one that remains.
    EXPECT_EQ(rows(QStringLiteral("SELECT CashInHand FROM CashInHand")), QStringList{"5000"});
    EXPECT_EQ(child<PagedList>(window, "Grid")->list()->dataRowCount(), 1);
    // The day's receipts and payments come from Sales and Payment, so they stand although the
    // sheet is gone.
    EXPECT_EQ(text(window, "text1_0"), "2500");
    EXPECT_EQ(text(window, "text1_1"), "1200");
    EXPECT_EQ(count(QStringLiteral("AccountLedger")), 0);
}

// The expected cash stands as the sheet opens and after each date change,
// on a day with takings or without.
TEST_F(RegisterWindowsTest, TheExpectedCashStandsAtOpeningAndAfterEveryDateChange)
{
    const QDate today = QDate::currentDate();
    exec(QStringLiteral("INSERT INTO CashInHand (sDate, CashInHand, Note100) VALUES (?, 5000, 50)"),
         {Dates::toStored(today.addDays(-5))});
    exec(QStringLiteral("INSERT INTO Sales (BillNo, BillDate, Payment, \"Transaction\")"
                        " VALUES ('R1', ?, 2500, 'Cash')"),
         {Dates::toStored(today.addDays(-2))});

    QWidget *window = open("FrmCashInHand");
    ASSERT_NE(window, nullptr);
    // The last sheet, five days back, gives 5000 throughout. Only the day of the sale adds to it:
    // 5000 + 2500 = 7500. A day without takings shows an empty box, not 0.
    const struct
    {
        int daysBack; // -1: as the window opens, on today
        const char *receipt, *expected;
    } cases[] = {
        {-1, "", "5000"},
        {2, "2500", "7500"},
        {3, "", "5000"},
        {4, "", "5000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.daysBack);
        // The cases share one window and run in order, so three days back must clear the 2500 left
        // by the case before. The first case skips the date change and checks the window just as
        // it opened.
        if (c.daysBack >= 0) {
            child<QDateEdit>(window, "DtpDate")->setDate(today.addDays(-c.daysBack));
            settle();
        }
        EXPECT_EQ(text(window, "text1_0"), c.receipt);
        EXPECT_EQ(text(window, "text1_12"), c.expected);
    }
}

} // namespace

// Esc closes the cash sheet, asking first while a count typed is not added;
// the day's figures it fills in itself, an added sheet and a stored one
// shown lose nothing.
TEST_F(RegisterWindowsTest, EscClosesTheCashSheetAskingBeforeACountIsLost)
{
    InputFilter::install(); // Esc presses the cancel button, as the program runs
    // The sale gives the window a receipts figure it fills in by itself, which must not count as
    // something typed.
    exec(QStringLiteral("INSERT INTO Sales (BillNo, BillDate, Payment, \"Transaction\")"
                        " VALUES ('R1', ?, 2500, 'Cash')"),
         {Dates::toStored(QDate::currentDate())});
    auto escape = [](QWidget *window, const char *from) {
        QTest::keyClick(child<QWidget>(window, from), Qt::Key_Escape);
        settle();
    };
    // Becomes null if closing deletes the window, so the checks below accept a window that is
    // either gone or hidden.
    QPointer<QWidget> window = open("FrmCashInHand");
    ASSERT_NE(window, nullptr);
    type(window, "text1_5", QStringLiteral("4"));
    m_messages.answer(Answer::No);
    escape(window, "text1_5");
    ASSERT_EQ(m_messages.asked(), QStringList{"Want to Exit without Saving?"});
    // No keeps the window open with the count still in its box.
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_EQ(text(window, "text1_5"), "4");

    click(window, "CmdAdd");
    settle();
    escape(window, "DtpDate");
    // Still the one question from before: once the sheet is added, Esc closes without asking.
    EXPECT_EQ(m_messages.asked().size(), 1);
    EXPECT_TRUE(!window || !window->isVisible());

    window = open("FrmCashInHand");
    ASSERT_NE(window, nullptr);
    // Showing the stored sheet fills the count boxes too, yet Esc must not take them for unsaved
    // typing.
    pickRow(window, 0, true);
    escape(window, "text1_5");
    EXPECT_EQ(m_messages.asked().size(), 1);
    EXPECT_TRUE(!window || !window->isVisible());
}
