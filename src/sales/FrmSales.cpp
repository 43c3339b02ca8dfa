#include "sales/FrmSales.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/InputFilter.h"
#include "core/widgets/MasterLookup.h"
#include "core/widgets/OpenedWithValues.h"
#include "core/widgets/TypeAheadList.h"
#include "core/widgets/WindowHelpers.h"
#include "sales/InvoicePrinting.h"
#include "sales/ItemSearch.h"
#include "sales/SaleBillStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTimeFormat = QStringLiteral("h:mm:ss AP");

// The patient list: a place for the row number, then the fields of the
// patient search.
const QStringList kPatientCaptions{"Sr.", "Name", "Age", "Mobile", "Address", "Due"};
const QList<int> kPatientWidths{500, 3200, 800, 1500, 3200, 1000};
constexpr int kPatientListWidth = 11000;
constexpr int kPatientListHeight = 5000;

const QString kAccountHint = QStringLiteral("Press F5 to add new or edit existing Account ...");

using Controls::quietly;


} // namespace

FrmSales::FrmSales(AppState &state, QWidget *parent)
    : SaleBillWindow(state, BillPolicy::retail(),
                     {"FrmSales", QStringLiteral("-::- Retail Sales Section -::-"), 17265, 9075},
                     parent)
{
    buildWindow();
    fillLists();
    m_newInvoice->setFocus();
    m_unsaved.markSaved();
}

