/*
 * Drives the envelope, supplier, address book and account group windows through their real
 * widgets, found by object name, and checks what the user would see: button states, focus, grid
 * cells, field texts and message boxes. The windows are built on the fixture's shared state, so
 * rows a test stores beforehand are there to be listed and picked. Message boxes are recorded in
 * m_messages, which also supplies the answer to a question and keeps counting for the whole test.
 * The last test runs one scenario, a pick whose read fails, over several windows from a table of
 * cases.
 */
#include "AccountsFixture.h"
#include "ListProbe.h"

#include "accounts/AccountsWindows.h"
#include "accounts/AddressBook.h"
#include "accounts/FrmAddressBook.h"
#include "accounts/FrmEnvelop.h"
#include "accounts/FrmSupplier.h"
#include "accounts/SupplierMaster.h"
#include "accounts/frmNewGroup.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"
#include "support/RefusedReads.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The texts of the first band of the report a window's preview shows.
QStringList previewTexts(QWidget *window)
{
    auto *preview = window->findChild<ReportPreview *>();
    // A window that has printed nothing yet has no preview. The empty list then makes the caller's
    // comparison fail instead of crashing the test.
    if (!preview)
        return {};
    QStringList texts;
    // The texts of all bands are gathered in body order into one flat list; blocks of another kind
    // are skipped.
    for (const Print::Block &block : preview->report().body()) {
        if (const auto *band = std::get_if<Print::Band>(&block)) {
            for (const Print::TextBox &box : band->texts())
                texts << box.text;
        }
    }
    return texts;
}

using EntryWindowsTest = AccountsFixture;

} // namespace

TEST_F(EntryWindowsTest, TheShellOpensEachWindowByName)
{
    // The registry is a single shared instance, so the names have to be registered before they are
    // looked up.
    registerAccountsWindows();
    for (const char *name : {"FrmEnvelop", "FrmSupplier", "FrmAddressBook"})
        EXPECT_TRUE(WindowRegistry::instance().has(QLatin1String(name))) << name;
}

TEST_F(EntryWindowsTest, EnvelopePrintsTheChosenAccountInOnePreview)
{
    // Both accounts get the same address and city, so the name alone tells the first envelope from
    // the second in the checks below.
    for (const char *name : {"Ravi Traders", "Anand Medicals"}) {
        ASSERT_TRUE(db().exec("INSERT INTO LedgerGroup (Name, GroupName, Address, City) "
                              "VALUES (?, 'Sundry Debtors', '1 Main Road', 'Kochi')",
                              {name}));
    }
    FrmEnvelop window(m_state);
    ASSERT_TRUE(activate(&window));
    auto *customer = child<QComboBox>(&window, "CmbCustomer");
    // The count equals the two accounts stored above, so the list holds no blank entry; the empty
    // text means that nothing is chosen yet.
    EXPECT_EQ(customer->count(), 2);
    EXPECT_EQ(customer->currentText(), "");

    // A name of blanks counts as no name. The message must also leave the focus on the box that
    // has to be filled.
    customer->setEditText("   ");
    click(&window, "CmdPrint");
    EXPECT_EQ(m_messages.lastShown(), "Please Select A Customer Name First...");
    EXPECT_TRUE(customer->hasFocus());

    customer->setEditText("Ravi Traders");
    click(&window, "CmdPrint");
    // Name, address and city come as three separate texts, in the order they stand on the
    // envelope.
    EXPECT_EQ(previewTexts(&window), QStringList({"Ravi Traders", "1 Main Road", "Kochi"}));
    // A second print shows only the second account, in the same preview.
    customer->setEditText("anand medicals");
    click(&window, "CmdPrint");
    EXPECT_EQ(window.findChildren<ReportPreview *>().size(), 1);
    // The account was typed in small letters but is printed as it is stored. Texts left over from
    // the first envelope would make this list longer than three.
    EXPECT_EQ(previewTexts(&window), QStringList({"Anand Medicals", "1 Main Road", "Kochi"}));

    customer->setEditText("Nobody");
    click(&window, "CmdPrint");
    EXPECT_EQ(m_messages.lastShown(), "There is no ledger account named \"Nobody\".");
    // The two boxes are the one for the blank name and the one for the unknown name, so neither of
    // the two prints in between showed a message.
    EXPECT_EQ(m_messages.shown().size(), 2);
}

