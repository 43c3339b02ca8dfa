/*
 * Drives the account group, ledger account and ship-to windows as a user would, finding widgets by
 * object name, typing, clicking and picking rows. Results are read from three places: the widgets,
 * the messages recorded by m_messages, and the tables themselves. Several tests make the database
 * fail on purpose, to check that a failure is shown and that neither the stored rows nor the typed
 * text is lost. Windows opened by name go through the single WindowRegistry shared by the whole
 * process, so the tests that fill it also clear it. Steps within a test depend on the window state
 * left by the steps before.
 */
#include "AccountsFixture.h"
#include "ListProbe.h"

#include "accounts/AccountsWindows.h"
#include "accounts/FrmLedgerEntry.h"
#include "accounts/FrmPartyAddresses.h"
#include "accounts/LedgerAccounts.h"
#include "accounts/frmNewGroup.h"
#include "widgets/OpenedWithValues.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"
#include "support/RefusedReads.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using AccountsWindowsTest = AccountsFixture;

} // namespace

// Uses no fixture, since registering the names needs neither a database nor an open window.
TEST(AccountsWindowsRegistration, TheWindowsAreKnownByTheirNames)
{
    registerAccountsWindows();
    for (const char *name : {"frmNewGroup", "FrmLedgerEntry", "FrmPartyAddresses"})
        EXPECT_TRUE(WindowRegistry::instance().has(QLatin1String(name))) << name;
    // The registry outlives the test, so names left in it would be seen by the tests that run
    // later.
    WindowRegistry::instance().clear();
}

