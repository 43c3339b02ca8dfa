/*
 * Drives the FrmBackUp window as a user would, through its back-up with the reset offer that
 * follows, its merge of another shop's file, and its keyboard handling. The window's caption
 * decides whether CmdOK backs up or merges, and the folder and file lists supply the place and the
 * file. The helpers bring a window to the reset offer or to the point just before a merge, and the
 * tests go on from there. Answers have to be scripted before the click that asks for them. Tests
 * of a refusal, a failure or a stop compare table snapshots or file bytes from before and after,
 * so a half-done change shows.
 */
#include "MaintenanceFixture.h"

#include "core/Startup.h"
#include "widgets/InputFilter.h"
#include "widgets/LongWork.h"
#include "widgets/WindowRegistry.h"
#include "maintenance/FrmBackUp.h"
#include "maintenance/MaintenanceWindows.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTreeView>

namespace {

// Compared whole with the message shown, so the wording and the line break must match the window's
// exactly.
const QString kExists = QStringLiteral("Warning! Warning! Warning!\n"
                                       "A backup file is already exist in the target folder.");

// Gives a test a filled shop, an empty target folder and scripted message boxes. Windows are held
// by QPointer, which turns null when a window destroys itself on closing; a test can check that,
// and a later delete does nothing.
class FrmBackUpTest : public MaintenanceFixture, public ::testing::Test
{
protected:
    FrmBackUpTest()
    {
        InputFilter::install();
        fillShop();
        // Inside the data folder, so a merge file written as "Target/Other.mdb" relative to the
        // database lands here.
        m_target = m_database.folder() + "/Target";
        QDir().mkpath(m_target);
    }

    // A new window, shown and active, as the shell opens it.
    QPointer<FrmBackUp> open()
    {
        auto *window = new FrmBackUp(m_state);
        EXPECT_TRUE(activate(window));
        return window;
    }

    // Picks `folder` in the folder list, as a click in the tree does.
    static void chooseFolder(QWidget *window, const QString &folder)
    {
        auto *tree = child<QTreeView>(window, "Dir1");
        // The tree shows a sorting proxy over the file system model. An index from the file system
        // model does not belong to the tree's model, so it has to be mapped through the proxy
        // first.
        auto *sorted = qobject_cast<QSortFilterProxyModel *>(tree->model());
        auto *files = qobject_cast<QFileSystemModel *>(sorted->sourceModel());
        tree->setCurrentIndex(sorted->mapFromSource(files->index(folder)));
    }

    // A back-up into the target folder, leaving the window on its reset offer.
    void takeBackUp(QWidget *window)
    {
        chooseFolder(window, m_target);
        click(window, "CmdOK");
        // A failed ASSERT returns from this helper alone, not from the test that called it. The
        // messages are printed because a refused back-up gives its reason there.
        ASSERT_TRUE(shown(window, "FrameDelete")) << m_messages.shown().join('\n').toStdString();
        // The progress dialog has come and gone: the window is in front again.
        ASSERT_TRUE(activate(window));
    }

    // The window in merge mode, its options put away, the lists on the target
    // folder and `file` chosen there (none when empty).
    QPointer<FrmBackUp> openForMerge(const QString &folder, const QString &file)
    {
        QPointer<FrmBackUp> window = open();
        // The caption puts the window into merge mode and locks the lists and CmdOK. CmdMergeData
        // puts the options away and unlocks them, so it has to come before the click that starts
        // the merge.
        window->setWindowTitle("-::- Data Base Merge -::-");
        click(window, "CmdMergeData");
        // The folder goes first, because File1 lists the files of the chosen folder and the file
        // is looked up there.
        chooseFolder(window, folder);
        if (!file.isEmpty()) {
            auto *list = child<QListWidget>(window, "File1");
            const QList<QListWidgetItem *> found = list->findItems(file, Qt::MatchExactly);
            // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
            // value. The test goes on after a failure, hence the check for an empty list before
            // first().
            EXPECT_EQ(found.size(), 1) << file.toStdString();
            if (!found.isEmpty())
                list->setCurrentItem(found.first());
        }
        return window;
    }

