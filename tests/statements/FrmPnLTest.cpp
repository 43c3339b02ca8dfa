#include "PnlFixture.h"

#include "core/OpenValue.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/InputFilter.h"
#include "widgets/WindowRegistry.h"
#include "statements/frmPnL.h"
#include "support/RecordingWindow.h"
#include "support/ScriptedMessages.h"
#include "support/SpreadsheetCapture.h"
#include "support/WindowProbe.h"
#include "support/XlsxReader.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

class FrmPnLTest : public PnlFixture, public ::testing::Test
{
protected:
    FrmPnLTest()
    {
        WindowRegistry::instance().clear();
        WindowRegistry::instance().add(QStringLiteral("frmPayment"), [this] {
            return new RecordingWindow({OpenValue::VoucherAccount, OpenValue::VoucherDay,
                                        OpenValue::VoucherCriterion, OpenValue::VoucherLockAccount},
                                       m_opened);
        });
        InputFilter::install(); // as the program runs
        m_window = new frmPnL(m_state);
        m_window->show();
        settle();
    }
    ~FrmPnLTest() override
    {
        delete m_window.data();
        WindowRegistry::instance().clear();
        settle();
    }

    QWidget *window() { return m_window.data(); }
    QTableWidget *grid() { return child<QTableWidget>(window(), "Grid"); }
    QStringList statement() { return gridRows(window(), "Grid"); }
    QStringList list() { return listRows(window(), "Grid1"); }
    void details()
    {
        click(window(), "Okbtn");
        ASSERT_TRUE(finishRun(window()));
    }
    // Enter on the statement's cell at `row`, `column` (from 0).
    void enterOn(int row, int column)
    {
        grid()->setFocus();
        grid()->setCurrentCell(row, column);
        QTest::keyClick(grid(), Qt::Key_Return);
        ASSERT_TRUE(finishRun(window()));
        settle();
    }
    void keyOnList(Qt::Key key)
    {
        auto *view = child<QTableView>(window(), "Grid1");
        QTest::keyClick(view, key);
        settle();
    }
    bool showsStatement()
    {
        return shown(window(), "Grid") && shown(window(), "CmdPrint") && !shown(window(), "Grid1");
    }
    bool showsList()
    {
        return !shown(window(), "Grid") && !shown(window(), "CmdPrint") && shown(window(), "Grid1");
    }

    SpreadsheetCapture m_exports;
    QStringList &m_spreadsheets = m_exports.written;
    QList<QVariantMap> m_opened;
    ScriptedMessages m_messages;
    QPointer<frmPnL> m_window;
};

} // namespace

// Opening works nothing out; "&Details" heads the grid and shows the twelve
// lines, and a second press rewrites the same twelve.
TEST_F(FrmPnLTest, DetailsWorksTheStatementOut)
{
    addShop();
    EXPECT_EQ(window()->windowTitle(), "Profit & Loss A/c");
    EXPECT_EQ(text(window(), "Okbtn"), "&Details");
    EXPECT_TRUE(child<QPushButton>(window(), "Okbtn")->font().bold());
    EXPECT_EQ(child<QPushButton>(window(), "Okbtn")->toolTip(), "Click Here to View the Report");
    EXPECT_EQ(text(window(), "CmdPrint"), "&Print ");
    EXPECT_TRUE(showsStatement());
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(grid()->columnCount(), 2);
    EXPECT_EQ(count("Pnl"), 0);

    details();
    details();
    EXPECT_EQ(statement(), shopStatement());
    EXPECT_EQ(pnlRows(), shopStatement());
    QStringList headings;
    for (int c = 0; c < grid()->columnCount(); ++c)
        headings << grid()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings, QStringList({"Particulars ", "Amount", " Particulars ", "Amount"}));
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

// "&Print " writes the statement under its heading in the fourth row.
TEST_F(FrmPnLTest, PrintWritesTheStatementIntoASpreadsheet)
{
    addShop();
    details();
    click(window(), "CmdPrint");
    ASSERT_TRUE(settleUntil([this] { return !m_spreadsheets.isEmpty(); }));
    EXPECT_TRUE(m_spreadsheets.first().endsWith("Report1.xlsx")) << m_spreadsheets.first().toStdString();
    XlsxReader sheet(m_spreadsheets.first());
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.text("A4"), "Profit & Loss A/c");
    EXPECT_EQ(sheet.row(5), QStringList({"Particulars ", "Amount", " Particulars ", "Amount"}));
    EXPECT_EQ(sheet.row(6), QStringList({"Opening Stock", "35", "Closing Stock", "80"}));
    EXPECT_EQ(sheet.row(17), QStringList({"Total", "350", "Total", "350"}));
}

