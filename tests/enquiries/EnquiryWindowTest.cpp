#include "EnquiryFixture.h"

#include "core/OpenValue.h"
#include "widgets/InputFilter.h"
#include "widgets/WindowRegistry.h"
#include "enquiries/EnquiryWindow.h"
#include "support/RecordingWindow.h"
#include "support/ScriptedMessages.h"
#include "support/SpreadsheetCapture.h"
#include "support/WindowProbe.h"
#include "support/XlsxReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

class EnquiryWindowTest : public EnquiryFixture, public ::testing::Test
{
protected:
    EnquiryWindowTest()
    {
        WindowRegistry::instance().clear();
        // As the program registers them, on the fixture's database.
        for (const EnquiryPolicy *policy : EnquiryPolicy::all())
            if (!WindowRegistry::instance().has(policy->window))
                WindowRegistry::instance().add(
                policy->window, [this, policy] { return new EnquiryWindow(m_state, *policy); },
                WindowRegistry::Instance::NewEachTime);
        for (const char *name : {"FrmPurchase", "FrmSales", "FrmSalesH"})
            WindowRegistry::instance().add(QString::fromLatin1(name), [this, name] {
                m_openedIn << QString::fromLatin1(name);
                return new RecordingWindow({OpenValue::PurchaseId, OpenValue::SaleSlip}, m_opened);
            });
        InputFilter::install();
        m_state.BusinessMode = QStringLiteral("RETAIL");
    }
    ~EnquiryWindowTest() override
    {
        for (QWidget *window : m_windows)
            delete window;
        WindowRegistry::instance().clear();
        settle();
    }

    EnquiryWindow *open(const EnquiryPolicy &policy)
    {
        auto *window = new EnquiryWindow(m_state, policy);
        window->openWith({{OpenValue::ReportKind, policy.kind}});
        window->resize(1300, 700);
        window->show();
        settle();
        m_windows << window;
        return window;
    }
    void showList(QWidget *window)
    {
        click(window, "Okbtn");
        ASSERT_TRUE(finishRun(window));
    }
    // "printbtn": the spreadsheet written, or "" when none was.
    QString exported(QWidget *window)
    {
        const qsizetype before = m_spreadsheets.size();
        click(window, "printbtn");
        return settleUntil([&] { return m_spreadsheets.size() > before; }) ? m_spreadsheets.last()
                                                                          : QString();
    }
    static void setDay(QWidget *window, const QDate &day)
    {
        child<QDateEdit>(window, "DTPicker1")->setDate(day);
        child<QDateEdit>(window, "DTPicker2")->setDate(day);
    }
    static void choose(QWidget *window, const char *mode)
    {
        child<QRadioButton>(window, mode)->click();
        settle();
    }
    // Types into a filter box with the focus, ticks `values` in its pick
    // list and takes them with "&OK".
    static void pick(QWidget *window, int slot, const QString &typed, const QStringList &values)
    {
        auto *box = child<QComboBox>(window, QStringLiteral("cmbSrhValue_%1").arg(slot).toLatin1());
        box->setFocus();
        ASSERT_TRUE(activate(window));
        box->setEditText(typed);
        settle();
        QAbstractItemModel *list = child<QTableView>(window, "ListView2")->model();
        for (int r = 0; r < list->rowCount(); ++r)
            if (values.contains(list->index(r, 1).data().toString()))
                list->setData(list->index(r, 0), Qt::Checked, Qt::CheckStateRole);
        click(window, "SelectDataBtn");
    }
    // The values the pick list shows, every page read.
    static QStringList offered(QWidget *window)
    {
        QStringList values;
        QAbstractItemModel *list = child<QTableView>(window, "ListView2")->model();
        while (list->canFetchMore({}))
            list->fetchMore({});
        for (int r = 0; r < list->rowCount(); ++r)
            values << list->index(r, 1).data().toString();
        return values;
    }
    static QStringList chosen(QWidget *window, int slot)
    {
        auto *box = child<QComboBox>(window, QStringLiteral("cmbSrhValue_%1").arg(slot).toLatin1());
        QStringList values;
        for (int i = 0; i < box->count(); ++i)
            values << box->itemText(i);
        return values;
    }
    static bool ticked(QWidget *window, int slot)
    {
        return child<QCheckBox>(window, QStringLiteral("Check1_%1").arg(slot).toLatin1())->isChecked();
    }
    void enterOnRow(QWidget *window, int row)
    {
        auto *view = child<QTableView>(window, "ListView1");
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, 1));
        QTest::keyClick(view, Qt::Key_Return);
        settle();
    }

    SpreadsheetCapture m_exports;
    QStringList &m_spreadsheets = m_exports.written;
    QStringList m_openedIn;
    QList<QVariantMap> m_opened;
    QList<QPointer<QWidget>> m_windows;
    ScriptedMessages m_messages;
};

} // namespace

