/*
 * Works the four voucher windows as a user would and checks their fields, lists, messages and the
 * ledger rows they cause. Most tests open a window by name through WindowRegistry, act on child
 * widgets found by object name, and let settle() run before looking at the outcome. Questions are
 * answered from m_messages, so an answer has to be queued before the click that raises its
 * question, in the order the questions come. The registry and the top-level previews outlive a
 * single test, which is why the fixture clears both.
 */
#include "VouchersFixture.h"

#include "widgets/InputFilter.h"
#include "widgets/PagedList.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"
#include "support/WindowProbe.h"
#include "vouchers/VoucherLinks.h"
#include "vouchers/frmContra.h"
#include "vouchers/frmCreditNote.h"
#include "vouchers/frmDebitNote.h"
#include "vouchers/frmJournal.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

// The destructor goes through these names to delete the windows, so one registered in the
// constructor has to be listed here as well.
const char *const kWindows[] = {"frmContra", "frmJournal", "frmDebitNote", "frmCreditNote"};

class VoucherNotesWindowTest : public VouchersFixture
{
protected:
    VoucherNotesWindowTest()
    {
        account(QStringLiteral("Ram"), QStringLiteral("Sundry Debtors"));
        account(QStringLiteral("Rent"), QStringLiteral("Expenses (Indirect/Admn.)"));
        m_state.BusinessMode = QStringLiteral("RETAIL");
        WindowRegistry &registry = WindowRegistry::instance();
        // The registry is shared by the whole process; entries from an earlier test would point at
        // a fixture that no longer exists.
        registry.clear();
        // The factories run at open(), not here, and reach m_state through the captured fixture.
        // They must not be called once the fixture is gone.
        registry.add("frmContra", [this] { return new frmContra(m_state); });
        registry.add("frmJournal", [this] { return new frmJournal(m_state); });
        registry.add("frmDebitNote", [this] { return new frmDebitNote(m_state); });
        registry.add("frmCreditNote", [this] { return new frmCreditNote(m_state); });
    }
    // The windows go first, while the m_state they were built with still exists. Then the registry
    // is emptied, as its factories hold this fixture.
    ~VoucherNotesWindowTest() override
    {
        for (const char *name : kWindows)
            delete WindowRegistry::instance().find(QLatin1String(name));
        WindowRegistry::instance().clear();
        // Previews are top-level widgets, not children of the voucher window, so they need a
        // search of their own. topLevelWidgets() returns a list by value, so deleting a widget
        // does not disturb the loop.
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreview *>(shown))
                delete shown;
    }

    static QWidget *open(const char *name)
    {
        QWidget *window = WindowRegistry::instance().open(QLatin1String(name));
        settle();
        return window;
    }

    // Picks an account as the user does: the list takes the focus (and is
    // filled), the name is chosen.
    static void pick(QWidget *window, const char *list, const QString &name)
    {
        auto *box = child<QComboBox>(window, list);
        // This has to come before findText(): the list is empty until it gets the focus, and the
        // name would not be found.
        focusIn(window, list);
        // A name that is not listed gives index -1, which selects nothing, so a misspelt name
        // shows up later as an empty account.
        box->setCurrentIndex(box->findText(name));
        // Qt emits activated() for a choice by the user but not for setCurrentIndex(), so the
        // handlers tied to it would not run without this.
        emit box->activated(box->currentIndex());
        settle();
    }

    // Delivers the event straight to the widget without moving the real focus. sendEvent() returns
    // after the handlers have run, so their effect can be read at once and the event can live on
    // the stack.
    static void leave(QWidget *window, const char *name)
    {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(child<QWidget>(window, name), &event);
    }

    // Types a voucher into the window and saves it.
    static void enter(QWidget *window, const QString &first, const QString &amount,
                      const QString &second)
    {
        child<QDateEdit>(window, "DTPDate")->setDate(march5());
        pick(window, "CmbCustomer", first);
        // The amount has to be in place before the second list is left, because that is when it is
        // copied.
        type(window, "TxtAmount", amount);
        pick(window, "CmbCustomerCr", second);
        leave(window, "CmbCustomerCr"); // leaving the list copies the amount
        type(window, "TxtRemarks", QStringLiteral("note"));
        // The questions come up during this click, so callers queue their answers before calling
        // enter().
        click(window, "CmdAdd");
        settle();
    }

    // Takes the first three columns of each row, for example 100000|05-Mar-2026|500; further
    // columns such as the narration are not compared.
    static QStringList listed(QWidget *window)
    {
        PagedListModel *grid = child<PagedList>(window, "Grid")->list();
        QStringList rows;
        for (int r = 0; r < grid->dataRowCount(); ++r)
            rows << grid->value(r, 0).toString() + QLatin1Char('|') + grid->value(r, 1).toString()
                        + QLatin1Char('|') + grid->value(r, 2).toString();
        return rows;
    }

    static void clickRow(QWidget *window, int row)
    {
        auto *grid = child<PagedList>(window, "Grid");
        const QModelIndex index = grid->model()->index(row, 0);
        grid->setCurrentIndex(index);
        // setCurrentIndex() moves the current row but does not emit clicked(), the signal a mouse
        // click would send.
        emit grid->clicked(index);
        settle();
    }

    // Counts a preview only while it is visible, so one that was closed but not yet deleted is
    // passed over. The destructor has no such condition and removes both.
    static QList<ReportPreview *> previews()
    {
        QList<ReportPreview *> found;
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<ReportPreview *>(shown); preview && preview->isVisible())
                found << preview;
        return found;
    }

    // Sorted by number and then by debit downwards, so every voucher appears as its debit followed
    // by its credit.
    QStringList postingsOf(const QString &type)
    {
        return rows(QStringLiteral("SELECT AccName, Debit, Credit FROM AccountLedger"
                                   " WHERE Type = ? ORDER BY BillNo, Debit DESC"),
                    {type});
    }
};

} // namespace

