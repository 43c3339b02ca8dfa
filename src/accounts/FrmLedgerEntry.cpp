/*
 * Edits ledger accounts in one window made of entry fields, a row of buttons and a list of the
 * stored accounts. Picking a row reads the whole account into the fields and gives its name to the
 * entry form as the key. The form keeps track of adding and editing, and calls back to blank the
 * fields, refresh the list and enable or disable the frame. Saving gathers the fields into one
 * record and either adds it or changes the account stored under the key, so a renamed account is
 * still addressed by its old name.
 */
#include "accounts/FrmLedgerEntry.h"

#include "accounts/FrmPartyAddresses.h"
#include "core/AccountGroups.h"
#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "widgets/ClassDBWidgets.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/EntryForm.h"
#include "widgets/InputFilter.h"
#include "widgets/PagedList.h"
#include "widgets/RowOpening.h"
#include "widgets/WindowHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// A stored figure in its box; an account read without one leaves it empty.
void showStored(QLineEdit *box, std::optional<double> figure)
{
    // The test is whether a figure is present, not what it is, so a stored 0 is still written out.
    box->setText(figure ? Numbers::numberText(*figure) : QString());
}

// The frame and the list are as wide as this, in twips.
constexpr int kFrameWidth = 13215;

// The list's captions and widths (twips); the numbers are right-aligned.
const QStringList kAccountCaptions{
    QStringLiteral("Sr. No."),     QStringLiteral("Ledger Name "),   QStringLiteral("NameGroup Name"),
    QStringLiteral("Contact No."), QStringLiteral("Contact Person"), QStringLiteral("City"),
    QStringLiteral("Address"),     QStringLiteral("Remarks"),        QStringLiteral("Op.Bal"),
    QStringLiteral("GSTIN-No."),   QStringLiteral("Cr. Limit"),      QStringLiteral("Disc. %")};
// One width per caption, in the same order. The twelve add up to 15560, more than the 13215 of the
// frame, so the columns are together wider than the list.
const QList<int> kListWidths{661, 2643, 1101, 1468, 1468, 1468, 1468, 1101, 944, 826, 944, 1468};
// Counted from 0: the serial number, the opening balance, the credit limit and the discount. A
// column inserted among the captions shifts these indexes and needs a width of its own.
const QList<int> kNumberColumns{0, 8, 10, 11};

} // namespace