// Enter on a head lists what stands behind it in place of the statement, Esc
// brings the statement back as it was; Enter on an amount or a profit keeps
// the statement; "&Details" works in either view without changing it.
TEST_F(FrmPnLTest, EnterOnAHeadListsItAndEscReturns)
{
    addShop();
    details();
    enterOn(8, 0); // Expenses (Indirect/Admn.)
    EXPECT_TRUE(showsList());
    EXPECT_EQ(list(), QStringList({"05-Mar-2026|Rent|Journal|Journal|100004|0|20",
                                   "05-Mar-2026|Rent|Payment|Payment|100003|150|0"}));
    keyOnList(Qt::Key_Escape);
    EXPECT_TRUE(showsStatement());
    EXPECT_EQ(statement(), shopStatement());

    enterOn(1, 1); // 800
    EXPECT_TRUE(showsStatement());
    EXPECT_EQ(count("tmpGroupBalance"), 0);
    enterOn(3, 0); // Gross Profit
    EXPECT_TRUE(showsStatement());

    enterOn(0, 2); // Closing Stock
    EXPECT_TRUE(showsList());
    EXPECT_EQ(list(), QStringList({"R1|TAB|P1|Paracip 500|4|20", "R2|TAB|P2|Crocin|0|15"}));
    auto *view = child<QTableView>(window(), "Grid1");
    EXPECT_EQ(view->model()->headerData(5, Qt::Horizontal).toString(), "Rate");
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "Loaction");
    keyOnList(Qt::Key_Return); // a stock row opens nothing
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();

    details();
    EXPECT_TRUE(showsList());
    keyOnList(Qt::Key_Escape);
    EXPECT_TRUE(showsStatement());
    EXPECT_EQ(statement(), shopStatement());

    QTest::keyClick(grid(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(m_window.isNull());
}

// Enter on a payment opens the payment window on its account and day; a sale
// return opens nothing and says where it opens.
TEST_F(FrmPnLTest, EnterOnAPostingOpensItsDocument)
{
    addShop();
    exec("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName, Debit, Credit)"
         " VALUES ('2026-03-06', 'Sale', 'Sale Return', 'RETAIL R/142', 'Sale Accounts', 'Sales', 50, 0)");
    details();
    enterOn(8, 0);
    auto *view = child<QTableView>(window(), "Grid1");
    view->setCurrentIndex(view->model()->index(1, 0));
    keyOnList(Qt::Key_Return);
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened.first().value(OpenValue::VoucherAccount), "Rent");
    EXPECT_EQ(m_opened.first().value(OpenValue::VoucherDay).toDate(), march5());
    EXPECT_EQ(m_opened.first().value(OpenValue::VoucherCriterion), "Date Wise");

    keyOnList(Qt::Key_Escape);
    enterOn(1, 2); // Sale Accounts
    EXPECT_EQ(list(), QStringList({"06-Mar-2026|Sales|Sale|Sale Return|RETAIL R/142|50|0"}));
    keyOnList(Qt::Key_Return);
    EXPECT_EQ(m_messages.lastShown(), "A sale return opens from the sale return window.");
    EXPECT_EQ(m_opened.size(), 1);
}

// A computation failing at its tenth line is shown with the database's text;
// Pnl and the grid keep the last statement.
TEST_F(FrmPnLTest, AFailedComputationIsShownAndChangesNothing)
{
    addShop();
    details();
    exec("CREATE TEMP TRIGGER tenthLineFails BEFORE INSERT ON main.Pnl"
         " WHEN (SELECT count(*) FROM main.Pnl) >= 9"
         " BEGIN SELECT RAISE(ABORT, 'statement table full'); END");
    exec("UPDATE Purchase SET NetAmount = 900");
    click(window(), "Okbtn");
    ASSERT_TRUE(finishRun(window()));
    EXPECT_TRUE(m_messages.lastShown().contains("statement table full"))
        << m_messages.lastShown().toStdString();
    EXPECT_EQ(pnlRows(), shopStatement());
    EXPECT_EQ(statement(), shopStatement());
}
