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
    : SaleBillWindow(state, BillPolicy::wholesale(), parent)
{
    m_bill.billType = kOwnType;
    buildWindow();
    LoadSO();
    m_newInvoice->setFocus();
    m_unsaved.markSaved();
}

void FrmSalesH::buildWindow()
{
    createEditorFields();
    createBillGrid();
    createBottomButtons();
    const Frames frames = layOutFrames();
    m_customer = box<QComboBox>(QStringLiteral("CmbCustomer"));
    m_taxType->setEditText(kOwnType);

    // The bill grid: fifteen columns and the totals row; the sale-order
    // frame under it.
    createSaleOrderGrid();
    (new QVBoxLayout(m_saleOrderFrame))->addWidget(m_saleOrderGrid);

    auto *footer = new QVBoxLayout;
    footer->addWidget(m_save);
    footer->addWidget(m_exit);
    footer->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_message, 2);
    bottom->addWidget(frames.totals, 3);
    bottom->addLayout(footer);

    addToPanel(m_slipStrip, 0);
    addToPanel(frames.party, 0);
    addToPanel(m_editor, 0);
    addToPanel(m_grid, 1);
    addToPanel(m_saleOrderFrame, 0);
    addToPanel(bottom);

    wireLineEditor(panel());

    chainTabs({"CmdNewS",     "TxtBillNo",    "DTPDate",  "CmbCustomer", "TxtDescription",
               "ItemListView", "CmbUnit",     "TxtQuantity", "TxtRate",  "txtDisVal",
               "CmbmTaxType", "CmdAdd",       "cmdCancel", "CmdDelete",  "MSGrid",
               "TxtDiscount", "TxtTotalDiscount", "CmbTaxType", "TxtOctroi", "CmdPrint",
               "CmdExit",     "chkZero"});

    // F5 opens the master a field's values come from.
    markLookup(m_customer, QStringLiteral("FrmLedgerEntry"));
    markLookup(m_unit, QStringLiteral("FrmUnitMaster"));
    markLookup(m_taxType, QStringLiteral("FrmTaxes"));

    using E = BoxEvent;
    react(QStringLiteral("CmbCustomer"), E::Entered, [this] { enterCustomer(); });
    react(QStringLiteral("CmbCustomer"), E::Changed, [this] { customerChanged(); });
    react(QStringLiteral("CmbUnit"), E::Entered, [this] {
        m_hint->setText(kUnitHint);
        m_hint->show();
    });
    react(QStringLiteral("CmbUnit"), E::Left, [this] { m_hint->hide(); });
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

void FrmSalesH::shoOldBill()
{
    quietly(m_issueSlip, m_billNo->text());
    loadShownSlip();
}

void FrmSalesH::loadShownSlip()
{
    openBySlip(static_cast<qint64>(Numbers::leadingNumber(m_issueSlip->text())));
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

void FrmSalesH::setSaleOrder(const QString &number)
{
    m_bill.saleOrder = number;
    LoadSO();
    quietly(m_customer, m_bill.doctor);
    ShowGrid();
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
