#include "wholesale/FrmSalesH.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/MasterLookup.h"
#include "core/widgets/TypeAheadList.h"
#include "core/widgets/WindowHelpers.h"
#include "core/widgets/ReportPreview.h"
#include "core/print/CompanyHeader.h"
#include "wholesale/WholesaleInvoice.h"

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
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kUnitHint = QStringLiteral("Press F5 to add new or edit existing Unit ...");
// The window's own bill type: a new bill is always one.
const QString kOwnType = QStringLiteral("TAX");

using Controls::quietly;

} // namespace

FrmSalesH::FrmSalesH(AppState &state, QWidget *parent)
    : SaleBillWindow(state, BillPolicy::wholesale(),
                     {"FrmSalesH", QStringLiteral("-::- Whole Sales Section -::-"), 17265, 8925},
                     parent)
{
    m_bill.billType = kOwnType;
    buildWindow();
    LoadSO();
    m_newInvoice->setFocus();
    m_unsaved.markSaved();
}

void FrmSalesH::buildWindow()
{
    using namespace Controls;

    // The issue slip strip.
    createSlipBoxes();
    auto *slipGrid = new QGridLayout(m_slipStrip);
    slipGrid->addWidget(m_newInvoice, 0, 0);
    addField(slipGrid, 0, 1, QStringLiteral(" Issue Slip No. :"), m_issueSlip);
    addField(slipGrid, 0, 3, QStringLiteral(" Invoice No. :"), m_billNo);
    addField(slipGrid, 0, 5, QStringLiteral(" Inv. Dat&e :"), m_date);
    addField(slipGrid, 0, 7, QStringLiteral(" User :"), m_user);
    slipGrid->setColumnStretch(8, 1);

    // The customer row and its message label.
    m_customer = typedCombo("CmbCustomer");
    m_hint = Controls::namedLabel("LblMessage");
    m_hint->setStyleSheet(QStringLiteral("color: magenta; background: #fff8f0;"));
    m_hint->hide();
    auto *partyStrip = frame("FramP");
    auto *partyGrid = new QGridLayout(partyStrip);
    addField(partyGrid, 0, 0, QStringLiteral(" Customer :"), m_customer);
    partyGrid->addWidget(m_hint, 0, 2);
    partyGrid->setColumnStretch(1, 2);
    partyGrid->setColumnStretch(2, 3);

    // The line editor.
    createEditorFields();
    m_mrp = numberEdit("TxtMRP", 7);
    for (QLineEdit *box : {m_quantity, m_freeQty, m_rate, m_lineDiscount, m_lineDiscountAmount,
                           m_lineTaxAmount, m_lineTotal})
        box->setMaxLength(7);
    m_lineTotal->setStyleSheet(QStringLiteral("color: red;"));
    for (QWidget *skipped :
         {static_cast<QWidget *>(m_batchNo), static_cast<QWidget *>(m_expiry),
          static_cast<QWidget *>(m_freeQty), static_cast<QWidget *>(m_mrp),
          static_cast<QWidget *>(m_lineDiscountAmount), static_cast<QWidget *>(m_lineTaxAmount)})
        skipped->setFocusPolicy(Qt::ClickFocus);
    auto *editorGrid = new QGridLayout(m_editor);
    addField(editorGrid, 0, 0, QStringLiteral(" &Item Name :"), m_description, 5);
    addField(editorGrid, 0, 6, QStringLiteral("Pack :"), m_unit);
    addField(editorGrid, 0, 8, QStringLiteral(" Batch No. :"), m_batchNo);
    addField(editorGrid, 0, 10, QStringLiteral(" Exp. Date :"), m_expiry);
    addField(editorGrid, 1, 0, QStringLiteral(" &Quantity :"), m_quantity);
    addField(editorGrid, 1, 2, QStringLiteral(" Free Qty :"), m_freeQty);
    addField(editorGrid, 1, 4, QStringLiteral(" &MRP :"), m_mrp);
    addField(editorGrid, 1, 6, QStringLiteral(" &Rate :"), m_rate);
    // Alt+D is the line's discount, typed on many lines; the bill's takes Alt+U.
    addField(editorGrid, 1, 8, QStringLiteral(" &Disc% :"), m_lineDiscount);
    addField(editorGrid, 1, 10, QStringLiteral(" Tot. Disc. :"), m_lineDiscountAmount);
    addField(editorGrid, 2, 0, QStringLiteral(" &Tax :"), m_lineTaxType);
    addField(editorGrid, 2, 2, QStringLiteral(" Tot. Tax :"), m_lineTaxAmount);
    addField(editorGrid, 2, 4, QStringLiteral(" Total :"), m_lineTotal);
    editorGrid->addWidget(m_zero, 2, 6, 1, 2);
    auto *editorButtons = new QHBoxLayout;
    editorButtons->addWidget(m_add);
    editorButtons->addWidget(m_cancel);
    editorButtons->addWidget(m_delete);
    editorGrid->addLayout(editorButtons, 2, 8, 1, 4);

    // The bill grid: fifteen columns and the totals row; the sale-order
    // frame under it.
    createBillGrid();
    createSaleOrderGrid();
    (new QVBoxLayout(m_saleOrderFrame))->addWidget(m_saleOrderGrid);

    // The totals.
    createTotalsFields();
    m_taxType->setEditText(kOwnType);
    auto *totals = frame("Frame4");
    auto *totalsGrid = new QGridLayout(totals);
    addField(totalsGrid, 0, 0, QStringLiteral("Total Amount :"), m_billAmount);
    addField(totalsGrid, 0, 2, QStringLiteral("Disco&unt : @ %"), m_discount);
    totalsGrid->addWidget(m_discountAmount, 0, 4);
    totalsGrid->addWidget(m_taxType, 1, 0);
    totalsGrid->addWidget(m_taxDescription, 1, 1);
    totalsGrid->addWidget(m_taxPercent, 1, 2);
    totalsGrid->addWidget(m_taxAmount, 1, 3);
    addField(totalsGrid, 2, 0, QStringLiteral("Carrying Cost :"), m_charges);
    addField(totalsGrid, 2, 2, QStringLiteral("Net Payable :"), m_netPayable);
    addField(totalsGrid, 1, 4, QStringLiteral("Balance :"), m_balance);

    auto *footer = new QVBoxLayout;
    footer->addWidget(m_save);
    footer->addWidget(m_exit);
    footer->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_message, 2);
    bottom->addWidget(totals, 3);
    bottom->addLayout(footer);

    addToPanel(m_slipStrip, 0);
    addToPanel(partyStrip, 0);
    addToPanel(m_editor, 0);
    addToPanel(m_grid, 1);
    addToPanel(m_saleOrderFrame, 0);
    addToPanel(bottom);

    wireLineEditor(panel());

    Controls::tabOrder({m_newInvoice, m_billNo,   m_date,         m_customer,
                                 m_description, m_itemList, m_unit,        m_quantity,
                                 m_rate,       m_lineDiscount, m_lineTaxType, m_add,
                                 m_cancel,     m_delete,   m_grid,         m_discount,
                                 m_discountAmount, m_taxType, m_charges,   m_save,
                                 m_exit,       m_zero});

    for (QWidget *watched :
         {static_cast<QWidget *>(m_issueSlip), static_cast<QWidget *>(m_customer),
          static_cast<QWidget *>(m_taxType), static_cast<QWidget *>(m_unit),
          static_cast<QWidget *>(m_discount), static_cast<QWidget *>(m_discountAmount)})
        watched->installEventFilter(this);

    // F5 opens the master a field's values come from.
    markLookup(m_customer, QStringLiteral("FrmLedgerEntry"));
    markLookup(m_unit, QStringLiteral("FrmUnitMaster"));
    markLookup(m_taxType, QStringLiteral("FrmTaxes"));

    connect(m_newInvoice, &QPushButton::clicked, this, &FrmSalesH::newInvoice);
    connect(m_save, &QPushButton::clicked, this, &FrmSalesH::saveBill);
    connect(m_taxType, &QComboBox::currentTextChanged, this, &FrmSalesH::billTaxChanged);
    connect(m_customer, &QComboBox::currentTextChanged, this, &FrmSalesH::customerChanged);
}

