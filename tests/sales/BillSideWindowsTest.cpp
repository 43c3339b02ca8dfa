#include "SalesFixture.h"

#include "core/StatementTrace.h"
#include "widgets/PagedListModel.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowRegistry.h"
#include "sales/FrmOldBill.h"
#include "sales/FrmSales.h"
#include "sales/SlipChoiceWindow.h"
#include "sales/frmReturnBill.h"
#include "support/PrintedReports.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The bill window as the side windows open it, through the registry.
class BillSideWindowsTest : public SalesFixture, public PrintedReports, public ::testing::Test
{
protected:
    BillSideWindowsTest()
    {
        retailSeries();
        addBill42();
        // DR RAO: slips 5 and 6 pending (6 with a line), 7 a tax bill.
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES"
             " (5, 'DR RAO', '2026-12-01', ''), (6, 'DR RAO', '2026-12-02', ''),"
             " (7, 'DR RAO', '2026-12-03', '')");
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, Rate, Total,"
             " BatchNo) VALUES (6, 'TABLETS', 'A1', '10', 3, 100, 300, 'B1')");
        addBill(7, "TAX", "W/2");
        WindowRegistry &registry = WindowRegistry::instance();
        registry.clear();
        registry.setHost([this](QWidget *w) { m_hosted.emplace_back(w); w->show(); },
                         [](QWidget *) {});
        registry.add(QStringLiteral("FrmSales"), [this] { return new FrmSales(m_state); });
    }
    ~BillSideWindowsTest() override
    {
        m_hosted.clear();
        WindowRegistry::instance().clear();
    }

    FrmSales *sales()
    {
        for (const auto &w : m_hosted)
            if (auto *window = qobject_cast<FrmSales *>(w.get()))
                return window;
        return nullptr;
    }
    static QComboBox *combo(QWidget *window, const char *name)
    {
        return window->findChild<QComboBox *>(QString::fromLatin1(name));
    }
    static void click(QWidget *window, const char *name)
    {
        window->findChild<QPushButton *>(QString::fromLatin1(name))->click();
    }

    std::vector<std::unique_ptr<QWidget>> m_hosted;
    ScriptedMessages m_messages;
};

TEST_F(BillSideWindowsTest, AnOldBillOpensInTheBillWindowBySlip)
{
    addSlip(9);
    addBill(9, "TAX", "W/10");
    FrmOldBill window(m_state);
    window.show();
    combo(&window, "CmbBillType")->setCurrentText(QStringLiteral("TAX"));
    window.refresh();
    QComboBox *number = combo(&window, "CmbBillNo");
    ASSERT_EQ(number->count(), 2);
    EXPECT_EQ(number->itemText(0), QStringLiteral("W/10"));
    EXPECT_EQ(number->itemText(1), QStringLiteral("W/2"));

    window.showClicked();
    EXPECT_EQ(m_messages.shown(), QStringList({"Please Choose valid bill no."}));
    EXPECT_EQ(sales(), nullptr);

    number->setEditText(QStringLiteral("R/142")); // a retail number, not of the type
    window.showClicked();
    EXPECT_EQ(sales(), nullptr);

    number->setEditText(QStringLiteral("W/2"));
    window.showClicked();
    ASSERT_NE(sales(), nullptr);
    EXPECT_EQ(sales()->bill().issueSlip, 7);
}

TEST_F(BillSideWindowsTest, TheBillNumbersAreReadAPageAtATime)
{
    exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 250)"
         " INSERT INTO Sales (IssueSlipNo, BillType, BillNo)"
         " SELECT 1000 + i, 'RETAIL', printf('R/%04d', i) FROM k");
    FrmOldBill window(m_state);
    window.show();
    combo(&window, "CmbBillType")->setCurrentText(QStringLiteral("RETAIL"));
    window.refresh();
    QComboBox *number = combo(&window, "CmbBillNo");
    EXPECT_LT(number->count(), 250); // opening read one page
    EXPECT_EQ(number->itemText(0), QStringLiteral("R/0001"));
    EXPECT_EQ(number->currentText(), QString());
    QAbstractItemModel *list = number->model();
    while (list->canFetchMore(QModelIndex()))
        list->fetchMore(QModelIndex());
    ASSERT_EQ(number->count(), 251); // and R/142 of slip 42
    EXPECT_EQ(number->itemText(249), QStringLiteral("R/0250"));
    EXPECT_EQ(number->itemText(250), QStringLiteral("R/142"));

    // The customer-ledger mode lists the names with bills on the same list,
    // keeping the name an opener put in the box.
    window.showCustomerLedger(QStringLiteral("O'BRIEN"));
    ASSERT_EQ(number->count(), 2);
    EXPECT_EQ(number->itemText(0), QStringLiteral("DR RAO"));
    EXPECT_EQ(number->itemText(1), QStringLiteral("DR SHARMA"));
    EXPECT_EQ(number->currentText(), QStringLiteral("O'BRIEN"));
}

