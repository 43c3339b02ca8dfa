/*
 * Checks which window a ledger document opens in, whether it can be changed there, and what the
 * user is asked or told on the way. The fixture stores the documents and registers the real
 * windows; each test hands documents to a DocumentOpener through open() or openIn(), then reads
 * the boxes of the window found in the shared WindowRegistry. ScriptedMessages records the
 * questions and messages, and an answer has to be scripted before the step that asks. The tests
 * run through tables of cases, and a case that opened a window deletes it at its end.
 */
#include "books/DocumentOpener.h"

#include "widgets/InputFilter.h"
#include "widgets/TypeAheadList.h"
#include "widgets/WindowRegistry.h"
#include "purchasing/FrmPurchase.h"
#include "sales/FrmSales.h"
#include "sales/SalesFixture.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "vouchers/frmPayment.h"
#include "wholesale/FrmSalesH.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

const QDate kMarch5(2026, 3, 5);

// The retail bill R/142 of slip 42 (two lines); on slip 43 a TAX bill the
// retail window numbered R/142 too; the wholesale window's TAX bills W/7 and
// W/8 on slips 44 and 45; purchases 106 and 107 of Medi Distributors; the
// bill, purchase and payment windows registered as the program has them.
class DocumentOpenerTest : public SalesFixture, public ::testing::Test
{
protected:
    DocumentOpenerTest()
    {
        retailSeries();
        addBill42();
        addParacetamol();
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Rent', 'Expenses (Indirect/Admn.)'),"
             " ('Cash', 'Cash-in-hand'), ('Medi Distributors', 'Sundry Creditors'),"
             " ('Bharat Traders', 'Sundry Debtors')");
        for (qint64 slip : {43, 44, 45})
            addSlip(slip, slip == 43 ? QStringLiteral("DR SHARMA") : QStringLiteral("Bharat Traders"));
        // All three rows are TAX bills, but 43 holds a time of day in FormDate where 44 and 45
        // hold a date. The cases below expect 43 in FrmSales and the other two in FrmSalesH.
        exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, FormDate) VALUES"
             " (43, 'TAX', 'R/142', '2026-03-05', '11:40:00 AM'),"
             " (44, 'TAX', 'W/7', '2026-03-05', '2026-03-05'),"
             " (45, 'TAX', 'W/8', '2026-03-05', '2026-03-05')");
        // Each purchase is a row in both tables under one PID. No 108 is added, which the case of
        // a purchase no longer stored relies on.
        exec("INSERT INTO PurchaseMaster (PID, PDate, SName) VALUES"
             " (106, '2026-03-01', 'Medi Distributors'), (107, '2026-03-02', 'Medi Distributors')");
        exec("INSERT INTO Purchase (PID, PDate, SName, InvNo, NetAmount) VALUES"
             " (106, '2026-03-01', 'Medi Distributors', 'M-6', 0),"
             " (107, '2026-03-02', 'Medi Distributors', 'M-7', 0)");

        // The registry is one instance shared by the whole test program, so entries left by
        // another test are dropped before these are added. The factories capture this and use
        // m_state, so they must not outlive the fixture.
        WindowRegistry &windows = WindowRegistry::instance();
        windows.clear();
        windows.add(QStringLiteral("FrmSales"), [this] { return new FrmSales(m_state); });
        windows.add(QStringLiteral("FrmSalesH"), [this] { return new FrmSalesH(m_state); });
        windows.add(QStringLiteral("FrmPurchase"), [this] { return new FrmPurchase(m_state); });
        windows.add(QStringLiteral("frmPayment"), [this] { return new frmPayment(m_state); });
    }
    // The windows go first, while the m_state and database they were made with are still there.
    // The registry is cleared last because the loop finds the windows through it. A name with no
    // window open gives null, which delete accepts.
    ~DocumentOpenerTest() override
    {
        for (const char *name : {"FrmSales", "FrmSalesH", "FrmPurchase", "frmPayment"})
            delete opened(name);
        WindowRegistry::instance().clear();
    }

    static QWidget *opened(const char *name)
    {
        return WindowRegistry::instance().find(QLatin1String(name));
    }

    // A new DocumentOpener serves each call, so no opener object is carried from one opening to
    // the next. The braces fill in the document, the account and the day, the day being kMarch5
    // for all cases.
    void open(const DocumentLinks::Options &options, const Postings::Document &document,
              const QString &account = {})
    {
        DocumentOpener(db(), options).open({document, account, kMarch5});
        settle();
    }
    // Opens the document and gives the window of that name, where it opened.
    QWidget *openIn(const char *window, const DocumentLinks::Options &options,
                    const Postings::Document &document, const QString &account = {})
    {
        // The window name is only where the result is looked for. The opener is not told it, so a
        // document that went to another window comes back as null.
        open(options, document, account);
        return opened(window);
    }

    // The record of questions runs on through a test, so a case notes its size first and compares
    // what came after: with two recorded before, mid(2) starts at the third.
    QStringList askedSince(int before) const { return m_messages.asked().mid(before); }

    static DocumentLinks::Options readOnly()
    {
        DocumentLinks::Options options;
        options.readOnly = true;
        return options;
    }

    ScriptedMessages m_messages;
};

} // namespace