TEST_F(AccountsWindowsTest, GroupWindowPicksSavesAndReturnsToAdding)
{
    frmNewGroup window(m_state);
    window.show();
    auto *grid = child<QTableWidget>(&window, "Grid");
    auto *under = child<QComboBox>(&window, "cmbUnder");
    auto *primary = child<QComboBox>(&window, "Combo1");
    // The 32 built-in groups, as no user group has been added yet.
    EXPECT_EQ(grid->rowCount(), 32);
    EXPECT_EQ(primary->currentText(), QStringLiteral("Yes"));
    EXPECT_FALSE(under->isEnabled());

    // "No" lists every group as a parent; "Yes" empties and disables it.
    primary->setCurrentText(QStringLiteral("No"));
    EXPECT_TRUE(under->isEnabled());
    EXPECT_EQ(under->count(), 32);
    // No parent is chosen in advance, so a user who forgets to pick one is not given the first
    // group of the list.
    EXPECT_EQ(under->currentText(), QString());
    type(&window, "txtgName", QStringLiteral("Retail Buyers"));
    type(&window, "cmbUnder", QStringLiteral("Sundry Debtors"));
    click(&window, "cmdSave");
    EXPECT_EQ(m_messages.lastShown(), QStringLiteral("Account Group Saved!"));
    EXPECT_EQ(grid->rowCount(), 33);
    // An emptied name box shows that the window is ready for the next new group after a save.
    EXPECT_EQ(text(&window, "txtgName"), QString());

    // A pick shows the group for editing; its update replaces it.
    const int row = rowOf(grid, 0, QStringLiteral("Retail Buyers"));
    // Stops the test here if the group is not listed, since the click below needs a real row.
    ASSERT_GE(row, 0);
    // The signal is emitted directly, so the pick does not depend on where the cell is drawn or
    // whether it is scrolled into view.
    emit grid->cellClicked(row, 0);
    EXPECT_EQ(text(&window, "txtgName"), QStringLiteral("Retail Buyers"));
    EXPECT_EQ(under->currentText(), QStringLiteral("Sundry Debtors"));
    EXPECT_EQ(child<QPushButton>(&window, "cmdSave")->text(), QStringLiteral("&Update"));
    EXPECT_EQ(child<QPushButton>(&window, "cmdCancel")->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(child<QPushButton>(&window, "cmdDeldete")->isVisible());
    type(&window, "txtgName", QStringLiteral("Retailers"));
    click(&window, "cmdSave");
    EXPECT_EQ(m_messages.lastShown(), QStringLiteral("Account Group Updated!"));
    // Still 33 rows: the update replaced Retail Buyers, where an insert would have made 34.
    EXPECT_EQ(grid->rowCount(), 33);
    EXPECT_GE(rowOf(grid, 0, QStringLiteral("Retailers")), 0);
    EXPECT_EQ(child<QPushButton>(&window, "cmdSave")->text(), QStringLiteral("&Save"));
    EXPECT_FALSE(child<QPushButton>(&window, "cmdDeldete")->isVisible());

    // A built-in group is not deleted; the answer is never asked for.
    emit grid->cellClicked(rowOf(grid, 0, QStringLiteral("Cash-in-hand")), 0);
    click(&window, "cmdDeldete");
    EXPECT_EQ(m_messages.lastShown(), QStringLiteral("Sorry You Can't Delete Cash-in-hand. "));
    // The refusal has to come before the question, so that nobody confirms a delete that cannot
    // happen.
    EXPECT_TRUE(m_messages.asked().isEmpty());
    EXPECT_EQ(grid->rowCount(), 33);
}

TEST_F(AccountsWindowsTest, LedgerWindowAddsShowsAndChangesAnAccount)
{
    FrmLedgerEntry window(m_state);
    window.show();
    auto *grid = child<PagedList>(&window, "MSGrid");
    auto *frame = child<QGroupBox>(&window, "Frame1");
    // Until Add is pressed the fields and Save are locked, so nothing can be typed that belongs to
    // no account.
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&window, "CmdSave")->isEnabled());
    EXPECT_EQ(grid->model()->columnCount(), 12);
    EXPECT_EQ(captionOf(grid, 2), QStringLiteral("NameGroup Name"));
    EXPECT_EQ(child<QComboBox>(&window, "Combo1")->count(), 32);

    click(&window, "CmdAdd");
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(window.addingLedger());
    EXPECT_EQ(child<QPushButton>(&window, "CmdSave")->text(), QStringLiteral("&Save"));
    type(&window, "Combo1", QStringLiteral("Doctor"));
    // The blanks around the name are there to be dropped; the list below shows it as "Dr A".
    type(&window, "TxtName", QStringLiteral(" Dr A "));
    type(&window, "TxtCity", QStringLiteral("Pune"));
    type(&window, "TxtAddress", QStringLiteral("X"));
    type(&window, "txtMobile", QStringLiteral("98200"));
    type(&window, "TxtOpeningBal", QStringLiteral("1500"));
    click(&window, "CmdSave");
    EXPECT_EQ(m_messages.lastShown(), QStringLiteral("Saved!"));
    // A save ends the adding: the fields are locked and emptied again.
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(text(&window, "TxtName"), QString());
    // Fatal, because the cells of row 0 are read next.
    ASSERT_EQ(listRows(grid), 1);
    EXPECT_EQ(cellText(grid, 0, 1), QStringLiteral("Dr A"));
    EXPECT_EQ(cellText(grid, 0, 8), QStringLiteral("1500"));

    // Space on the list shows the whole account, group and hidden fields too,
    // and makes the next save an update of it.
    click(&window, "CmdAdd");
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClick(grid, Qt::Key_Space);
    // Add was pressed just before the pick, so this flag has really changed. Had it stayed true,
    // the save below would add a second account and not update Dr A.
    EXPECT_FALSE(window.addingLedger());
    // The name as stored is kept apart from the text box, so the save can still find Dr A after
    // the box says Dr B.
    EXPECT_EQ(window.oldLedgerName(), QStringLiteral("Dr A"));
    EXPECT_EQ(child<QComboBox>(&window, "Combo1")->currentText(), QStringLiteral("Doctor"));
    EXPECT_EQ(text(&window, "txtMobile"), QStringLiteral("98200"));
    type(&window, "TxtName", QStringLiteral("Dr B"));
    click(&window, "CmdSave");
    EXPECT_EQ(m_messages.lastShown(), QStringLiteral("Updated"));
    // One row proves that the account was updated and not added again. The mobile number was not
    // typed anew, so it survives only if the pick had loaded it.
    EXPECT_EQ(rows(QStringLiteral("SELECT Name, GroupName, MobileNo FROM LedgerGroup")),
              QStringList{"Dr B|Doctor|98200"});

    // Edit needs an account on the screen.
    click(&window, "CmdEdit");
    // The save before this emptied the window, so Edit has no account to work on and leaves the
    // fields locked.
    EXPECT_EQ(m_messages.lastShown(),
              QStringLiteral("Please select customer record from the grid first!"));
    EXPECT_FALSE(frame->isEnabled());
}