void FrmSales::buildWindow()
{
    using namespace Controls;

    // The issue slip strip.
    createSlipBoxes();
    m_time = new QTimeEdit(QTime::currentTime());
    m_time->setObjectName(QStringLiteral("DtpCForm"));
    m_time->setDisplayFormat(kTimeFormat);
    m_time->setFocusPolicy(Qt::ClickFocus);
    m_hint = Controls::namedLabel("LblMessage");
    m_hint->hide();
    auto *slipGrid = new QGridLayout(m_slipStrip);
    slipGrid->addWidget(m_newInvoice, 0, 0);
    addField(slipGrid, 0, 1, QStringLiteral(" Issue Slip No. :"), m_issueSlip);
    addField(slipGrid, 0, 3, QStringLiteral(" Inv. No. :"), m_billNo);
    addField(slipGrid, 0, 5, QStringLiteral(" Inv. Dat&e :"), m_date);
    addField(slipGrid, 0, 7, QStringLiteral(" Time :"), m_time);
    addField(slipGrid, 0, 9, QStringLiteral(" User :"), m_user);
    // The hint takes the room left beside the user, over two lines where one
    // is too short, and never the user's own place.
    m_hint->setWordWrap(true);
    m_hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    slipGrid->addWidget(m_hint, 0, 11);
    slipGrid->setColumnStretch(11, 1);

    // The party strip.
    m_doctor = typedCombo("CmbCustomer");
    m_patient = lineEdit("txtPatient", 50);
    // The name reaches the search and the bill as a bound value: D'SOUZA
    // is typed as it is spelt.
    InputFilter::keepApostrophe(m_patient);
    m_age = numberEdit("txtAge", 7);
    m_billTo = typedCombo("TxtBillTo");
    m_mobile = lineEdit("txtMobileNo", 10);
    auto *partyStrip = frame("FramP");
    auto *partyGrid = new QGridLayout(partyStrip);
    addField(partyGrid, 0, 0, QStringLiteral(" Dr. Name :"), m_doctor);
    addField(partyGrid, 0, 2, QStringLiteral(" Patient Name :"), m_patient);
    addField(partyGrid, 0, 4, QStringLiteral(" Age :"), m_age);
    addField(partyGrid, 1, 0, QStringLiteral(" &Bill to Address :"), m_billTo, 3);
    addField(partyGrid, 1, 4, QStringLiteral(" Mobile :"), m_mobile);
    partyGrid->setColumnStretch(1, 2);
    partyGrid->setColumnStretch(3, 3);
    partyGrid->setColumnStretch(5, 1);

    // The line editor.
    createEditorFields();
    for (QWidget *skipped : {static_cast<QWidget *>(m_unit), static_cast<QWidget *>(m_batchNo),
                             static_cast<QWidget *>(m_expiry), static_cast<QWidget *>(m_freeQty),
                             static_cast<QWidget *>(m_rate),
                             static_cast<QWidget *>(m_lineDiscountAmount),
                             static_cast<QWidget *>(m_lineTaxType),
                             static_cast<QWidget *>(m_lineTaxAmount)})
        skipped->setFocusPolicy(Qt::ClickFocus);
    QGroupBox *editor = m_editor;
    auto *editorGrid = new QGridLayout(editor);
    addField(editorGrid, 0, 0, QStringLiteral(" &Item Name :"), m_description, 5);
    addField(editorGrid, 0, 6, QStringLiteral("Pack :"), m_unit);
    addField(editorGrid, 0, 8, QStringLiteral(" Batch No. :"), m_batchNo);
    addField(editorGrid, 0, 10, QStringLiteral(" Exp. Date :"), m_expiry);
    addField(editorGrid, 1, 0, QStringLiteral(" &Quantity :"), m_quantity);
    addField(editorGrid, 1, 2, QStringLiteral(" Free Qty :"), m_freeQty);
    addField(editorGrid, 1, 4, QStringLiteral(" &MRP :"), m_rate);
    // Alt+D is the line's discount, typed on many lines; the bill's takes Alt+U.
    addField(editorGrid, 1, 6, QStringLiteral(" &Disc% :"), m_lineDiscount);
    addField(editorGrid, 1, 8, QStringLiteral(" Tot. Discount :"), m_lineDiscountAmount);
    addField(editorGrid, 1, 10, QStringLiteral(" &Tax :"), m_lineTaxType);
    addField(editorGrid, 2, 0, QStringLiteral(" Tot. Tax :"), m_lineTaxAmount);
    addField(editorGrid, 2, 2, QStringLiteral(" Total :"), m_lineTotal);
    editorGrid->addWidget(m_zero, 2, 4, 1, 2);
    auto *editorButtons = new QHBoxLayout;
    editorButtons->addWidget(m_add);
    editorButtons->addWidget(m_cancel);
    editorButtons->addWidget(m_delete);
    editorGrid->addLayout(editorButtons, 2, 6, 1, 6);
    editorGrid->addWidget(m_message, 3, 0, 1, 12);

    // The bill grid.
    createBillGrid();

    // The totals block.
    createTotalsFields();
    // Nothing is computed into the balance box: it is kept, not shown.
    m_balance->hide();
    auto *totals = frame("Frame4");
    auto *totalsGrid = new QGridLayout(totals);
    addField(totalsGrid, 0, 0, QStringLiteral("Total Amount :"), m_billAmount, 2);
    addField(totalsGrid, 1, 0, QStringLiteral("Disco&unt : @ %"), m_discount);
    totalsGrid->addWidget(m_discountAmount, 1, 2);
    totalsGrid->addWidget(m_taxType, 2, 0);
    totalsGrid->addWidget(m_taxPercent, 2, 1);
    totalsGrid->addWidget(m_taxAmount, 2, 2);
    totalsGrid->addWidget(m_taxDescription, 3, 0, 1, 3);
    addField(totalsGrid, 0, 3, QStringLiteral("Carrying Cost :"), m_charges);
    addField(totalsGrid, 1, 3, QStringLiteral("Net Payable :"), m_netPayable);
    totalsGrid->addWidget(m_balance, 2, 4);

    // The payment block.
    m_payment = numberEdit("TxtPayment");
    m_due = numberEdit("TxtPnFCharges");
    m_paymentAccount = typedCombo("CmbTransaction");
    m_fullPaid = button("cmdFullPay", QStringLiteral("&Full Paid"));
    auto *payment = frame("Frame3", QStringLiteral("Payment"));
    auto *paymentGrid = new QGridLayout(payment);
    addField(paymentGrid, 0, 0, QStringLiteral(" Paid:"), m_payment);
    addField(paymentGrid, 0, 2, QStringLiteral("Due:"), m_due);
    addField(paymentGrid, 1, 0, QStringLiteral(" Paymnt &Type"), m_paymentAccount);
    paymentGrid->addWidget(m_fullPaid, 1, 2, 1, 2);

    // The footer.
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("txtNotes"));
    m_notes->setTabChangesFocus(true);
    setMaxLength(m_notes, 255);
    m_notes->setMaximumHeight(m_notes->fontMetrics().lineSpacing() * 4);
    auto *footer = new QGridLayout;
    QLabel *notesCaption = caption(QStringLiteral("Notes:"), m_notes);
    notesCaption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    footer->addWidget(notesCaption, 0, 0, 1, 2);
    footer->addWidget(m_notes, 1, 0, 2, 1);
    footer->addWidget(m_save, 1, 1);
    footer->addWidget(m_exit, 2, 1);
    footer->setColumnStretch(0, 1);

    // The grid takes the panel's width, so every column shows; the totals,
    // the payment and the footer sit under it.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(totals, 3);
    bottom->addWidget(payment, 2);
    bottom->addLayout(footer, 2);

    // Everything sits on one panel, kept in the middle of the window.
    QWidget *panel = this->panel();
    addToPanel(m_slipStrip, 0);
    addToPanel(partyStrip, 0);
    addToPanel(editor, 0);
    createSaleOrderGrid();
    addToPanel(m_saleOrderFrame, 0);
    addToPanel(m_grid, 1);
    addToPanel(bottom);

    // The patients of earlier bills, listed under the patient box as the
    // name is typed; it floats over the line editor and the grid.
    m_patientList = new TypeAheadList(
        m_state.db(), m_patient,
        [](const QString &typed) {
            return TypeAheadList::Query{SaleBillStore::patientSearchSql(),
                                        SaleBillStore::patientSearchValues(typed)};
        },
        [this] { return m_patientTyping; }, panel);
    m_patientList->setObjectName(QStringLiteral("patientListView"));
    m_patientList->list()->setCaptions(kPatientCaptions);
    m_patientList->list()->setRowNumberColumn(0);
    // Each listing lays the columns out afresh.
    connect(m_patientList->list(), &QAbstractItemModel::modelReset, m_patientList,
            [list = m_patientList] { list->setColumnWidths(kPatientWidths); });
    connect(m_patientList, &TypeAheadList::picked, this,
            [this](const QVariant &, const QVariantList &fields) { patientPicked(fields); });

    Controls::tabOrder({m_newInvoice, m_billNo,   m_date,      m_doctor,
                                 m_patient,    m_patientList, m_age,    m_billTo,    m_mobile,
                                 m_description, m_quantity, m_lineDiscount, m_add,
                                 m_cancel,     m_delete,   m_discount,  m_discountAmount,
                                 m_taxType,    m_charges,  m_save,      m_exit,
                                 m_grid,       m_due,      m_fullPaid,  m_zero,
                                 m_paymentAccount, m_notes});

    for (QWidget *watched :
         {static_cast<QWidget *>(m_issueSlip), static_cast<QWidget *>(m_doctor),
          static_cast<QWidget *>(m_patient), static_cast<QWidget *>(m_billTo),
          static_cast<QWidget *>(m_taxType), static_cast<QWidget *>(m_discount),
          static_cast<QWidget *>(m_discountAmount)})
        watched->installEventFilter(this);

    // F5 opens the master a field's values come from. The bill tax type
    // opens the tax master only while it can be chosen, before the first
    // "&New Invoice".
    markLookup(m_doctor, QStringLiteral("FrmLedgerEntry"));
    markLookup(m_billTo, QStringLiteral("FrmPartyAddresses"), [this] {
        return QVariantMap{{OpenValue::ShipToParty, trimBlanks(m_doctor->currentText())}};
    });
    markLookup(m_taxType, QStringLiteral("FrmTaxes"));

    connect(m_newInvoice, &QPushButton::clicked, this, &FrmSales::newInvoice);
    connect(m_save, &QPushButton::clicked, this, &FrmSales::saveBill);
    connect(m_fullPaid, &QPushButton::clicked, this, &FrmSales::fullPaid);
    connect(m_payment, &QLineEdit::textChanged, this, &FrmSales::paymentChanged);
    connect(m_taxType, &QComboBox::currentTextChanged, this, &FrmSales::billTaxChanged);

    buildLineEditor();
}

