/*
 * Works the payment window as a user would: it is opened through WindowRegistry, its controls are
 * found by object name, typed into and clicked, and then the captions, messages and stored rows
 * are checked. The fixture registers the window's factory and takes the window, the factory and
 * any report previews away again at the end. pay() enters a whole voucher, in an order the window
 * depends on. Answers to questions are queued in m_messages before the click that raises them,
 * because the question is put while the click is being handled. Stored rows are read back from the
 * same database the window writes to.
 */
#include "VouchersFixture.h"

#include "widgets/ClassFlexGrid.h"
#include "widgets/OpenedWithValues.h"
#include "widgets/PagedList.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowRegistry.h"
#include "support/WindowProbe.h"
#include "support/XlsxReader.h"
#include "vouchers/VoucherLinks.h"
#include "vouchers/frmPayment.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

class frmPaymentTest : public VouchersFixture
{
protected:
    frmPaymentTest()
    {
        // The factory below passes m_state on when the window is built, so the mode has to be set
        // before open().
        m_state.BusinessMode = QStringLiteral("WHOLESALE");
        // The window's export goes below this folder; the first test reads its workbook from
        // there.
        appState().AppFolder = m_folder.path();
        // Reports success without opening anything, so an export runs to its end inside the test.
        ClassFlexGrid::setOpener([](const QString &) { return true; });
        // The registry is one instance for the whole test program. A factory left by another test
        // would hold a pointer to a fixture that is gone.
        WindowRegistry::instance().clear();
        WindowRegistry::instance().add(QStringLiteral("frmPayment"),
                                       [this] { return new frmPayment(m_state); });
    }
    // The window goes first, while the state and the database it was built on still exist. The
    // registry is emptied next, because its factory captures this fixture.
    ~frmPaymentTest() override
    {
        delete WindowRegistry::instance().find(QStringLiteral("frmPayment"));
        WindowRegistry::instance().clear();
        ClassFlexGrid::setOpener({});
        // A preview left over could be counted by previews() in a later test. topLevelWidgets()
        // returns a copy of the list, so deleting while walking it does not disturb the loop.
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreview *>(shown))
                delete shown;
    }

    // Gives null when the registry returns no window or one of another type.
    frmPayment *open()
    {
        auto *window = qobject_cast<frmPayment *>(
            WindowRegistry::instance().open(QStringLiteral("frmPayment")));
        settle();
        return window;
    }

    // Picks an account from a list as the user does.
    static void pick(QWidget *window, const char *list, const QString &name)
    {
        // setCurrentIndex() alone does not emit activated(), which Qt reserves for a choice made
        // by the user, so the signal is sent by hand. A name that is not in the list gives index
        // -1 and leaves nothing chosen.
        auto *box = child<QComboBox>(window, list);
        box->setCurrentIndex(box->findText(name));
        emit box->activated(box->currentIndex());
        settle();
    }

    static void leave(QWidget *window, const char *name)
    {
        // The event is sent straight to the control, so the result does not hang on which window
        // the desktop has made active.
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(child<QWidget>(window, name), &event);
    }

    // Pays `amount` to 'Zen' from `from` as typed into the window.
    void pay(QWidget *window, const QString &amount, const QString &from)
    {
        child<QDateEdit>(window, "DTPDate")->setDate(march5());
        pick(window, "CmbCustomer", QStringLiteral("Zen"));
        type(window, "TxtAmount", amount);
        // The list is entered, picked from and left in the order a user causes these events. The
        // amount has to be typed before, because leaving copies whatever stands in its box at that
        // moment.
        focusIn(window, "CmbCustomerCr");
        pick(window, "CmbCustomerCr", from);
        leave(window, "CmbCustomerCr"); // leaving the list copies the amount
        type(window, "TxtRemarks", QStringLiteral("March bill"));
        click(window, "CmdAdd");
        settle();
    }

    static QStringList listed(QWidget *window)
    {
        // Column 1 holds the voucher number and column 3 the amount, giving lines such as
        // "100000|1500".
        PagedListModel *grid = child<PagedList>(window, "Grid")->list();
        QStringList rows;
        for (int r = 0; r < grid->dataRowCount(); ++r)
            rows << grid->value(r, 1).toString() + QLatin1Char('|') + grid->value(r, 3).toString();
        return rows;
    }

    static QStringList statement(QWidget *window)
    {
        // Text 2 is the kind of line and text 7 the balance after it, so a wrong sign or order
        // shows in every later line.
        auto *list = child<QTreeWidget>(window, "ListView1");
        QStringList lines;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            lines << list->topLevelItem(i)->text(2) + QLatin1Char('|')
                         + list->topLevelItem(i)->text(7);
        return lines;
    }

    // Counts visible previews only; one that was closed but still exists is left out.
    static QList<ReportPreview *> previews()
    {
        QList<ReportPreview *> found;
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<ReportPreview *>(shown); preview && preview->isVisible())
                found << preview;
        return found;
    }

    QTemporaryDir m_folder;
};