// Enter in the list presses the window's default button (Add, while it
// browses); from the discount box on, Enter saves.
TEST_F(AccountsWindowsTest, EnterInTheLedgerListPressesTheDefaultButton)
{
    FrmLedgerEntry window(m_state);
    // Keyboard focus and default buttons need an active window, so the test stops if the window
    // cannot be made active.
    ASSERT_TRUE(activate(&window));
    auto *grid = child<PagedList>(&window, "MSGrid");
    grid->setFocus();
    EXPECT_FALSE(window.addingLedger());
    QTest::keyClick(grid, Qt::Key_Return);
    // Return reached Add through the list: a list that kept the key to itself would leave this
    // false.
    EXPECT_TRUE(window.addingLedger());
    child<QLineEdit>(&window, "TxtMaxDays")->setFocus();
    EXPECT_EQ(defaultButtonOf(&window), child<QPushButton>(&window, "CmdSave"));
}

// Dr A (with a WhatsApp number and a drug licence) and Dr B in the ledger
// window's list, Dr A picked.
class LedgerWindowPickTest : public AccountsFixture
{
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so the tests can rely on both
    // accounts being stored and Dr A being shown.
    void SetUp() override
    {
        LedgerAccount a;
        a.name = QStringLiteral("Dr A");
        a.group = QStringLiteral("Doctor");
        a.city = QStringLiteral("Pune");
        a.address = QStringLiteral("X");
        a.mobileNo = QStringLiteral("98200");
        a.drugLicence = QStringLiteral("DL5");
        LedgerAccount b = a;
        b.name = QStringLiteral("Dr B");
        // Dr B has no mobile number and no licence, so a value of Dr A left on the screen after
        // picking him cannot pass for his own.
        b.mobileNo = b.drugLicence = QString();
        ASSERT_TRUE(LedgerAccounts(db()).add(a).done);
        ASSERT_TRUE(LedgerAccounts(db()).add(b).done);

        // Created after both accounts are stored, so that its list holds them when their rows are
        // looked up.
        m_window = std::make_unique<FrmLedgerEntry>(m_state);
        m_window->show();
        m_grid = child<PagedList>(window(), "MSGrid");
        m_rowA = rowOf(m_grid, 1, QStringLiteral("Dr A"));
        m_rowB = rowOf(m_grid, 1, QStringLiteral("Dr B"));
        clickRow(m_grid, m_rowA);
        ASSERT_EQ(text(window(), "txtMobile"), QStringLiteral("98200"));
    }
    FrmLedgerEntry *window() { return m_window.get(); }
    // A snapshot of the three tables with accounts and addresses, one after the other. Comparing
    // it before and after an action shows whether any of them was written to.
    QStringList accountRows()
    {
        return rows(QStringLiteral("SELECT * FROM LedgerGroup ORDER BY rowid"))
               + rows(QStringLiteral("SELECT * FROM ShipToAddresses ORDER BY rowid"))
               + rows(QStringLiteral("SELECT * FROM AddressBook ORDER BY rowid"));
    }
    // A failure was shown, and the window still shows the account `name`.
    void expectFailureShown(const char *reason, const char *name)
    {
        // Fatal, since last() must not be called on an empty list. It leaves only this helper, so
        // the calling test goes on.
        ASSERT_FALSE(m_messages.kinds().isEmpty());
        EXPECT_EQ(m_messages.kinds().last(), MessageKind::Critical);
        EXPECT_TRUE(m_messages.lastShown().contains(QLatin1String(reason)))
            << m_messages.lastShown().toStdString();
        EXPECT_EQ(text(window(), "TxtName"), QLatin1String(name));
    }