// The members are built in the order the header declares them, with the entry form last, so the
// frame and the list that its callbacks use exist by then. The fields, buttons and list start
// without a parent; the layouts below make them children of the window, which then deletes them.
FrmLedgerEntry::FrmLedgerEntry(AppState &state, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_frame(new QGroupBox(QStringLiteral("Ledger Information "))),
      m_group(Controls::typedCombo("Combo1")),
      m_name(Controls::lineEdit("TxtName", 50)),
      m_contactPerson(Controls::lineEdit("TxtContactPerson", 50)),
      m_openingBalance(Controls::numberEdit("TxtOpeningBal", 7)),
      m_address(new QPlainTextEdit),
      m_city(Controls::typedCombo("TxtCity")),
      m_contactNo(Controls::lineEdit("TxtContactNo", 50)),
      m_mobile(Controls::lineEdit("txtMobile", 10)),
      m_email(Controls::lineEdit("txtemail", 50)),
      m_gstin(Controls::lineEdit("TxtTinNo", 250)),
      m_itPan(Controls::lineEdit("txtItPan", 50)),
      m_ward(Controls::lineEdit("txtWard", 50)),
      m_gstNo(Controls::lineEdit("txtLST", 50)),
      m_drugLicence(Controls::lineEdit("txtCST", 50)),
      m_serviceTax(Controls::lineEdit("txtServiceTax", 50)),
      m_remarks(Controls::lineEdit("TxtRemarks", 250)),
      m_creditLimit(Controls::numberEdit("TxtCreditLimit", 7)),
      m_discount(Controls::numberEdit("TxtMaxDays", 2)),
      m_addButton(Controls::button("CmdAdd", QStringLiteral("&Add"))),
      m_editButton(Controls::button("CmdEdit", QStringLiteral("&Edit"))),
      m_saveButton(Controls::button("CmdSave", QStringLiteral("&Update"))),
      m_deleteButton(Controls::button("CmdDelete", QStringLiteral("&Delete"))),
      m_cancelButton(Controls::button("CmdCancel", QStringLiteral("&Cancel"))),
      m_exitButton(Controls::button("CmdExit", QStringLiteral("E&xit"))),
      m_list(new PagedList(state.db())),
      m_form(new EntryForm(this, {[this] { BlankField(); }, [this] { ShowGrid(); },
                                  [this](bool editing) { m_frame->setEnabled(editing); }}))
{
    setObjectName(QStringLiteral("FrmLedgerEntry"));
    setWindowTitle(QStringLiteral("Ledger Entry"));
    paintBackground(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_address->setObjectName(QStringLiteral("TxtAddress"));
    // A plain text edit normally takes Tab as a character. Here it has to move on, or the tab
    // order set below would stop at the address.
    m_address->setTabChangesFocus(true);
    // Unlike a line edit, QPlainTextEdit has no maximum length of its own, so a helper applies the
    // limit.
    setMaxLength(m_address, 250);
    m_list->setObjectName(QStringLiteral("MSGrid"));

    // These fields keep a typed apostrophe; the others drop it.
    for (QWidget *field : {static_cast<QWidget *>(m_group), static_cast<QWidget *>(m_openingBalance),
                           static_cast<QWidget *>(m_mobile), static_cast<QWidget *>(m_email),
                           static_cast<QWidget *>(m_itPan), static_cast<QWidget *>(m_ward),
                           static_cast<QWidget *>(m_gstNo), static_cast<QWidget *>(m_drugLicence),
                           static_cast<QWidget *>(m_serviceTax)})
        InputFilter::keepApostrophe(field);

    // The fields in two columns, each read from top to bottom in the order
    // Enter moves through them; the address takes three rows.
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(5);
    // Puts the caption in the given column and the field in the next one, so the left block uses
    // columns 0 and 1 and the right block 3 and 4. With more than one row both cells span them and
    // the caption stays at the top: the address at row 4 with three rows covers 4 to 6, so the
    // city has to start at row 7.
    const auto place = [fields](const QString &caption, QWidget *field, int row, int column,
                                int rows = 1) {
        QLabel *label = Controls::caption(caption, field);
        label->setMargin(3);
        label->setMinimumWidth(110);
        fields->addWidget(label, row, column, rows, 1, rows > 1 ? Qt::AlignTop : Qt::Alignment());
        fields->addWidget(field, row, column + 1, rows, 1);
    };
    place(QStringLiteral("Ledger Group"), m_group, 0, 0);
    place(QStringLiteral("Ledger Name"), m_name, 1, 0);
    place(QStringLiteral("Contact Person"), m_contactPerson, 2, 0);
    place(QStringLiteral("Opening Bal."), m_openingBalance, 3, 0);
    place(QStringLiteral("Address"), m_address, 4, 0, 3);
    place(QStringLiteral("City"), m_city, 7, 0);
    place(QStringLiteral("Contact No."), m_contactNo, 8, 0);
    place(QStringLiteral("WhatsApp No."), m_mobile, 0, 3);
    place(QStringLiteral("Email Id"), m_email, 1, 3);
    place(QStringLiteral("GSTIN No."), m_gstin, 2, 3);
    place(QStringLiteral("IT PAN"), m_itPan, 3, 3);
    place(QStringLiteral(" Ward"), m_ward, 4, 3);
    place(QStringLiteral("GST No."), m_gstNo, 5, 3);
    place(QStringLiteral("D.L. No."), m_drugLicence, 6, 3);
    place(QStringLiteral("Service Tax No."), m_serviceTax, 7, 3);
    place(QStringLiteral("Remarks"), m_remarks, 8, 3);
    place(QStringLiteral("Credit Limit"), m_creditLimit, 9, 3);
    place(QStringLiteral("Discount %"), m_discount, 10, 3);
    // Column 2 holds no widget and only keeps the two blocks apart; the equal stretches then share
    // the spare width between the two field columns.
    fields->setColumnMinimumWidth(2, 24);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(4, 1);
    // The height of three single-line fields and the two gaps of 5 between them: with a height of
    // 24 this is 24 * 3 + 10 = 82.
    m_address->setFixedHeight(m_name->sizeHint().height() * 3 + 10);
    m_frame->setLayout(fields);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_addButton, m_editButton, m_saveButton, m_deleteButton,
                           m_cancelButton, m_exitButton}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    // The accounts by name, each picked by its name.
    PagedListModel *accounts = m_list->list();
    accounts->setCaptions(kAccountCaptions);
    // pick() gets the account name back from this column, so it must stay the column in which
    // listQuery() delivers the name.
    accounts->setKeyColumn(LedgerAccounts::kListKeyColumn);
    for (int c = 0; c < kAccountCaptions.size(); ++c)
        accounts->setColumnAlignment(c, (kNumberColumns.contains(c) ? Qt::AlignRight : Qt::AlignLeft)
                                            | Qt::AlignVCenter);
    accounts->setWholeOrder(true); // by name and rowid
    accounts->setQuery(LedgerAccounts::listQuery());
    m_list->setColumnWidths(kListWidths);
    m_list->list()->setRowNumberColumn(0);

    // The frame, the buttons and the list stand in one column as wide as the
    // frame, in the middle of the window.
    auto *column = new QWidget;
    column->setFixedWidth(ClassFlexGrid::twipsToPixels(this, kFrameWidth));
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addWidget(m_frame);
    columnLayout->addLayout(buttons);
    // The stretch gives the list the height that the frame and the buttons leave.
    columnLayout->addWidget(m_list, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(column);
    layout->addStretch();

    // Follows the two columns of fields, then the buttons. Cancel comes before Delete here,
    // although Delete stands to its left on the screen. The call comes after the layouts, because
    // Qt can only chain widgets that are in the same window.
    Controls::tabOrder({m_group,       m_name,        m_contactPerson, m_openingBalance,
                        m_address,     m_city,        m_contactNo,     m_mobile,
                        m_email,       m_gstin,       m_itPan,         m_ward,
                        m_gstNo,       m_drugLicence, m_serviceTax,    m_remarks,
                        m_creditLimit, m_discount,    m_addButton,     m_editButton,
                        m_saveButton,  m_cancelButton, m_deleteButton, m_exitButton,
                        m_list});

    // From the last field on, Enter saves; Enter in the list presses the
    // default button; a click or Space shows the whole account.
    followFocus(this, [this](QWidget *now) {
        // This handler reacts to the discount box alone and does not set the default button back
        // when the focus moves on.
        if (now == m_discount)
            setDefaultButton(this, m_saveButton);
    });
    passEnterToDefaultButton(this);
    connect(RowOpening::of(m_list, {RowOpening::By::Click, RowOpening::By::Space}),
            &RowOpening::opened, this, [this](const QModelIndex &index) { pick(index); });
    connect(m_addButton, &QPushButton::clicked, this, &FrmLedgerEntry::add);
    connect(m_editButton, &QPushButton::clicked, this, &FrmLedgerEntry::edit);
    connect(m_saveButton, &QPushButton::clicked, this, &FrmLedgerEntry::save);
    connect(m_deleteButton, &QPushButton::clicked, this, &FrmLedgerEntry::remove);
    connect(m_cancelButton, &QPushButton::clicked, this, &FrmLedgerEntry::cancel);
    connect(m_exitButton, &QPushButton::clicked, this,
            [this] { closeWindow(this); });
    auto *shipTo = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), this);
    // Limits the shortcut to the times when the focus is in this window or one of its children, so
    // the same keys pressed in another window do not open the addresses.
    shipTo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shipTo, &QShortcut::activated, this, &FrmLedgerEntry::showShipTo);

    setWindowState(Qt::WindowMaximized);
    // Started only when the frame and the list are complete, because the form's callbacks work on
    // both. The groups can be loaded afterwards: BlankField() clears the choice and the text of
    // the group box, not its entries.
    m_form->browse();
    loadGroup();
}