    // Clicks instead of setting the state, so the window reacts as it does to a user. A box
    // already in the wanted state is left alone, as a click would turn it over.
    static void tick(QWidget *window, const char *name, bool ticked = true)
    {
        auto *box = child<QCheckBox>(window, name);
        if (box->isChecked() != ticked)
            box->click();
    }

    QString m_target;
    ScriptedMessages m_messages;
};

} // namespace

TEST_F(FrmBackUpTest, OpensOnTheListsWithBackupAndTheRebuildButtons)
{
    QPointer<FrmBackUp> window = open();
    EXPECT_EQ(window->windowTitle(), "Data Back Up Section");
    for (const char *name : {"Image1", "Frame1", "Drive1", "Dir1", "File1", "CmdOK", "CmdCancel",
                             "cmdStock", "btnMRP", "Command2", "Command3", "LblMsg"})
        EXPECT_TRUE(shown(window, name)) << name;
    for (const char *name : {"FrameDelete", "FramMerge", "FramBackUp"})
        EXPECT_FALSE(shown(window, name)) << name;
    EXPECT_EQ(child<QPushButton>(window, "CmdOK")->text(), "&Backup");
    EXPECT_EQ(child<QPushButton>(window, "CmdCancel")->text(), "E&xit");
    EXPECT_EQ(text(window, "LblMsg"), "");
    // The lists start on the data folder and show its files.
    EXPECT_EQ(window->folder(), m_database.folder());
    EXPECT_FALSE(child<QListWidget>(window, "File1")->findItems("Database.mdb", Qt::MatchExactly)
                     .isEmpty());
    // The reset options stay locked until ResetDataBase is ticked.
    EXPECT_FALSE(enabled(window, "Frame4"));
    click(window, "CmdCancel");
    // The window is destroyed through the event loop after it closes, so the pointer is checked
    // after the loop has run.
    settle();
    EXPECT_TRUE(window.isNull());
}

// By keyboard: the window opens in the folders with no list dropped down;
// every button has its key, the two rebuilds' among them; and the drive
// list, dropped down as Tab reaches it, keeps no key from the window.
TEST_F(FrmBackUpTest, TheKeyboardReachesEveryButtonFromTheStart)
{
    QPointer<FrmBackUp> window = open();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), child(window, "Dir1"));
    // A list dropped down at the start would take the keys meant for the window.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(child<QPushButton>(window, "Command2")->text(), "Reset &Price History");
    EXPECT_EQ(child<QPushButton>(window, "Command3")->text(), "Reset &Exp Date");

    auto *drives = child<QComboBox>(window, "Drive1");
    drives->setFocus(Qt::TabFocusReason);
    // The list may drop down some time after the focus arrives, so the test waits for the popup
    // instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    // The key goes to whatever holds the focus while the list is open. Alt+X belongs to the
    // "E&xit" button, so it has to close both the list and the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(window.isNull()) << "Alt+X closed the window past the open list";
}

