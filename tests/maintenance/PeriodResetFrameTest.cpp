/*
 * Tests the period reset frame that lies over the back up window: how it locks the controls
 * beneath it, and what a click on CmdReset asks, copies, deletes and reports. The fixture opens
 * the window on a filled shop and has it offer the reset, so a test starts with the frame shown
 * and no option ticked. A reset runs in a fixed order: a wrong combination is refused, then the
 * questions are asked, then the safety copy is taken, and then the rows change. The tests check
 * how far it came by the messages, the Backup folder and a full listing of the rows.
 */
#include "MaintenanceFixture.h"

#include "widgets/InputFilter.h"
#include "maintenance/FrmBackUp.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPointer>
#include <QTest>

namespace {

// Object names of the nine options in tab order, which one test walks through. The widgets are
// looked up by these strings, so the uneven capitals have to stay as they are.
const char *const kOptions[] = {
    "ChkUpdatePartyOpeningBalance", "ChkKeepPriceHistory",         "ChkUpdateBillSeries",
    "ChkDeleteAllEstimates",        "ChkdeleteAllTypeOfBills",     "ChkDeleteCustomerInformations",
    "ChkUpdateSupplierOpeningBalance", "ChkDeletePurchaseRecords", "ChkDeleteSupplierInformations"};

class PeriodResetFrameTest : public MaintenanceFixture, public ::testing::Test
{
protected:
    PeriodResetFrameTest()
    {
        InputFilter::install();
        fillShop();
        m_window = new FrmBackUp(m_state);
        EXPECT_TRUE(activate(m_window));
        m_window->offerPeriodReset();
    }
    ~PeriodResetFrameTest() override { delete m_window; }

    // FramBackUp is the reset frame, in spite of its name; the back up's own controls are these
    // three. This is not the opposite of backUpFree: with some of them enabled and some not, both
    // give false.
    bool backUpLocked()
    {
        return !enabled(m_window, "CmdOK") && !enabled(m_window, "CmdCancel")
            && !enabled(m_window, "Frame1");
    }
    bool backUpFree()
    {
        return enabled(m_window, "CmdOK") && enabled(m_window, "CmdCancel")
            && enabled(m_window, "Frame1");
    }
    // ChkReset is toggled by a click, so it has to be unticked beforehand; a second call would
    // switch the reset off. ChkKeepPriceHistory stays unticked, which is what makes the reset ask
    // about the price history.
    void tickEveryOptionButKeep()
    {
        child<QCheckBox>(m_window, "ChkReset")->click();
        for (const char *name : kOptions) {
            if (QLatin1String(name) != QLatin1String("ChkKeepPriceHistory"))
                child<QCheckBox>(m_window, name)->setChecked(true);
        }
    }
    QStringList safetyCopies()
    {
        return QDir(m_database.folder() + "/Backup").entryList(QDir::Files);
    }

    ScriptedMessages m_messages;
    QPointer<FrmBackUp> m_window;
};

} // namespace

TEST_F(PeriodResetFrameTest, ShownByItsOpenerOverTheLockedBackUpAndCancelledBackToIt)
{
    EXPECT_TRUE(shown(m_window, "FramBackUp"));
    EXPECT_TRUE(backUpLocked());
    EXPECT_EQ(child<QGroupBox>(m_window, "FramBackUp")->title(), "-::- Back Up Options -::-");
    EXPECT_TRUE(enabled(m_window, "FramResetOptions"));
    for (const char *name : kOptions)
        EXPECT_FALSE(child<QCheckBox>(m_window, name)->isChecked()) << name;
    // The tab order is the order the reset works through its options.
    QWidget *at = child(m_window, "ChkReset");
    // The focus chain also holds widgets that take no focus, such as labels and frames, so these
    // are stepped over before the name is compared.
    for (const char *name : kOptions) {
        at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus)
            at = at->nextInFocusChain();
        EXPECT_EQ(at->objectName(), QLatin1String(name));
    }

    auto *reset = child<QCheckBox>(m_window, "ChkReset");
    reset->click();
    // The options are enabled from the start, before ChkReset is ticked. Ticking it keeps them so
    // and moves the focus to the first one; unticking it is what disables them.
    EXPECT_TRUE(enabled(m_window, "FramResetOptions"));
    EXPECT_EQ(m_window->focusWidget(), child(m_window, "ChkUpdatePartyOpeningBalance"));
    reset->click();
    EXPECT_FALSE(enabled(m_window, "FramResetOptions"));

    click(m_window, "CmdCan");
    EXPECT_FALSE(shown(m_window, "FramBackUp"));
    EXPECT_TRUE(backUpFree());
}