bool FrmLedgerEntry::addingLedger() const
{
    return m_form->isAdding();
}

// save() needs this because the name box may already hold the new name, while the stored account
// is still under the old one.
QString FrmLedgerEntry::oldLedgerName() const
{
    return m_form->key().toString();
}

// Filled by position, so the values must keep the order of the members of LedgerAccount, which is
// not the order on the screen: the group comes third here but first in the window. Fifteen of the
// eighteen values are texts, so two of them swapped would still compile and be stored in each
// other's place. Texts are passed as typed, without trimming.
LedgerAccount FrmLedgerEntry::fields() const
{
    return {m_name->text(),        m_contactPerson->text(), m_group->currentText(),
            Controls::typedFigure(m_openingBalance), m_address->toPlainText(), m_city->currentText(),
            m_contactNo->text(),   m_mobile->text(),        m_email->text(),
            m_gstin->text(),       m_itPan->text(),         m_ward->text(),
            m_gstNo->text(),       m_drugLicence->text(),   m_serviceTax->text(),
            m_remarks->text(),     Controls::typedFigure(m_creditLimit),
            Controls::typedFigure(m_discount)};
}

// The counterpart of fields(). Every box is written, even with an empty value; a member left out
// here would keep the figure or text of the account shown before, and the next save would store it
// with the wrong account. A new member therefore has to be added in both methods.
void FrmLedgerEntry::setFields(const LedgerAccount &a)
{
    m_name->setText(a.name);
    m_contactPerson->setText(a.contactPerson);
    // In an editable combo box this sets the text even when the list has no such entry, so a group
    // missing from the list can still be shown.
    m_group->setCurrentText(a.group);
    showStored(m_openingBalance, a.openingBalance);
    m_address->setPlainText(a.address);
    m_city->setCurrentText(a.city);
    m_contactNo->setText(a.contactNo);
    m_mobile->setText(a.mobileNo);
    m_email->setText(a.email);
    m_gstin->setText(a.gstin);
    m_itPan->setText(a.itPan);
    m_ward->setText(a.ward);
    m_gstNo->setText(a.gstNo);
    m_drugLicence->setText(a.drugLicence);
    m_serviceTax->setText(a.serviceTaxNo);
    m_remarks->setText(a.remarks);
    showStored(m_creditLimit, a.creditLimit);
    showStored(m_discount, a.discount);
}

