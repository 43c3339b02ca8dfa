/*
 * Lays out the receipt voucher window and keeps a chat link ready for the party being entered. The
 * VoucherWindow base supplies the entry boxes, the grid and the store; the code here sets them
 * beside a statement panel and hooks into their events. Picking the party, or leaving its box,
 * rebuilds the chat address from the party's mobile number and the panel's figures, and that
 * address decides whether the chat button is enabled. Focus events on the two account boxes show
 * the hint and refill the receiving accounts.
 */
#include "vouchers/frmReceipt.h"

#include "core/AppState.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/InputFilter.h"
#include "widgets/PagedList.h"
#include "widgets/WindowHelpers.h"
#include "vouchers/ReceiptMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kHint = QStringLiteral("Press F5 to add new or edit existing Ledger");

// The label has no parent until a layout takes it. The object name matters: lblAcc, lblOpnBal,
// lblDr and lblCr are kept in no member, so a lookup by name is the way to reach them later.
QLabel *named(const char *name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton *orange(const char *name, const QString &caption)
{
    QPushButton *button = Controls::button(name, caption);
    button->setStyleSheet(QStringLiteral("QPushButton { background: #FFC080; font: bold 9pt Arial; }"));
    return button;
}

// Called from the constructor's initialiser list, before the base window exists, so it is a free
// function that touches no member.
VoucherWindowOptions options()
{
    VoucherWindowOptions o;
    o.singleClickOpens = true;
    o.deleteKeepsSecond = true;
    return o;
}

} // namespace

frmReceipt::frmReceipt(AppState &state, QWidget *parent)
    : VoucherWindow(state, VoucherPolicy::billReceipt(), options(), parent), m_state(state)
{
    // The receiving accounts are listed each time their list is entered.
    Controls::fillCombo(secondAccount(), {});
    // Must run before the focus is set below: it creates the hint and installs the filter that
    // shows it when the party's box gets the focus.
    buildPanel();
    // No cancel button: Esc closes only from the boxes that take it.
    setCancelButton(this, nullptr);
    setFixedToolWindow(this, 16695, 8775);
    paintBackground(this, QColor(QStringLiteral("#FFE0C0")));
    firstAccount()->setFocus();
}