TEST_F(PeriodResetFrameTest, ResetUntickedDoesNothingAtAll)
{
    // All nine options are ticked while ChkReset is not, so ChkReset alone holds the reset back.
    // setChecked does not depend on a widget being enabled.
    for (const char *name : kOptions)
        child<QCheckBox>(m_window, name)->setChecked(true);
    const QStringList before = everything();
    click(m_window, "CmdReset");
    EXPECT_TRUE(m_messages.asked().isEmpty());
    EXPECT_TRUE(m_messages.shown().isEmpty());
    EXPECT_TRUE(safetyCopies().isEmpty());
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(shown(m_window, "FramBackUp"));
}

TEST_F(PeriodResetFrameTest, AsksFirstThenCopiesThenResetsAndSaysSoAfterTheCommit)
{
    tickEveryOptionButKeep();
    // The answers are used in the order queued: the first for the price history, the second for
    // the customers.
    m_messages.answer(Answer::Yes);
    m_messages.answer(Answer::Yes);
    click(m_window, "CmdReset");
    EXPECT_EQ(m_messages.asked(),
              QStringList({"Want to delete customer price history...",
                           "It will delete all customers along with their price history.\n"
                           "Do you want to continue anyway..."}));
    EXPECT_EQ(m_messages.shown(), QStringList{"Data Base Resetted Successfully!"});
    EXPECT_EQ(m_messages.kinds(), QList<MessageKind>{MessageKind::Information});
    EXPECT_EQ(safetyCopies().size(), 1);
    EXPECT_FALSE(db().inTransaction());
    for (const char *table : {"Sales", "Customers", "PriceHistory", "PurchaseMaster", "SupplierInfo"})
        EXPECT_EQ(count(table), 0) << table;
    // This is the text the customer carry-forward gives when it is done; it stays in the label
    // after the whole reset has ended.
    EXPECT_EQ(text(m_window, "LblMsg"), "Opening Balance Updated...");
    EXPECT_FALSE(shown(m_window, "FramBackUp"));
    EXPECT_TRUE(backUpFree());
    // The ticks stay for another time.
    EXPECT_TRUE(child<QCheckBox>(m_window, "ChkDeletePurchaseRecords")->isChecked());
}

TEST_F(PeriodResetFrameTest, AFailedResetChangesNothingKeepsTheCopyAndTheFrame)
{
    // The trigger fires for a row being deleted, so it needs the purchase that fillShop writes.
    // RAISE(ABORT) undoes just the statement that failed; that the bills come back as well shows
    // that the whole reset is rolled back.
    exec("CREATE TRIGGER purchasesLocked BEFORE DELETE ON PurchaseMaster "
         "BEGIN SELECT RAISE(ABORT, 'the purchases are locked'); END");
    tickEveryOptionButKeep();
    m_messages.answer(Answer::Yes);
    m_messages.answer(Answer::Yes);
    const QStringList before = everything();
    click(m_window, "CmdReset");
    ASSERT_EQ(m_messages.kinds(), QList<MessageKind>{MessageKind::Critical});
    EXPECT_TRUE(m_messages.lastShown().contains("the purchases are locked"));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(safetyCopies().size(), 1);
    EXPECT_TRUE(shown(m_window, "FramBackUp"));
    EXPECT_TRUE(backUpLocked());
}

TEST_F(PeriodResetFrameTest, NoResetWithoutAGoodSafetyCopy)
{
    // The data folder is a file: no Backup folder can be made in it.
    const QString notAFolder = m_database.folder() + "/plain.txt";
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The folder is changed after the window was built, so the test relies on the reset reading
    // AppFolder at the click.
    m_state.AppFolder = notAFolder;
    tickEveryOptionButKeep();
    const QStringList before = everything();
    // No answer is queued here: the questions are taken as No, which leaves out those steps but
    // still brings the reset to its safety copy.
    click(m_window, "CmdReset");
    ASSERT_EQ(m_messages.kinds(), QList<MessageKind>{MessageKind::Critical});
    EXPECT_TRUE(m_messages.lastShown().contains("The safety copy of the database could not be taken"));
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(shown(m_window, "FramBackUp"));
}

TEST_F(PeriodResetFrameTest, ACarryWithoutTheDeletionItSummarisesIsRefusedBeforeAnyQuestion)
{
    // ChkKeepPriceHistory is unticked, which would normally bring a question; that none is asked
    // shows the refusal comes first.
    child<QCheckBox>(m_window, "ChkReset")->click();
    child<QCheckBox>(m_window, "ChkUpdatePartyOpeningBalance")->setChecked(true);
    const QStringList before = everything();
    click(m_window, "CmdReset");
    EXPECT_TRUE(m_messages.asked().isEmpty());
    ASSERT_EQ(m_messages.kinds(), QList<MessageKind>{MessageKind::Warning});
    EXPECT_TRUE(m_messages.lastShown().contains("Update Party Opening Balance"));
    EXPECT_TRUE(safetyCopies().isEmpty());
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(shown(m_window, "FramBackUp"));
}
