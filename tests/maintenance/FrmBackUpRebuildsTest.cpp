/*
 * Presses the rebuild buttons of a FrmBackUp window opened on a small filled shop and checks what
 * is left in the tables, the status line and the message list. A test opens the window, gives its
 * Yes to the scripted messages before the click that asks, and then reads the results; a question
 * with no scripted answer counts as No. Where a rebuild is refused, cancelled or fails, a snapshot
 * from everything() taken before the click must match one taken after it. The cancel test also
 * reaches the running LongWork as a child of the window.
 */
#include "MaintenanceFixture.h"

#include "widgets/InputFilter.h"
#include "widgets/LongWork.h"
#include "maintenance/FrmBackUp.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const char *const kButtons[] = {"CmdOK", "cmdStock", "btnMRP", "Command2", "Command3",
                                "CmdCancel"};

class FrmBackUpRebuildsTest : public MaintenanceFixture, public ::testing::Test
{
protected:
    FrmBackUpRebuildsTest()
    {
        InputFilter::install();
        fillShop();
        // The apostrophe would break a rebuild that put the code into its SQL unquoted. Rate 10
        // differs from the purchase's MRP 14 below, so the MRP reset has something to change.
        exec("INSERT INTO ItemInfo (ItemCode, Category, ItemUnit, Rate) VALUES "
             "('O''NEIL', 'TAB', 'STRIP', 10)");
        // Two batches with a fraction: the stock rebuild has to store 1.125 + 1 = 2.125.
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES "
             "('May-2027', 'K''1', 'O''NEIL', 1.125), ('May-2027', 'K2', 'O''NEIL', 1)");
        // The expiry is on the 17th so that the expiry reset shows: the row must end as
        // 2027-05-01.
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Unit, MRP, BatchNo, ExpDate) "
             "VALUES (7, 'TAB', 'O''NEIL', 'STRIP', 14, 'K''1', '2027-05-17')");
    }

    // The QPointer turns null when the window is destroyed, so a closing delete is harmless even
    // if the window has already gone.
    QPointer<FrmBackUp> open()
    {
        auto *window = new FrmBackUp(m_state);
        EXPECT_TRUE(activate(window));
        return window;
    }

    ScriptedMessages m_messages;
};

} // namespace

TEST_F(FrmBackUpRebuildsTest, NoToTheQuestionReadsAndWritesNothing)
{
    QPointer<FrmBackUp> window = open();
    const QStringList before = everything();
    // No answer is scripted, so the questions get No. cmdStock is left out because it asks nothing
    // and would start at once.
    for (const char *button : {"btnMRP", "Command2", "Command3"})
        click(window, button);
    EXPECT_EQ(m_messages.plainAsked(),
              QStringList({"Do you want to reset MRP?",
                           "Do you want to reset Purchase Price History?",
                           "Do you want to reset Expiry Date?"}));
    EXPECT_TRUE(m_messages.shown().isEmpty());
    EXPECT_FALSE(LongWork::isRunning("rebuild"));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(text(window, "LblMsg"), "");
    delete window;
}

TEST_F(FrmBackUpRebuildsTest, EachRebuildEndsWithItsMessageAndItsLastRowInTheStatusLine)
{
    struct Case
    {
        const char *button;
        const char *completion;
        const char *status; // LblMsg afterwards
    };
    // The order counts: the Command3 case expects the status text that Command2 left behind.
    const Case cases[] = {
        {"cmdStock", "Stock Refresh Done", "Stock of every item set to the sum of its batches"},
        {"btnMRP", "MRP Reset Done", "MRP of O'NEIL, TAB, STRIP: 14"},
        {"Command2", "Purchase Price History Updated!", "Price history of O'NEIL, STRIP: 14"},
        // The expiry reset leaves the status line as it was.
        {"Command3", "Purchase ExpDate Updated!", "Price history of O'NEIL, STRIP: 14"},
    };
    QPointer<FrmBackUp> window = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        m_messages.answer(Answer::Yes);
        // The messages pile up over the loop, so the questions are checked as a difference: none
        // for cmdStock, one for the others.
        const qsizetype asked = m_messages.asked().size();
        click(window, c.button);
        EXPECT_EQ(m_messages.asked().size(), asked + (c.button == QString("cmdStock") ? 0 : 1));
        EXPECT_EQ(m_messages.lastShown(), c.completion);
        EXPECT_EQ(m_messages.kinds().last(), MessageKind::Plain);
        EXPECT_EQ(text(window, "LblMsg"), c.status);
        for (const char *button : kButtons)
            EXPECT_TRUE(enabled(window, button)) << button;
    }
    // One row shows two rebuilds: 2.125 comes from the stock refresh and 14 from the MRP reset,
    // which replaced the rate of 10.
    EXPECT_EQ(rows("SELECT Quantity, Rate FROM ItemInfo WHERE ItemCode = 'O''NEIL'"),
              QStringList{"2.125|14"});
    EXPECT_EQ(rows("SELECT * FROM PurPriceHistory WHERE ItemCode = 'O''NEIL'"),
              QStringList{"2026-04-02|TAB|O'NEIL|14|0|STRIP"});
    EXPECT_EQ(rows("SELECT ExpDate FROM PurchaseItems WHERE ItemCode = 'O''NEIL'"),
              QStringList{"2027-05-01"});
    delete window;
}