// Merge mode is applied again whenever the window becomes the active one, so unlocking it with
// CmdMergeData lasts until the user comes back from another window.
TEST_F(FrmBackUpTest, MergeModeLocksTheListsUntilOkAtEveryActivation)
{
    QMdiArea area;
    area.resize(1000, 700);
    // A plain pointer without a delete: the sub-window takes the widget over, and the area on the
    // stack destroys both.
    auto *window = new FrmBackUp(m_state);
    QMdiSubWindow *sub = area.addSubWindow(window);
    auto *other = new QWidget;
    QMdiSubWindow *otherSub = area.addSubWindow(other);
    ASSERT_TRUE(activate(&area));
    sub->show();
    otherSub->show();
    area.setActiveSubWindow(sub);

    // Locked means that the merge options are shown while the lists, the back-up button and the
    // exit stay visible or in place but disabled. Evaluated afresh at each call, because the state
    // changes several times below.
    const auto locked = [&] {
        return shown(window, "FramMerge") && shown(window, "Frame1") && !enabled(window, "Frame1")
            && !enabled(window, "CmdOK") && !enabled(window, "CmdCancel");
    };
    EXPECT_FALSE(locked());
    // The opener gives the caption after the window is open.
    window->setWindowTitle("-::- Data Base Merge -::-");
    EXPECT_TRUE(locked());
    click(window, "CmdMergeData");
    EXPECT_FALSE(shown(window, "FramMerge"));
    EXPECT_TRUE(enabled(window, "Frame1"));
    EXPECT_TRUE(enabled(window, "CmdOK"));
    EXPECT_TRUE(enabled(window, "CmdCancel"));

    area.setActiveSubWindow(otherSub);
    EXPECT_FALSE(locked()); // left as it was while another window is in front
    // Moved into the corner first, otherwise a window still centred from its first activation
    // would pass the check below.
    sub->move(0, 0);
    area.setActiveSubWindow(sub);
    EXPECT_TRUE(locked());
    // Each activation also centres it in the main window.
    const QPoint offset = sub->geometry().center() - area.viewport()->rect().center();
    // manhattanLength adds the two distances, and centres are rounded to whole pixels. An offset
    // of (1, 1) gives 2 and passes; (2, 1) gives 3 and fails.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST_F(FrmBackUpTest, BackupCopiesEveryRowIntoTheChosenFolderAndOffersTheReset)
{
    // A foreign file in the target folder has two uses: it must survive the back-up unchanged, and
    // it is the single entry expected in the file list.
    QFile other(m_target + "/notes.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("kept");
    other.close();

    QPointer<FrmBackUp> window = open();
    chooseFolder(window, m_target);
    auto *files = child<QListWidget>(window, "File1");
    ASSERT_EQ(files->count(), 1);
    files->setCurrentRow(0); // a file chosen in the list changes nothing
    click(window, "CmdOK");

    EXPECT_EQ(m_messages.shown(), QStringList{"Backup successfully taken"});
    EXPECT_EQ(m_messages.kinds(), QList<MessageKind>{MessageKind::Information});
    // A wait cursor left behind would stay on the whole application, so none may remain after
    // success or after a refusal.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const QString copy = m_target + "/DatabaseBackUp.mdb";
    QString error;
    // Opening with the shop's own password shows that the copy is protected in the same way as the
    // original.
    auto copied = Database::open(copy, kDatabasePassword, &error);
    ASSERT_NE(copied, nullptr) << error.toStdString();
    // Compares row counts table by table, so a table left out of the copy or filled in part is
    // named in the failure.
    for (const QString &table : tables())
        EXPECT_EQ(copied->scalar("SELECT count(*) FROM " + Schema::quoteName(table)).toLongLong(),
                  count(Schema::quoteName(table)))
            << table.toStdString();
    EXPECT_EQ(fileBytes(m_target + "/notes.txt"), "kept");

    // Only the reset frame is left, the focus on its first box.
    EXPECT_TRUE(shown(window, "FrameDelete"));
    for (const char *name : {"Frame1", "FramMerge", "FramBackUp"})
        EXPECT_FALSE(shown(window, name)) << name;
    // This is the window's own focus widget, which is kept even when another window is active,
    // unlike QApplication::focusWidget().
    EXPECT_EQ(window->focusWidget(), child(window, "ResetDataBase"));

    click(window, "Command1");
    settle();
    EXPECT_TRUE(window.isNull());

    // Opened anew: the lists again, and the copy is never replaced.
    const QByteArray bytes = fileBytes(copy);
    window = open();
    EXPECT_TRUE(shown(window, "Frame1"));
    EXPECT_EQ(child<QPushButton>(window, "CmdOK")->text(), "&Backup");
    chooseFolder(window, m_target);
    // The file name is fixed, so a second back-up into the same folder meets the first one. It
    // must be refused, the old bytes kept and the lists left open for choosing another folder.
    click(window, "CmdOK");
    EXPECT_EQ(m_messages.lastShown(), kExists);
    EXPECT_EQ(m_messages.kinds().last(), MessageKind::Plain);
    EXPECT_EQ(fileBytes(copy), bytes);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(shown(window, "Frame1"));
    EXPECT_FALSE(shown(window, "FrameDelete"));
    EXPECT_EQ(child<QPushButton>(window, "CmdOK")->text(), "&Backup");
    delete window;
}

// On the reset offer the lists and their Exit are hidden: Esc, from its boxes
// or its button, closes the window as "&Cancel" does, and resets nothing.
TEST_F(FrmBackUpTest, EscOnTheResetOfferClosesTheWindowAndResetsNothing)
{
    for (const char *focused : {"ResetDataBase", "DelSales", "CmdDelete"}) {
        SCOPED_TRACE(focused);
        // The copy from the previous pass would make the back-up refuse, and the reset offer would
        // not appear. On the first pass there is nothing to remove, which does no harm.
        QFile::remove(m_target + "/DatabaseBackUp.mdb");
        QPointer<FrmBackUp> window = open();
        takeBackUp(window);
        // Both boxes are ticked so that a reset started by mistake would have sales to delete and
        // would show in the snapshot.
        tick(window, "ResetDataBase");
        tick(window, "DelSales");
        const QStringList before = everything();
        child(window, focused)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(m_messages.asked().isEmpty()) << m_messages.asked().join('\n').toStdString();
        EXPECT_EQ(everything(), before);
        // Null after a proper close, so this does nothing then; it removes the window when the
        // check above has failed.
        delete window;
    }
}

TEST_F(FrmBackUpTest, AFolderThatCannotBeWrittenShowsWhyAndLeavesNoFile)
{
    // The folder has to exist while it is picked in the tree and is removed afterwards. The window
    // then still holds a path that can no longer be written to.
    const QString gone = m_target + "/Removed";
    ASSERT_TRUE(QDir().mkpath(gone));
    QPointer<FrmBackUp> window = open();
    chooseFolder(window, gone);
    // Makes sure the pick took effect; otherwise the back-up would go to another folder and the
    // test would prove nothing.
    ASSERT_EQ(window->folder(), gone);
    ASSERT_TRUE(QDir(gone).removeRecursively());

    click(window, "CmdOK");
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.kinds().first(), MessageKind::Critical);
    EXPECT_TRUE(m_messages.lastShown().contains("could not be written"))
        << m_messages.lastShown().toStdString();
    EXPECT_FALSE(QFileInfo::exists(gone));
    // Hidden files and folders are listed too, so a leftover temporary file or a folder created
    // again would be found. The entries "." and ".." are left out because they would keep the list
    // from being empty.
    EXPECT_TRUE(QDir(m_target).entryList(QDir::Files | QDir::Hidden | QDir::Dirs
                                         | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(shown(window, "Frame1"));
    EXPECT_FALSE(shown(window, "FrameDelete"));
    EXPECT_EQ(child<QPushButton>(window, "CmdOK")->text(), "&Backup");
    delete window;
}

TEST_F(FrmBackUpTest, ResetAsksFirstAndUsesTheTicksKeptWhileTheOptionsAreLocked)
{
    QPointer<FrmBackUp> window = open();
    takeBackUp(window);
    const QStringList before = everything();

    // The options unlock with the focus on "Delete All Type Entry".
    tick(window, "ResetDataBase");
    EXPECT_TRUE(enabled(window, "Frame4"));
    EXPECT_EQ(window->focusWidget(), child(window, "DeleteAll"));
    tick(window, "DelSales");
    tick(window, "KeepPHist");
    // Unticking the main box locks the options but keeps their ticks. The reset below therefore
    // runs from DelSales and KeepPHist although ResetDataBase is off.
    tick(window, "ResetDataBase", false);
    EXPECT_FALSE(enabled(window, "Frame4"));
    EXPECT_TRUE(child<QCheckBox>(window, "DelSales")->isChecked());

    click(window, "CmdDelete"); // answered No
    EXPECT_EQ(m_messages.plainAsked(), QStringList{"Want to Delete all Selected fields?"});
    EXPECT_EQ(everything(), before);

    // The second click asks again, and this time the answer is Yes. The first one had none
    // scripted and counted as No.
    m_messages.answer(Answer::Yes);
    click(window, "CmdDelete");
    EXPECT_EQ(m_messages.lastShown(), "Successfully! Reset Database.");
    EXPECT_EQ(m_messages.kinds().last(), MessageKind::Plain);
    EXPECT_EQ(count("Sales"), 0);
    EXPECT_EQ(count("SaleItems"), 0);
    // KeepPHist was ticked, so the price history keeps its two rows while the sales go.
    EXPECT_EQ(count("PriceHistory"), 2);
    // The bills' returns went with them.
    EXPECT_EQ(count("Cust_Replacement"), 0);
    // Returns to companies do not hang on the bills, so this row stays.
    EXPECT_EQ(count("Comp_Replacement"), 1);
    // The window stays as it was, ready for another reset.
    EXPECT_TRUE(shown(window, "FrameDelete"));
    EXPECT_TRUE(child<QCheckBox>(window, "DelSales")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(window, "ResetDataBase")->isChecked());
    delete window;
}

TEST_F(FrmBackUpTest, AResetThatFailsShowsWhyAndChangesNothing)
{
    // Deleting from Contra, which this reset reaches, now aborts with a text the test can look for
    // in the message.
    exec("CREATE TRIGGER contraLocked BEFORE DELETE ON Contra "
         "BEGIN SELECT RAISE(ABORT, 'the contra vouchers are locked'); END");
    QPointer<FrmBackUp> window = open();
    takeBackUp(window);
    const QStringList before = everything();
    tick(window, "ResetDataBase");
    tick(window, "delPay");
    // Sales are ticked as well, so the reset has work besides the failing part. All of it must be
    // undone together, whichever part runs first.
    tick(window, "DelSales");
    m_messages.answer(Answer::Yes);
    click(window, "CmdDelete");
    EXPECT_EQ(m_messages.kinds().last(), MessageKind::Critical);
    EXPECT_TRUE(m_messages.lastShown().contains("the contra vouchers are locked"))
        << m_messages.lastShown().toStdString();
    EXPECT_FALSE(m_messages.shown().contains("Successfully! Reset Database."));
    EXPECT_EQ(everything(), before);
    delete window;
}

TEST_F(FrmBackUpTest, EnterOnTheResetBoxMovesOnAndKeepsItsTick)
{
    QPointer<FrmBackUp> window = open();
    takeBackUp(window);
    auto *reset = child<QCheckBox>(window, "ResetDataBase");
    // The unticked pass goes first, as the box starts that way and tick() has nothing to do. The
    // second pass ticks it, which unlocks the options and so changes where Enter leads.
    for (bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        tick(window, "ResetDataBase", ticked);
        reset->setFocus();
        ASSERT_TRUE(reset->hasFocus());
        // Return must act as a move to the next field and not as a click, so the tick is compared
        // afterwards.
        QTest::keyClick(reset, Qt::Key_Return);
        EXPECT_FALSE(reset->hasFocus());
        EXPECT_EQ(reset->isChecked(), ticked);
        // With the options locked the next field is the reset button.
        EXPECT_EQ(QApplication::focusWidget(),
                  ticked ? child(window, "delCashInHand") : child(window, "CmdDelete"));
    }
    delete window;
}

namespace {

QStringList backupFolderFiles(const QString &dataFolder)
{
    // entryList gives an empty list when the folder does not exist, so a shop that never had a
    // safety copy reads as having no files.
    return QDir(dataFolder + "/Backup").entryList(QDir::Files);
}

// Finds the merge report among the application's top-level windows by its caption and returns its
// text box, or null when none is visible. A report that has been closed but not yet destroyed is
// passed over.
QPlainTextEdit *shownReport()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == "Merge Report")
            return widget->findChild<QPlainTextEdit *>();
    }
    return nullptr;
}

} // namespace