TEST_F(VoucherNotesWindowTest, EachWindowHasItsCaptionsAndFillsItsListsAtTheFocus)
{
    // The first list depends on the kind: contra offers the cash and bank accounts, the journal
    // every account of this fixture, the two notes the parties. The trailing blank in two of the
    // titles is part of the text compared.
    const struct
    {
        const char *name, *caption, *title;
        QStringList firstList;
    } cases[] = {
        {"frmContra", "Contra", "Contra Voucher ", {"Bank", "Cash"}},
        {"frmJournal", "Journal", "Journal Voucher ", {"Bank", "Cash", "Ram", "Rent", "Zen"}},
        {"frmDebitNote", "Debit Note", "Debit Note", {"Ram", "Zen"}},
        {"frmCreditNote", "Credit Note", "Credit Note", {"Ram", "Zen"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *window = open(c.name);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), c.caption);
        EXPECT_EQ(text(window, "lblTitle"), c.title);
        EXPECT_EQ(text(window, "TxtRecieptNo"), "100000");
        EXPECT_FALSE(child<QWidget>(window, "CmdPrint")->isVisible());
        // NoFocus keeps both Tab and the mouse from putting the cursor there, so the user cannot
        // type into the copies.
        for (const char *box : {"TxtAmountDr", "TxtAmountCrD", "TxtAmountCr"})
            EXPECT_EQ(child<QWidget>(window, box)->focusPolicy(), Qt::NoFocus) << box;
        auto *first = child<QComboBox>(window, "CmbCustomer");
        EXPECT_EQ(first->count(), 0) << "nothing is listed before the focus";
        // The hint goes with the focus: hidden before, shown while the cursor is in the list,
        // hidden again once it is left.
        EXPECT_FALSE(child<QLabel>(window, "lblMessage")->isVisible());
        // An account added meanwhile is there at the next focus.
        focusIn(window, "CmbCustomer");
        QStringList names;
        for (int i = 0; i < first->count(); ++i)
            names << first->itemText(i);
        EXPECT_EQ(names, c.firstList);
        EXPECT_TRUE(child<QLabel>(window, "lblMessage")->isVisible());
        EXPECT_EQ(text(window, "lblMessage"), "Press F5 to add new or edit existing Ledger");
        leave(window, "CmbCustomer");
        EXPECT_FALSE(child<QLabel>(window, "lblMessage")->isVisible());
        closeWindow(window);
        settle();
    }
}