TEST_F(EntryWindowsTest, SupplierWindowAddsPicksAndDeletes)
{
    FrmSupplier window(m_state);
    ASSERT_TRUE(activate(&window));
    auto *frame = child<QGroupBox>(&window, "FramSupplier");
    auto *grid = child<PagedList>(&window, "MSGrid");
    auto *name = child<QLineEdit>(&window, "TxtName");

    // Browse: the fields can be read, not changed.
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_TRUE(enabled(&window, "CmdAdd") && enabled(&window, "CmdPrint"));
    EXPECT_FALSE(enabled(&window, "CmdSave") || enabled(&window, "CmdCancel"));

    click(&window, "CmdAdd");
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_FALSE(enabled(&window, "CmdExit"));
    EXPECT_EQ(QApplication::focusWidget(), name);
    // From "Remarks" on, Enter saves.
    EXPECT_EQ(defaultButtonOf(name), nullptr); // "Add", the default, is disabled
    // The same widget is passed to defaultButtonOf before and after this line, so the change from
    // no button to "CmdSave" comes from moving the focus.
    child(&window, "TxtRemarks")->setFocus();
    EXPECT_EQ(defaultButtonOf(name), child<QPushButton>(&window, "CmdSave"));
    name->setText("Ravi Traders");
    child<QPlainTextEdit>(&window, "TxtAddress")->setPlainText("1 Main Road");
    // The sign must survive the whole way: typed as -300, it is expected as "-300" in column 8 of
    // the grid and again in the field once the row is picked.
    child<QLineEdit>(&window, "TxtOpeningBalance")->setText("-300");
    click(&window, "CmdSave");
    EXPECT_EQ(m_messages.lastShown(), "Inserted");
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(name->text(), "Ravi Traders"); // the fields keep what was saved
    // The cells of row 0 are read next, so the test stops here if the row is not there.
    ASSERT_EQ(listRows(grid), 1);
    EXPECT_EQ(cellText(grid, 0, 1), "Ravi Traders");
    EXPECT_EQ(cellText(grid, 0, 8), "-300");

    click(&window, "CmdCancel"); // disabled: nothing happens
    EXPECT_EQ(name->text(), "Ravi Traders");
    // Text can be cleared from code although the frame is disabled. With the name empty, "CmdEdit"
    // has no supplier to work on and must leave the frame disabled, even though the grid still
    // lists one.
    name->clear();
    click(&window, "CmdEdit");
    EXPECT_EQ(m_messages.lastShown(), "Please Select The Supplier from The Grid");
    EXPECT_FALSE(frame->isEnabled());

    clickRow(grid, 0);
    EXPECT_EQ(name->text(), "Ravi Traders");
    EXPECT_EQ(child<QLineEdit>(&window, "TxtOpeningBalance")->text(), "-300");

    // Answered No: nothing deleted, the fields emptied all the same.
    click(&window, "CmdDelete");
    // Comparing the whole list also proves that the question was asked exactly once.
    EXPECT_EQ(m_messages.asked(), QStringList{"Want to delete it??"});
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(listRows(grid), 1);
    // The refused delete emptied the fields, so the row has to be picked again before the second
    // attempt.
    clickRow(grid, 0);
    // The answer has to be set before the click, because the question is put and answered while
    // the click is being handled.
    m_messages.answer(Answer::Yes);
    click(&window, "CmdDelete");
    EXPECT_EQ(listRows(grid), 0);
}

