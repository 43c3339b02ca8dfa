/*
 * Drives the supplier balance window as a user would, with keys and mouse, and reads back its
 * lists, labels and chart. The sheet is worked out when the window opens, so a test stores its
 * rows first and opens a new window after adding more. Enter on the sheet leads to a supplier's
 * statement, a double click on a purchase line there opens that purchase, and the graph button
 * shows the chart. An opened purchase reaches a recording window registered under the purchase
 * form's name, and the values passed to it land in m_opened.
 */
#include "SupplierFixture.h"

#include "core/Dates.h"
#include "core/OpenValue.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/InputFilter.h"
#include "widgets/WindowRegistry.h"
#include "statements/frmBalanceSheet.h"
#include "support/RecordingWindow.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTest>

namespace {

class FrmBalanceSheetTest : public SupplierFixture, public ::testing::Test
{
protected:
    FrmBalanceSheetTest()
    {
        WindowRegistry::instance().clear();
        // The factory holds this and hands on m_opened, so it must not outlive the fixture;
        // clearing the registry in the destructor sees to that.
        WindowRegistry::instance().add(QStringLiteral("FrmPurchase"), [this] {
            return new RecordingWindow({OpenValue::PurchaseId, OpenValue::ReadOnly}, m_opened);
        });
        InputFilter::install(); // as the program runs
    }
    ~FrmBalanceSheetTest() override
    {
        // The window goes first, while the state it was built on still exists, since the base
        // fixture is destroyed after this body. If the window has already been deleted, the
        // QPointer is null and the delete does nothing.
        delete m_window.data();
        WindowRegistry::instance().clear();
        settle();
    }

    // Opened, the sheet worked out as it opens.
    void open()
    {
        m_window = new frmBalanceSheet(m_state);
        m_window->show();
        settle();
        ASSERT_TRUE(finishRun(window()));
        // The window system gives the window back its activation.
        ASSERT_TRUE(activate(window()));
        settle();
    }
    QWidget *window() { return m_window.data(); }
    QTableView *sheet() { return child<QTableView>(window(), "FlexGrid1"); }
    QTableView *details() { return child<QTableView>(window(), "GridDetails"); }
    static QStringList headings(QTableView *list)
    {
        QStringList texts;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            texts << list->model()->headerData(c, Qt::Horizontal).toString();
        return texts;
    }
    // The run that Return may start has to end before anything is checked. A failed ASSERT leaves
    // only this helper, and the test goes on.
    void enterOn(int row)
    {
        sheet()->setFocus();
        sheet()->setCurrentIndex(sheet()->model()->index(row, 1));
        QTest::keyClick(sheet(), Qt::Key_Return);
        ASSERT_TRUE(finishRun(window()));
        ASSERT_TRUE(activate(window()));
        settle();
    }
    // Sends a plain click before the double click, as a real mouse does. Both go to the viewport,
    // because item views take mouse events there and visualRect gives viewport coordinates.
    void doubleClick(QTableView *list, int row)
    {
        const QModelIndex cell = list->model()->index(row, 1);
        list->setCurrentIndex(cell);
        const QPoint at = list->visualRect(cell).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(finishRun(window()));
        settle();
    }
    void escape()
    {
        // With the focus nowhere or outside the window, the key goes to the sheet instead of
        // getting lost.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && window()->isAncestorOf(focus) ? focus : sheet(), Qt::Key_Escape);
        settle();
    }
    QChart *chart() { return child<QChartView>(window(), "MSChart1")->chart(); }
    // Null unless the chart holds exactly one series with exactly one set, so series piled up by
    // repeated drawing show as null. Callers must check the result before using it.
    QBarSet *bars()
    {
        const QList<QAbstractSeries *> series = chart()->series();
        if (series.size() != 1)
            return nullptr;
        auto *barSeries = qobject_cast<QBarSeries *>(series.first());
        return barSeries && barSeries->count() == 1 ? barSeries->barSets().first() : nullptr;
    }
    QStringList categories()
    {
        const QList<QAbstractAxis *> axes = chart()->axes(Qt::Horizontal);
        auto *axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.first());
        return axis ? axis->categories() : QStringList();
    }

    QList<QVariantMap> m_opened;
    ScriptedMessages m_messages;
    QPointer<frmBalanceSheet> m_window;
};

} // namespace