// Stands in for the purchase window: notes the purchases it is asked to show.
class PurchaseWindowStandIn : public QWidget, public OpenedWithValues
{
public:
    // The list belongs to the test and is held by reference, so it must outlive this window.
    explicit PurchaseWindowStandIn(QList<QVariantMap> &handed) : m_handed(handed) {}
    // The keys under which this window accepts values, here the supplier and the invoice.
    QList<QLatin1String> valuesTaken() const override
    {
        return {OpenValue::PurchaseSupplier, OpenValue::PurchaseInvoice};
    }
    // Adds one map per call, so the list shows how often the window was asked and in what order.
    void openWith(const QVariantMap &values) override { m_handed << values; }

private:
    QList<QVariantMap> &m_handed;
};

} // namespace

TEST_F(frmPaymentTest, SavesAPaymentAndShowsThePartysStatement)
{
    // Gives the party something owed, so that the payment has a balance to reduce in the
    // statement.
    purchase(QStringLiteral("Zen"), QDate(2026, 3, 1), QStringLiteral("INV-7"), 5000, 41);
    frmPayment *window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Payment");
    EXPECT_EQ(text(window, "TxtRecieptNo"), "100000");
    // Its "&Print " takes the next letter: P is a caption's made before it.
    EXPECT_EQ(text(window, "CmdPrint"), "P&rint ");

    m_messages.answer(Answer::Yes); // 'Cash' goes below nothing
    pay(window, QStringLiteral("1500"), QStringLiteral("Cash"));
    EXPECT_EQ(m_messages.plainAsked(),
              QStringList{" Cash Balabce is Going Negative ( Rs. -1500 ) \n"
                          " Would You Like to Continue?  "});
    EXPECT_EQ(m_messages.shown(), QStringList());
    EXPECT_EQ(storedPayments(), QStringList{"100000|2026-03-05|Zen|1500|March bill"});
    expectBooksBalance(db());
    // Ready for the next payment to the same party.
    EXPECT_EQ(text(window, "TxtRecieptNo"), "100001");
    EXPECT_EQ(text(window, "CmbCustomer"), "Zen");
    EXPECT_EQ(text(window, "TxtAmount"), "");
    EXPECT_EQ(text(window, "CmdAdd"), "&Save");
    EXPECT_EQ(text(window, "CmdPrint"), "&Print");
    EXPECT_EQ(listed(window), QStringList{"100000|1500"});
    // The balance runs on from line to line: 0, then 0 + 5000 = 5000, then 5000 - 1500 = 3500. The
    // labels below repeat it as totals, 5000 on one side and 1500 on the other, with 3500 left as
    // "Dr".
    EXPECT_EQ(statement(window),
              QStringList({"Opening Balance|0", "PURCHASE|5000", "PAYMENT|3500"}));
    EXPECT_EQ(text(window, "lblAcc"), "Sundry Creditors");
    EXPECT_EQ(text(window, "lblDr"), "5000");
    EXPECT_EQ(text(window, "lblCr"), "1500");
    EXPECT_EQ(text(window, "lblClBal"), "3500");
    EXPECT_EQ(text(window, "lblDC"), "Dr");

    // In the add state the print button writes the statement shown.
    click(window, "CmdPrint");
    settle();
    const XlsxReader sheet(m_folder.filePath(QStringLiteral("Excel Files/Report1.xlsx")));
    QStringList written;
    // Sheet rows count from 1, and lastRow() is itself a row to read.
    for (int r = 1; r <= sheet.lastRow(); ++r)
        written << sheet.row(r).join(QLatin1Char('|'));
    // Joined into one text because the checks ask only that the words occur, not in which cell.
    const QString all = written.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains("Details of Zen")) << all.toStdString();
    EXPECT_TRUE(all.contains("Opening Balance")) << all.toStdString();
    EXPECT_TRUE(all.contains("INV-7")) << all.toStdString();
    EXPECT_TRUE(all.contains("100000")) << all.toStdString();
}