// "&Show" in the customer-ledger mode: the bills of the name in the box go
// into the work table and their ledger into a preview, which the next
// customer's ledger replaces; without a name nothing is shown.
TEST_F(BillSideWindowsTest, TheCustomerLedgerShowsTheNamedCustomersBills)
{
    FrmOldBill window(m_state);
    window.show();
    const auto previews = [&window] { return window.findChildren<ReportPreview *>(); };
    window.showCustomerLedger(QStringLiteral("  "));
    click(&window, "CmdShow");
    ASSERT_TRUE(finishRun(&window));
    EXPECT_EQ(m_messages.shown(), QStringList({"Please choose valid customer name..."}));
    EXPECT_TRUE(previews().isEmpty());

    struct Case
    {
        const char *customer;
        QStringList bills;
    };
    const Case cases[] = {{"DR RAO", {"TAX W/2"}}, {" DR SHARMA ", {"RETAIL R/142"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.customer);
        window.showCustomerLedger(QLatin1String(c.customer));
        click(&window, "CmdShow");
        ASSERT_TRUE(finishRun(&window));
        EXPECT_EQ(rows("SELECT Bill FROM CustomerLedger ORDER BY rowid"), c.bills);
        ASSERT_EQ(previews().size(), 1);
        const QString printed = printedLines(previews().first()->report()).join('\n');
        EXPECT_TRUE(printed.contains("Customer : " + QString(c.customer).trimmed()))
            << printed.toStdString();
        EXPECT_TRUE(printed.contains("Debit " + c.bills.first())) << printed.toStdString();
    }
    EXPECT_EQ(m_messages.shown().size(), 1);
}

// The customer ledger's names box on a shop of a few thousand customers: each
// key typed lists the names from the typed text on, one page read by one
// statement, and completes the box with the first of them.
TEST_F(BillSideWindowsTest, TheCustomerNamesCompleteFromTheTypedTextAPageAtATime)
{
    // 3,000 customers with a bill each: DR SEN 0003, MR 0001, ZED 0002, ...
    exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 3000)"
         " INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder)"
         " SELECT 1000 + i, printf('%s %04d', CASE i % 3 WHEN 0 THEN 'DR SEN' WHEN 1 THEN 'MR'"
         " ELSE 'ZED' END, i), '2026-12-01', '' FROM k");
    exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo)"
         " SELECT IssueSlipNo, 'RETAIL', 'R/' || IssueSlipNo FROM IssueSlips WHERE IssueSlipNo > 1000");
    FrmOldBill window(m_state);
    window.show();
    window.showCustomerLedger(QString());
    QComboBox *names = combo(&window, "CmbBillNo");
    auto *list = qobject_cast<PagedListModel *>(names->model());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rowsRead(), 100) << "the mode opens on the first page of every name";
    EXPECT_EQ(names->itemText(0), QStringLiteral("DR RAO"));
    QLineEdit *box = names->lineEdit();
    box->setFocus();

    StatementTrace trace(db());
    QTest::keyClicks(box, QStringLiteral("dr s"));
    const QStringList ran = trace.statements();
    ASSERT_EQ(ran.size(), 4) << ran.join('\n').toStdString();
    for (const QString &sql : ran) {
        EXPECT_TRUE(sql.endsWith(QStringLiteral("LIMIT :pageRows OFFSET :pageOffset")))
            << sql.toStdString();
        EXPECT_FALSE(sql.contains(QStringLiteral("count("))) << sql.toStdString();
    }
    EXPECT_EQ(list->rowsRead(), 100);
    ASSERT_EQ(list->rowCount(), 100);
    for (int row = 0; row < list->rowCount(); ++row)
        EXPECT_TRUE(names->itemText(row).startsWith(QStringLiteral("DR S"))) << row;
    EXPECT_EQ(names->itemText(0), QStringLiteral("DR SEN 0003"));
    // The first name completes the box, the rest selected for the next key
    // to type over.
    EXPECT_EQ(names->currentText(), QStringLiteral("DR SEN 0003"));
    EXPECT_EQ(box->selectedText(), QStringLiteral("EN 0003"));

    // Scrolled to its end, the list reads the next page of the same names.
    ASSERT_TRUE(list->canFetchMore(QModelIndex()));
    list->fetchMore(QModelIndex());
    EXPECT_EQ(list->rowsRead(), 200);
    EXPECT_TRUE(names->itemText(199).startsWith(QStringLiteral("DR SEN")));

    QTest::keyClicks(box, QStringLiteral("ha"));
    EXPECT_EQ(names->count(), 1);
    EXPECT_EQ(names->currentText(), QStringLiteral("DR SHARMA"));
    EXPECT_EQ(box->selectedText(), QStringLiteral("RMA"));
    // A deletion takes the completion away and completes nothing.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(names->currentText(), QStringLiteral("DR SHA"));
    EXPECT_TRUE(box->selectedText().isEmpty());
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(names->currentText(), QStringLiteral("DR SH"));
    EXPECT_EQ(names->count(), 1);

    // A name that no bill carries completes nothing and lists none.
    box->clear();
    QTest::keyClicks(box, QStringLiteral("MR 00011"));
    EXPECT_EQ(names->currentText(), QStringLiteral("MR 00011"));
    EXPECT_EQ(names->count(), 0);
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