TEST_F(EntryWindowsTest, AddressBookSavesWithoutAddAndSearchesFromItsPanel)
{
    FrmAddressBook window(m_state);
    ASSERT_TRUE(activate(&window));
    auto *grid = child<PagedList>(&window, "Grid1");
    auto *name = child<QLineEdit>(&window, "TxtCompanyName");
    // It opens ready for a new company.
    EXPECT_FALSE(enabled(&window, "CmdAdd"));
    EXPECT_TRUE(enabled(&window, "CmdUpdate") && enabled(&window, "CmdSearch"));

    // Fills in one company and saves it with "CmdUpdate", without ever pressing "CmdAdd". The
    // second call below therefore saves while "CmdAdd" is still enabled, which is the case this
    // test is named for.
    const auto type = [&](const char *company, const char *city, const char *number) {
        name->setText(company);
        child<QComboBox>(&window, "CmbCity")->setEditText(city);
        child<QComboBox>(&window, "CmbState")->setEditText("Kerala");
        child<QPlainTextEdit>(&window, "TxtAddress")->setPlainText("1 Main Road");
        child<QLineEdit>(&window, "TxtContactPerson")->setText("Ravi");
        child<QLineEdit>(&window, "TxtContactNoVIII")->setText(number);
        click(&window, "CmdUpdate");
    };
    type("Ravi Traders", "Kochi", "888");
    // A save that succeeds shows no box; the emptied name and the enabled "CmdAdd" are its only
    // signs.
    EXPECT_TRUE(m_messages.shown().isEmpty());
    EXPECT_EQ(name->text(), "");
    EXPECT_TRUE(enabled(&window, "CmdAdd"));
    type("Anand Agencies", "Kochi", "888");
    // Both companies have the state Kerala and the city Kochi, so the name decides their order:
    // Anand Agencies is row 0 and Ravi Traders row 1.
    ASSERT_EQ(listRows(grid), 2);

    // A pick can be changed and saved at once; a name in use is refused.
    clickRow(grid, 1); // by state, city and name
    EXPECT_EQ(name->text(), "Ravi Traders");
    // The picked company is given the name of the other one, so saving it would leave two
    // companies of one name.
    name->setText("Anand Agencies");
    click(&window, "CmdUpdate");
    EXPECT_EQ(m_messages.lastShown(), "Company Name Exist...");
    // The table itself is read, since the window could show the message and still have written the
    // change.
    EXPECT_EQ(rows("SELECT companyname FROM AddressBook ORDER BY companyname"),
              QStringList({"Anand Agencies", "Ravi Traders"}));

    // From "Fax No." until "Name", Enter saves.
    child(&window, "TxtFaxNo")->setFocus();
    EXPECT_EQ(defaultButtonOf(name), child<QPushButton>(&window, "CmdUpdate"));
    name->setFocus();
    EXPECT_EQ(defaultButtonOf(name), nullptr);

    click(&window, "CmdSearch");
    auto *panel = child(&window, "FramSearch");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(child(&window, "FramMain")->isEnabled());
    auto *searchBy = child<QComboBox>(&window, "CmbSearchBy");
    auto *searchData = child<QComboBox>(&window, "CmbSearchData");
    auto *results = child<PagedList>(&window, "Grid2");

    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the signal is emitted by hand after the index is set.
    searchBy->setCurrentIndex(int(AddressBook::searchKinds().indexOf("Telephone No")));
    emit searchBy->activated(searchBy->currentIndex());
    EXPECT_EQ(searchData->count(), 2); // the shared number twice
    // The blanks around the number must not matter: " 888 " has to find both companies saved with
    // "888".
    searchData->setEditText(" 888 ");
    // The results may arrive only once events are processed, so the test keeps the event loop
    // running until both rows are there or the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listRows(results) == 2; }));
    click(&window, "CmdPrint"); // the first company found
    EXPECT_TRUE(previewTexts(&window).contains("Ravi Traders"));

    // Changing the kind of search must drop the "888" typed for the old kind. Printing then has
    // nothing to search for and asks for it.
    searchBy->setCurrentIndex(int(AddressBook::searchKinds().indexOf("City")));
    emit searchBy->activated(searchBy->currentIndex());
    EXPECT_EQ(searchData->currentText(), "");
    click(&window, "CmdPrint");
    EXPECT_EQ(m_messages.lastShown(), "Please select search data...");

    click(&window, "CmdOK");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(child(&window, "FramMain")->isEnabled());
}

