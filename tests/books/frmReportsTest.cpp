/*
 * Drives the reports window through its named widgets and checks what it lists, totals and exports
 * for several kinds of report. A test fills the fixture's database, opens the window by kind
 * through WindowRegistry, sets the two dates, clicks "Okbtn" and waits for the run before it reads
 * the list and the two total labels. The registry and the spreadsheet opener are shared by the
 * whole process, so the fixture sets them up for each test and clears them after it. An open
 * window keeps its kind, so a test closes it before asking for another.
 */
#include "ReportListFixture.h"

#include "books/frmReports.h"
#include "core/OpenValue.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/InputFilter.h"
#include "widgets/WindowRegistry.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "support/XlsxReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>

namespace {

class frmReportsTest : public ReportListFixture, public ::testing::Test
{
protected:
    // The factory registered here reads m_state only when a window is opened, so a test that needs
    // another business mode or year start must change m_state before it calls open().
    frmReportsTest()
    {
        m_state.FinYearStart = QDate(2026, 4, 1);
        m_state.BusinessMode = QStringLiteral("RETAIL");
        m_state.AppFolder = m_files.path();
        // Keeps the path of each spreadsheet handed over for opening and answers true, as if it
        // had been opened, so that a test can read the file itself.
        ClassFlexGrid::setOpener([this](const QString &path) {
            m_spreadsheets << path;
            return true;
        });
        InputFilter::install(); // as the program runs
        WindowRegistry &registry = WindowRegistry::instance();
        registry.clear();
        // The host records each window it is given, because the destructor deletes the windows
        // from that list.
        registry.setHost([this](QWidget *w) { m_hosted << w; w->show(); }, [](QWidget *) {});
        registry.add(QStringLiteral("frmReports"), [this] { return new frmReports(m_state); });
    }
    // The windows go first, while m_state and the database they were opened on still exist.
    // Clearing the registry and the opener then drops the lambdas that captured this fixture,
    // which would otherwise outlive it.
    ~frmReportsTest() override
    {
        for (const QPointer<QWidget> &window : std::as_const(m_hosted))
            delete window.data();
        WindowRegistry::instance().clear();
        ClassFlexGrid::setOpener({});
    }

    frmReports *open(const QString &kind = {})
    {
        QVariantMap values;
        // Without a kind the value is left out altogether rather than passed as an empty string;
        // that is how a test makes an opening that names none.
        if (!kind.isEmpty())
            values.insert(OpenValue::ReportKind, kind);
        // The cast gives null when the registry returns no window or one of another class, so
        // tests assert the result before using it.
        auto *window = qobject_cast<frmReports *>(
            WindowRegistry::instance().open(QStringLiteral("frmReports"), values));
        settle();
        return window;
    }
    // The assertion returns from this helper only: a run that does not finish marks the test as
    // failed, but the calling test still goes on to its next line.
    void show(QWidget *window, const QDate &from, const QDate &to)
    {
        child<QDateEdit>(window, "DTPFrom")->setDate(from);
        child<QDateEdit>(window, "DTPTo")->setDate(to);
        click(window, "Okbtn");
        ASSERT_TRUE(finishRun(window));
    }
    // Joins both labels into one string, so a single comparison covers the pair; an unused label
    // shows up as "0".
    static QString totals(QWidget *window)
    {
        return text(window, "lblDr") + " / " + text(window, "lblCr");
    }
    static QStringList headings(QWidget *window)
    {
        auto *view = child<QTableView>(window, "ListView1");
        QStringList captions;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            captions << view->model()->headerData(c, Qt::Horizontal).toString();
        return captions;
    }

    ScriptedMessages m_messages;
    QTemporaryDir m_files;
    QStringList m_spreadsheets;
    // QPointer turns null when its window is destroyed, so a window that was closed and deleted
    // during a test is not deleted a second time.
    QList<QPointer<QWidget>> m_hosted;
};

} // namespace