TEST_F(BillSideWindowsTest, BillOpensThePendingSlipAndCloses)
{
    FrmPendingBills window(m_state);
    window.show();
    QComboBox *client = combo(&window, "CmbCustomer");
    // DR SHARMA's slip 41 is pending, his slip 42 billed.
    EXPECT_EQ(client->count(), 2);
    client->setEditText(QStringLiteral("DR RAO"));
    QComboBox *slip = combo(&window, "CmbslipNo");
    ASSERT_EQ(slip->count(), 2);
    EXPECT_EQ(slip->itemText(1), QStringLiteral("6"));

    click(&window, "CmdOK"); // no slip chosen: nothing happens
    EXPECT_EQ(sales(), nullptr);
    slip->setEditText(QStringLiteral("6"));
    EXPECT_EQ(window.dateText(), QStringLiteral("02-Dec-2026"));
    // Another client empties the slip box and the date.
    client->setEditText(QStringLiteral("DR SHARMA"));
    EXPECT_EQ(slip->currentText(), QString());
    EXPECT_EQ(window.dateText(), QString());

    client->setEditText(QStringLiteral("DR RAO"));
    slip->setEditText(QStringLiteral("6"));
    click(&window, "CmdOK");
    ASSERT_NE(sales(), nullptr);
    EXPECT_EQ(sales()->bill().issueSlip, 6);
    EXPECT_EQ(sales()->bill().lines.size(), 1u);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(BillSideWindowsTest, NoDeletesNothingAndStartsAgain)
{
    frmReturnBill window(m_state);
    window.show();
    QComboBox *client = combo(&window, "CmbCustomer");
    client->setEditText(QStringLiteral("DR RAO"));
    combo(&window, "CmbslipNo")->setEditText(QStringLiteral("7"));
    m_messages.answer(Answer::No);
    click(&window, "CmdOK");
    EXPECT_EQ(m_messages.plainAsked(), QStringList({"Want to Delete this Record?"}));
    EXPECT_EQ(count("Sales"), 2);
    EXPECT_EQ(client->currentText(), QString());
    EXPECT_EQ(client->count(), 2);

    client->setEditText(QStringLiteral("DR RAO"));
    combo(&window, "CmbslipNo")->setEditText(QStringLiteral("7"));
    m_messages.answer(Answer::Yes);
    click(&window, "CmdOK");
    EXPECT_EQ(m_messages.lastShown(),
              QStringLiteral("Record of  DR RAO with Issue Slip No.: 7 Deleteded !"));
    EXPECT_EQ(count("Sales"), 1);
    EXPECT_EQ(client->count(), 1);
}

// A busy client's years of slips, and the names of years of bills, are read
// a page at a time as the boxes list them: nothing grows with the shop as a
// name is typed. A name typed completes from the names with bills.
TEST_F(BillSideWindowsTest, TheDeletionWindowsListsAreReadAPageAtATime)
{
    exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 349)"
         " INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder)"
         " SELECT i, 'DR BUSY', '2026-11-01', '' FROM n");
    exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo) SELECT IssueSlipNo, 'RETAIL',"
         " 'R/' || IssueSlipNo FROM IssueSlips WHERE CName = 'DR BUSY'");
    frmReturnBill window(m_state);
    window.show();
    QComboBox *client = combo(&window, "CmbCustomer");
    QComboBox *slip = combo(&window, "CmbslipNo");
    EXPECT_EQ(client->count(), 3) << "DR BUSY, DR RAO, DR SHARMA";

    client->lineEdit()->setFocus();
    QTest::keyClicks(client->lineEdit(), QStringLiteral("dr b"));
    EXPECT_EQ(client->currentText(), QStringLiteral("DR BUSY"));
    EXPECT_EQ(client->lineEdit()->selectedText(), QStringLiteral("USY"));
    auto *slips = qobject_cast<PagedListModel *>(slip->model());
    ASSERT_NE(slips, nullptr);
    EXPECT_EQ(slip->count(), 100) << "the first page of 250 slips";
    EXPECT_EQ(slips->rowsRead(), 100);
    EXPECT_EQ(slip->itemText(0), QStringLiteral("100"));

    slip->setEditText(QStringLiteral("349"));
    EXPECT_EQ(window.dateText(), QStringLiteral("01-Nov-2026")) << "a slip past the page";
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

} // namespace