void FrmSales::fillLists()
{
    SaleBillStore bills = store();
    const Loaded<QStringList> billTo = bills.billToNames();
    if (readOrShow(billTo))
        Controls::fillCombo(m_billTo, *billTo);
    const Loaded<QStringList> accounts = bills.paymentAccounts();
    if (readOrShow(accounts))
        Controls::fillCombo(m_paymentAccount, *accounts);
    quietly(m_taxType, m_bill.taxType);
}

void FrmSales::fieldEntered(QObject *field)
{
    if (field == m_doctor)
        enterDoctor();
    else if (field == m_patient)
        enterPatient();
    else
        SaleBillWindow::fieldEntered(field);
}

void FrmSales::fieldLeft(QObject *field)
{
    if (field == m_issueSlip)
        loadShownSlip();
    else if (field == m_doctor)
        leaveDoctor();
    else if (field == m_patient)
        m_patientTyping = false;
    else if (field == m_billTo)
        m_hint->hide();
    else
        SaleBillWindow::fieldLeft(field);
}

bool FrmSales::hideShownList()
{
    if (SaleBillWindow::hideShownList())
        return true;
    if (!m_patientList->isVisible())
        return false;
    const bool hadFocus = m_patientList->hasFocus();
    m_patientList->hide();
    if (hadFocus)
        m_patient->setFocus();
    return true;
}