TEST_F(VoucherNotesWindowTest, ADebitNoteOffersTheChequeOnceSaved)
{
    QWidget *window = open("frmDebitNote");
    // Both rounds use the same window, and the number it moves on to makes the second note a new
    // one, 100001, rather than a replacement of the first.
    for (Answer cheque : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(cheque == Answer::Yes ? "cheque" : "no cheque");
        m_messages.answer(Answer::Yes); // 'Rent' has no postings: below nothing
        // Taken second: the balance question comes before the save, the cheque question after it.
        m_messages.answer(cheque);
        enter(window, QStringLiteral("Ram"), QStringLiteral("1500"), QStringLiteral("Rent"));
        // asked() keeps the questions of both rounds, so the last two are cut out. 'Rent' starts
        // at 0 and falls to -1500 with the first note; the second counts that note as well and
        // reaches -3000.
        EXPECT_EQ(m_messages.asked().mid(m_messages.asked().size() - 2),
                  QStringList({cheque == Answer::Yes
                                   ? " Rent Balabce is Going Negative ( Rs. -1500 ) \n"
                                     " Would You Like to Continue?  "
                                   : " Rent Balabce is Going Negative ( Rs. -3000 ) \n"
                                     " Would You Like to Continue?  ",
                               "Information Saved!\nWant to Print Cheque??"}));
        // The party and the date stay; the rest is emptied for the next note.
        EXPECT_EQ(text(window, "CmbCustomer"), "Ram");
        EXPECT_EQ(child<QDateEdit>(window, "DTPDate")->date(), march5());
        for (const char *box : {"CmbCustomerCr", "TxtAmount", "TxtAmountCr", "TxtRemarks"})
            EXPECT_EQ(text(window, box), "") << box;
        EXPECT_EQ(window->focusWidget()->objectName(), "TxtRecieptNo");
    }
    EXPECT_EQ(text(window, "TxtRecieptNo"), "100002");
    EXPECT_EQ(listed(window), QStringList({"100000|05-Mar-2026|1500", "100001|05-Mar-2026|1500"}));
    ASSERT_EQ(previews().size(), 1) << "only Yes prints";
    // The ASSERT above guarantees that first() has an element to return.
    const QStringList printed = printedLines(previews().first()->report());
    EXPECT_TRUE(printed.contains("Ram")) << printed.join('/').toStdString();
    EXPECT_TRUE(printed.contains("1500")) << printed.join('/').toStdString();
    // Two identical pairs, one for 100000 and one for 100001.
    EXPECT_EQ(postingsOf("DebitNote"),
              QStringList({"Ram|1500|0", "Rent|0|1500", "Ram|1500|0", "Rent|0|1500"}));
    expectBooksBalance(db());
}

TEST_F(VoucherNotesWindowTest, TheAmountCheckFollowsTheKind)
{
    // 1500 typed, the list left (the copy takes 1500), then 1600 typed.
    for (const char *name : {"frmJournal", "frmCreditNote"}) {
        SCOPED_TRACE(name);
        QWidget *window = open(name);
        const bool journal = QLatin1String(name) == QLatin1String("frmJournal");
        child<QDateEdit>(window, "DTPDate")->setDate(march5());
        pick(window, "CmbCustomer", journal ? "Rent" : "Ram");
        type(window, "TxtAmount", QStringLiteral("1500"));
        pick(window, "CmbCustomerCr", journal ? "Cash" : "Rent");
        leave(window, "CmbCustomerCr");
        // The second list is not left again after this, so its copy stays at 1500 and the two
        // amounts differ by 100.
        type(window, "TxtAmount", QStringLiteral("1600"));
        // No answers are queued: a journal or a credit note under a new number saves without a
        // question.
        click(window, "CmdAdd");
        settle();
        if (journal) {
            EXPECT_EQ(m_messages.lastShown(), "Please Check Amount...");
            EXPECT_EQ(count("Journal"), 0);
        } else {
            // The credit note does not compare the copy, and posts the 1600 typed on both sides.
            EXPECT_EQ(m_messages.lastShown(), "Credit Note Saved!");
            EXPECT_EQ(postingsOf("CreditNote"), QStringList({"Rent|1600|0", "Ram|0|1600"}));
        }
    }
}

TEST_F(VoucherNotesWindowTest, AListedCreditNoteTakesANewAccountAfterTheQuestion)
{
    QWidget *window = open("frmCreditNote");
    enter(window, QStringLiteral("Ram"), QStringLiteral("500"), QStringLiteral("Rent"));
    ASSERT_EQ(m_messages.lastShown(), "Credit Note Saved!");
    ASSERT_EQ(listed(window), QStringList{"100000|05-Mar-2026|500"});

    clickRow(window, 0);
    EXPECT_EQ(text(window, "TxtRecieptNo"), "100000");
    EXPECT_EQ(text(window, "TxtAmount"), "500");
    // VoucherStore::load() does return the second account, so leaving the box empty is the
    // window's doing. The user has to choose an account again, as a credit note without one is
    // refused.
    EXPECT_EQ(text(window, "CmbCustomerCr"), "") << "the other account is not loaded";
    EXPECT_EQ(text(window, "CmdAdd"), "&Save") << "the captions never change";
    EXPECT_EQ(text(window, "CmdExit"), "E&xit");

    // Meant for the overwrite question, since 100000 is already stored.
    m_messages.answer(Answer::Yes);
    pick(window, "CmbCustomerCr", QStringLiteral("Cash"));
    leave(window, "CmbCustomerCr");
    click(window, "CmdAdd");
    settle();
    EXPECT_EQ(m_messages.asked().last(),
              "A Cheque already exist with this Cheque no. Want to update that one");
    // Cash has taken the place of Rent and there is still one pair, so the click replaced the note
    // instead of adding to it.
    EXPECT_EQ(postingsOf("CreditNote"), QStringList({"Cash|500|0", "Ram|0|500"}));
    expectBooksBalance(db());
}

