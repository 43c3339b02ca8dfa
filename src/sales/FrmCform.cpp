/*
 * Links a customer's bills to the C forms received for them. The text of the customer box drives
 * the window: a change in it reloads the pending bills and the form numbers, and picking a number
 * lists that form's bills. Add and Remove turn the selected rows into CFormReceipts::Bill values,
 * hand them to CFormReceipts and, once that is done, read a list again instead of editing its rows
 * in place. A step that is refused or fails is shown and ends there.
 */
#include "sales/FrmCform.h"

#include "core/AppState.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/InputFilter.h"
#include "widgets/PagedCombo.h"
#include "widgets/PrefixCompletion.h"
#include "widgets/WindowHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

FrmCform::FrmCform(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("FrmCform"));
    setWindowTitle(QStringLiteral("C Form Recepts"));
    setFixedToolWindow(this, 11295, 7590);
    // The system's light 3-D colour.
    paintBackground(this, palette().color(QPalette::Midlight));

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // Years of C-form customers: the box lists them a page at a time and
    // completes a name from its typed beginning.
    m_customer = Controls::typedCombo("CmbCustomer");
    m_completion =
        new PrefixCompletion(m_customer, PagedCombo::attach(m_customer, state.db()),
                             PrefixCompletion::PagedBuilder(&CFormReceipts::customersQuery));
    m_date = Controls::dateBox("DTPDate", QDate::currentDate());
    m_formNo = Controls::lineEdit("TxtCFormNo", 255);
    // A form number is stored as typed, apostrophe and all.
    InputFilter::keepApostrophe(m_formNo);
    auto *first = new QHBoxLayout(frame);
    first->addWidget(Controls::namedLabel("Label1", QStringLiteral("Customer Name")));
    first->addWidget(m_customer, 3);
    first->addWidget(Controls::namedLabel("Label4", QStringLiteral("Date")));
    first->addWidget(m_date, 1);
    first->addWidget(Controls::namedLabel("Label5", QStringLiteral("C forms no.")));
    first->addWidget(m_formNo, 1);

    m_pending = new QTreeWidget;
    m_pending->setObjectName(QStringLiteral("LstPending"));
    m_pending->setRootIsDecorated(false);
    // Several bills can be selected here because one form number is added for all of them at once;
    // the received grid takes a single row, as Remove works on the current row alone.
    m_pending->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pending->setHeaderLabels({QStringLiteral("S."), QStringLiteral("Bill Type"),
                                QStringLiteral("Bill No"), QStringLiteral("Bill Date")});
    m_pending->setColumnWidth(0, 30);
    m_forms = new QComboBox;
    m_forms->setObjectName(QStringLiteral("CmbCform"));
    m_received = new QTableWidget;
    m_received->setObjectName(QStringLiteral("GridRecieved"));
    m_received->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_received->setSelectionMode(QAbstractItemView::SingleSelection);
    m_received->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_received->verticalHeader()->hide();
    ClassFlexGrid::AdjustFLEXColumns(m_received, {QStringLiteral("Bill Type"),
                                                  QStringLiteral("Bill No."),
                                                  QStringLiteral("Bill Date")});
    // The three shares add up to 3 / 3.1, about 0.97, so the columns stay just short of the full
    // width.
    ClassFlexGrid::shareColumns(m_received, {1.0 / 3.1, 1.0 / 3.1, 1.0 / 3.1});

    QPushButton *add = Controls::button("CmdAdd", QStringLiteral("&Add"));
    QPushButton *remove = Controls::button("CmdRemove", QStringLiteral("&Remove"));
    QPushButton *exit = closeButton(this, "CmdExit");

    auto *lists = new QGridLayout;
    lists->addWidget(Controls::namedLabel("Label3", QStringLiteral("Pending Bills")), 0, 0);
    auto *formRow = new QHBoxLayout;
    formRow->addWidget(Controls::namedLabel("Label2", QStringLiteral("Recieved C Forms")));
    formRow->addWidget(m_forms, 1);
    lists->addLayout(formRow, 0, 1);
    lists->addWidget(m_pending, 1, 0);
    lists->addWidget(m_received, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    // A name picked, or typed and completed, shows its bills and forms.
    connect(m_customer, &QComboBox::activated, this, &FrmCform::customerChosen);
    // This fires on each change of the text, so a half-typed name is looked up as it stands and
    // both lists follow the typing.
    connect(m_customer, &QComboBox::editTextChanged, this, &FrmCform::customerChosen);
    // QComboBox::activated comes only from a user's choice, so refilling this box in
    // customerChosen() does not run formChosen().
    connect(m_forms, &QComboBox::activated, this, &FrmCform::formChosen);
    connect(add, &QPushButton::clicked, this, &FrmCform::addClicked);
    connect(remove, &QPushButton::clicked, this, &FrmCform::removeClicked);

    {
        // Every name from the first, the box empty; a failure is the list's.
        const QSignalBlocker quiet(m_customer);
        m_completion->list(QString());
        // Emptying the box would emit editTextChanged; with its signals blocked until the end of
        // this block, customerChosen() does not run for an empty name while the window is being
        // built.
        m_customer->setCurrentIndex(-1);
        m_customer->setEditText(QString());
    }
    // Runs once control is back in the event loop, after the constructor has returned; with the
    // window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { CenterInMainWindow(this); });
}

