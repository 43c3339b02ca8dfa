// Bad input typed as a shopkeeper types it, one row per kind of box: a text
// typed or pasted past its field's length, a figure longer than the box once
// cut it to, a figure out of its range, a value its list does not hold and a
// day that does not exist. Each gets a message, the focus on the box refused,
// and nothing stored. An Alt key whose button is off is no input at all.
#include "core/AppState.h"
#include "accounts/FrmLedgerEntry.h"
#include "widgets/InputFilter.h"
#include "masters/FrmItems.h"
#include "masters/FrmTaxes.h"
#include "masters/FrmUnitMaster.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "vouchers/FrmCashInHand.h"
#include "vouchers/frmPayment.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class BadInputTest : public DatabaseFixture, public ::testing::Test
{
protected:
    BadInputTest()
    {
        InputFilter::install();
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 5', 5)");
        exec("INSERT INTO LedgerGroup (Name, GroupName, OpeningBal) VALUES"
             " ('Zen', 'Sundry Creditors', 0), ('Cash', 'Cash-in-hand', 0)");
    }

    // The window shown and active, as the user has it.
    QWidget *show(QWidget *window)
    {
        m_window.reset(window);
        window->resize(1366, 700);
        EXPECT_TRUE(activate(window));
        settle();
        return window;
    }

    ScriptedMessages m_messages;
    std::unique_ptr<QWidget> m_window;
};

// Keys typed into a box as the keyboard brings them: the box entered, its
// text selected, then each key.
void typeKeys(QWidget *window, const char *name, const QString &keys)
{
    QWidget *box = child(window, name);
    box->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClicks(QApplication::focusWidget(), keys);
    settle();
}

// A new item as far as its price, on the item window.
void newItem(QWidget *window, const QString &rate, const QString &tax = QString())
{
    click(window, "CmdAdd");
    settle();
    typeKeys(window, "CmbCategory", "TAB");
    typeKeys(window, "CmbUnit", "STRIP");
    typeKeys(window, "TxtDescription", "PARACIP 500");
    if (!tax.isEmpty())
        typeKeys(window, "cmbTaxType", tax);
    typeKeys(window, "TxtRate", rate);
}

// A receipt of `amount` from Zen into Cash, its second account left.
void payment(QWidget *window, const QString &amount)
{
    typeKeys(window, "CmbCustomer", "Zen");
    typeKeys(window, "TxtAmount", amount);
    typeKeys(window, "CmbCustomerCr", "Cash");
    child(window, "TxtRemarks")->setFocus(Qt::TabFocusReason);
    settle();
}

struct BadInput
{
    const char *kind;
    std::function<QWidget *(AppState &)> make;
    std::function<void(QWidget *)> enter; // typed, then the action that would store it
    const char *message;
    const char *focus;
    const char *stored;                   // what must stay as it was
    std::function<void(QWidget *)> after; // what the box then shows
};

// A key as the keyboard brings it: to the control with the focus, or to the
// window where none has it.
void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, key, modifiers);
    settle();
}

struct MissedKey
{
    const char *kind;
    std::function<QWidget *(AppState &)> make;
    const char *box;
    const char *typed;
    QList<Qt::Key> altKeys;
    QList<const char *> off; // the buttons of those keys
    const char *stored; // what must stay as it was
};

} // namespace