void FrmSalesH::fieldEntered(QObject *field)
{
    if (field == m_customer) {
        enterCustomer();
    } else if (field == m_unit) {
        m_hint->setText(kUnitHint);
        m_hint->show();
    } else {
        SaleBillWindow::fieldEntered(field);
    }
}

void FrmSalesH::fieldLeft(QObject *field)
{
    if (field == m_issueSlip) {
        loadShownSlip();
    } else if (field == m_unit) {
        m_hint->hide();
    } else {
        SaleBillWindow::fieldLeft(field);
    }
}

void FrmSalesH::newInvoice()
{
    hideShownList();
    readTotals();
    clearLine();
    // A retail bill shown last leaves its type behind: the new bill is the
    // window's own.
    m_bill.billType = kOwnType;
    const ActionResult result = store().newInvoice(m_bill, m_state.StatusBarUser);
    if (!result.done) {
        showBill();
        showResult(this, result);
        return;
    }
    // The bill's tax comes line by line: the bill tax type is not chosen.
    m_bill.taxType.clear();
    readyNewBill(Controls::KeepText::No);
}

void FrmSalesH::printBill()
{
    PrintInvoice();
}

void FrmSalesH::PrintInvoice()
{
    // Printed once at once, then shown; the preview offers no second print
    // of its own accord.
    const Loaded<Print::Report> invoice =
        WholesaleInvoice(m_state.db()).report(m_bill, Print::CompanyProfile::of(m_state));
    if (readOrShow(invoice))
        ReportPreview::printAndOpen(*invoice, this);
}