// "&Show" lists the day book of 3 May with its totals row numbered next, the
// money in under "Dr" and the money out under "Cr"; the supplier filter is
// not shown.
TEST_F(frmReportsTest, TheDayBookShowsItsRowsAndTotals)
{
    addDayBookDocuments();
    frmReports *window = open("Day Book");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Day Book");
    // From opens at the FinYearStart given by the fixture, To at the day the test runs.
    EXPECT_EQ(child<QDateEdit>(window, "DTPFrom")->date(), QDate(2026, 4, 1));
    EXPECT_EQ(child<QDateEdit>(window, "DTPTo")->date(), QDate::currentDate());
    EXPECT_FALSE(shown(window, "chkName"));
    EXPECT_FALSE(shown(window, "CmbSupplier"));
    EXPECT_EQ(text(window, "Okbtn"), "&Show");
    EXPECT_EQ(totals(window), "Dr / Cr");

    show(window, may(3), may(3));
    EXPECT_EQ(headings(window),
              QStringList({"Sr.", "Transaction", "Date", "Trn No.", "Debit", "Credit"}));
    // Debit adds up to 200 and Credit to 250 + 75 = 325. The counts under "Trn No." are not
    // totalled, so that cell stays blank.
    EXPECT_EQ(listRows(window, "ListView1"),
              QStringList({"1|Sales|03-May-2026|2|200|0", "2|Payment|03-May-2026|1|0|250",
                           "3|Expenses|03-May-2026|1|0|75", "4||||200|325"}));
    EXPECT_EQ(totals(window), "Debit : 200 / Credit : 325");

    // No records: the totals row alone, numbered 1.
    show(window, may(10), may(10));
    EXPECT_EQ(listRows(window, "ListView1"), QStringList({"1||||0|0"}));
    EXPECT_EQ(totals(window), "Debit : 0 / Credit : 0");
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

// Payments total their amounts only; a sale return's quantity and value are
// each named under the list (neither is a debit); the price history's totals
// row holds its number alone; a kind without a layout lists nothing.
TEST_F(frmReportsTest, EachModesTotalsRowAndLabels)
{
    addVoucher("Payment", "Supplier", 100000, "2026-05-03", "Om", 500, "2 boxes back");
    addVoucher("Payment", "Supplier", 100001, "2026-05-04", "Zen", 300, "");
    exec("INSERT INTO Cust_Replacement (IssueSlipNo, BatchNo, ItemCode, Unit, Quantity, Rate,"
         " Discount, TotalDis, Customer, Rep_Date, Total) VALUES"
         " (7, 'B1', 'P1', '10', 2, 45, 0, 0, 'Ram', '2026-05-09', 90),"
         " (7, 'B2', 'P1', '10', 1, 45, 0, 0, 'Ram', '2026-05-10', 45)");
    // Two payments give 500 + 300 = 800 in row 3. The two returns give a quantity of 2 + 1 = 3 and
    // a value of 90 + 45 = 135, while the rate of 45 is not added up. The last two kinds list no
    // rows, so their totals row is numbered 1; the journal's has a single cell because its layout
    // has only the "Sr." column.
    const struct
    {
        const char *kind;
        QString totalsRow;
        QString labels;
    } cases[] = {
        {"Payment Report", "3||||800|", "Amount : 800 / 0"},
        {"Sale Return", "3||||||||3||||135", "Qty : 3 / Total : 135"},
        {"Price History Report", "1|||||||", "0 / 0"},
        {"Journal Report", "1", "0 / 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        frmReports *window = open(c.kind);
        ASSERT_NE(window, nullptr);
        show(window, may(1), may(31));
        EXPECT_EQ(listRows(window, "ListView1").last(), c.totalsRow);
        EXPECT_EQ(totals(window), c.labels);
        // Each window is closed before the next kind is opened; left open, it would come back in
        // its old mode.
        click(window, "Ext");
        settle();
    }
}

// Opened at a login it lists the batches expired by today; opening another
// kind while it is open only brings it forward in its mode; once closed, the
// next opening takes its kind, and an opening naming none the last kind.
TEST_F(frmReportsTest, TheModeHoldsUntilTheWindowCloses)
{
    // The window takes today from the system clock, so the expiry dates are set relative to it:
    // OLD expired yesterday, NEW expires in a month.
    const QDate today = QDate::currentDate();
    addItem("TAB", "P1", "Paratab");
    addItem("TAB", "A1", "Aspirin");
    addPurchaseLine(1, "2026-01-10", "Zen", "TAB", "P1", "OLD",
                    today.addDays(-1).toString(Qt::ISODate));
    addPurchaseLine(1, "2026-01-10", "Zen", "TAB", "A1", "NEW",
                    today.addMonths(1).toString(Qt::ISODate));
    addStock("P1", "OLD", 3);
    addStock("A1", "NEW", 2);

    frmReports *window = open("Exp. Report");
    ASSERT_NE(window, nullptr);
    // Nothing was clicked: this kind starts its list by itself when it opens, so the run is
    // awaited here.
    ASSERT_TRUE(finishRun(window));
    EXPECT_EQ(window->windowTitle(), "Exp. Report");
    QStringList rows = listRows(window, "ListView1");
    // One expired batch and the totals row; NEW is in stock but has not expired.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows.first().contains("|OLD|")) << rows.first().toStdString();
    EXPECT_EQ(rows.last(), "2|||||||||||3|30");
    EXPECT_EQ(totals(window), "Stock Qty : 3 / Stock Value : 30");

    EXPECT_EQ(open("Day Book"), window);
    EXPECT_EQ(window->windowTitle(), "Exp. Report");
    EXPECT_EQ(listRows(window, "ListView1"), rows);
    // The period now reaches past NEW's expiry, so both batches and the totals row make three
    // rows. That the expiry list still answers shows that the request for the day book changed
    // nothing.
    show(window, QDate(2026, 4, 1), today.addMonths(2));
    EXPECT_EQ(listRows(window, "ListView1").size(), 3);

    click(window, "Ext");
    settle();
    frmReports *dayBook = open("Day Book");
    ASSERT_NE(dayBook, nullptr);
    EXPECT_EQ(dayBook->windowTitle(), "Day Book");
    click(dayBook, "Ext");
    settle();
    frmReports *hidden = open();
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->windowTitle(), "Day Book");
}

// The purchase return mode shows the supplier filter with the suppliers.
TEST_F(frmReportsTest, PurchaseReturnsOfferTheSuppliers)
{
    // Suppliers come from two ledger groups, 'Sundry Creditors' and 'Supplier'; Ram, a debtor,
    // must not be offered.
    exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Zen', 'Sundry Creditors'),"
         " ('Ram', 'Sundry Debtors'), ('Om', 'Supplier')");
    frmReports *window = open("Purchase Return");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(shown(window, "chkName"));
    EXPECT_TRUE(shown(window, "CmbSupplier"));
    EXPECT_EQ(child<QCheckBox>(window, "chkName")->text(), "&Party :");
    auto *suppliers = child<QComboBox>(window, "CmbSupplier");
    QStringList names;
    for (int i = 0; i < suppliers->count(); ++i)
        names << suppliers->itemText(i);
    EXPECT_TRUE(names.contains("Zen") && names.contains("Om") && !names.contains("Ram"))
        << names.join(", ").toStdString();
}

