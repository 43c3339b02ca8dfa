/*
 * Drives the C form window and the estimate report window as a user would, finding their boxes and
 * buttons by object name, and checks what they list, store and print. Bills are put straight into
 * the tables before a window opens. Small helpers pick items and turn lists into strings joined by
 * '|' for comparison. The tests call settle() after choices and typed names, and finishRun() after
 * asking for a report, before they read the result.
 */
#include "SalesFixture.h"

#include "core/StatementTrace.h"
#include "widgets/PagedListModel.h"
#include "widgets/ReportPreview.h"
#include "sales/FrmCform.h"
#include "sales/FrmEstimateReport.h"
#include "support/PrintedReports.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// Gives only the rows the box's model has loaded so far, which for a paged list may be just the
// first page.
QStringList comboItems(QWidget *window, const char *name)
{
    auto *box = child<QComboBox>(window, name);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Picks the item with that text as the user does, by its activation.
void choose(QWidget *window, const char *name, const QString &item)
{
    auto *box = child<QComboBox>(window, name);
    const int index = box->findText(item);
    // A failed ASSERT leaves this helper only; the calling test runs on with nothing chosen.
    ASSERT_GE(index, 0) << item.toStdString();
    box->setCurrentIndex(index);
    // Qt does not emit activated for an index set from code, so it is sent by hand.
    emit box->activated(index);
    settle();
}

// Joins columns 1 to 3, the bill's type, number and date, as in "TAX|T/1|2026-12-01"; column 0 is
// left out.
QStringList pendingRows(QWidget *window)
{
    auto *list = child<QTreeWidget>(window, "LstPending");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(1) + '|' + list->topLevelItem(i)->text(2) + '|'
                    + list->topLevelItem(i)->text(3);
    return rows;
}

// Sets the state of every row, so bills not named are deselected. Rows are matched by number
// alone, without the type.
void selectPending(QWidget *window, const QStringList &billNos)
{
    auto *list = child<QTreeWidget>(window, "LstPending");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setSelected(billNos.contains(list->topLevelItem(i)->text(2)));
}

class CFormAndEstimateWindowsTest : public SalesFixture,
                                    public PrintedReports,
                                    public ::testing::Test
{
protected:
    ~CFormAndEstimateWindowsTest() override
    {
        // The windows are local to the tests and already destroyed here, so a preview still listed
        // has outlived its window. The estimate test expects exactly one, which a leftover could
        // upset.
        for (ReportPreview *preview : shownPreviews())
            delete preview;
    }

    // A bill of its own slip.
    void bill(qint64 slip, const char *customer, const char *type, const char *number,
              const char *date, const char *cForm, const char *formDate)
    {
        // The customer's name is kept on the slip, and the Sales row reaches it through the slip
        // number, so each bill needs its slip.
        addSlip(slip, customer);
        exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, CForm, FormDate, Payment)"
             " VALUES (?, ?, ?, ?, ?, ?, 0)",
             {slip, type, number, date, cForm, formDate});
    }

    ScriptedMessages m_messages;
};

} // namespace