TEST_F(VoucherNotesWindowTest, AContraOpenedForADayKeepsItsAccount)
{
    // Written straight into the table without postings, which is why the ledger count stays 0
    // until the window saves. The second row lies a day later, so it must not be listed.
    exec(QStringLiteral("INSERT INTO Contra (ChequeNo, PayDate, Supplier, PayAmt) VALUES"
                        " (100000, '2026-03-05', 'Bank', 100), (100001, '2026-03-06', 'Cash', 50)"));
    QWidget *window = VoucherLinks::openList(QStringLiteral("Contra"), QStringLiteral("Cash"),
                                             march5(), QStringLiteral("Account Wise"), true);
    ASSERT_NE(window, nullptr);
    settle();
    EXPECT_FALSE(enabled(window, "CmbCustomer"));
    // The row of 'Bank' is listed though the window was opened for 'Cash': the list goes by the
    // day, and the account just fills the first box.
    EXPECT_EQ(listed(window), QStringList{"100000|Bank|100"});
    // One above the highest stored number, counting the voucher of the other day too.
    EXPECT_EQ(text(window, "TxtRecieptNo"), "100002");

    // 'Cash' on both sides is refused.
    type(window, "TxtAmount", QStringLiteral("300"));
    pick(window, "CmbCustomerCr", QStringLiteral("Cash"));
    // The accounts are compared before any question is put, so no answer is queued for this click.
    click(window, "CmdAdd");
    settle();
    EXPECT_EQ(m_messages.lastShown(), "Please Select different Accounts for Debit and Credit...");
    EXPECT_EQ(count("Contra"), 2);
    EXPECT_EQ(count("AccountLedger"), 0);

    m_messages.answer(Answer::Yes); // 'Bank' has no postings
    pick(window, "CmbCustomerCr", QStringLiteral("Bank"));
    leave(window, "CmbCustomerCr");
    click(window, "CmdAdd");
    settle();
    EXPECT_EQ(m_messages.lastShown(), "Contra Saved!");
    // The balance asked about comes from the ledger, where 'Bank' had nothing, so 300 takes it to
    // -300. The Contra rows inserted above do not count.
    EXPECT_EQ(postingsOf("Contra"), QStringList({"Cash|300|0", "Bank|0|300"}));
    EXPECT_EQ(text(window, "CmbCustomer"), "Cash");
    EXPECT_FALSE(enabled(window, "CmbCustomer"));
    // The new voucher joins the day's list without a date being set, so the window took the day it
    // was opened for.
    EXPECT_EQ(listed(window), QStringList({"100000|Bank|100", "100002|Cash|300"}));

    // Delete: the row and both postings go; the account stays.
    m_messages.answer(Answer::Yes);
    // Delete goes by the number in this field.
    type(window, "TxtRecieptNo", QStringLiteral("100002"));
    click(window, "CmdDelete");
    settle();
    // The two left are the rows inserted at the start.
    EXPECT_EQ(count("Contra"), 2);
    EXPECT_EQ(count("AccountLedger"), 0);
    EXPECT_EQ(text(window, "CmbCustomer"), "Cash");
    EXPECT_FALSE(enabled(window, "CmbCustomer"));

    // A number without a voucher deletes nothing; the other account stays.
    m_messages.answer(Answer::Yes);
    pick(window, "CmbCustomerCr", QStringLiteral("Bank"));
    type(window, "TxtRecieptNo", QStringLiteral("555"));
    click(window, "CmdDelete");
    settle();
    EXPECT_EQ(count("Contra"), 2);
    // The 555 is replaced by the next number, which is 100002 again now that this voucher has been
    // deleted.
    EXPECT_EQ(text(window, "TxtRecieptNo"), "100002");
    EXPECT_EQ(text(window, "CmbCustomerCr"), "Bank");
    expectBooksBalance(db());
}

