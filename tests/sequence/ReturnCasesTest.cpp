#include "CounterDesk.h"
#include "ShopFigures.h"

#include "support/WindowProbe.h"

#include <QTest>

#include <functional>

namespace {

// A document with returns changed again at the counter, by the clerk's keys
// through the real windows, the books and every open window's figures
// checked after each case: a return stays tied to the line or the purchase
// it took back.
class ReturnCasesTest : public ::testing::Test
{
public:
    ReturnCasesTest()
    {
        addCounterParties(shop);
        AppState &state = shop.state();
        state.StatusBarUser = QStringLiteral("CLERK");
        state.CurrentUser = QStringLiteral("clerk");
        state.BusinessMode = QStringLiteral("RETAIL");
        registerCounterWindows(state);
    }

    // The figures of the file the case looks at.
    QStringList read(const QString &sql)
    {
        QStringList found;
        for (const QVariantList &row : shop.read(sql)) {
            QStringList fields;
            for (const QVariant &field : row)
                fields << field.toString();
            found << fields.join(QLatin1Char('|'));
        }
        return found;
    }
    void expectNoFaults()
    {
        const QStringList faults = desk.faults();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\ntold: "
                                      << desk.told().join(QStringLiteral(" / ")).toStdString();
    }

    const QDate today = QDate::currentDate();
    Sequence shop{1};
    CounterDesk desk{shop};
};

// A bill's line of COUGH SYRUP C1, partly returned, the bill shown again (a
// retail bill through the old bill window, a wholesale one by its slip): the
// same batch added again would merge into the returned line, and is refused;
// the line, its return, the bill and the batch stay as they were.
TEST_F(ReturnCasesTest, AnEqualLineAddedToAReturnedLineIsRefused)
{
    const struct
    {
        const char *window;
        QString party;
        std::function<void(ReturnCasesTest &, const QString &type, const QString &number,
                           const QString &slip)>
            showAgain;
    } cases[] = {
        {"FrmSales", Sequence::kDoctor,
         [](ReturnCasesTest &t, const QString &type, const QString &number, const QString &) {
             QWidget *oldBill = t.desk.open(QStringLiteral("FrmOldBill"));
             ASSERT_TRUE(t.desk.chooseEntry(oldBill, "CmbBillType", type));
             t.desk.key(Qt::Key_Tab);
             ASSERT_TRUE(t.desk.typeInto(oldBill, "CmbBillNo", number));
             ASSERT_TRUE(t.desk.press(oldBill, "CmdShow"));
         }},
        {"FrmSalesH", Sequence::kCustomer,
         [](ReturnCasesTest &t, const QString &, const QString &, const QString &slip) {
             QWidget *bill = t.desk.open(QStringLiteral("FrmSalesH"));
             ASSERT_TRUE(t.desk.press(bill, "CmdNewS"));
             ASSERT_TRUE(t.desk.typeInto(bill, "TxtIssueSlip", slip));
             t.desk.key(Qt::Key_Tab);
         }},
    };
    buy(shop, today, QStringLiteral("SYP"), QStringLiteral("C20"), QStringLiteral("C1"), 40,
        today.addYears(1));
    double stock = 40;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        desk.startStep();
        QWidget *bill = desk.open(QLatin1String(c.window));
        ASSERT_TRUE(desk.press(bill, "CmdNewS"));
        ASSERT_TRUE(desk.typeInto(bill, "CmbCustomer", c.party));
        desk.key(Qt::Key_Tab);
        ASSERT_TRUE(desk.pickFromList(bill, "TxtDescription", "ItemListView", "COUGH", 0));
        ASSERT_TRUE(desk.typeInto(bill, "TxtQuantity", "5"));
        ASSERT_TRUE(desk.press(bill, "CmdAdd"));
        ASSERT_TRUE(desk.press(bill, "CmdPrint"));
        const QString slip = CounterDesk::shownText(bill, "TxtIssueSlip");
        const QStringList sold =
            read(QStringLiteral("SELECT BillType, BillNo FROM Sales WHERE IssueSlipNo = %1").arg(slip));
        ASSERT_EQ(sold.size(), 1) << desk.told().join(" / ").toStdString();
        const QString type = sold[0].section('|', 0, 0);
        const QString number = sold[0].section('|', 1);

        QWidget *returns = desk.open(QStringLiteral("frmCustReplacement"));
        ASSERT_TRUE(desk.pickFromList(returns, "txtPatient", "patientListView", number, 0));
        ASSERT_TRUE(desk.pickGridRow(returns, "MSGrid", 0));
        ASSERT_TRUE(desk.typeInto(returns, "TxtQuantity", "2"));
        ASSERT_TRUE(desk.press(returns, "CmdOK"));
        stock -= 3;
        // The line, its return and the batch.
        const auto figures = [&] {
            return read("SELECT Quantity FROM SaleItems WHERE IssueSlipNo = " + slip)
                   + read("SELECT Quantity FROM Cust_Replacement WHERE IssueSlipNo = " + slip)
                   + read("SELECT Quantity FROM LocationItem WHERE BatchNo = 'C1'");
        };
        ASSERT_EQ(figures(), (QStringList{"5", "2", QString::number(stock)}))
            << desk.told().join(" / ").toStdString();
        const QStringList before = read("SELECT * FROM SaleItems") + read("SELECT * FROM Sales");
        expectNoFaults();

        c.showAgain(*this, type, number, slip);
        QWidget *shown = desk.openWindow(QLatin1String(c.window));
        ASSERT_TRUE(shown);
        ASSERT_EQ(CounterDesk::shownText(shown, "TxtIssueSlip"), slip);
        ASSERT_EQ(CounterDesk::linesShown(shown, "MSGrid"), 1);
        desk.startStep();
        ASSERT_TRUE(desk.pickFromList(shown, "TxtDescription", "ItemListView", "COUGH", 0));
        ASSERT_EQ(CounterDesk::shownText(shown, "txtBatchNo"), "C1");
        ASSERT_TRUE(desk.typeInto(shown, "TxtQuantity", "3"));
        ASSERT_TRUE(desk.press(shown, "CmdAdd"));
        EXPECT_TRUE(desk.told().contains("This line has returns and cannot be changed."))
            << desk.told().join(" / ").toStdString();
        EXPECT_EQ(figures(), (QStringList{"5", "2", QString::number(stock)}));
        EXPECT_EQ(read("SELECT * FROM SaleItems") + read("SELECT * FROM Sales"), before);
        expectNoFaults();
    }
}