TEST_F(BadInputTest, EachKindOfBoxRefusesWhatItCannotHold)
{
    const auto items = [](AppState &state) -> QWidget * { return new FrmItems(state); };
    const auto payments = [](AppState &state) -> QWidget * { return new frmPayment(state); };
    const auto taxes = [](AppState &state) -> QWidget * { return new FrmTaxes(state); };
    const auto ledgers = [](AppState &state) -> QWidget * { return new FrmLedgerEntry(state); };
    const auto units = [](AppState &state) -> QWidget * { return new FrmUnitMaster(state); };
    const auto cashSheet = [](AppState &state) -> QWidget * { return new FrmCashInHand(state); };
    const BadInput cases[] = {
        // The masters' text boxes: what is typed or pasted past a field's
        // length is refused as it comes, never cut without a word.
        {"too long: a ledger name typed past its 50 characters", ledgers,
         [](QWidget *w) {
             click(w, "CmdAdd");
             typeKeys(w, "TxtName", QString(50, u'M') + QStringLiteral("EDICALS"));
         },
         "Please enter at most 50 characters here.", "TxtName", "SELECT * FROM LedgerGroup",
         [](QWidget *w) { EXPECT_EQ(text(w, "TxtName"), QString(50, u'M')); }},
        {"too long: an address typed past its 250 characters, a new line last", ledgers,
         [](QWidget *w) {
             click(w, "CmdAdd");
             typeKeys(w, "TxtAddress", QString(249, u'A') + QStringLiteral("ROAD"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             settle();
         },
         "Please enter at most 250 characters here.", "TxtAddress", "SELECT * FROM LedgerGroup",
         [](QWidget *w) { EXPECT_EQ(text(w, "TxtAddress"), QString(249, u'A') + u'R'); }},
        {"too long: a text pasted into an address past its 250 characters", ledgers,
         [](QWidget *w) {
             click(w, "CmdAdd");
             typeKeys(w, "TxtAddress", QStringLiteral("MG ROAD"));
             QApplication::clipboard()->setText(QString(244, u'N'));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
             settle();
         },
         "Please enter at most 250 characters here.", "TxtAddress", "SELECT * FROM LedgerGroup",
         [](QWidget *w) { EXPECT_EQ(text(w, "TxtAddress"), "MG ROAD"); }},
        {"too long: a unit typed past its 20 characters", units,
         [](QWidget *w) { typeKeys(w, "TxtUnit", QStringLiteral("STRIP OF TEN TABLETS EACH")); },
         "Please enter at most 20 characters here.", "TxtUnit", "SELECT * FROM UnitMaster",
         [](QWidget *w) { EXPECT_EQ(text(w, "TxtUnit"), "STRIP OF TEN TABLETS"); }},
        {"too long: an item's name pasted past its 200 characters", items,
         [](QWidget *w) {
             newItem(w, "35");
             QApplication::clipboard()->setText(QString(201, u'P'));
             QWidget *box = child(w, "TxtDescription");
             box->setFocus(Qt::TabFocusReason);
             settle();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
             settle();
         },
         "Please enter at most 200 characters here.", "TxtDescription", "SELECT * FROM ItemInfo",
         [](QWidget *w) {
             // Nothing of the paste went in: the name typed stays whole.
             EXPECT_EQ(text(w, "TxtDescription"), "PARACIP 500");
         }},
        {"too long: eleven digits in a price box of seven", items,
         [](QWidget *w) {
             newItem(w, "99999999999");
             EXPECT_EQ(text(w, "TxtRate"), "99999999999"); // never cut to 9999999
             click(w, "CmdSave");
         },
         "Please enter a valid Sale Price.", "TxtRate", "SELECT * FROM ItemInfo", {}},
        {"too long: a share of the amount past its three places", taxes,
         [](QWidget *w) {
             typeKeys(w, "TxtDescription", "GST 18");
             typeKeys(w, "txtTaxRate", "18");
             typeKeys(w, "txtOfAmount", "1000"); // once cut to 100
             click(w, "CmdADd");
         },
         "Please Enter Valid % of Total Amount!", "txtOfAmount", "SELECT * FROM Tax", {}},
        {"not in the list: a tax the master does not hold", items,
         [](QWidget *w) {
             newItem(w, "35", "GST 12");
             click(w, "CmdSave");
         },
         "Please enter a valid Tax Type.", "cmbTaxType", "SELECT * FROM ItemInfo", {}},
        {"out of range: an opening batch of 1e20", items,
         [](QWidget *w) {
             newItem(w, "35", "GST 5");
             typeKeys(w, "TxtQuantity", "10");
             click(w, "CmdSave");
             typeKeys(w, "txtBatch", "B1");
             typeKeys(w, "TxtLocQty", "1e20");
             click(w, "CmdAddL");
         },
         "Please enter a valid Quantity.", "TxtLocQty",
         "SELECT * FROM LocationItem UNION ALL SELECT BatchNo, Quantity, 0, 0 FROM OpeningStock",
         [](QWidget *w) {
             // The correction goes into the quantity, the batch kept.
             EXPECT_EQ(text(w, "txtBatch"), "B1");
             EXPECT_EQ(text(w, "TxtLocQty"), "1e20");
         }},
        {"out of range: a payment of 1e20", payments,
         [](QWidget *w) {
             payment(w, "1e20");
             click(w, "CmdAdd");
         },
         "Please Enter Amount...", "TxtAmount", "SELECT ChequeNo, PayDate, Supplier, PayAmt, Description FROM Payment",
         [](QWidget *w) {
             // The copy beside the second account follows the correction.
             typeKeys(w, "TxtAmount", "500");
             EXPECT_EQ(text(w, "TxtAmountCr"), "500");
         }},
        {"out of range: an expense of 1e20 on the cash sheet, refused as it is typed", cashSheet,
         [](QWidget *w) { typeKeys(w, "text1_10", "1e20"); },
         "Please enter a valid Expenses.", "text1_10", "SELECT Sr, sDate, Receipt, Payment, Note2000, Note500, Note200, Note100, Note50, Note20, Note10, Note5, CashInHand, Remarks, Expenses, DR_Exp, OtherExp FROM CashInHand",
         [](QWidget *w) {
             // The expected cash was shown as "-1e+20": nothing is shown
             // until the figure is put right.
             EXPECT_EQ(text(w, "text1_12"), "");
             typeKeys(w, "text1_10", "500");
             EXPECT_EQ(text(w, "text1_12"), "-500");
         }},
        {"out of range: an expense of 1e20 told once, not again at each key of the notes"
         " counted while it stands",
         cashSheet,
         [](QWidget *w) {
             typeKeys(w, "text1_10", "1e20");
             typeKeys(w, "text1_5", "25");
             EXPECT_EQ(text(w, "TxtBalance"), "");
             typeKeys(w, "text1_10", "500");
         },
         "Please enter a valid Expenses.", "text1_10", "SELECT Sr, sDate, Receipt, Payment, Note2000, Note500, Note200, Note100, Note50, Note20, Note10, Note5, CashInHand, Remarks, Expenses, DR_Exp, OtherExp FROM CashInHand",
         [](QWidget *w) {
             EXPECT_EQ(text(w, "text1_5"), "25");
             EXPECT_EQ(text(w, "TxtBalance"), "2500");
             EXPECT_EQ(text(w, "text1_12"), "-500");
         }},
        {"no number: a payment of 12abc", payments,
         [](QWidget *w) {
             payment(w, "12abc");
             click(w, "CmdAdd");
         },
         "Please Enter Amount...", "TxtAmount", "SELECT ChequeNo, PayDate, Supplier, PayAmt, Description FROM Payment",
         [](QWidget *w) {
             // The box beside the second account shows the amount's figure,
             // never the leading digits of the text.
             EXPECT_EQ(text(w, "TxtAmountCr"), "");
             typeKeys(w, "TxtAmount", "500");
             EXPECT_EQ(text(w, "TxtAmountCr"), "500");
         }},
        {"impossible date: 31-02-2026", payments,
         [](QWidget *w) {
             child<QDateEdit>(w, "DTPDate")->setDate(QDate(2026, 3, 5));
             payment(w, "500");
             typeKeys(w, "DTPDate", "31022026");
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
             settle();
         },
         "Please enter a valid date.", "DTPDate", "SELECT ChequeNo, PayDate, Supplier, PayAmt, Description FROM Payment",
         [](QWidget *w) {
             EXPECT_EQ(child<QDateEdit>(w, "DTPDate")->date(), QDate(2026, 3, 5));
         }},
    };
    for (const BadInput &c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget *window = show(c.make(m_state));
        const QStringList before = rows(QLatin1String(c.stored));
        const qsizetype shownBefore = m_messages.shown().size();
        c.enter(window);
        // One message, however many keys went past.
        ASSERT_EQ(m_messages.shown().size(), shownBefore + 1);
        EXPECT_EQ(m_messages.lastShown(), QLatin1String(c.message));
        QWidget *refused = child(window, c.focus);
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == refused || refused->isAncestorOf(focus))
            << (focus ? focus->objectName().toStdString() : "no focus");
        EXPECT_EQ(rows(QLatin1String(c.stored)), before);
        if (c.after)
            c.after(window);
        m_window.reset();
        settle();
    }
}

// An Alt key whose button is off types nothing into the box with the focus,
// and the box and the file stay as they were.
TEST_F(BadInputTest, AnAltKeyWhoseButtonIsOffTypesNothing)
{
    const MissedKey cases[] = {
        {"a ledger name while adding: Add and Edit are off",
         [](AppState &state) -> QWidget * { return new FrmLedgerEntry(state); }, "TxtName",
         "Test", {Qt::Key_A, Qt::Key_E}, {"CmdAdd", "CmdEdit"}, "SELECT * FROM LedgerGroup"},
        {"an item name while adding: Exit is off",
         [](AppState &state) -> QWidget * { return new FrmItems(state); }, "TxtDescription",
         "ZINC", {Qt::Key_X}, {"CmdExit"}, "SELECT * FROM ItemInfo"},
    };
    for (const MissedKey &c : cases) {
        SCOPED_TRACE(c.kind);
        QPointer<QWidget> window = show(c.make(m_state));
        const QStringList before = rows(QLatin1String(c.stored));
        press(window, Qt::Key_A, Qt::AltModifier); // adding
        QWidget *box = child(window, c.box);
        box->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(c.typed));
        for (const char *button : c.off)
            ASSERT_FALSE(enabled(window, button)) << button;
        for (Qt::Key key : c.altKeys)
            press(window, key, Qt::AltModifier);
        EXPECT_EQ(text(window, c.box), QLatin1String(c.typed));
        EXPECT_FALSE(window.isNull()) << "the window closed";
        EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
        EXPECT_EQ(rows(QLatin1String(c.stored)), before);
        m_window.reset();
        settle();
    }
}