// The export of the day book: the heading, the list's headings, its rows and
// the totals row last.
TEST_F(frmReportsTest, TheExportHoldsTheHeadingTheRowsAndTheTotals)
{
    addDayBookDocuments();
    frmReports *window = open("Day Book");
    ASSERT_NE(window, nullptr);
    show(window, may(1), may(31));
    click(window, "printbtn");
    // The click may return before the export is done, so the test waits until the opener has
    // received a path.
    ASSERT_TRUE(settleUntil([this] { return !m_spreadsheets.isEmpty(); }));

    XlsxReader sheet(m_spreadsheets.first());
    ASSERT_TRUE(sheet.ok());
    EXPECT_TRUE(m_spreadsheets.first().endsWith("Report.xlsx"))
        << m_spreadsheets.first().toStdString();
    EXPECT_EQ(sheet.row(1), QStringList{"Day Book From 01-May-2026 to 31-May-2026"});
    EXPECT_EQ(sheet.row(2),
              QStringList({"Sr.", "Transaction", "Date", "Trn No.", "Debit", "Credit"}));
    EXPECT_EQ(sheet.row(3), QStringList({"1", "Sales", "02-May-2026", "1", "40", "0"}));
    // The heading and the captions take rows 1 and 2, the four day book rows 3 to 6, and the
    // totals row 7, numbered 5. Its debit is 40 + 200 = 240.
    EXPECT_EQ(sheet.lastRow(), 7);
    EXPECT_EQ(sheet.row(7), QStringList({"5", "", "", "", "240", "325"}));
}