TEST_F(FrmBackUpTest, MergeRefusesAFileItCannotMergeAndChangesNothing)
{
    QFile junk(m_target + "/notes.txt");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    QFile plain(m_target + "/README");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QFile::copy(m_database.path(), m_target + "/Shop.mdb")); // the shop's password
    // The whole file is compared, which is stricter than comparing rows: a refused merge must not
    // write to the shop's file at all.
    const QByteArray bytes = fileBytes(m_database.path());
    // The message is matched as a part of the text, so wording around it may change. Shop.mdb is a
    // real database, but it opens with the shop's password and not with the one a merge file has.
    const struct
    {
        const char *file;
        const char *message;
        MessageKind kind;
    } cases[] = {
        {"", "Please select the file to be merged.", MessageKind::Information},
        {"README", "Invalid file", MessageKind::Information},
        {"Shop.mdb", "password is wrong", MessageKind::Plain},
        {"notes.txt", "not a database", MessageKind::Plain},
    };
    // A fresh window for each case, so no folder or file chosen before carries over. The message
    // list is shared, hence the look at the last entry.
    for (const auto &c : cases) {
        QPointer<FrmBackUp> window = openForMerge(m_target, QLatin1String(c.file));
        click(window, "CmdOK");
        EXPECT_TRUE(m_messages.lastShown().contains(QLatin1String(c.message)))
            << c.file << ": " << m_messages.lastShown().toStdString();
        EXPECT_EQ(m_messages.kinds().last(), c.kind) << c.file;
        EXPECT_EQ(child<QPushButton>(window, "CmdOK")->text(), "&Backup") << c.file;
        EXPECT_EQ(fileBytes(m_database.path()), bytes) << c.file;
        // The safety copy belongs to a merge that really begins, so a refused file must not leave
        // one behind.
        EXPECT_TRUE(backupFolderFiles(m_database.folder()).isEmpty()) << c.file;
        EXPECT_EQ(shownReport(), nullptr);
        delete window;
    }
}