void frmReceipt::buildPanel()
{
    m_hint = named("lblMessage", kHint);
    m_hint->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    m_hint->hide();

    // The period row and the hidden print button stand on the design and
    // act on nothing.
    m_byPeriod = new QCheckBox;
    m_byPeriod->setObjectName(QStringLiteral("ChkDate"));
    m_from = Controls::dateBox("DTPFrom", QDate::currentDate().addDays(-30));
    m_to = Controls::dateBox("DTPTo");
    m_ok = orange("cmdOK", QStringLiteral("&OK"));
    m_print = orange("CmdPrint", QStringLiteral("&Print "));
    m_print->hide();
    auto *period = new QHBoxLayout;
    period->addWidget(m_byPeriod);
    period->addWidget(new QLabel(QStringLiteral("From :")));
    period->addWidget(m_from);
    period->addWidget(new QLabel(QStringLiteral(" To :")));
    period->addWidget(m_to);
    period->addWidget(m_ok);
    period->addStretch();

    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("Frame3"));
    // The selector names this one frame. QLabel derives from QFrame, so a plain QFrame rule would
    // colour the labels inside as well; the name must stay equal to the object name set above.
    panel->setStyleSheet(QStringLiteral("QFrame#Frame3 { background: #FFFF80; }"));
    m_ledger = new QTableWidget;
    m_ledger->setObjectName(QStringLiteral("GridLedger"));
    // updateChat() reads this grid by column number, counted from 0: 5 is Debit and 6 is Credit. A
    // column added or moved before them means changing those numbers too.
    ClassFlexGrid::AdjustFLEXColumns(
        m_ledger,
        {QString(), QStringLiteral("Date"), QStringLiteral("Particulars"), QStringLiteral("Type"),
         QStringLiteral("Vch./Bill No"), QStringLiteral("Debit"), QStringLiteral("Credit"),
         QStringLiteral("Balance")},
        {500, 1100, 1000, 2000, 1000, 1000, 1000, 1000}, true, 9,
        ClassFlexGrid::fromBgr(0xFF0000), false);
    m_closing = named("lblClBal", QStringLiteral("0"));
    m_side = named("lblDC", QStringLiteral("0"));
    m_chat = orange("cmdWA", QStringLiteral("&WhatsApp"));
    m_chat->setEnabled(false);
    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Account :")), 0, 0);
    head->addWidget(named("lblAcc", QString()), 0, 1, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Opening Balance  :")), 1, 0);
    head->addWidget(named("lblOpnBal", QStringLiteral("0")), 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Dr")), 1, 2);
    head->setColumnStretch(3, 1);
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(named("lblDr", QStringLiteral("Debit")));
    totals->addWidget(named("lblCr", QStringLiteral("Credit")));
    auto *closing = new QHBoxLayout;
    closing->addWidget(new QLabel(QStringLiteral("Closing Balance  :")));
    closing->addWidget(m_closing);
    closing->addWidget(m_side);
    closing->addStretch();
    closing->addWidget(m_chat);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(head);
    panelLayout->addWidget(m_ledger, 1);
    panelLayout->addLayout(totals);
    panelLayout->addLayout(closing);

    auto *left = new QVBoxLayout;
    left->addLayout(period);
    left->addWidget(entryColumn(), 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_hint, 1);
    buttons->addWidget(m_print);
    buttons->addWidget(exitButton());
    left->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addWidget(panel, 2);

    // Enter and Tab take the boxes in the order a receipt is written.
    QWidget *number = numberBox();
    // Qt links the tab order only between widgets of one window, so this comes after the layouts
    // above have given the boxes their parent.
    Controls::tabOrder({firstAccount(), amountBox(), secondAccount(), noteBox(), number,
                        dateBox(), m_ok, m_to, m_from, m_ledger, saveButton(), deleteButton(),
                        exitButton(), criteria(), grid(), m_byPeriod, m_chat});

    for (QWidget *box : {static_cast<QWidget *>(firstAccount()),
                         static_cast<QWidget *>(secondAccount()), static_cast<QWidget *>(amountBox()), number,
                         static_cast<QWidget *>(grid())}) {
        // eventFilter() acts on the two account boxes only; for the others it just passes the
        // event on to the base class.
        box->installEventFilter(this);
        InputFilter::onEscape(box, [this] { closeWindow(this); });
    }
    // Covers a party that was typed and not picked from the list; a picked one reaches
    // updateChat() through partyPicked().
    InputFilter::onLeave(firstAccount(), [this] {
        ShowGrid();
        updateChat();
    });
    connect(dateBox(), &QDateEdit::dateChanged, this, &VoucherWindow::ShowGrid);
    connect(m_chat, &QPushButton::clicked, this, &frmReceipt::sendChat);
}

// Reads the accounts the receipt policy allows as the receiving side. A failed read returns before
// the box is touched, so the old list and text stay.
void frmReceipt::refillSecond()
{
    const Loaded<QStringList> names =
        AccountGroups::accountNames(m_state.db(), store().policy().secondAccounts);
    if (!readOrShow(names))
        return;
    Controls::fillCombo(secondAccount(), *names);
    // Qt can select the first entry of a newly filled box by itself. With the index and the text
    // both dropped, no receiving account stands there that the user did not choose.
    secondAccount()->setCurrentIndex(-1);
    secondAccount()->setEditText(QString());
}

// A failed read of the mobile number shows no message here: it clears the address, which disables
// the button just as an empty address does.
void frmReceipt::updateChat()
{
    const Loaded<QString> mobile = ReceiptMessage::mobileOf(m_state.db(), party());
    if (!mobile.ok()) {
        m_chatAddress.clear();
    } else {
        // The last row of the statement grid holds its totals.
        const int last = m_ledger->rowCount() - 1;
        // With no rows, last is -1 and the column's heading stands in, so cell(5) gives "Debit". A
        // missing item gives an empty text, never a null dereference.
        auto cell = [this, last](int column) {
            if (last < 0) {
                QTableWidgetItem *heading = m_ledger->horizontalHeaderItem(column);
                return heading ? heading->text() : QString();
            }
            QTableWidgetItem *item = m_ledger->item(last, column);
            return item ? item->text() : QString();
        };
        m_chatAddress = ReceiptMessage::address(
            *mobile, {party().trimmed(), cell(5), cell(6), m_closing->text(), m_side->text()});
    }
    m_chat->setEnabled(!m_chatAddress.isEmpty());
}

void frmReceipt::sendChat()
{
    // Built again at the click, so the message carries the figures now on the panel. If no address
    // results, the button goes off and nothing is opened.
    updateChat();
    // Strict parsing makes Qt reject a malformed address where the tolerant mode would repair it,
    // so the address must arrive already percent-encoded.
    if (!m_chatAddress.isEmpty())
        QDesktopServices::openUrl(QUrl(m_chatAddress, QUrl::StrictMode));
}

bool frmReceipt::eventFilter(QObject *watched, QEvent *event)
{
    const bool onFirst = watched == firstAccount();
    const bool onSecond = watched == secondAccount();
    switch (event->type()) {
    case QEvent::FocusIn:
        if (onFirst || onSecond)
            m_hint->show();
        // A receiving account loaded with a receipt must be picked again.
        if (onSecond)
            refillSecond();
        break;
    case QEvent::FocusOut:
        if (onFirst || onSecond)
            m_hint->hide();
        break;
    default:
        break;
    }
    // The focus work above consumes nothing; the base class still sees each event and decides
    // whether it is stopped.
    return VoucherWindow::eventFilter(watched, event);
}