    // Destroyed before the fixture bases with their database and state, because members of the
    // derived class go first. m_grid points to a child of this window and is valid only as long as
    // the window is.
    std::unique_ptr<FrmLedgerEntry> m_window;
    PagedList *m_grid = nullptr;
    int m_rowA = -1;
    int m_rowB = -1;
};

TEST_F(LedgerWindowPickTest, ShowsNothingOfTheLastAccountForARowNoLongerStored)
{
    // Dr B is deleted elsewhere while the list still shows him.
    exec(QStringLiteral("DELETE FROM LedgerGroup WHERE Name = 'Dr B'"));
    clickRow(m_grid, m_rowB);
    // The name comes from the row that was clicked, while the other fields stay empty because
    // there is no stored account to read.
    EXPECT_EQ(text(window(), "TxtName"), QStringLiteral("Dr B"));
    // Dr A's 98200 was on the screen before the click, so an empty box shows that it was cleared.
    EXPECT_EQ(text(window(), "txtMobile"), QString());
    EXPECT_EQ(text(window(), "txtCST"), QString());
}

// The window reads only the key of a row: with the list's columns in another
// order a pick still shows every field of the account as it is stored.
TEST_F(LedgerWindowPickTest, APickReadsTheAccountByItsNameWhateverTheListsColumns)
{
    // Every value differs from the others, so two fields that were swapped would be noticed.
    const struct
    {
        const char *field;
        QString value;
    } fields[] = {
        {"Combo1", "Customer"},       {"TxtName", "Dr C"},          {"TxtContactPerson", "Ravi"},
        {"TxtOpeningBal", "-200"},    {"TxtAddress", "1 Main Road"}, {"TxtCity", "Kochi"},
        {"TxtContactNo", "0484 22"},  {"txtMobile", "98470"},       {"txtemail", "c@dr.in"},
        {"TxtTinNo", "32ABC"},        {"txtItPan", "PAN9"},         {"txtWard", "W4"},
        {"txtLST", "GST7"},           {"txtCST", "DL8"},            {"txtServiceTax", "ST3"},
        {"TxtRemarks", "net 30"},     {"TxtCreditLimit", "5000"},   {"TxtMaxDays", "5"},
    };
    // Filled by position, so the values must follow the order of the members in LedgerAccount. A
    // new member in the middle would shift all that come after it.
    LedgerAccount c{"Dr C", "Ravi", "Customer", -200, "1 Main Road", "Kochi", "0484 22",
                    "98470", "c@dr.in", "32ABC", "PAN9", "W4", "GST7", "DL8", "ST3", "net 30",
                    5000, 5};
    ASSERT_TRUE(LedgerAccounts(db()).add(c).done);

    PagedListModel *accounts = m_grid->list();
    // The name normally stands in column 1 and the opening balance in column 8. Here those columns
    // hold the credit limit and the contact number, so a window that read by position would show
    // 5000 as the name and 0484 22 as the balance.
    ASSERT_TRUE(accounts->setQuery(
        "SELECT MaximumDays, CreditLimit, TinNo, OpeningBal, Remarks, Address, City, "
        "ContactPerson, ContactNo, GroupName, NULL, Name FROM LedgerGroup ORDER BY Name"));
    // The key column must follow the query: counting from 0, Name is the twelfth column and so has
    // number 11.
    accounts->setKeyColumn(11);
    // The row is looked up again, as Dr C was not in the list when the fixture noted its rows.
    clickRow(m_grid, rowOf(m_grid, 11, QStringLiteral("Dr C")));
    for (const auto &f : fields)
        EXPECT_EQ(text(window(), f.field), f.value) << f.field;
    EXPECT_EQ(window()->oldLedgerName(), QStringLiteral("Dr C"));
}