TEST_F(frmPaymentTest, OpensAStoredVoucherForUpdatingAndPrintsItsCheque)
{
    frmPayment *window = open();
    m_messages.answer(Answer::Yes);
    pay(window, QStringLiteral("1500"), QStringLiteral("Cash"));
    ASSERT_EQ(count("Payment"), 1);

    // The window already open is used again, not a second one, which is why the returned pointer
    // is compared with `window`.
    ASSERT_EQ(VoucherLinks::openVoucher(QStringLiteral("Payment"), 100000), window);
    settle();
    EXPECT_TRUE(window->isUpdating());
    EXPECT_EQ(text(window, "CmbCustomer"), "Zen");
    EXPECT_EQ(text(window, "CmbCustomerCr"), "Cash");
    EXPECT_EQ(text(window, "TxtAmount"), "1500");
    EXPECT_EQ(text(window, "TxtRemarks"), "March bill");
    EXPECT_EQ(text(window, "CmdAdd"), "&Update");
    EXPECT_EQ(text(window, "CmdExit"), "&Cancel");
    // The button's work follows the state: for a loaded voucher it prints the cheque, for a new
    // one it exports the statement.
    EXPECT_EQ(text(window, "CmdPrint"), "&Print Cheque");

    // A cheque of less than a rupee is refused; the voucher's cheque shows.
    type(window, "TxtAmount", QStringLiteral("0.5"));
    click(window, "CmdPrint");
    EXPECT_EQ(m_messages.lastShown(), "Please Enter Valid Amount!");
    EXPECT_TRUE(previews().isEmpty());
    type(window, "TxtAmount", QStringLiteral("1500"));
    click(window, "CmdPrint");
    settle();
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews().first()->windowTitle(), "-::- Cheque Payment -::-");
    click(window, "CmdPrint"); // the same preview shows the cheque again
    settle();
    EXPECT_EQ(previews().size(), 1);

    // Another window asks before writing into the loaded voucher.
    const int asked = m_messages.asked().size();
    // No answer is queued for this question, and the scripted messages then answer No.
    VoucherLinks::openList(QStringLiteral("Payment"), QStringLiteral("Zen"), QDate(), "Date Wise",
                           false);
    EXPECT_EQ(m_messages.asked().mid(asked), QStringList{"Want To Continue..."});
    EXPECT_TRUE(window->isUpdating()) << "No leaves the window as it was";

    // Cancel: back to a new voucher, the party kept.
    click(window, "CmdExit");
    EXPECT_FALSE(window->isUpdating());
    EXPECT_EQ(text(window, "CmdExit"), "E&xit");
    // The loaded voucher still holds 100000, so the new one is offered the number after it.
    EXPECT_EQ(text(window, "TxtRecieptNo"), "100001");
    EXPECT_EQ(text(window, "CmbCustomer"), "Zen");
    EXPECT_EQ(text(window, "TxtAmount"), "");
    EXPECT_EQ(VoucherLinks::openVoucher(QStringLiteral("Receipt"), 1), nullptr)
        << "no receipt window yet";
}