void FrmLedgerEntry::BlankField()
{
    // An empty record clears the boxes. The two combo boxes need more: changing the text of an
    // editable one leaves its current index alone, so the entry chosen last would still count as
    // selected.
    setFields({});
    m_group->setCurrentIndex(-1);
    m_group->clearEditText();
    m_city->setCurrentIndex(-1);
    m_city->clearEditText();
}

void FrmLedgerEntry::ShowGrid()
{
    m_list->refresh();
}

void FrmLedgerEntry::loadGroup()
{
    const auto groups = AccountGroups::allGroups(m_state.db());
    // After a failed read the box keeps the entries it had.
    if (readOrShow(groups))
        Controls::fillCombo(m_group, *groups);
}

// Shows the account of a row of the list, read by its name as it is stored;
// the next save changes it, also when an account was being added. When the
// account cannot be read, the window stays as it was.
void FrmLedgerEntry::pick(const QModelIndex &index)
{
    const QVariant name = m_list->keyAt(index);
    // Without a valid key there is no account to read, so the fields and the mode stay untouched.
    if (!name.isValid())
        return;
    const auto stored = LedgerAccounts(m_state.db()).find(name.toString());
    if (!readOrShow(stored))
        return;
    // Nothing of the account shown before stays, even when this one is no
    // longer stored.
    LedgerAccount gone;
    // For example, if "Cash" was deleted after the list was read, the name box shows "Cash" and
    // the other seventeen fields are empty.
    gone.name = name.toString();
    setFields(stored->value_or(gone));
    m_form->picked(name, EntryForm::PickWhileAdding::Edit);
    // add() sets the caption to "Save"; as the next save is now a change, it has to go back.
    m_saveButton->setText(QStringLiteral("&Update"));
}

// Starts an empty account with the focus on the group, the first field in the tab order, and reads
// the cities again so that those stored since the last time are offered.
void FrmLedgerEntry::add()
{
    m_saveButton->setText(QStringLiteral("&Save"));
    m_form->startAdd();
    m_group->setFocus();
    ClassDBWidgets::DistinctRecord(m_state.db(), QStringLiteral("City"),
                                   QStringLiteral("LedgerGroup"), m_city);
    // A QComboBox that was empty makes its first entry current when it is filled. Without these
    // two lines a new account could start with a city nobody chose.
    m_city->setCurrentIndex(-1);
    m_city->clearEditText();
}

void FrmLedgerEntry::edit()
{
    // A blank name stops the test before startEdit() is called. A refusal by the form leads to the
    // same message, and in both cases the focus stays where it was.
    if (trimBlanks(m_name->text()).isEmpty() || !m_form->startEdit()) {
        Messages::info(QStringLiteral("Please select customer record from the grid first!"));
        return;
    }
    m_name->setFocus();
}

// The mode and the old name are read while the argument of finish() is worked out, so before
// finish() can change either. Renaming "Old Mill" to "New Mill" calls change() with "Old Mill" and
// a record named "New Mill"; when adding, the key is not used at all.
void FrmLedgerEntry::save()
{
    LedgerAccounts accounts(m_state.db());
    const LedgerAccount account = fields();
    m_form->finish(m_form->isAdding() ? accounts.add(account)
                                      : accounts.change(oldLedgerName(), account));
}

void FrmLedgerEntry::remove()
{
    if (!Messages::askYesNo(QStringLiteral("Wanna Delete Contine...?")))
        return;
    LedgerAccounts accounts(m_state.db());
    // The check comes first and the deletion runs only if it succeeds. The one result variable
    // then holds either the refusal or the outcome of the deletion, and finish() handles both
    // alike.
    ActionResult result = accounts.checkDelete(m_name->text());
    if (result.done)
        result = accounts.remove(m_name->text());
    m_form->finish(result);
}

void FrmLedgerEntry::cancel()
{
    // Any answer but Yes leaves the entry as it is, so it can be continued.
    if (Messages::askYesNo(QStringLiteral("Want to continue?")))
        m_form->cancel();
}

// Opens the delivery addresses of the account in the name box, provided it is in the customer
// list; for another account nothing happens and no message is given here. The load is tested
// before its value is read, because a failed one has no value to look at. The address window is
// modal, so this method returns only after it is closed.
void FrmLedgerEntry::showShipTo()
{
    const QString party = trimBlanks(m_name->text());
    const Loaded<bool> listed = LedgerAccounts(m_state.db()).inCustomerList(party);
    if (!readOrShow(listed) || !*listed)
        return;
    FrmPartyAddresses::showFor(m_state, party, true, this);
}