// The purchase enquiry opens in its summary mode, undated, and lists every
// purchase with its totals row; Enter opens a purchase by its id, and on
// the totals row says "Data not available".
TEST_F(EnquiryWindowTest, PurchaseEnquiryListsAndOpensPurchases)
{
    addPurchases();
    EnquiryWindow *window = open(EnquiryPolicy::purchase());
    EXPECT_EQ(window->windowTitle(), "Purchase Details");
    EXPECT_EQ(text(window, "lbl1"), "Purchase Details");
    EXPECT_TRUE(child<QRadioButton>(window, "Option1_1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(window, "CheckDate")->isChecked());
    EXPECT_EQ(child<QDateEdit>(window, "DTPicker1")->date(), QDate::currentDate());
    EXPECT_EQ(child<QDateEdit>(window, "DTPicker2")->date(), QDate::currentDate());
    EXPECT_TRUE(shown(window, "Check1_2"));
    EXPECT_FALSE(shown(window, "Check1_3"));
    EXPECT_EQ(text(window, "Check1_2"), "Purchase ID");

    showList(window);
    EXPECT_EQ(listRows(window, "ListView1"),
              QStringList({"1|01-Apr-2026|101|Zen|INV-1|1000|120|1120",
                           "2|03-Apr-2026|102|Medi|INV-2|500|25|525",
                           "3|03-Apr-2026|103|Ghost|INV-3|200|0|200", "4|||||1700|145|1845"}));

    enterOnRow(window, 0);
    EXPECT_EQ(m_openedIn, QStringList({"FrmPurchase"}));
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened.first().value(OpenValue::PurchaseId).toLongLong(), 101);
    enterOnRow(window, 3);
    EXPECT_EQ(m_messages.lastShown(), "Data not available");
    EXPECT_EQ(m_opened.size(), 1);

    // Dated with no purchase in the range: the totals row alone.
    child<QCheckBox>(window, "CheckDate")->setChecked(true);
    showList(window);
    EXPECT_EQ(listRows(window, "ListView1"), QStringList({"1|||||0|0|0"}));
}

// Values ticked in a pick list filter the list; a mode change keeps a slot
// of the same column and empties one whose column changes.
TEST_F(EnquiryWindowTest, PickListsFilterAndModeChangesCarrySameColumns)
{
    addPurchases();
    addBills();
    EnquiryWindow *window = open(EnquiryPolicy::sale());
    EXPECT_TRUE(child<QCheckBox>(window, "CheckDate")->isChecked());
    EXPECT_EQ(text(window, "Check1_5"), "Payment Due");

    // "D'S" typed in "Patient" offers D'SOUZA, without a box.
    auto *patient = child<QComboBox>(window, "cmbSrhValue_1");
    patient->setFocus();
    ASSERT_TRUE(activate(window));
    QTest::keyClicks(patient, "D'S");
    settle();
    EXPECT_TRUE(shown(window, "FrameViewList"));
    EXPECT_EQ(offered(window), QStringList({"D'SOUZA"}));
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
    click(window, "SelectDataBtn"); // nothing ticked: the slot lists nothing
    EXPECT_TRUE(ticked(window, 1));
    EXPECT_FALSE(shown(window, "FrameViewList"));
    child<QCheckBox>(window, "Check1_1")->setChecked(false);

    choose(window, "Option1_0");
    EXPECT_EQ(text(window, "Check1_3"), "Category");
    pick(window, 3, "T", {"TAB"});
    pick(window, 0, "DR", {"DR RAO"});
    EXPECT_TRUE(ticked(window, 3));
    EXPECT_EQ(chosen(window, 3), QStringList({"TAB"}));
    setDay(window, QDate(2026, 4, 5));
    showList(window);
    const QStringList lines = listRows(window, "ListView1");
    ASSERT_EQ(lines.size(), 3); // slips 41 and 42 under TAB, and the totals row
    EXPECT_EQ(lines.last(), "3|||||||||||||||||3||10|15|305");

    choose(window, "Option1_1");
    EXPECT_EQ(text(window, "Check1_3"), "Mobile No");
    EXPECT_FALSE(ticked(window, 3));
    EXPECT_TRUE(chosen(window, 3).isEmpty());
    EXPECT_TRUE(ticked(window, 0));
    EXPECT_EQ(chosen(window, 0), QStringList({"DR RAO"}));

    // "Payment Due" 0 and 150 lists the bills due 0 or 150.
    child<QCheckBox>(window, "Check1_0")->setChecked(false);
    pick(window, 5, "", {"0", "150"});
    showList(window);
    const QStringList bills = listRows(window, "ListView1");
    ASSERT_EQ(bills.size(), 3);
    EXPECT_TRUE(bills.at(0).startsWith("1|RETAIL|DR RAO|05-Apr-2026|41|"));
    EXPECT_TRUE(bills.at(1).startsWith("2|TAX|DR RAO|05-Apr-2026|42|"));
}

// "Select All Records in List" chooses every value beginning with the text,
// read into the list or not: with 620 patients the enquiry lists every bill
// of the day, and one value unticked after it is left out.
TEST_F(EnquiryWindowTest, SelectAllChoosesEveryValueOfTheText)
{
    addPurchases();
    addBills();
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, Party, Patient, PnF)"
         " WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 619)"
         " SELECT 90000 + i, 'X' || i, '2026-04-07', 'RETAIL', 'DR RAO',"
         " printf('PATIENT %04d', i), 1 FROM n");
    EnquiryWindow *window = open(EnquiryPolicy::sale());
    setDay(window, QDate(2026, 4, 7));
    auto *patient = child<QComboBox>(window, "cmbSrhValue_1");
    patient->setFocus();
    ASSERT_TRUE(activate(window));
    QTest::keyClicks(patient, "pat");
    settle();
    auto *list = child<QTableView>(window, "ListView2");
    // A keystroke reads one page, not every value.
    EXPECT_LT(list->model()->rowCount(), 620);
    EXPECT_EQ(offered(window).size(), 620);

    child<QCheckBox>(window, "chkSelAll")->click();
    settle();
    EXPECT_EQ(list->model()->index(619, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // PATIENT 0003 unticked with Space.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(3, 1));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->model()->index(3, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    click(window, "SelectDataBtn");
    EXPECT_TRUE(ticked(window, 1));
    EXPECT_EQ(chosen(window, 1),
              QStringList({"All values beginning with \"pat\" but PATIENT 0003"}));
    showList(window);
    QStringList rows = listRows(window, "ListView1");
    ASSERT_EQ(rows.size(), 620); // 619 bills and the totals row
    EXPECT_EQ(rows.last().section('|', 0, 0), "620");
    EXPECT_EQ(rows.last().section('|', 14, 14), "619");

    // Select All over an empty text: every patient, and the choice carried
    // into the details mode, whose slot 1 is the patient too.
    ASSERT_TRUE(activate(window));
    patient->setFocus();
    patient->setEditText(QString());
    settle();
    child<QCheckBox>(window, "chkSelAll")->click();
    click(window, "SelectDataBtn");
    EXPECT_EQ(chosen(window, 1), QStringList({"All values"}));
    showList(window);
    EXPECT_EQ(listRows(window, "ListView1").size(), 621);
    choose(window, "Option1_0");
    EXPECT_EQ(chosen(window, 1), QStringList({"All values"}));
}

// A window's kind is its own: a mode click after another enquiry opened
// keeps the caption, and "&Show" lists purchases.
TEST_F(EnquiryWindowTest, AWindowKeepsItsKindWhenAnotherOpens)
{
    addPurchases();
    QWidget *purchases = WindowRegistry::instance().open(
        "PurchaseEnquiry", {{OpenValue::ReportKind, QStringLiteral("Purchase Details")}});
    QWidget *sales = WindowRegistry::instance().open(
        "SaleEnquiry", {{OpenValue::ReportKind, QStringLiteral("Sales Details")}});
    ASSERT_NE(purchases, nullptr);
    ASSERT_NE(sales, nullptr);
    ASSERT_NE(purchases, sales);
    m_windows << purchases << sales;
    purchases->show();
    choose(purchases, "Option1_0");
    choose(purchases, "Option1_1");
    EXPECT_EQ(purchases->windowTitle(), "Purchase Details");
    EXPECT_EQ(text(purchases, "lbl1"), "Purchase Details");
    EXPECT_EQ(sales->windowTitle(), "Sales Details");
    showList(purchases);
    EXPECT_EQ(listRows(purchases, "ListView1").size(), 4);
}

// Enter on a sale bill opens its slip in the window that sold it, whatever
// the company's type: a 'TAX' bill holding no time of day in the wholesale
// window, a 'RETAIL' bill in the retail window.
TEST_F(EnquiryWindowTest, ASaleBillOpensInTheWindowThatSoldIt)
{
    addBills();
    EnquiryWindow *window = open(EnquiryPolicy::sale());
    setDay(window, QDate(2026, 4, 5));
    showList(window);
    enterOnRow(window, 2); // slip 42, a 'TAX' bill
    m_state.BusinessMode = QStringLiteral("WHOLESALE");
    EnquiryWindow *wholesale = open(EnquiryPolicy::sideBarSales());
    setDay(wholesale, QDate(2026, 4, 5));
    showList(wholesale);
    enterOnRow(wholesale, 0); // slip 41, a 'RETAIL' bill
    EXPECT_EQ(m_openedIn, QStringList({"FrmSalesH", "FrmSales"}));
    ASSERT_EQ(m_opened.size(), 2);
    EXPECT_EQ(m_opened.at(0).value(OpenValue::SaleSlip).toLongLong(), 42);
    EXPECT_EQ(m_opened.at(1).value(OpenValue::SaleSlip).toLongLong(), 41);
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

// The export: the list under the member's heading, the period added while
// CheckDate is ticked.
TEST_F(EnquiryWindowTest, ExportWritesTheListUnderItsHeading)
{
    addPurchases();
    addBills();
    EnquiryWindow *purchases = open(EnquiryPolicy::purchase());
    showList(purchases);
    const QString purchaseFile = exported(purchases);
    EXPECT_TRUE(purchaseFile.endsWith("/Purchase Summary Report.xlsx"));
    XlsxReader purchaseSheet(purchaseFile);
    ASSERT_TRUE(purchaseSheet.ok());
    EXPECT_EQ(purchaseSheet.text("A1"), "Purchase Summary Report ");

    EnquiryWindow *sales = open(EnquiryPolicy::sale());
    setDay(sales, QDate(2026, 4, 5));
    showList(sales);
    const QString saleFile = exported(sales);
    EXPECT_TRUE(saleFile.endsWith("/Sale Summary Report.xlsx"));
    XlsxReader saleSheet(saleFile);
    ASSERT_TRUE(saleSheet.ok());
    EXPECT_EQ(saleSheet.text("A1"), "Sale Summary Report  from  05-Apr-2026 to 05-Apr-2026");
}

// The item enquiry opens on "Item Details"; each option click unticks both
// switches and shows them by layout; "&Show" lists each batch once.
TEST_F(EnquiryWindowTest, ItemEnquirySwitchesFollowTheLayout)
{
    addStock();
    EnquiryWindow *window = open(EnquiryPolicy::item());
    EXPECT_EQ(window->windowTitle(), "Item Details");
    EXPECT_TRUE(child<QRadioButton>(window, "Option1_2")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(window, "CheckDate")->isChecked());
    EXPECT_EQ(text(window, "cmbDate"), "Exp. Date");
    EXPECT_TRUE(shown(window, "chkZero"));
    EXPECT_FALSE(shown(window, "chkReOrder"));
    EXPECT_FALSE(shown(window, "Check1_5"));
    EXPECT_EQ(text(window, "Check1_4"), "Reorder Level");

    choose(window, "Option1_0");
    EXPECT_FALSE(shown(window, "chkZero"));
    EXPECT_FALSE(shown(window, "chkReOrder"));
    choose(window, "Option1_1");
    EXPECT_TRUE(shown(window, "chkZero"));
    EXPECT_TRUE(shown(window, "chkReOrder"));
    EXPECT_FALSE(enabled(window, "CheckDate"));
    EXPECT_FALSE(enabled(window, "Check1_3"));
    child<QCheckBox>(window, "chkZero")->setChecked(true);
    showList(window);
    EXPECT_EQ(listRows(window, "ListView1"),
              QStringList({"1|TAB|C9|CROCIN|STRIP|10|0|0.00|2", "2||||||0|0|"}));
    choose(window, "Option1_2");
    EXPECT_FALSE(child<QCheckBox>(window, "chkZero")->isChecked());
    showList(window);
    EXPECT_EQ(listRows(window, "ListView1").last(), "3||||||||15|570|");
}

// Enter on a batch asks for the counted stock and sets it; the totals row,
// No and Cancel write nothing; a summary row asks nothing.
TEST_F(EnquiryWindowTest, EnterCorrectsTheStockOfABatch)
{
    addStock();
    EnquiryWindow *window = open(EnquiryPolicy::item());
    showList(window);

    m_messages.answer(Answer::Yes);
    m_messages.answerText(QStringLiteral("12.5"));
    enterOnRow(window, 0); // B2 at 5
    EXPECT_EQ(m_messages.asked(),
              QStringList({"Do you want to update Stock Quantity?",
                           "Stock Quantity is :5\r\n Enter Current Quantity:"}));
    EXPECT_EQ(m_messages.lastShown(), " Quantity Successfully Updated!12.5");
    EXPECT_EQ(m_messages.titles().last(), "Stock Update Status");
    EXPECT_TRUE(listRows(window, "ListView1").first().startsWith("1|TAB|P1|PARACIP 500|STRIP|B2|30|01-Dec-2026|12.5|"));
    // The item: every batch, the one below 0 included.
    EXPECT_EQ(rows("SELECT Quantity FROM ItemInfo WHERE ItemCode = 'P1'"), QStringList({"20.5"}));
    EXPECT_EQ(window->focusWidget(), child<QTableView>(window, "ListView1"));

    m_messages.answer(Answer::Yes);
    m_messages.answerText(QStringLiteral("4"));
    enterOnRow(window, 2); // the totals row
    EXPECT_EQ(m_messages.lastShown(), "Data not available");
    m_messages.answer(Answer::No);
    enterOnRow(window, 1);
    m_messages.answer(Answer::Yes);
    m_messages.answerText(std::nullopt);
    enterOnRow(window, 1);
    EXPECT_EQ(rows("SELECT Quantity FROM LocationItem ORDER BY BatchNo"),
              QStringList({"10", "12.5", "-2"}));

    const qsizetype asked = m_messages.asked().size();
    choose(window, "Option1_1");
    showList(window);
    enterOnRow(window, 0);
    EXPECT_EQ(m_messages.asked().size(), asked);
}

// The side bar's window takes its kind from its opening: a wholesale
// company's sales hide the patient, mobile and address; a row opens its own
// slip in the window that sold it (an estimate in the retail window); the
// export is "Report" headed by the kind alone.
TEST_F(EnquiryWindowTest, SideBarWindowListsSalesOrPurchasesByItsKind)
{
    addPurchases();
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, Party, BillAmount, PnF) "
         "VALUES (7, 'R/7', '2026-04-05', 'RETAIL', 'Ravi', 100, 0), "
         "(9, 'R/7', '2026-04-05', 'ESTIMATE', 'Ravi', 50, 0)");
    m_state.BusinessMode = QStringLiteral("WHOLESALE");
    QWidget *sales = WindowRegistry::instance().open(
        "EnquiryForm", {{OpenValue::ReportKind, QStringLiteral("Sales Details")}});
    QWidget *purchases = WindowRegistry::instance().open(
        "EnquiryForm", {{OpenValue::ReportKind, QStringLiteral("Purchase Details")}});
    m_windows << sales << purchases;
    auto *saleWindow = static_cast<EnquiryWindow *>(sales);
    EXPECT_EQ(sales->windowTitle(), "Sales Details");
    EXPECT_EQ(purchases->windowTitle(), "Purchase Details");
    EXPECT_TRUE(child<QCheckBox>(sales, "CheckDate")->isChecked());
    EXPECT_EQ(text(sales, "Option1_1"), "Summary Report");
    const EnquiryLayout &layout = saleWindow->layout();
    EXPECT_EQ(layout.captions.mid(1, 6),
              QStringList({"Customer", "Bill Date", "Bill No", "Patient", "Mobile No", "Address"}));
    EXPECT_EQ(layout.widthsTwips.mid(4, 3), QList<int>({0, 0, 0}));
    EXPECT_EQ(layout.totalColumns, QList<int>({12, 7, 8, 9, 10, 11}));

    sales->show();
    setDay(sales, QDate(2026, 4, 5));
    showList(sales);
    const QStringList bills = listRows(sales, "ListView1");
    ASSERT_EQ(bills.size(), 3);
    enterOnRow(sales, 1); // the ESTIMATE bill R/7
    EXPECT_EQ(m_openedIn, QStringList({"FrmSales"}));
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened.first().value(OpenValue::SaleSlip).toLongLong(), 9);

    const QString file = exported(sales);
    EXPECT_TRUE(file.endsWith("/Report.xlsx"));
    XlsxReader sheet(file);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.text("A1"), "Sales Details");

    purchases->show();
    child<QCheckBox>(purchases, "CheckDate")->setChecked(false);
    showList(purchases);
    const QStringList listed = listRows(purchases, "ListView1");
    ASSERT_EQ(listed.size(), 4);
    EXPECT_TRUE(listed.at(1).startsWith("2|03-Apr-2026|102|"));
}

// The pick list is worked by the keyboard: Down goes into it, Space ticks a
// value, Enter moves to its "&OK" and Enter there takes the values, the
// focus going to "&Show", where Enter lists the filtered bills.
TEST_F(EnquiryWindowTest, APickListIsWorkedByTheKeyboard)
{
    addPurchases();
    addBills();
    EnquiryWindow *window = open(EnquiryPolicy::sale());
    setDay(window, QDate(2026, 4, 5));
    auto *patient = child<QComboBox>(window, "cmbSrhValue_1");
    ASSERT_TRUE(activate(window));
    patient->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(patient, "DE");
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), child<QTableView>(window, "ListView2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // DEVI
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child(window, "SelectDataBtn"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(shown(window, "FrameViewList"));
    EXPECT_EQ(chosen(window, 1), QStringList({"DEVI"}));
    ASSERT_EQ(QApplication::focusWidget(), child(window, "Okbtn"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(finishRun(window));
    const QStringList bills = listRows(window, "ListView1");
    ASSERT_EQ(bills.size(), 2); // slip 43 and the totals row
    EXPECT_TRUE(bills.first().startsWith("1|RETAIL|Walk-in|05-Apr-2026|43|")) << bills.first().toStdString();
}
