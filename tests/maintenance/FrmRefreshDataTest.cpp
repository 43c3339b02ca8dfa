/*
 * Drives the refresh window through its widgets' names against a filled shop database, with a
 * script answering the message boxes. The fixture writes the rows and opens the window; the tests
 * then choose an option, set its criteria and click CmdRefresh. What a click did is read from the
 * messages recorded, the files in the Backup folder and the rows left. An answer has to be queued
 * before the click, because the question is asked and answered within it.
 */
#include "MaintenanceFixture.h"

#include "widgets/InputFilter.h"
#include "widgets/WindowRegistry.h"
#include "maintenance/FrmRefreshData.h"
#include "maintenance/MaintenanceWindows.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

class FrmRefreshDataTest : public MaintenanceFixture, public ::testing::Test
{
protected:
    // The rows go in before the window opens, so that its name list can hold Meena beside Dr.
    // D'Souza. Slip 3 has an item but no bill, so both rows of Sales belong to the other customer.
    // A fatal gtest assertion cannot stand in a constructor, hence EXPECT.
    FrmRefreshDataTest()
    {
        InputFilter::install();
        fillShop();
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (3, 'Meena', "
             "'2026-04-02')");
        exec("INSERT INTO SaleItems (IssueSlipNo, ItemCode, Quantity) VALUES (3, 'P100', 1)");
        m_window = new FrmRefreshData(m_state);
        EXPECT_TRUE(activate(m_window));
    }
    // The window goes while the message script and the database still exist. The QPointer is null
    // if the window was destroyed earlier, and deleting null does nothing.
    ~FrmRefreshDataTest() override { delete m_window; }

    void choose(const QString &option)
    {
        auto *box = child<QComboBox>(m_window, "CmbOption");
        box->setCurrentText(option);
    }
    QStringList safetyCopies()
    {
        return QDir(m_database.folder() + "/Backup").entryList(QDir::Files);
    }
    // Gives the names in the order they came in, not in screen order, so an expected list has to
    // follow the order of kCriteria.
    QStringList shownOf(const QStringList &names)
    {
        QStringList seen;
        for (const QString &name : names) {
            if (shown(m_window, name.toLatin1().constData()))
                seen << name;
        }
        return seen;
    }

    ScriptedMessages m_messages;
    QPointer<FrmRefreshData> m_window;
};

const QStringList kCriteria = {"Lbl1", "CmbCustomer", "Txt1", "DTP1", "Lbl2",
                               "DTP2", "Txt2",        "LblClient", "CmbClient"};

} // namespace

TEST_F(FrmRefreshDataTest, OpensOnAnEmptyOptionWithTheDatesOnToday)
{
    EXPECT_EQ(m_window->windowTitle(), "-::- Refresh Data -::-");
    EXPECT_EQ(text(m_window, "CmbOption"), "");
    // With no option chosen the customer box is already visible, though its label is not.
    EXPECT_EQ(shownOf(kCriteria), QStringList{"CmbCustomer"});
    for (const char *name : {"Label1", "CmbOption", "CmdRefresh", "CmdExit"})
        EXPECT_TRUE(shown(m_window, name)) << name;
    EXPECT_EQ(child<QDateEdit>(m_window, "DTP1")->date(), QDate::currentDate());
    EXPECT_EQ(child<QDateEdit>(m_window, "DTP2")->date(), QDate::currentDate());
    EXPECT_EQ(child<QDateEdit>(m_window, "DTP1")->displayFormat(), "dd-MMM-yyyy");
    // Registered under its name, as the hidden menu item opens it.
    registerMaintenanceWindows();
    EXPECT_TRUE(WindowRegistry::instance().has("FrmRefreshData"));
}

TEST_F(FrmRefreshDataTest, EachOptionShowsItsOwnCriteria)
{
    // The cases run one after another in the same window, so each also shows that the fields of
    // the option before it are hidden again. A text the window does not know leaves just Lbl1.
    const struct
    {
        const char *option;
        QStringList shown;
        const char *label1;
    } cases[] = {
        {"Client And Date Wise", {"Lbl1", "DTP1", "Lbl2", "DTP2", "LblClient", "CmbClient"},
         "From"},
        {"Customer Wise", {"Lbl1", "CmbCustomer"}, "Client Name"},
        {"Date Wise", {"Lbl1", "DTP1", "Lbl2", "DTP2"}, "From"},
        {"Estimate No. Wise", {"Lbl1", "Txt1", "Lbl2", "Txt2"}, "From"},
        {"Something", {"Lbl1"}, "From"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        choose(c.option);
        EXPECT_EQ(shownOf(kCriteria), c.shown);
        EXPECT_EQ(text(m_window, "Lbl1"), c.label1);
        if (c.shown.contains("Lbl2")) {
            EXPECT_EQ(text(m_window, "Lbl2"), "To");
        }
    }
    // The name lists: each slip's name once, in order.
    auto *customers = child<QComboBox>(m_window, "CmbCustomer");
    QStringList names;
    for (int i = 0; i < customers->count(); ++i)
        names << customers->itemText(i);
    EXPECT_EQ(names, QStringList({"Dr. D'Souza", "Meena"}));
}

TEST_F(FrmRefreshDataTest, RefusesAnEmptyOptionAndDoesNothingOnNoOrAnUnknownText)
{
    const QStringList before = everything();
    click(m_window, "CmdRefresh");
    EXPECT_EQ(m_messages.shown(), QStringList{"Please Choose Option First..."});
    EXPECT_EQ(m_messages.kinds(), QList<MessageKind>{MessageKind::Information});
    EXPECT_EQ(m_window->focusWidget(), child(m_window, "CmbOption"));

    choose("Customer Wise");
    child<QComboBox>(m_window, "CmbCustomer")->setCurrentText("Meena");
    click(m_window, "CmdRefresh"); // answered No
    EXPECT_EQ(m_messages.asked(), QStringList{"Really Want to continue..."});
    choose("Everything");
    click(m_window, "CmdRefresh");
    // Both counts still stand where the earlier clicks left them: an unknown option brings neither
    // a question nor a message.
    EXPECT_EQ(m_messages.asked().size(), 1);
    EXPECT_EQ(m_messages.shown().size(), 1);
    EXPECT_TRUE(safetyCopies().isEmpty());
    EXPECT_EQ(everything(), before);
}

TEST_F(FrmRefreshDataTest, YesCopiesTheDatabaseThenDeletesAndKeepsTheCriteria)
{
    choose("Customer Wise");
    // The blanks around the name do not hinder the match with CName 'Meena', and the box still
    // shows them afterwards.
    child<QComboBox>(m_window, "CmbCustomer")->setCurrentText(" Meena ");
    m_messages.answer(Answer::Yes);
    click(m_window, "CmdRefresh");
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.shown().join('\n').toStdString();
    EXPECT_EQ(safetyCopies().size(), 1);
    EXPECT_EQ(rows("SELECT count(*) FROM IssueSlips WHERE CName = 'Meena'"), QStringList{"0"});
    // The item row names no customer; it goes because its slip, number 3, was Meena's.
    EXPECT_EQ(rows("SELECT count(*) FROM SaleItems WHERE IssueSlipNo = 3"), QStringList{"0"});
    EXPECT_EQ(count("Sales"), 2); // the other customer's bills
    EXPECT_EQ(text(m_window, "CmbOption"), "Customer Wise");
    EXPECT_EQ(text(m_window, "CmbCustomer"), " Meena ");
}