// The sheet, its headings and totals, and the payments out of cash and bank
// beside the heading, worked out as the window opens.
TEST_F(FrmBalanceSheetTest, OpensOnTheSupplierBalances)
{
    addSuppliers();
    open();
    EXPECT_EQ(window()->windowTitle(), "Balance Sheet");
    EXPECT_TRUE(window()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(text(window(), "Label1"), "Supplier Balance Sheet");
    EXPECT_EQ(text(window(), "Label2"), "At the End of");
    EXPECT_EQ(text(window(), "lblDate"), Dates::display(QDate::currentDate()));
    // 60 and 400 make 460, not the 550 of the sheet's Credit total, so the two figures are not
    // interchangeable.
    EXPECT_EQ(text(window(), "lblPayFrom").split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({"Bank : 60 ", "Cash : 400 "}));
    EXPECT_EQ(text(window(), "CmdGraph"), "&Graph");
    EXPECT_EQ(text(window(), "CmdExit"), "E&xit");
    EXPECT_EQ(headings(sheet()), QStringList({"Sr.", "Supplier", "Debit", "Credit", "Balance"}));
    // Balance is debit less credit and may be negative: 120.5 - 90 = 30.5, but 0 - 60 = -60. The
    // total row sums the columns and has no serial number.
    EXPECT_EQ(listRows(window(), "FlexGrid1"),
              QStringList({"1|Medi Distributors|1800|400|1400", "2|Rent|0|60|-60",
                           "3|Zenith Pharma|120.5|90|30.5", "|Total|1920.5|550|1370.5"}));
    EXPECT_TRUE(shown(window(), "FlexGrid1"));
    EXPECT_FALSE(shown(window(), "GridDetails"));
    EXPECT_FALSE(shown(window(), "MSChart1"));
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

// Enter on a supplier lays the statement over the sheet; a statement's
// purchase line opens its own purchase, other lines nothing.
TEST_F(FrmBalanceSheetTest, EnterShowsTheStatementAndAPurchaseOpensByItsId)
{
    addSuppliers();
    open();
    enterOn(0);
    EXPECT_EQ(sheet()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(text(window(), "Label1"), "Details of Medi Distributors");
    EXPECT_TRUE(shown(window(), "GridDetails"));
    EXPECT_TRUE(details()->hasFocus());
    EXPECT_EQ(headings(details()), QStringList({"Sr.", "Date", "Particulars", "Inv. No.", "Debit",
                                                "Credit", "Balance"}));
    // The balance runs down the rows: 1000 + 300 + 500 - 400 = 1400, the same figure the sheet
    // shows for this supplier.
    EXPECT_EQ(listRows(window(), "GridDetails"),
              QStringList({"1||Opening Balance| |1000 ||1000",
                           "2|02-Apr-2026|PURCHASE|A-9 |300 |0 |1300",
                           "3|02-Apr-2026|PURCHASE|B-2 |500 |0 |1800",
                           "4|05-Apr-2026|PAYMENT|100001 |0 |400 |1400", "|||Total|1800|400|"}));

    // The opening balance, the payment and the total have no purchase behind them.
    for (int row : {0, 3, 4})
        doubleClick(details(), row);
    EXPECT_TRUE(m_opened.isEmpty());
    doubleClick(details(), 1);
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened.first().value(OpenValue::PurchaseId).toLongLong(), 9);
    // A missing value also reads as false, so this holds whether the flag is passed as false or
    // not passed at all.
    EXPECT_FALSE(m_opened.first().value(OpenValue::ReadOnly).toBool());
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

// Esc takes away one view at a time: the chart, then the statement (the
// heading keeps the supplier), then the window.
TEST_F(FrmBalanceSheetTest, EscStepsBackOneViewAtATime)
{
    addSuppliers();
    open();
    window()->setWindowTitle(QStringLiteral("Trial Balance")); // as the hidden menu item does
    enterOn(2);
    click(window(), "CmdGraph");
    settle();
    EXPECT_TRUE(shown(window(), "MSChart1"));
    // The title set above must stay; drawing the chart does not bring back the window's own.
    EXPECT_EQ(window()->windowTitle(), "Trial Balance");

    escape();
    EXPECT_FALSE(shown(window(), "MSChart1"));
    EXPECT_TRUE(shown(window(), "GridDetails"));
    escape();
    EXPECT_FALSE(shown(window(), "GridDetails"));
    EXPECT_TRUE(sheet()->hasFocus());
    EXPECT_EQ(text(window(), "Label1"), "Details of Zenith Pharma");
    escape();
    // Closing may delete the window or only hide it, so the null test has to come first.
    EXPECT_TRUE(m_window.isNull() || !m_window->isVisible());
}

// The heading and total rows open no statement; a shop with no purchase or
// payment shows noughts and an empty chart under its title.
TEST_F(FrmBalanceSheetTest, HeadingAndTotalRowsOpenNothing)
{
    open();
    EXPECT_EQ(listRows(window(), "FlexGrid1"), QStringList({"|Total|0|0|0"}));
    EXPECT_TRUE(text(window(), "lblPayFrom").isEmpty());
    // With no suppliers stored, row 0 is the total row.
    enterOn(0);
    doubleClick(sheet(), -1);
    EXPECT_FALSE(shown(window(), "GridDetails"));
    EXPECT_EQ(text(window(), "Label1"), "Supplier Balance Sheet");
    click(window(), "CmdGraph");
    settle();
    EXPECT_TRUE(shown(window(), "MSChart1"));
    EXPECT_EQ(chart()->title(), "BALANCE GRAPH");
    // Even with nothing to draw, the chart has its one series and set, only without bars.
    ASSERT_NE(bars(), nullptr);
    EXPECT_EQ(bars()->count(), 0);

    addSuppliers();
    delete m_window.data();
    open();
    enterOn(3); // the total row
    EXPECT_FALSE(shown(window(), "GridDetails"));
}

// One bar per supplier row, however many, under the first word of the name;
// the total row is no bar, and "&Graph" again draws the same chart.
TEST_F(FrmBalanceSheetTest, GraphDrawsABarPerSupplier)
{
    addSuppliers();
    open();
    // The second press must replace the series, not add another: otherwise bars() would return
    // null and the series count below would be 2.
    for (int press = 0; press < 2; ++press) {
        click(window(), "CmdGraph");
        settle();
        ASSERT_NE(bars(), nullptr);
        EXPECT_EQ(categories(), QStringList({"Medi", "Rent", "Zenith"}));
        QList<double> values;
        for (int i = 0; i < bars()->count(); ++i)
            values << bars()->at(i);
        EXPECT_EQ(values, QList<double>({1400, -60, 30.5}));
    }
    EXPECT_EQ(chart()->series().size(), 1);
    const int margin = ClassFlexGrid::twipsToPixels(window(), 100);
    EXPECT_EQ(child<QChartView>(window(), "MSChart1")->geometry(),
              window()->rect().adjusted(margin, margin, -margin, -margin));
    EXPECT_EQ(bars()->color(), QColor(255, 0, 0));
    EXPECT_EQ(bars()->labelColor(), QColor(255, 0, 0));
    auto *axis = qobject_cast<QBarCategoryAxis *>(chart()->axes(Qt::Horizontal).first());
    EXPECT_EQ(axis->labelsColor(), QColor(0, 153, 0));
    EXPECT_EQ(axis->labelsFont().family(), "Times New Roman");
    EXPECT_TRUE(axis->labelsFont().bold());

    // Well past the 500 suppliers the chart once had room for.
    Save save(db(), QStringLiteral("suppliers"));
    // Each name is different, so each gets a row of its own, though their first word is the same.
    for (int i = 0; i < 600; ++i)
        ASSERT_TRUE(save.exec("INSERT INTO Purchase (PID, SName, PDate, InvNo, NetAmount)"
                              " VALUES (?, ?, '2026-04-01', 'X', 1)",
                              {1000 + i, QStringLiteral("Bulk %1 Co").arg(i, 3, 10, QLatin1Char('0'))}));
    ASSERT_TRUE(save.commit().done);
    delete m_window.data();
    open();
    click(window(), "CmdGraph");
    settle();
    ASSERT_NE(bars(), nullptr);
    // The 600 bulk suppliers and the 3 stored at the start.
    EXPECT_EQ(bars()->count(), 603);
    const QStringList labels = categories();
    ASSERT_EQ(labels.size(), 603);
    // Six hundred bars under one first word, each its own bar.
    EXPECT_EQ(labels.at(0), "Bulk");
    // QBarCategoryAxis keeps only distinct categories, so repeated first words are told apart by
    // invisible zero-width spaces, U+200B, which are removed here to compare the visible word.
    // Without them the axis would drop labels, and later bars would stand under the wrong names.
    EXPECT_EQ(QString(labels.at(599)).remove(QChar(0x200B)), "Bulk");
    // Rows follow the supplier names, so the bulk ones fill 0 to 599 and Medi comes next.
    EXPECT_EQ(labels.at(600), "Medi");
}