void FrmSales::newInvoice()
{
    hideShownList();
    readFields();
    const ActionResult result = store().newInvoice(m_bill, m_state.StatusBarUser);
    clearLine();
    if (!result.done) {
        // What the numbering cleared stays cleared; the numbers stay.
        showBill();
        showResult(this, result);
        return;
    }
    readyNewBill(Controls::KeepText::Yes);
}

void FrmSales::printBill()
{
    printSaleInvoice(m_state, m_bill, this);
}

void FrmSales::OldBillByIssueSlip(qint64 slip, bool readOnly)
{
    quietly(m_issueSlip, QString::number(slip));
    if (loadShownSlip())
        setChanging(!readOnly);
}

QList<QLatin1String> FrmSales::valuesTaken() const
{
    return {OpenValue::SaleSlip, OpenValue::ReadOnly};
}

void FrmSales::openWith(const QVariantMap &values)
{
    if (!values.contains(OpenValue::SaleSlip) || !m_unsaved.continueOver())
        return;
    OldBillByIssueSlip(values.value(OpenValue::SaleSlip).toLongLong(),
                       values.value(OpenValue::ReadOnly).toBool());
}

void FrmSales::shoOldBill(const QString &billNo)
{
    quietly(m_billNo, billNo);
    readFields();
    showLoaded(store().loadByBillNo(m_bill, billNo));
}

bool FrmSales::loadShownSlip()
{
    readFields();
    const auto slip = static_cast<qint64>(Numbers::leadingNumber(m_issueSlip->text()));
    return showLoaded(store().load(m_bill, slip));
}

bool FrmSales::showLoaded(const Loaded<SaleBill> &loaded)
{
    if (!readOrShow(loaded))
        return false;
    m_bill = *loaded;
    // A line picked from the bill shown before is no line of this one.
    cancelLine();
    LoadSO();
    showBill();
    m_unsaved.markSaved();
    return true;
}

void FrmSales::BlankMe()
{
    m_line.blank();
    showLine();
    m_message->clear();
}

void FrmSales::enterDoctor()
{
    m_hint->setText(kAccountHint);
    m_hint->show();
    // The doctor is picked afresh each time: one added meanwhile is listed.
    const Loaded<QStringList> doctors = store().parties();
    if (readOrShow(doctors))
        Controls::fillCombo(m_doctor, *doctors);
}

void FrmSales::leaveDoctor()
{
    m_hint->hide();
    const Loaded<SaleBillStore::DoctorCheck> check =
        store().checkDoctor(m_doctor->currentText());
    if (!readOrShow(check))
        return;
    if (!check->accepted) {
        Messages::info(check->message);
        QTimer::singleShot(0, m_doctor, [doctor = m_doctor] { doctor->setFocus(); });
        return;
    }
    m_bill.doctor = m_doctor->currentText();
    if (!check->message.isEmpty()) {
        m_message->setText(check->message);
        m_message->show();
    }
}

void FrmSales::enterPatient()
{
    m_patientTyping = true;
    placePatientList();
}

// Under the patient box, 11000 by 5000 twips where the panel has the room.
void FrmSales::placePatientList()
{
    QWidget *panel = m_patientList->parentWidget();
    const QPoint under = m_patient->mapTo(panel, QPoint(0, m_patient->height()));
    const int width =
        qMin(ClassFlexGrid::twipsToPixels(panel, kPatientListWidth), panel->width());
    const int height = qMin(ClassFlexGrid::twipsToPixels(panel, kPatientListHeight, Qt::Vertical),
                            panel->height() - under.y());
    m_patientList->setGeometry(qBound(0, under.x(), panel->width() - width), under.y(), width,
                               height);
}

// The row's name, age, mobile and address replace what was typed; the due
// is only shown. A pick where the list has no row copies nothing. Either
// way the item name comes next.
void FrmSales::patientPicked(const QVariantList &fields)
{
    if (fields.size() >= 5) {
        m_bill.patient = fields.at(1).toString();
        m_bill.age = fields.at(2).toString();
        m_bill.mobileNo = fields.at(3).toString();
        m_bill.billTo = fields.at(4).toString();
        quietly(m_patient, m_bill.patient);
        quietly(m_age, m_bill.age);
        quietly(m_mobile, m_bill.mobileNo);
        quietly(m_billTo, m_bill.billTo);
    }
    m_description->setFocus(Qt::OtherFocusReason);
}

void FrmSales::paymentChanged()
{
    readTotals();
    m_bill.totals.paymentChanged();
    showTotals();
}