// A read that fails is shown and changes nothing: a pick keeps the account
// shown, a save writes nothing and keeps what was typed.
TEST_F(LedgerWindowPickTest, AFailedReadIsShownAndChangesNothing)
{
    const QStringList before = accountRows();
    {
        // Reads are refused only inside this block, so the table can be read again for the
        // comparison with the snapshot.
        RefusedReads refused(db(), "LedgerGroup");
        clickRow(m_grid, m_rowB);
    }
    expectFailureShown("prohibited", "Dr A");
    EXPECT_EQ(text(window(), "txtMobile"), QStringLiteral("98200"));
    // The old name must stay with the fields shown. If it moved on to Dr B, the next save would
    // write Dr A's data over him.
    EXPECT_EQ(window()->oldLedgerName(), QStringLiteral("Dr A"));

    // A new account under a name in use, while the names cannot be read.
    click(window(), "CmdAdd");
    type(window(), "Combo1", QStringLiteral("Doctor"));
    // The name is already taken, but the window cannot find that out while reads are refused. A
    // failed look-up must not be treated as a free name.
    type(window(), "TxtName", QStringLiteral("Dr B"));
    type(window(), "TxtCity", QStringLiteral("Pune"));
    type(window(), "TxtAddress", QStringLiteral("X"));
    {
        RefusedReads refused(db(), "LedgerGroup");
        click(window(), "CmdSave");
    }
    expectFailureShown("prohibited", "Dr B");
    // Still adding, so the user can press Save again once the table can be read.
    EXPECT_TRUE(window()->addingLedger());
    EXPECT_EQ(accountRows(), before);

    // A table that is gone: the pick shows it and keeps what was typed.
    exec(QStringLiteral("DROP TABLE LedgerGroup"));
    // Dr A's row is clicked while the typed name is Dr B, so the name expected next shows that the
    // pick changed nothing.
    clickRow(m_grid, m_rowA);
    expectFailureShown("no such table", "Dr B");
}

TEST_F(AccountsWindowsTest, AFailedSaveLeavesTheFocusWhereItWas)
{
    FrmLedgerEntry window(m_state);
    ASSERT_TRUE(activate(&window));
    click(&window, "CmdAdd");
    type(&window, "Combo1", QStringLiteral("Doctor"));
    type(&window, "TxtName", QStringLiteral("Dr A"));
    type(&window, "TxtCity", QStringLiteral("Pune"));
    type(&window, "TxtAddress", QStringLiteral("X"));
    QWidget *discount = child(&window, "TxtMaxDays");
    discount->setFocus();
    // The trigger lets reads through and stops the insert, so the window passes its own checks and
    // fails only when it writes.
    exec(QStringLiteral("CREATE TRIGGER refuseLedger BEFORE INSERT ON LedgerGroup "
                        "BEGIN SELECT RAISE(ABORT, 'ledger locked'); END"));

    click(&window, "CmdSave");
    // The whole list is compared, so a second message, such as "Saved!" after the failure, would
    // fail the test.
    ASSERT_EQ(m_messages.kinds(), QList<MessageKind>{MessageKind::Critical});
    EXPECT_TRUE(m_messages.lastShown().contains(QStringLiteral("ledger locked")));
    EXPECT_EQ(QApplication::focusWidget(), discount);
    EXPECT_EQ(text(&window, "TxtName"), QStringLiteral("Dr A"));
}