TEST_F(FrmBackUpTest, MergeTakesASafetyCopyMergesAndShowsItsReport)
{
    const QString path = m_database.writeMergeFile("Target/Other.mdb");
    {
        // In a block of its own, so this handle is gone before the merge opens the same file.
        QString error;
        auto other = Database::open(path, kMergePassword, &error);
        ASSERT_TRUE(other) << error.toStdString();
        ASSERT_TRUE(other->exec("INSERT INTO Customers (cname) VALUES ('Meena')"));
        // Number 1 is already a slip of this shop for another customer, so the merge has to give
        // this one a new number.
        ASSERT_TRUE(other->exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (1, 'Meena', '2026-05-01', '')"));
        // A batch this shop holds too, from its opening stock; a receipt on
        // a number this shop gave another, with its pair.
        for (const char *sql :
             {"INSERT INTO LocationItem VALUES ('2027-01-01', 'B7', 'P1', 10)",
              "INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
              " VALUES ('B7', 'TAB', 'P1', 10, 5, '2027-01-01')",
              "INSERT INTO Receipt (ChequeNo, PayDate, Customer, PayAmt, Description) VALUES (1, '2026-05-01', 'Ravi', 70, 'cash')",
              "INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName,"
              " Debit, Credit) VALUES ('2026-05-01', 'Receipt', 'Receipt', '1', 'Cash-in-hand',"
              " 'Cash', 70, 0), ('2026-05-01', 'Receipt', 'Receipt', '1', 'Sundry Debtors',"
              " 'Ravi', 0, 70)"})
            ASSERT_TRUE(other->exec(QLatin1String(sql))) << sql;
    }
    // The shop's own 20 of batch B7 meet the other file's 10, so the merged batch has to hold 30.
    exec("INSERT INTO LocationItem VALUES ('2027-01-01', 'B7', 'P1', 20)");
    // Same receipt number and customer as in the other file but another date and amount, 50
    // against 70, so the two are different payments and both must be kept.
    exec("INSERT INTO Receipt (ChequeNo, PayDate, Customer, PayAmt, Description) VALUES (1, '2026-04-01', 'Ravi', 50, 'cash')");
    const QStringList before = everything();
    QPointer<FrmBackUp> window = openForMerge(m_target, "Other.mdb");
    click(window, "CmdOK");

    EXPECT_EQ(m_messages.shown(), QStringList{"MERGED SuccesfuLLy"});
    EXPECT_EQ(m_messages.kinds(), QList<MessageKind>{MessageKind::Plain});
    // After a merge the button no longer starts anything: its caption turns to "Exit", and the
    // click at the end of the test closes the window.
    EXPECT_EQ(child<QPushButton>(window, "CmdOK")->text(), "Exit");
    EXPECT_EQ(text(window, "LblMsg"), "Verification completed...");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Customers WHERE cname = 'Meena'").toInt(), 1);
    // Slip 1 is another sale here: it stays the open database's, and the
    // other file's comes in under the next free slip.
    EXPECT_EQ(rows("SELECT CName FROM IssueSlips WHERE IssueSlipNo IN (1, 3) ORDER BY 1"),
              (QStringList{"Dr. D'Souza", "Meena"}));

    QPlainTextEdit *report = shownReport();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isReadOnly());
    EXPECT_TRUE(report->toPlainText().contains("slip 1 -> 3")) << report->toPlainText().toStdString();
    // The batch holds both shops' stock, the other's opening row beside it;
    // the other counter's receipt comes in on the next free number with its
    // pair.
    EXPECT_EQ(rows("SELECT Quantity FROM LocationItem WHERE BatchNo = 'B7'"), QStringList{"30"});
    EXPECT_EQ(rows("SELECT Quantity FROM OpeningStock WHERE BatchNo = 'B7'"), QStringList{"10"});
    // The new number follows the highest one in use and does not fill a gap: with 1 and 11 taken,
    // the incoming receipt becomes 12, not 2.
    EXPECT_EQ(rows("SELECT ChequeNo, PayAmt FROM Receipt ORDER BY 1"),
              (QStringList{"1|50", "11|500", "12|70"}));
    // Both ledger rows must move from bill number 1 to 12 along with the receipt. Otherwise they
    // would point to this shop's own receipt 1.
    EXPECT_EQ(rows("SELECT AccName, Debit, Credit FROM AccountLedger WHERE Type = 'Receipt'"
                   " AND BillNo = '12' ORDER BY 1"),
              (QStringList{"Cash|70|0", "Ravi|0|70"}));
    EXPECT_TRUE(report->toPlainText().contains("Receipts brought in under new numbers (old -> new):"
                                               " 1 -> 12"))
        << report->toPlainText().toStdString();

    // The copy taken before the merge holds the shop as it was.
    const QStringList copies = backupFolderFiles(m_database.folder());
    // Exactly one copy is expected. Its name is read from the folder, so the test does not depend
    // on how copies are named.
    ASSERT_EQ(copies.size(), 1);
    QString error;
    auto copy = Database::open(m_database.folder() + "/Backup/" + copies.first(), kDatabasePassword,
                               &error);
    ASSERT_TRUE(copy) << error.toStdString();
    EXPECT_EQ(copy->scalar("SELECT count(*) FROM Customers WHERE cname = 'Meena'").toInt(), 0);
    // Guards the test itself: had the merge changed nothing, the customer missing from the copy
    // would prove little.
    EXPECT_NE(everything(), before);

    // The report is a window of its own and does not close with the merge window. Left open, it
    // would be found by shownReport() in a later test.
    report->window()->close();
    click(window, "CmdOK");
    settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(FrmBackUpTest, AMergeThatFailsOrIsStoppedKeepsEveryTableAndTheButton)
{
    const QString path = m_database.writeMergeFile("Target/Other.mdb");
    {
        QString error;
        auto other = Database::open(path, kMergePassword, &error);
        ASSERT_TRUE(other) << error.toStdString();
        ASSERT_TRUE(other->exec("INSERT INTO Customers (cname) VALUES ('Meena')"));
        ASSERT_TRUE(other->exec("INSERT INTO ItemInfo (ItemCode, Category) VALUES ('A1', 'TAB'), "
                                "('A2', 'TAB'), ('A3', 'TAB')"));
    }
    // The trigger lets items in until four are stored, and A3 is the row expected to meet that
    // limit. By then A1 and A2 are in, so the failed merge has rows to take back.
    exec("CREATE TRIGGER thirdItem BEFORE INSERT ON ItemInfo "
         "WHEN (SELECT count(*) FROM ItemInfo) >= 4 "
         "BEGIN SELECT RAISE(ABORT, 'the item list is full'); END");
    const QStringList before = everything();

    QPointer<FrmBackUp> window = openForMerge(m_target, "Other.mdb");
    click(window, "CmdOK");
    EXPECT_TRUE(m_messages.lastShown().contains("ItemInfo, row A3"))
        << m_messages.lastShown().toStdString();
    EXPECT_TRUE(m_messages.lastShown().contains("the item list is full"));
    EXPECT_EQ(child<QPushButton>(window, "CmdOK")->text(), "&Backup");
    EXPECT_EQ(everything(), before);
    // The safety copy was taken before the failure and is kept, although the merge itself was
    // undone.
    EXPECT_EQ(backupFolderFiles(m_database.folder()).size(), 1);
    EXPECT_EQ(shownReport(), nullptr);

    // Stopped by the dialog's Cancel as soon as a stage runs.
    exec("DROP TRIGGER thirdItem");
    // A new snapshot for the second run, which has to be undone by a cancel instead of an error.
    const QStringList beforeStop = everything();
    bool cancelled = false;
    // The LongWork is created inside the click, so it cannot be connected beforehand. A timer of 0
    // ms fires whenever the event loop turns and finds it soon after it appears.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *work = window->findChild<LongWork *>();
        if (work && !cancelled) {
            // Set when the signal is connected, not when the merge is stopped, so that later ticks
            // of the timer do not connect again.
            cancelled = true;
            QObject::connect(work, &LongWork::progressed,
                             [work](qint64, qint64, const QString &step) {
                                 // Five stages are over by now, so the stop comes in the middle of
                                 // the merge. The text includes the total of 35, so adding or
                                 // removing a stage means changing it here; without a match the
                                 // merge would run to its end.
                                 if (step.startsWith("Stage 6 of 35"))
                                     work->cancel(); // as its Cancel button does
                             });
        }
    });
    watch.start(0);
    // The click returns after the merge has ended, so the timer can be stopped and the results
    // read straight away.
    click(window, "CmdOK");
    watch.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(m_messages.lastShown().contains("The merge was stopped."))
        << m_messages.lastShown().toStdString();
    EXPECT_EQ(child<QPushButton>(window, "CmdOK")->text(), "&Backup");
    EXPECT_EQ(everything(), beforeStop);
    // An undone merge must also have closed its transaction, or the next write to the shop would
    // fall inside it.
    EXPECT_FALSE(db().inTransaction());
    delete window;
}

// Needs no shop or window: it checks that registering the maintenance windows puts "FrmBackUp"
// into the shared registry, where it can be looked up by that exact name.
TEST(MaintenanceWindows, TheBackUpWindowIsOpenedByName)
{
    registerMaintenanceWindows();
    EXPECT_TRUE(WindowRegistry::instance().has("FrmBackUp"));
}