// Each case names the window it expects and checks the boxes with its own function. The sale cases
// show that the number alone does not pick the document: RETAIL R/142 must give slip 42 and TAX
// R/142 slip 43. Nor does the type alone pick the window, as TAX R/142 belongs in FrmSales and TAX
// W/7 in FrmSalesH.
TEST_F(DocumentOpenerTest, EachDocumentOpensInItsWindowReadOnlyWhereAsked)
{
    const struct
    {
        const char *what;
        DocumentLinks::Options options;
        Postings::Document document;
        const char *account;
        const char *window;
        std::function<void(QWidget *)> shows;
    } cases[] = {
        {"a purchase, read-only", readOnly(), {"Purchase", "Purchase", "106"}, "", "FrmPurchase",
         [](QWidget *purchase) {
             EXPECT_EQ(text(purchase, "TxtPID"), "106");
             EXPECT_EQ(text(purchase, "txtInvNo"), "M-6");
             // FramP is what read-only turns off in the purchase window. The next case expects it
             // on for 107, so this check cannot pass on a frame that is off anyway.
             EXPECT_FALSE(enabled(purchase, "FramP"));
         }},
        {"a purchase", {}, {"Purchase", "Purchase", "107"}, "", "FrmPurchase",
         [](QWidget *purchase) {
             EXPECT_EQ(text(purchase, "TxtPID"), "107");
             EXPECT_TRUE(enabled(purchase, "FramP"));
         }},
        {"a retail bill, read-only", readOnly(), {"Sale", "RETAIL", "R/142"}, "DR SHARMA",
         "FrmSales",
         [](QWidget *sale) {
             EXPECT_EQ(text(sale, "TxtIssueSlip"), "42");
             EXPECT_EQ(text(sale, "txtPatient"), "RAM");
             for (const char *off :
                  {"TxtIssueSlip", "TxtBillNo", "DTPDate", "DtpCForm", "CmdAdd", "CmdDelete",
                   "CmdPrint"})
                 EXPECT_FALSE(enabled(sale, off)) << off;
             EXPECT_TRUE(enabled(sale, "CmdNewS")) << "the way back to billing";
         }},
        {"a TAX bill the retail window sold", {}, {"Sale", "TAX", "R/142"}, "DR SHARMA",
         "FrmSales",
         [](QWidget *sale) {
             EXPECT_EQ(text(sale, "TxtIssueSlip"), "43");
             EXPECT_TRUE(enabled(sale, "CmdAdd"));
             EXPECT_TRUE(enabled(sale, "TxtBillNo"));
         }},
        {"a TAX bill the wholesale window sold, read-only", readOnly(), {"Sale", "TAX", "W/7"},
         "Bharat Traders", "FrmSalesH",
         [](QWidget *wholesale) {
             EXPECT_EQ(text(wholesale, "TxtIssueSlip"), "44");
             EXPECT_EQ(text(wholesale, "TxtBillNo"), "W/7");
             for (const char *off : {"TxtBillNo", "DTPDate", "CmdAdd", "CmdDelete", "CmdPrint"})
                 EXPECT_FALSE(enabled(wholesale, off)) << off;
         }},
        {"a payment's list", {}, {"Payment", "Payment", "100001"}, "Rent", "frmPayment",
         [](QWidget *payment) {
             // A payment opens here as a list by account and day, not by its number: the account
             // given is filled in and locked, and the day is the one open() passes.
             EXPECT_EQ(text(payment, "CmbCustomer"), "Rent");
             EXPECT_FALSE(enabled(payment, "CmbCustomer"));
             EXPECT_EQ(text(payment, "CmbCriteria"), "Date Wise");
             EXPECT_EQ(child<QDateEdit>(payment, "DTPDate")->date(), kMarch5);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget *window = openIn(c.window, c.options, c.document, QLatin1String(c.account));
        ASSERT_NE(window, nullptr);
        c.shows(window);
        // FrmPurchase and FrmSales each come up twice in the table. Without the delete the second
        // case would meet the window the first left open, and that one was read-only.
        delete window;
        settle();
    }
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
    EXPECT_TRUE(m_messages.asked().isEmpty()) << m_messages.asked().join('|').toStdString();
}

// The bill stays read-only until New Invoice starts another, or a bill is
// opened to be changed; New Invoice keeps off what it turns off itself.
TEST_F(DocumentOpenerTest, ABillReadOnlyUntilNewInvoiceOrAnOpeningToChange)
{
    const struct
    {
        const char *window;
        Postings::Document bill;
        QList<const char *> strip;
    } cases[] = {
        {"FrmSales", {"Sale", "RETAIL", "R/142"}, {"TxtIssueSlip", "DTPDate", "DtpCForm"}},
        {"FrmSalesH", {"Sale", "TAX", "W/7"}, {"TxtIssueSlip", "DTPDate"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        QWidget *window = openIn(c.window, readOnly(), c.bill);
        ASSERT_NE(window, nullptr);
        // Without this the checks after New Invoice would also pass on a window that was open to
        // change from the start.
        ASSERT_FALSE(enabled(window, "CmdAdd"));

        click(window, "CmdNewS");
        settle();
        for (const char *on : c.strip)
            EXPECT_TRUE(enabled(window, on)) << on;
        for (const char *on : {"CmdAdd", "CmdDelete", "CmdPrint"})
            EXPECT_TRUE(enabled(window, on)) << on;
        EXPECT_FALSE(enabled(window, "TxtBillNo")) << "a new bill's number is the series'";

        open(readOnly(), c.bill);
        EXPECT_FALSE(enabled(window, "CmdPrint"));
        // Opening to change lifts the read-only state but not what New Invoice turned off, so
        // TxtBillNo stays off here, although a FrmSales newly opened to change has it on.
        open({}, c.bill);
        EXPECT_TRUE(enabled(window, "CmdPrint"));
        EXPECT_TRUE(enabled(window, "TxtIssueSlip"));
        EXPECT_FALSE(enabled(window, "TxtBillNo")) << "as New Invoice left it";
        delete window;
        settle();
    }
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

TEST_F(DocumentOpenerTest, ARowThatOpensNothingSaysSo)
{
    // Journal is left out of these kinds, so a journal row has nothing to open; the other cases
    // keep the default kinds.
    DocumentLinks::Options fourKinds;
    fourKinds.kinds = {"Purchase", "Payment", "Sale", "Receipt"};
    const struct
    {
        const char *what;
        DocumentLinks::Options options;
        Postings::Document document;
        QString message = QStringLiteral("Data not available");
    } cases[] = {
        {"a sale return", {}, {"Sale", "Sale Return", "RETAIL R/142"},
         "A sale return opens from the sale return window."},
        {"a stock row", {}, {"", "", "TAB"}},
        {"a bill no longer stored", readOnly(), {"Sale", "RETAIL", "R/999"}},
        {"a purchase no longer stored", {}, {"Purchase", "Purchase", "108"}},
        {"a kind the list leaves", fourKinds, {"Journal", "Journal", "100004"}},
        {"a voucher whose window is not there", {}, {"Receipt", "Receipt", "100002"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Marks where this case's messages begin. Comparing the rest with a list of one demands
        // exactly one message, neither silence nor a second one.
        const int shown = m_messages.shown().size();
        open(c.options, c.document, QStringLiteral("Rent"));
        EXPECT_EQ(m_messages.shown().mid(shown), QStringList{c.message});
    }
    for (const char *name : {"FrmSales", "FrmSalesH", "FrmPurchase", "frmPayment"})
        EXPECT_EQ(opened(name), nullptr) << name;
}

// A box changed since the document was opened: "Want To Continue..." before
// another is put in its place; No leaves the window as it was, and a window
// holding nothing unsaved is not asked.
TEST_F(DocumentOpenerTest, WantToContinueBeforeABoxChangedIsWrittenOver)
{
    const struct
    {
        const char *window;
        Postings::Document first, second;
        const char *box, *typed;
        const char *shows; // a box naming the document shown
        QString firstShown, secondShown;
    } cases[] = {
        {"FrmSales", {"Sale", "RETAIL", "R/142"}, {"Sale", "TAX", "R/142"}, "txtPatient", "SITA",
         "TxtIssueSlip", "42", "43"},
        {"FrmSalesH", {"Sale", "TAX", "W/7"}, {"Sale", "TAX", "W/8"}, "TxtOctroi", "25",
         "TxtIssueSlip", "44", "45"},
        {"FrmPurchase", {"Purchase", "Purchase", "106"}, {"Purchase", "Purchase", "107"},
         "txtInvNo", "M-60", "TxtPID", "106", "107"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        const int before = m_messages.asked().size();
        QWidget *window = openIn(c.window, {}, c.first);
        ASSERT_NE(window, nullptr);
        open({}, c.first);
        ASSERT_TRUE(askedSince(before).isEmpty()) << "nothing was changed";

        type(window, c.box, QLatin1String(c.typed));
        // The answer is scripted first because the question comes up inside open(). The typed text
        // survives a No, so the same opening asks again below, and with Yes the purchase case goes
        // from 106 to 107.
        m_messages.answer(Answer::No);
        open({}, c.second);
        EXPECT_EQ(askedSince(before), QStringList{"Want To Continue..."});
        EXPECT_EQ(text(window, c.shows), c.firstShown);
        EXPECT_EQ(text(window, c.box), c.typed) << "No leaves it as it was";

        m_messages.answer(Answer::Yes);
        open({}, c.second);
        EXPECT_EQ(text(window, c.shows), c.secondShown);
        // Two questions in all, one answered No and one Yes. This third opening adds none, because
        // a document just put in place counts as unchanged.
        open({}, c.first);
        EXPECT_EQ(askedSince(before).size(), 2) << "the document opened holds no change";
        EXPECT_EQ(text(window, c.shows), c.firstShown);
        delete window;
        settle();
    }
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

// A bill's lines are stored as they are added, but the bill is posted only
// by its save: until then another bill is put in its place only after
// "Want To Continue...".
TEST_F(DocumentOpenerTest, ALineAddedCountsUntilTheBillIsSaved)
{
    InputFilter::install();
    const struct
    {
        const char *window;
        Postings::Document bill, next;
        QString slip, nextSlip;
    } cases[] = {
        {"FrmSales", {"Sale", "RETAIL", "R/142"}, {"Sale", "TAX", "R/142"}, "42", "43"},
        {"FrmSalesH", {"Sale", "TAX", "W/7"}, {"Sale", "TAX", "W/8"}, "44", "45"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        const int before = m_messages.asked().size();
        QWidget *sale = openIn(c.window, {}, c.bill);
        ASSERT_NE(sale, nullptr);
        ASSERT_TRUE(activate(sale));

        typeAhead(sale, "TxtDescription", "PARA");
        auto *item = child<QLineEdit>(sale, "TxtDescription");
        auto *items = child<TypeAheadList>(sale, "ItemListView");
        // The list must be up before the keys are sent: the first Return goes to the box, the
        // second to the list, to pick the item found for PARA.
        ASSERT_TRUE(items->isVisible());
        QTest::keyClick(item, Qt::Key_Return);
        QTest::keyClick(items, Qt::Key_Return);
        settle();
        type(sale, "TxtQuantity", QStringLiteral("1"));
        // Counted just before the click, so that lines + 1 holds whatever number of lines the bill
        // had.
        const int lines = gridRows(sale, "MSGrid").size();
        click(sale, "CmdAdd");
        settle();
        ASSERT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
        ASSERT_EQ(gridRows(sale, "MSGrid").size(), lines + 1);

        // Nothing is typed after the line is added, so the question comes although the line is
        // already in the grid. No must leave slip 42, or 44 in FrmSalesH, in place.
        m_messages.answer(Answer::No);
        open({}, c.next);
        EXPECT_EQ(askedSince(before), QStringList{"Want To Continue..."});
        EXPECT_EQ(text(sale, "TxtIssueSlip"), c.slip);

        // CmdPrint saves the bill as well as asking about paper. No declines the printing only, as
        // the next opening then goes through without a question.
        m_messages.answer(Answer::No); // "Want to Print?"
        click(sale, "CmdPrint");
        settle();
        ASSERT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
        open({}, c.next);
        EXPECT_EQ(askedSince(before), QStringList({"Want To Continue...", "Want to Print?"}));
        EXPECT_EQ(text(sale, "TxtIssueSlip"), c.nextSlip);
        delete sale;
        settle();
    }
}