// The C forms are recorded against the bills chosen, listed by form, and a
// bill taken off its form waits again; the retail window's bills never wait.
TEST_F(CFormAndEstimateWindowsTest, TheCFormWindowRecordsListsAndTakesOffForms)
{
    // T/1 and T/2 wait for a form: CForm is 1, and FormDate holds a date or is empty. T/3 has
    // CForm 0 and does not wait.
    bill(1, "GUPTA TRADERS", "TAX", "T/1", "2026-12-01", "1", "2026-12-01");
    bill(2, "GUPTA TRADERS", "TAX", "T/2", "2026-12-02", "1", "");
    bill(3, "GUPTA TRADERS", "TAX", "T/3", "2026-12-03", "0", "2026-12-03");
    // A patient of one year on both kinds of the retail window's bills.
    bill(4, "GUPTA TRADERS", "RETAIL", "R/4", "2026-12-03", "1", "3:04:05 PM");
    // A tax bill with CForm 1, yet SHAH must not be offered: the time of day in FormDate sets it
    // apart from T/1 and T/2, so the bill type alone does not decide.
    bill(5, "SHAH", "TAX", "T/5", "2026-12-03", "1", "11:00:00 AM");

    auto window = std::make_unique<FrmCform>(m_state);
    window->show();
    settle();
    EXPECT_EQ(comboItems(window.get(), "CmbCustomer"), QStringList{"GUPTA TRADERS"});
    choose(window.get(), "CmbCustomer", "GUPTA TRADERS");
    EXPECT_EQ(pendingRows(window.get()),
              QStringList({"TAX|T/1|2026-12-01", "TAX|T/2|2026-12-02"}));
    EXPECT_EQ(comboItems(window.get(), "CmbCform"), QStringList());

    // Without a form number nothing is recorded.
    selectPending(window.get(), {"T/1", "T/2"});
    click(window.get(), "CmdAdd");
    EXPECT_EQ(m_messages.lastShown(), "Please enter valid 'C' Form No.");
    EXPECT_EQ(count("CForms"), 0);

    // Nothing selects the two bills again, so the refused click must have left them selected for
    // the next one to record both.
    child<QDateEdit>(window.get(), "DTPDate")->setDate(QDate(2026, 12, 20));
    // The quote would break a statement that had the number pasted into its text; it has to come
    // back unchanged from the table and from the box.
    type(window.get(), "TxtCFormNo", "C'7");
    click(window.get(), "CmdAdd");
    settle();
    EXPECT_EQ(pendingRows(window.get()), QStringList());
    EXPECT_EQ(comboItems(window.get(), "CmbCform"), QStringList{"C'7"});
    EXPECT_EQ(rows("SELECT BillNo, FormNo, FormDate FROM CForms ORDER BY BillNo"),
              QStringList({"T/1|C'7|2026-12-20", "T/2|C'7|2026-12-20"}));

    choose(window.get(), "CmbCform", "C'7");
    EXPECT_EQ(gridRows(window.get(), "GridRecieved"),
              QStringList({"TAX|T/1|2026-12-01", "TAX|T/2|2026-12-02"}));
    // Row 0 is T/1, so T/2 has to stay on the form.
    clickRow(child<QTableWidget>(window.get(), "GridRecieved"), 0);
    click(window.get(), "CmdRemove");
    settle();
    EXPECT_EQ(gridRows(window.get(), "GridRecieved"), QStringList{"TAX|T/2|2026-12-02"});
    // Choosing the customer again reads the pending list anew, and T/1 is back in it.
    choose(window.get(), "CmbCustomer", "GUPTA TRADERS");
    EXPECT_EQ(pendingRows(window.get()), QStringList{"TAX|T/1|2026-12-01"});
}

// Years of C-form customers are listed a page at a time, each page after
// the first read on from the last name read; a name past the page is typed
// from its beginning, completed and shows its bills.
TEST_F(CFormAndEstimateWindowsTest, TheCFormCustomersAreListedAPageAtATime)
{
    // The numbers 100 to 399 all have three digits, so the names sort as text in the same order as
    // by number.
    exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 399)"
         " INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder)"
         " SELECT i, 'PARTY ' || i, '2026-12-01', '' FROM n");
    exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, CForm, FormDate, Payment)"
         " SELECT IssueSlipNo, 'TAX', 'T/' || IssueSlipNo, IDate, '1', '', 0 FROM IssueSlips");
    // Comes after the statement above, which makes a bill for every slip present and would
    // otherwise give slip 7 a second one.
    bill(7, "ZED TRADERS", "TAX", "T/7", "2026-12-02", "1", "");

    auto window = std::make_unique<FrmCform>(m_state);
    window->show();
    settle();
    const QStringList listed = comboItems(window.get(), "CmbCustomer");
    EXPECT_EQ(listed.value(0), "PARTY 100");
    EXPECT_LT(listed.size(), 301); // the first page, not every customer
    EXPECT_EQ(text(window.get(), "CmbCustomer"), "");

    auto *box = child<QComboBox>(window.get(), "CmbCustomer");
    auto *names = qobject_cast<PagedListModel *>(box->model());
    ASSERT_NE(names, nullptr);
    {
        // Started after the window has read its first page, so only the later pages are recorded.
        StatementTrace trace(db());
        while (names->canFetchMore({}))
            names->fetchMore({});
        // 300 parties and ZED TRADERS: row 299 is PARTY 399, as 100 + 299, and row 300 the last
        // name.
        EXPECT_EQ(names->rowCount(), 301);
        EXPECT_EQ(box->itemText(299), "PARTY 399");
        EXPECT_EQ(box->itemText(300), "ZED TRADERS");
        ASSERT_FALSE(trace.statements().isEmpty());
        // Reading on from the last name lets the index go straight to the next page, while OFFSET
        // would step over all the rows before it, costing more with each page.
        for (const QString &sql : trace.statements())
            EXPECT_TRUE(sql.contains("CName > ?") && !sql.contains("OFFSET")) << sql.toStdString();
    }
    box->setFocus();
    // Typed in small letters, the name is completed in its stored spelling, and the list shrinks
    // to the names that match.
    QTest::keyClicks(box->lineEdit(), "ze");
    settle();
    EXPECT_EQ(text(window.get(), "CmbCustomer"), "ZED TRADERS");
    EXPECT_EQ(comboItems(window.get(), "CmbCustomer"), QStringList{"ZED TRADERS"});
    EXPECT_EQ(pendingRows(window.get()), QStringList{"TAX|T/7|2026-12-02"});

    // A deletion lists the names of what is left and completes nothing.
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete); // the completed rest
    // Delete removes the selected "D TRADERS" and leaves "ZE"; this takes one more letter.
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    settle();
    EXPECT_EQ(text(window.get(), "CmbCustomer"), "Z");
    EXPECT_EQ(comboItems(window.get(), "CmbCustomer"), QStringList{"ZED TRADERS"});
    // "Z" still lists a name but is not itself a customer, so the bills shown before must be gone.
    EXPECT_EQ(pendingRows(window.get()), QStringList());
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