void FrmSalesH::openBySlip(qint64 slip, bool readOnly)
{
    hideShownList();
    readFields();
    const Loaded<SaleBill> loaded = store().load(m_bill, slip);
    if (!readOrShow(loaded))
        return;
    m_bill = *loaded;
    // The slip box shows the slip asked for, stored or not.
    m_bill.issueSlip = slip;
    // A line picked from the bill shown before is no line of this one.
    cancelLine();
    LoadSO();
    showBill();
    setChanging(!readOnly);
    m_unsaved.markSaved();
}

QList<QLatin1String> FrmSalesH::valuesTaken() const
{
    return {OpenValue::SaleSlip, OpenValue::ReadOnly};
}

void FrmSalesH::openWith(const QVariantMap &values)
{
    if (!values.contains(OpenValue::SaleSlip) || !m_unsaved.continueOver())
        return;
    openBySlip(values.value(OpenValue::SaleSlip).toLongLong(),
               values.value(OpenValue::ReadOnly).toBool());
}

void FrmSalesH::shoOldBill()
{
    quietly(m_issueSlip, m_billNo->text());
    loadShownSlip();
}

void FrmSalesH::loadShownSlip()
{
    openBySlip(static_cast<qint64>(Numbers::leadingNumber(m_issueSlip->text())));
}

void FrmSalesH::readFields()
{
    m_bill.issueSlip = static_cast<qint64>(Numbers::leadingNumber(m_issueSlip->text()));
    m_bill.billNo = m_billNo->text();
    m_bill.billDate = m_date->date();
    m_bill.doctor = m_customer->currentText();
    m_bill.taxType = m_taxType->currentText();
    readTotals();
}

void FrmSalesH::enterCustomer()
{
    m_hint->show();
    // The customers are listed afresh: one added meanwhile is there.
    const Loaded<QStringList> customers = store().parties();
    if (!readOrShow(customers))
        return;
    const QSignalBlocker blocker(m_customer);
    Controls::fillCombo(m_customer, *customers);
    m_customer->setEditText(QString());
}

void FrmSalesH::customerChanged()
{
    m_bill.doctor = m_customer->currentText();
    readLine();
    const Loaded<std::optional<QString>> details =
        store().chooseCustomer(m_bill, m_line, m_customer->currentText());
    if (!readOrShow(details) || !*details)
        return;
    Controls::showFigure(m_lineDiscount, m_line.discountPercent);
    calculate();
    m_hint->setText(**details);
    m_hint->show();
}

void FrmSalesH::showBill()
{
    quietly(m_issueSlip, m_bill.issueSlip == 0 ? QString() : QString::number(m_bill.issueSlip));
    quietly(m_billNo, m_bill.billNo);
    if (m_bill.billDate.isValid())
        m_date->setDate(m_bill.billDate);
    m_user->setText(m_bill.user);
    quietly(m_customer, m_bill.doctor);
    quietly(m_taxType, m_bill.taxType);
    m_taxDescription->setText(m_bill.taxDescription);
    ShowGrid();
    showTotals();
}

void FrmSalesH::setSaleOrder(const QString &number)
{
    m_bill.saleOrder = number;
    LoadSO();
    quietly(m_customer, m_bill.doctor);
    ShowGrid();
}

void FrmSalesH::unitChanged()
{
    readLine();
    // The rate of a sub-unit comes only while the item name is being typed;
    // the wholesale line is priced in the unit as typed.
    if (m_searchTyping) {
        if (!readOrShow(store().unitRate(m_line)))
            return;
    }
    showLine();
}

void FrmSalesH::itemPicked(const QVariantList &fields)
{
    readLine();
    const Loaded<bool> picked = store().pickBatch(m_line, fields);
    showLine();
    if (!readOrShow(picked))
        return;
    if (!*picked)
        Messages::info(QStringLiteral("Please select data"));
    m_quantity->setFocus(Qt::OtherFocusReason);
}
