#include "GoodsFixture.h"

#include "widgets/InputFilter.h"
#include "widgets/ReportPreview.h"
#include "statements/frmLedger.h"
#include "support/PrintedReports.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

class FrmLedgerTest : public GoodsFixture, public PrintedReports, public ::testing::Test
{
protected:
    FrmLedgerTest() { InputFilter::install(); }
    ~FrmLedgerTest() override
    {
        for (ReportPreview *preview : shownPreviews())
            delete preview;
    }

    // Opened as the Reports menu opens it: the caption set, then shown.
    void open(const QString &caption)
    {
        m_window = std::make_unique<frmLedger>(m_state);
        m_window->setWindowTitle(caption);
        m_window->show();
        settle();
    }
    QWidget *window() { return m_window.get(); }
    void pick(const QString &party, const QDate &from, const QDate &to)
    {
        child<QComboBox>(window(), "CmbParty")->setEditText(party);
        child<QDateEdit>(window(), "DTPFrom")->setDate(from);
        child<QDateEdit>(window(), "DTPTo")->setDate(to);
    }

    ScriptedMessages m_messages;
    std::unique_ptr<frmLedger> m_window;
};

} // namespace

// The window opens on every ledger account, From on its fixed first day and
// To on today, nothing worked out.
TEST_F(FrmLedgerTest, OpensOnTheAccountsAndItsFixedPeriod)
{
    exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Ravi', 'Sundry Debtors'),"
         " ('Cash', 'Cash-in-hand'), ('Mohan', 'Sundry Debtors')");
    addMay();
    open("-::- Sale Report Customer Cum Item Wise -::-");
    auto *party = child<QComboBox>(window(), "CmbParty");
    QStringList parties;
    for (int i = 0; i < party->count(); ++i)
        parties << party->itemText(i);
    EXPECT_EQ(parties, QStringList({"Cash", "Mohan", "Ravi"}));
    EXPECT_EQ(child<QDateEdit>(window(), "DTPFrom")->text(), "25-Apr-2007");
    EXPECT_EQ(child<QDateEdit>(window(), "DTPTo")->date(), QDate::currentDate());
    EXPECT_EQ(text(window(), "cmdOK"), "&OK");
    EXPECT_EQ(text(window(), "Command1"), "E&xit");
    EXPECT_TRUE(child<QPushButton>(window(), "cmdOK")->font().bold());
    EXPECT_EQ(count("SaleReport"), 0);
}

// Enter moves from the party to the dates; once To has had the focus, Enter
// in the party presses OK.
TEST_F(FrmLedgerTest, EnterMovesOnUntilToMakesOKTheDefault)
{
    addMay();
    open("-::- Sale Report Customer Cum Item Wise -::-");
    pick("Ravi", mayFirst(), mayLast());
    ASSERT_TRUE(activate(window()));
    child(window(), "CmbParty")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child(window(), "DTPFrom"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child(window(), "DTPTo"));
    EXPECT_EQ(count("SaleReport"), 0);

    child(window(), "CmbParty")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(finishRun(window()));
    ASSERT_EQ(shownPreviews().size(), 1);
    EXPECT_TRUE(printedLines(shownPreviews().first()->report()).join(' ').contains("2+5+1"));
}

// In the goods report's mode OK reads the party's lines and shows the
// report under its heading, the party as typed, writing nothing; a party
// without slips shows no rows.
TEST_F(FrmLedgerTest, OKWorksOutTheGoodsAndShowsTheReport)
{
    addMay();
    open("-::- Sale Report Customer Cum Item Wise -::-");
    pick(" Ravi", mayFirst(), mayLast());
    click(window(), "cmdOK");
    ASSERT_TRUE(finishRun(window()));
    EXPECT_EQ(count("SaleReport"), 0);
    ASSERT_EQ(shownPreviews().size(), 1);
    const QStringList lines = printedLines(shownPreviews().first()->report());
    const QString printed = lines.join(' ');
    for (const char *expected :
         {"Item Wise Report For Ravi For the Period 01-May-2025 to 31-May-2025",
          "Paracetamol 500", "2+5+1"})
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.toStdString();
    // The totals row: the quantities, the totals and the discounts summed.
    EXPECT_TRUE(lines.filter(QRegularExpression("^Total\\s+12\\s+168\\s+3\\.5$")).size() == 1)
        << printed.toStdString();

    pick("Sita", mayFirst(), mayLast());
    click(window(), "cmdOK");
    ASSERT_TRUE(finishRun(window()));
    EXPECT_EQ(count("SaleReport"), 0);
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

// The manual ledger only checks its party; the ledger preview reads the
// party's account and shows it; neither writes any table.
TEST_F(FrmLedgerTest, TheOtherCaptionsLeaveTheGoodsAlone)
{
    addMay();
    open("Manual Ledger");
    pick("  ", mayFirst(), mayLast());
    click(window(), "cmdOK");
    settle();
    EXPECT_EQ(m_messages.shown(), QStringList{"Please Select Valid Party Name..."});
    EXPECT_EQ(QApplication::focusWidget(), child(window(), "CmbParty"));
    pick("Ravi", mayFirst(), mayLast());
    click(window(), "cmdOK");
    settle();
    EXPECT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(count("SaleReport"), 0);
    EXPECT_EQ(count("Ledger"), 0);

    exec("INSERT INTO Customers (cname, openingBal) VALUES ('Ravi', 120.5)");
    open("Ledger Preview");
    pick(" Ravi", mayFirst(), mayLast());
    click(window(), "cmdOK");
    ASSERT_TRUE(finishRun(window()));
    EXPECT_EQ(count("SaleReport"), 0);
    EXPECT_EQ(count("Ledger"), 0);
    ASSERT_EQ(shownPreviews().size(), 1);
    const QString printed = printedLines(shownPreviews().first()->report()).join(' ');
    for (const char *expected : {"Ledger of Ravi From 01-May-2025 to 31-May-2025",
                                 "Opening Balance", "Amount To Be Received 120.50 Total 120.50 120.50"})
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.toStdString();
}