// A new object over the shared database for each call, so the window keeps no store state between
// steps.
CFormReceipts FrmCform::receipts() const
{
    return CFormReceipts(m_state.db());
}

void FrmCform::customerChosen()
{
    const QString customer = m_customer->currentText();
    const Loaded<QList<CFormReceipts::Bill>> pending = receipts().pending(customer);
    const Loaded<QStringList> forms = receipts().formNumbers(customer);
    // Both reads are checked before a widget is touched, so a failure of either leaves the two
    // lists as they were.
    if (!readOrShow(pending) || !readOrShow(forms))
        return;
    m_pending->clear();
    for (const CFormReceipts::Bill &bill : *pending) {
        // The tree owns the item through its parent argument, and clear() deletes it. Column 0
        // stays blank, so type, number and date sit in columns 1 to 3, where addClicked() reads
        // them.
        new QTreeWidgetItem(m_pending, {QString(), bill.billType, bill.billNo, bill.billDate});
    }
    Controls::fillCombo(m_forms, *forms);
    // No form is preselected; the user picks one to see its bills.
    m_forms->setCurrentIndex(-1);
}

void FrmCform::formChosen()
{
    const QString form = m_forms->currentText().trimmed();
    // With no form number there is nothing to look up, and the grid keeps its rows.
    if (form.isEmpty())
        return;
    const Loaded<QList<CFormReceipts::Bill>> bills = receipts().billsOf(m_customer->currentText(), form);
    if (!readOrShow(bills))
        return;
    // Dropping the rows also deletes their items, which the table owns. The new rows follow in the
    // order the store returned them.
    m_received->setRowCount(0);
    for (const CFormReceipts::Bill &bill : *bills) {
        const int row = m_received->rowCount();
        m_received->insertRow(row);
        const QStringList cells{bill.billType, bill.billNo, bill.billDate};
        for (int c = 0; c < 3; ++c)
            m_received->setItem(row, c, new QTableWidgetItem(cells.at(c)));
    }
}

void FrmCform::addClicked()
{
    QList<CFormReceipts::Bill> chosen;
    // Walking the tree from the top passes the bills on in list order, whatever order they were
    // selected in.
    for (int i = 0; i < m_pending->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_pending->topLevelItem(i);
        if (item->isSelected())
            chosen.append({item->text(1), item->text(2), item->text(3)});
    }
    // Nothing is checked beforehand: an empty selection goes in as an empty list, and the result
    // alone decides whether the step went through.
    const ActionResult result =
        receipts().add(m_customer->currentText(), m_formNo->text(), m_date->date(), chosen);
    if (!result.done) {
        showResult(this, result);
        return;
    }
    customerChosen();
}

void FrmCform::removeClicked()
{
    const int row = m_received->currentRow();
    // currentRow() is -1 when no cell is current, and item() is null for an unset cell; either way
    // there is no bill to remove.
    if (row < 0 || !m_received->item(row, 0))
        return;
    // The bill is named by its type and number from columns 0 and 1; the date is passed empty.
    const ActionResult result = receipts().remove(
        m_forms->currentText(),
        {m_received->item(row, 0)->text(), m_received->item(row, 1)->text(), QString()});
    if (!result.done) {
        showResult(this, result);
        return;
    }
    // The form box keeps its number, so the same form is read again without the removed bill.
    formChosen();
}