// "OK" shows the period's bills of every type in one preview, which the next
// period reuses.
TEST_F(CFormAndEstimateWindowsTest, TheEstimateShowsThePeriodsBillsInOnePreview)
{
    bill(1, "GUPTA", "TAX", "T/1", "2026-12-01", "0", "2026-12-01");
    exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, Rate, TotalDis,"
         " Total, TotalTax, BatchNo) VALUES (1, 'TAB', 'A1', '1', 2, 100, 0, 200, 0, 'B1')");
    // No sale items, so the bill must still be listed, with a total of 0.00; the bill above has
    // one line of 2 at 100 and shows 200.00.
    bill(2, "SHAH", "ESTIMATE", "E/2", "2026-12-03", "0", "");
    bill(3, "RAO", "RETAIL", "R/3", "2026-12-09", "0", "10:00:00 AM");

    auto window = std::make_unique<FrmEstimateReport>(m_state);
    window->show();
    settle();
    // The first period begins and ends on the days of its two bills, so both end dates count as
    // inside it.
    const struct
    {
        QDate from, to;
        QStringList shown, notShown;
    } cases[] = {
        {QDate(2026, 12, 1), QDate(2026, 12, 3),
         {"My Shop", "Estimate Report From 01-Dec-2026 To 03-Dec-2026",
          "GUPTA TAX T/1 01-Dec-2026 200.00", "SHAH ESTIMATE E/2 03-Dec-2026 0.00"},
         {"R/3"}},
        {QDate(2026, 12, 4), QDate(2026, 12, 31),
         {"Estimate Report From 04-Dec-2026 To 31-Dec-2026", "RAO RETAIL R/3 09-Dec-2026"},
         {"T/1", "E/2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        child<QDateEdit>(window.get(), "DTpFrom")->setDate(c.from);
        child<QDateEdit>(window.get(), "DtpTo")->setDate(c.to);
        click(window.get(), "CmdOK");
        ASSERT_TRUE(finishRun(window.get()));
        // Still one after the second period: the preview is reused, and the notShown texts prove
        // that the earlier bills have left it.
        ASSERT_EQ(shownPreviews().size(), 1);
        // Joined by spaces, so an expected text is found even where it runs over several printed
        // lines.
        const QString printed = printedLines(shownPreviews().first()->report()).join(' ');
        for (const QString &expected : c.shown)
            EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n"
                                                    << printed.toStdString();
        for (const QString &absent : c.notShown)
            EXPECT_FALSE(printed.contains(absent)) << absent.toStdString();
    }
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.shown().join('/').toStdString();
}