TEST_F(AccountsWindowsTest, ShipToWindowKeepsThePartyItWasOpenedFor)
{
    registerAccountsWindows(m_state);
    WindowRegistry &registry = WindowRegistry::instance();
    const QString name = QStringLiteral("FrmPartyAddresses");
    // A party of blanks counts as none: a message is shown and no window is made.
    EXPECT_EQ(registry.open(name, {{OpenValue::ShipToParty, QStringLiteral("  ")}}), nullptr);
    EXPECT_EQ(m_messages.lastShown(), QStringLiteral("Please select a party first."));
    EXPECT_EQ(FrmPartyAddresses::openWindow(), nullptr);

    // Opened by name it shows itself, outside the host, for the party handed
    // to it.
    exec(QStringLiteral("INSERT INTO ShipToAddresses VALUES ('Dr A', 'Pune', 'X', 'Ravi', '1')"));
    // A null result does not mean failure here, because the call gives the same for the refusal
    // above. Whether the window exists has to be asked of openWindow().
    EXPECT_EQ(registry.open(name, {{OpenValue::ShipToParty, QStringLiteral(" Dr A ")}}), nullptr);
    FrmPartyAddresses *window = FrmPartyAddresses::openWindow();
    ASSERT_NE(window, nullptr);
    // True for a top-level window and false for one placed inside another.
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("-::- City Wise Party Address -::- Dr A"));
    auto *grid = child<QTableWidget>(window, "GridShipTo");
    ASSERT_EQ(grid->rowCount(), 1);
    emit grid->cellClicked(0, 0);
    EXPECT_EQ(text(window, "TxtContactPerson"), QStringLiteral("Ravi"));

    type(window, "TxtShipCity", QStringLiteral("Goa"));
    type(window, "TxtShipTo", QStringLiteral("Beach Rd"));
    click(window, "CmdNew");
    // The row of Pune was picked before the new address was typed, yet New added a row and left
    // the picked one as it was.
    EXPECT_EQ(rows(QStringLiteral("SELECT CName, City FROM ShipToAddresses ORDER BY rowid")),
              (QStringList{"Dr A|Pune", "Dr A|Goa"}));
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(text(window, "TxtShipCity"), QString());

    // Delete answered No keeps the row and the fields.
    type(window, "TxtShipCity", QStringLiteral("Goa"));
    click(window, "CmdDel");
    // No answer has been set so far, and the scripted messages then answer No.
    EXPECT_EQ(m_messages.asked().last(), QStringLiteral("Really want to delete it..."));
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(text(window, "TxtShipCity"), QStringLiteral("Goa"));
    // From here on the question is answered Yes, so the same click now removes the row.
    m_messages.answer(Answer::Yes);
    click(window, "CmdDel");
    EXPECT_EQ(grid->rowCount(), 1);

    // Brought forward for another party it takes that party and keeps its
    // fields.
    type(window, "TxtShipCity", QStringLiteral("Goa"));
    EXPECT_EQ(registry.open(name, {{OpenValue::ShipToParty, QStringLiteral("Dr B")}}), nullptr);
    // The same pointer as before: the open window is used again and no second one is made.
    EXPECT_EQ(FrmPartyAddresses::openWindow(), window);
    EXPECT_EQ(window->party(), QStringLiteral("Dr B"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("-::- City Wise Party Address -::- Dr B"));
    // Dr B has no addresses, so the rows of Dr A must have left the grid.
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(text(window, "TxtShipCity"), QStringLiteral("Goa"));
    registry.clear();

    // Opened modally the call returns once the window is closed.
    QTimer::singleShot(0, [] {
        if (FrmPartyAddresses *open = FrmPartyAddresses::openWindow())
            child<QPushButton>(open, "CMDOK")->click();
    });
    EXPECT_TRUE(FrmPartyAddresses::showFor(m_state, QStringLiteral("Dr A"), true));
    // Deletion by deleteLater waits for an event loop that this test does not run, so the pending
    // deletions are carried out here. Without this the window could still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FrmPartyAddresses::openWindow(), nullptr);
}