// A pick reads the record by its key; when that read fails the failure is
// shown and the fields keep the record shown before.
TEST_F(EntryWindowsTest, APickWhoseReadFailsIsShownAndKeepsTheRecordShown)
{
    // With true and an empty old name this stores a new supplier. Two are needed, so that one can
    // stay on show while the read of the other fails.
    ASSERT_TRUE(SupplierMaster(db()).save({"Anand Agencies", "", "", "", "1 Main Road", "", "", ""},
                                          true, {}).done);
    ASSERT_TRUE(SupplierMaster(db()).save({"Ravi Traders", "", "", "", "1 Main Road", "", "", ""},
                                          true, {}).done);
    for (const char *company : {"Anand Agencies", "Ravi Traders"}) {
        // The values go by position: name, city, state and address at 0 to 3 and the contact
        // person at 8. The rest stay empty.
        QStringList values(25);
        values[0] = company;
        values[1] = "Kochi";
        values[2] = "Kerala";
        values[3] = "1 Main Road";
        values[8] = "Ravi";
        ASSERT_TRUE(AddressBook(db()).save(values, {}).done);
    }
    const auto pickFromList = [](const char *list) {
        return [list](QWidget *window, const QString &name) {
            auto *rows = child<PagedList>(window, list);
            // These lists hold the name in column 1, while the address book's grid has it in
            // column 0 and so needs a pick of its own.
            clickRow(rows, rowOf(rows, 1, name));
        };
    };
    // Each case gives a window, how to pick a name in it, the table whose reads are refused and
    // the field that shows the result. The account groups are not stored by this test, so both
    // names must already be in the fixture's database.
    const struct
    {
        const char *window;
        std::function<QWidget *()> make;
        std::function<void(QWidget *, const QString &)> pick;
        const char *table;
        const char *nameField;
        QString first;
        QString second;
    } cases[] = {
        {"supplier", [this] { return new FrmSupplier(m_state); }, pickFromList("MSGrid"),
         "SupplierInfo", "TxtName", "Anand Agencies", "Ravi Traders"},
        {"address book", [this] { return new FrmAddressBook(m_state); },
         [](QWidget *window, const QString &name) {
             auto *rows = child<PagedList>(window, "Grid1");
             clickRow(rows, rowOf(rows, 0, name));
         },
         "AddressBook", "TxtCompanyName", "Anand Agencies", "Ravi Traders"},
        {"account group", [this] { return new frmNewGroup(m_state); },
         [](QWidget *window, const QString &name) {
             auto *grid = child<QTableWidget>(window, "Grid");
             // This grid is a plain table widget, so the pick is made by emitting the signal a
             // click on the name's cell would send.
             emit grid->cellClicked(rowOf(grid, 0, name), 0);
         },
         "AccGroup", "txtgName", "Capital Account", "Customer"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        // The window is destroyed at the end of its case, before the next one is made.
        std::unique_ptr<QWidget> window(c.make());
        window->show();
        c.pick(window.get(), c.first);
        ASSERT_EQ(text(window.get(), c.nameField), c.first);
        // Boxes add up over the cases, so the check is for one more than before: if there was 1
        // before this case, there must be 2 after the refused pick.
        const int boxes = int(m_messages.shown().size());
        {
            // Reads are refused only within this block. The window has already filled its list, so
            // the row can still be found and clicked.
            RefusedReads refused(db(), c.table);
            c.pick(window.get(), c.second);
        }
        ASSERT_EQ(m_messages.shown().size(), boxes + 1);
        EXPECT_EQ(m_messages.kinds().last(), MessageKind::Critical);
        // The box has to carry the reason the database gave, not just say that something failed.
        EXPECT_TRUE(m_messages.lastShown().contains("prohibited"))
            << m_messages.lastShown().toStdString();
        EXPECT_EQ(text(window.get(), c.nameField), c.first);

        // The same pick works once reads are allowed again, which shows that the refusal alone
        // stopped it and that the window recovered.
        c.pick(window.get(), c.second);
        EXPECT_EQ(text(window.get(), c.nameField), c.second);
    }
}