// The last argument of openList() locks the party. Save and delete both reset the window, and each
// time the party must come back, still locked and with only its own vouchers listed.
TEST_F(frmPaymentTest, AnOpenerLocksThePartyThroughSavesAndDeletes)
{
    account(QStringLiteral("Ved"), QStringLiteral("Supplier"));
    // These rows are written without postings, so 'Bank' still stands at 0 and paying 40 from it
    // raises the balance question.
    exec(QStringLiteral("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt) VALUES"
                        " (100000, '2026-03-01', 'Zen', 100), (100001, '2026-03-02', 'Ved', 50)"));
    QWidget *window = VoucherLinks::openList(QStringLiteral("Payment"), QStringLiteral("Zen"),
                                             march5(), QStringLiteral("Date Wise"), true);
    ASSERT_NE(window, nullptr);
    settle();
    EXPECT_FALSE(enabled(window, "CmbCustomer"));
    EXPECT_EQ(text(window, "CmbCriteria"), "Date Wise");
    EXPECT_EQ(child<QDateEdit>(window, "DTPDate")->date(), march5());
    EXPECT_EQ(listed(window), QStringList{"100000|100"});

    m_messages.answer(Answer::Yes); // the balance question
    // A free number above the stored 100001, so the overwrite question stays away and the single
    // queued answer is enough.
    type(window, "TxtRecieptNo", QStringLiteral("100002"));
    type(window, "TxtAmount", QStringLiteral("40"));
    pick(window, "CmbCustomerCr", QStringLiteral("Bank"));
    leave(window, "CmbCustomerCr");
    click(window, "CmdAdd");
    settle();
    EXPECT_EQ(count("Payment"), 3);
    EXPECT_EQ(text(window, "CmbCustomer"), "Zen");
    EXPECT_FALSE(enabled(window, "CmbCustomer"));
    EXPECT_EQ(listed(window), QStringList({"100002|40", "100000|100"}));

    m_messages.answer(Answer::Yes); // "Want To Continue..."
    // The save has moved the box on to a new number, so the voucher to delete must be typed again.
    type(window, "TxtRecieptNo", QStringLiteral("100002"));
    click(window, "CmdDelete");
    settle();
    EXPECT_EQ(count("Payment"), 2);
    EXPECT_EQ(text(window, "CmbCustomer"), "Zen");
    EXPECT_EQ(listed(window), QStringList{"100000|100"});
    expectBooksBalance(db());
}

// A double click on a purchase line of the statement opens that purchase by
// the party and the line's invoice; the opening balance opens nothing.
TEST_F(frmPaymentTest, APurchaseLineOfTheStatementOpensItsPurchase)
{
    purchase(QStringLiteral("Zen"), QDate(2026, 3, 1), QStringLiteral("INV-7"), 5000, 41);
    // The blank before the invoice is deliberate: the purchase window is expected to receive
    // "INV-8" without it.
    purchase(QStringLiteral("Zen"), QDate(2026, 3, 2), QStringLiteral(" INV-8"), 700, 42);
    QList<QVariantMap> handed;
    WindowRegistry::instance().add(QStringLiteral("FrmPurchase"),
                                   [&handed] { return new PurchaseWindowStandIn(handed); });
    frmPayment *window = open();
    pick(window, "CmbCustomer", QStringLiteral("Zen"));
    auto *lines = child<QTreeWidget>(window, "ListView1");
    ASSERT_EQ(statement(window),
              QStringList({"Opening Balance|0", "PURCHASE|5000", "PURCHASE|5700"}));
    // The opening balance is double-clicked too; three lines are tried and only two purchases may
    // be handed over.
    for (int i = 0; i < lines->topLevelItemCount(); ++i) {
        // visualItemRect() is measured in the viewport, so the clicks below go to the viewport and
        // not to the list itself.
        const QPoint line = lines->visualItemRect(lines->topLevelItem(i)).center();
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, line);
        QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, line);
        settle();
    }
    QStringList opened;
    // QVariantMap keeps its keys sorted, which puts PurchaseInvoice before PurchaseSupplier in the
    // expected text.
    for (const QVariantMap &values : handed)
        opened << QStringList(values.keys()).join(',') + ": "
                      + values.value(OpenValue::PurchaseSupplier).toString() + '|'
                      + values.value(OpenValue::PurchaseInvoice).toString();
    EXPECT_EQ(opened, QStringList({"PurchaseInvoice,PurchaseSupplier: Zen|INV-7",
                                   "PurchaseInvoice,PurchaseSupplier: Zen|INV-8"}));
    // The fixture's destructor deletes only the payment window. This one refers to `handed` and
    // must go before that list does.
    delete WindowRegistry::instance().find(QStringLiteral("FrmPurchase"));
}