TEST_F(FrmBackUpRebuildsTest, WhileARebuildRunsTheButtonsAreLockedAndItsCancelUndoesIt)
{
    // Rows enough for more than one piece, so the cancel comes after writes.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
         "INSERT INTO ItemInfo (ItemCode, Category, ItemUnit, Rate) SELECT 'G' || i, 'TAB',"
         " 'STRIP', 0 FROM n");
    exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Unit, MRP) SELECT 1, 'TAB',"
         " ItemCode, 'STRIP', 9 FROM ItemInfo WHERE ItemCode LIKE 'G%'");
    QPointer<FrmBackUp> window = open();
    const QStringList before = everything();

    QStringList locked;
    bool secondStarted = false;
    bool cancelled = false;
    // Set before the click, the timer fires once the event loop turns during the rebuild, when the
    // LongWork exists. A failed ASSERT leaves just this lambda; the check on cancelled after the
    // run then fails as well.
    QTimer::singleShot(0, window, [&] {
        auto *work = window->findChild<LongWork *>();
        ASSERT_NE(work, nullptr);
        // work is captured by value because it is a local of the outer lambda, which has returned
        // by the time progress is reported.
        QObject::connect(work, &LongWork::progressed, work, [&, work](qint64 done) {
            // Progress 0 comes before any row is done, and cancelling there would leave nothing to
            // undo. The flag keeps later reports from repeating the clicks.
            if (done == 0 || cancelled)
                return;
            for (const char *button : kButtons) {
                if (enabled(window, button))
                    locked << button;
            }
            // A click on another rebuild, and on the same one, starts nothing.
            const qsizetype asked = m_messages.plainAsked().size();
            m_messages.answer(Answer::Yes);
            // click() on a disabled QPushButton does nothing, so no new question may appear
            // although a Yes is waiting.
            child<QPushButton>(window, "Command2")->click();
            child<QPushButton>(window, "cmdStock")->click();
            child<QPushButton>(window, "btnMRP")->click();
            secondStarted = m_messages.plainAsked().size() > asked;
            cancelled = true;
            work->cancel();
        });
    });
    m_messages.answer(Answer::Yes);
    click(window, "btnMRP");
    settle();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(locked.isEmpty()) << locked.join(", ").toStdString();
    EXPECT_FALSE(secondStarted);
    // A cancelled rebuild ends silently, with neither its completion message nor an error.
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.shown().join('\n').toStdString();
    EXPECT_EQ(everything(), before);
    for (const char *button : kButtons)
        EXPECT_TRUE(enabled(window, button)) << button;
    delete window;
}

TEST_F(FrmBackUpRebuildsTest, AFailedRebuildShowsWhyAndNotItsCompletion)
{
    // The abort strikes at the first row written to the history. Whatever the rebuild changed
    // before that must be undone too, which the snapshot at the end checks.
    exec("CREATE TRIGGER locked BEFORE INSERT ON PurPriceHistory "
         "BEGIN SELECT RAISE(ABORT, 'the history is locked'); END");
    QPointer<FrmBackUp> window = open();
    const QStringList before = everything();
    m_messages.answer(Answer::Yes);
    click(window, "Command2");
    EXPECT_EQ(m_messages.kinds().last(), MessageKind::Critical);
    EXPECT_TRUE(m_messages.lastShown().contains("the history is locked"))
        << m_messages.lastShown().toStdString();
    EXPECT_FALSE(m_messages.shown().contains("Purchase Price History Updated!"));
    EXPECT_EQ(everything(), before);
    delete window;
}