TEST_F(VoucherNotesWindowTest, EscClosesOnlyFromTheNamedFields)
{
    // The fields that react differ from window to window: TxtRemarks closes the journal but not
    // the contra, TxtAmount closes the contra and the debit note but not the credit note. A change
    // to one window's list should not be carried over to the others.
    const struct
    {
        const char *window, *field;
        bool closes;
    } cases[] = {
        {"frmContra", "TxtAmount", true},      {"frmContra", "TxtRemarks", false},
        {"frmContra", "Grid", true},           {"frmJournal", "TxtRemarks", true},
        {"frmJournal", "CmbCustomer", true},   {"frmJournal", "DTPDate", false},
        {"frmDebitNote", "TxtAmount", true},   {"frmDebitNote", "CmbCustomer", false},
        {"frmCreditNote", "TxtAmount", false}, {"frmCreditNote", "Grid", true},
    };
    InputFilter::install(); // Esc goes through it, as the program runs
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.field);
        QWidget *window = open(c.window);
        // Without an active window QApplication::focusWidget() can be null, and the key press
        // below would have no target.
        ASSERT_TRUE(activate(window));
        QWidget *field = child<QWidget>(window, c.field);
        field->setFocus();
        settle();
        // Sent to the widget that holds the focus, as a real key press would be, rather than to
        // the field by name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_EQ(!window->isVisible(), c.closes);
        // Closes those that Esc left open, so the next case starts by opening its window.
        closeWindow(window);
        settle();
    }
}

// A journal's accounts and amount typed by the keyboard, another window used
// and the journal come back to: what was typed stays, whether the windows
// stand alone or are sub-windows of the main window's area (which gives the
// focus back for a reason of its own). Tabbing into a list still fills it
// afresh.
TEST_F(VoucherNotesWindowTest, WhatWasTypedStaysWhenTheWindowIsComeBackTo)
{
    InputFilter::install();
    for (const bool inArea : {false, true}) {
        SCOPED_TRACE(inArea ? "sub-windows" : "windows");
        QMdiArea area;
        auto *journal = new frmJournal(m_state);
        auto *contra = new frmContra(m_state);
        QMdiSubWindow *journalSub = nullptr;
        QMdiSubWindow *contraSub = nullptr;
        // Filled just for the stand-alone round. addSubWindow() hands each window to a sub-window
        // owned by the area, and a second owner here would delete it twice.
        std::unique_ptr<QWidget> ownJournal, ownContra;
        if (inArea) {
            area.resize(1366, 768);
            journalSub = area.addSubWindow(journal);
            contraSub = area.addSubWindow(contra);
            ASSERT_TRUE(activate(&area));
        } else {
            ownJournal.reset(journal);
            ownContra.reset(contra);
        }
        // Both ways make the window active through Qt itself instead of sending a focus event by
        // hand, because the reason Qt gives with the focus is what this test is about. A failed
        // ASSERT in here ends the lambda, not the test.
        const auto bringForward = [&](QWidget *window, QMdiSubWindow *sub) {
            if (sub) {
                sub->show();
                area.setActiveSubWindow(sub);
            } else {
                ASSERT_TRUE(activate(window));
            }
            settle();
        };
        bringForward(journal, journalSub);
        child(journal, "DTPDate")->setFocus(Qt::TabFocusReason);
        settle();
        // The Tab order carries the entry: from the date to the first account, then the amount,
        // then the second account. pick() and type() are not used, since the real focus has to
        // move.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "Rent");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "500");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        EXPECT_GE(child<QComboBox>(journal, "CmbCustomerCr")->findText("Ram"), 0)
            << "filled as entered";
        QTest::keyClicks(QApplication::focusWidget(), "Ram");
        settle();

        bringForward(contra, contraSub);
        // Puts the focus into a list of the other window, so the journal really loses it.
        child(contra, "CmbCustomer")->setFocus(Qt::TabFocusReason);
        settle();
        bringForward(journal, journalSub);
        // The focus returns to the list that had it. If this filled the list afresh, the 'Ram'
        // typed there would be lost.
        EXPECT_EQ(QApplication::focusWidget(), child(journal, "CmbCustomerCr"));
        EXPECT_EQ(text(journal, "CmbCustomer"), "Rent");
        EXPECT_EQ(text(journal, "TxtAmount"), "500");
        EXPECT_EQ(text(journal, "CmbCustomerCr"), "Ram");
        // The hint belongs to the focused list, so it has to be back along with the focus.
        EXPECT_TRUE(child<QLabel>(journal, "lblMessage")->isVisible());

        // Entered again from another field, the list is filled afresh.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        EXPECT_EQ(text(journal, "CmbCustomerCr"), "");
    }
}