void FrmSales::fullPaid()
{
    readTotals();
    m_bill.totals.fullPaid();
    showTotals();
}

void FrmSales::readFields()
{
    m_bill.issueSlip = static_cast<qint64>(Numbers::leadingNumber(m_issueSlip->text()));
    m_bill.billNo = m_billNo->text();
    m_bill.billDate = m_date->date();
    m_bill.billTime = m_time->time().toString(kTimeFormat);
    m_bill.doctor = m_doctor->currentText();
    m_bill.patient = m_patient->text();
    m_bill.age = m_age->text();
    m_bill.billTo = m_billTo->currentText();
    m_bill.mobileNo = m_mobile->text();
    m_bill.notes = m_notes->toPlainText();
    m_bill.taxType = m_taxType->currentText();
    m_bill.paymentAccount = m_paymentAccount->currentText();
    readTotals();
}

void FrmSales::readTotals()
{
    SaleBillWindow::readTotals();
    m_bill.totals.payment = Controls::typedFigure(m_payment);
    m_bill.totals.due = Controls::typedFigure(m_due);
}

void FrmSales::showBill()
{
    quietly(m_issueSlip, m_bill.issueSlip == 0 ? QString() : QString::number(m_bill.issueSlip));
    quietly(m_billNo, m_bill.billNo);
    if (m_bill.billDate.isValid())
        m_date->setDate(m_bill.billDate);
    const QTime time = QTime::fromString(m_bill.billTime, kTimeFormat);
    if (time.isValid())
        m_time->setTime(time);
    m_user->setText(m_bill.user);
    quietly(m_doctor, m_bill.doctor);
    quietly(m_patient, m_bill.patient);
    quietly(m_age, m_bill.age);
    quietly(m_billTo, m_bill.billTo);
    quietly(m_mobile, m_bill.mobileNo);
    {
        const QSignalBlocker blocker(m_notes);
        m_notes->setPlainText(m_bill.notes);
    }
    quietly(m_taxType, m_bill.taxType);
    m_taxDescription->setText(m_bill.taxDescription);
    quietly(m_paymentAccount, m_bill.paymentAccount);
    ShowGrid();
    showTotals();
}

void FrmSales::showTotals()
{
    SaleBillWindow::showTotals();
    Controls::showFigure(m_payment, m_bill.totals.payment);
    Controls::showFigure(m_due, m_bill.totals.due);
}

void FrmSales::buildLineEditor()
{
    // The sale-order frame: the lines of the order the slip draws on, and
    // the buttons that take one over.
    m_moveUp = Controls::button("CmdUp", QStringLiteral("^"));
    m_orderOk = Controls::button("Command3", QStringLiteral("&OK"));
    auto *orderGrid = new QGridLayout(m_saleOrderFrame);
    orderGrid->addWidget(m_saleOrderGrid, 0, 0, 3, 1);
    orderGrid->addWidget(Controls::caption(QStringLiteral("&Move Selected :"), m_moveUp), 0, 1);
    orderGrid->addWidget(m_moveUp, 1, 1);
    orderGrid->addWidget(m_orderOk, 2, 1);
    orderGrid->setColumnStretch(0, 1);

    wireLineEditor(m_editor->parentWidget());
    connect(m_moveUp, &QPushButton::clicked, this, &FrmSales::takeOrderLine);
    connect(m_orderOk, &QPushButton::clicked, m_saleOrderFrame, &QWidget::hide);
    markLookup(m_unit, QStringLiteral("FrmUnitMaster"));
}

void FrmSales::itemPicked(const QVariantList &fields)
{
    readLine();
    const bool filled = m_line.pickBatch(fields);
    if (!filled) {
        showLine();
        Messages::info(QStringLiteral("Please select data"));
        return;
    }
    SaleBillStore store(m_state.db());
    if (!readOrShow(store.takeLineTax(m_line)))
        return;
    // The doctor's last price and the item's own figures come only while
    // the item name is being typed; a pick has left it.
    if (m_searchTyping && !readOrShow(store.lookUpItem(m_line, m_doctor->currentText())))
        return;
    if (!readOrShow(store.remQty(m_line)))
        return;
    showLine();
    m_quantity->setFocus(Qt::OtherFocusReason);
}

void FrmSales::takeOrderLine()
{
    if (!m_order)
        return;
    readFields();
    readLine();
    const ActionResult result = store().takeOrderLine(
        m_bill, *m_order, m_saleOrderGrid->currentRow(), m_line, &FrmSales::ask);
    showLine();
    showResult(this, result);
}