// A purchase from MEDI DISTRIBUTORS with a return of 4, its supplier then
// typed over to ZEN PHARMA in the purchase window: the return goes with it,
// and the return window lists it under ZEN PHARMA with its purchase's
// invoice and item.
TEST_F(ReturnCasesTest, APurchasesSupplierTypedOverTakesItsReturns)
{
    QWidget *purchase = desk.open(QStringLiteral("FrmPurchase"));
    ASSERT_TRUE(desk.press(purchase, "CmdNewP"));
    ASSERT_TRUE(desk.typeInto(purchase, "CmbSupplier", Sequence::kSupplier));
    desk.key(Qt::Key_Tab);
    ASSERT_TRUE(desk.typeInto(purchase, "txtInvNo", "INV-77"));
    desk.key(Qt::Key_Tab);
    // Every item, not only those bought from the supplier before.
    ASSERT_TRUE(desk.focusOn(purchase, "chkAll"));
    desk.key(Qt::Key_Space);
    ASSERT_TRUE(desk.pickFromList(purchase, "TxtDescription", "ItemListView", "COUGH", 0));
    ASSERT_TRUE(desk.typeInto(purchase, "txtBatchNo", "N77"));
    ASSERT_TRUE(desk.focusOn(purchase, "DTPExp"));
    QTest::keyClicks(desk.focused(), QStringLiteral("6-%1").arg(today.year() + 2));
    ASSERT_TRUE(desk.typeInto(purchase, "TxtQuantity", "10"));
    ASSERT_TRUE(desk.typeInto(purchase, "TxtMRP", "40"));
    ASSERT_TRUE(desk.typeInto(purchase, "TxtRate", "25"));
    ASSERT_TRUE(desk.press(purchase, "CmdAdd"));
    ASSERT_TRUE(desk.press(purchase, "cmdSave"));
    ASSERT_EQ(read("SELECT SName, InvNo FROM Purchase"),
              QStringList{Sequence::kSupplier + "|INV-77"})
        << desk.told().join(" / ").toStdString();

    QWidget *returns = desk.open(QStringLiteral("frmCompReplacement"));
    ASSERT_TRUE(desk.typeInto(returns, "CmbCustomer", Sequence::kSupplier));
    ASSERT_TRUE(desk.pickFromList(returns, "TxtDescription", "ItemListView", "COUGH", 0));
    ASSERT_TRUE(desk.typeInto(returns, "TxtQuantity", "4"));
    ASSERT_TRUE(desk.press(returns, "CmdOK"));
    ASSERT_EQ(read("SELECT Supplier, IssueSlipNo, Batch, Quantity FROM Comp_Replacement"),
              QStringList{Sequence::kSupplier + "|INV-77|N77|4"});
    expectNoFaults();

    purchase = desk.open(QStringLiteral("FrmPurchase"));
    ASSERT_TRUE(desk.typeInto(purchase, "CmbSupplier", "ZEN PHARMA"));
    desk.key(Qt::Key_Tab);
    EXPECT_EQ(read("SELECT SName, InvNo FROM Purchase"), QStringList{"ZEN PHARMA|INV-77"});
    EXPECT_EQ(read("SELECT Supplier, IssueSlipNo, Batch, Quantity FROM Comp_Replacement"),
              QStringList{"ZEN PHARMA|INV-77|N77|4"});
    expectNoFaults();

    // The return list of each supplier, as the return window shows it.
    returns = desk.open(QStringLiteral("frmCompReplacement"));
    const auto listed = [&](const QString &supplier) {
        desk.typeInto(returns, "CmbCustomer", supplier);
        settle();
        return listRows(returns, "ListView2").filter(QStringLiteral("N77"));
    };
    const QStringList zen = listed("ZEN PHARMA");
    ASSERT_EQ(zen.size(), 1);
    for (const char *field : {"INV-77", "COUGH SYRUP", "N77"})
        EXPECT_TRUE(zen[0].contains(QLatin1String(field))) << field << " in " << zen[0].toStdString();
    EXPECT_TRUE(listed(Sequence::kSupplier).isEmpty());
    expectNoFaults();
}

} // namespace
