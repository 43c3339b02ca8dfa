#include "purchasing/FrmPurchase.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/InputFilter.h"
#include "core/widgets/MasterLookup.h"
#include "core/widgets/WindowHelpers.h"
#include "purchasing/PurchaseOrderMove.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using Controls::quietly;

// The order frame's grid: "^Sr. No.|<Category|<Item Code|<Description|>Quantity|<Unit|>Rate|>Amount",
// each column its share of the grid's width.
const QStringList kOrderCaptions{"Sr. No.",  "Category", "Item Code", "Description",
                                 "Quantity", "Unit",     "Rate",      "Amount"};
const QList<double> kOrderShares{1 / 18.0, 1 / 7.0,  1 / 6.5,  1 / 3.0,
                                 1 / 14.0, 1 / 14.0, 1 / 14.0, 1 / 14.0};

using Controls::frame;
using Controls::namedLabel;

QLabel *named(QLabel *caption, const char *name)
{
    caption->setObjectName(QLatin1String(name));
    return caption;
}

// A total under a grid, in bold, right-aligned.
QLabel *totalLabel(const char *name, int minimumWidth)
{
    QLabel *total = namedLabel(name);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setMinimumWidth(minimumWidth);
    total->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return total;
}

// A reckoned line's figures as the editor shows them: the discount with two
// places once reckoned, the tax and the total with two on a taxed line;
// figures brought from a stored line, and an untaxed line's tax and total,
// as plain number text.
QString discountShown(const PurchaseLine &line, double figure)
{
    return line.reckoned == PurchaseLine::Reckoned::Stored ? Numbers::numberText(figure)
                                                          : Numbers::fixedText(figure, 2);
}
QString taxedShown(const PurchaseLine &line, double figure)
{
    return line.reckoned == PurchaseLine::Reckoned::Taxed ? Numbers::fixedText(figure, 2)
                                                         : Numbers::numberText(figure);
}

} // namespace

FieldBindings<PurchaseHeader> FrmPurchase::headerBindings()
{
    using H = PurchaseHeader;
    return {{"TxtPID", &H::pid}, {"CmbSupplier", &H::supplier}, {"txtInvNo", &H::invoiceNo},
            {"DTPDate", &H::date}};
}

FieldBindings<PurchaseLine> FrmPurchase::lineBindings()
{
    using L = PurchaseLine;
    return {{"TxtDescription", &L::description},
            {"CmbUnit", &L::unit},
            {"txtBatchNo", &L::batchNo},
            {"DTPExp", &L::expiry},
            {"TxtQuantity", &L::quantity},
            {"txtFreeQty", &L::freeQty},
            {"TxtMRP", &L::mrp},
            {"TxtRate", &L::rate},
            {"txtDisVal", &L::discountPercent},
            {"txtTotDisc", &L::discountAmount, discountShown},
            {"CmbmTaxType", &L::taxType},
            {"txtMTaxAmount", &L::taxAmount, taxedShown},
            {"TxtTotalCost", &L::total, taxedShown}};
}

FrmPurchase::FrmPurchase(AppState &state, QWidget *parent)
    : BillWindow(QStringLiteral("Want to Exit from Purchase?"), 340, parent), m_state(state),
      m_today(QDate::currentDate())
{
    setObjectName(QStringLiteral("FrmPurchase"));
    setWindowTitle(QStringLiteral("-::- Purchase Section -::-"));
    m_header.date = m_today;
    buildWindow();
    const auto byName = [this](const QString &name) { return findChild<QWidget *>(name); };
    m_headerBoxes.attach(byName);
    m_lineBoxes.attach(byName);
    showData();
    ShowGrid();
    m_newPurchase->setFocus();
    m_unsaved.markSaved();
}

PurchaseBillService FrmPurchase::service() const
{
    return PurchaseBillService(m_state.db());
}

PurchaseBillStore FrmPurchase::store() const
{
    return PurchaseBillStore(m_state.db());
}

void FrmPurchase::buildWindow()
{
    using namespace Controls;

    // The header.
    m_newPurchase = button("CmdNewP", QStringLiteral("&New Purchase"));
    m_supplier = typedCombo("CmbSupplier");
    m_invoiceNo = lineEdit("txtInvNo", 20);
    m_date = Controls::dateBox("DTPDate", m_today);
    m_pid = lineEdit("TxtPID", 20);
    m_pid->setFocusPolicy(Qt::ClickFocus);
    m_headerFrame = frame("FramP");
    QGroupBox *headerFrame = m_headerFrame;
    auto *headerGrid = new QGridLayout(headerFrame);
    headerGrid->addWidget(m_newPurchase, 0, 0);
    addField(headerGrid, 0, 1, QStringLiteral(" &Party's Name :"), m_supplier);
    addField(headerGrid, 0, 3, QStringLiteral(" &Inv. No. :"), m_invoiceNo);
    addField(headerGrid, 0, 5, QStringLiteral(" Inv. Date :"), m_date);
    addField(headerGrid, 0, 7, QStringLiteral(" Purchase ID :"), m_pid);
    headerGrid->setColumnStretch(2, 3);
    headerGrid->setColumnStretch(4, 1);
    headerGrid->setColumnStretch(8, 1);

    // The line editor, its buttons and the supplier's balance.
    buildLineEditor();
    m_balance = namedLabel("lblMSG");
    m_balance->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    m_balance->hide();
    m_add = button("CmdAdd", QStringLiteral("&Add"));
    m_cancel = button("cmdCancel", QStringLiteral("&Cancel"));
    m_delete = button("CmdDelete", QStringLiteral("&Delete"));
    auto *lineButtons = new QHBoxLayout;
    lineButtons->addWidget(m_balance, 1);
    lineButtons->addWidget(m_add);
    lineButtons->addWidget(m_cancel);
    lineButtons->addWidget(m_delete);

    // The bill grid: sixteen columns and the totals row.
    m_grid = billGrid("MSGrid");
    ClassFlexGrid::AdjustFLEXColumns(m_grid, PurchaseBillService::gridCaptions(),
                                     PurchaseBillService::gridWidths());
    ClassFlexGrid::setRightAlignFLEXColumns(m_grid, 7, PurchaseBillService::kLastTotalColumn);
    m_totalQty = totalLabel("LblTotQty", 90);
    m_grandTotal = totalLabel("LblGrandTotal", 90);
    auto *gridTotals = new QHBoxLayout;
    gridTotals->addStretch();
    gridTotals->addWidget(new QLabel(QStringLiteral(" Total :")));
    gridTotals->addWidget(m_totalQty);
    gridTotals->addWidget(m_grandTotal);

    // The totals.
    m_discount = numberEdit("TxtDiscount");
    m_discountAmount = numberEdit("TxtTotalDiscount");
    m_carrying = numberEdit("TxtOctroi");
    m_transport = numberEdit("TxtPnFCharges");
    m_netPayable = numberEdit("TxtNetPayable");
    m_netPayable->setReadOnly(true);
    m_netPayable->setFocusPolicy(Qt::NoFocus);
    m_totalsFrame = frame("FrameTax");
    auto *totalsGrid = new QGridLayout(m_totalsFrame);
    addField(totalsGrid, 0, 0, QStringLiteral("&Discount : @ %"), m_discount);
    totalsGrid->addWidget(m_discountAmount, 0, 2);
    addField(totalsGrid, 1, 0, QStringLiteral("Carrying Cost :"), m_carrying);
    addField(totalsGrid, 2, 0, QStringLiteral("Transport Charges :"), m_transport);
    addField(totalsGrid, 3, 0, QStringLiteral("Net Payable :"), m_netPayable);

    // The purchase-order frame takes the totals' place while an order shows.
    m_orderFrame = buildOrderFrame(headerFrame);

    m_save = button("cmdSave", QStringLiteral("&Save"));
    m_print = button("CmdPrint", QStringLiteral("Print"));
    m_print->hide();
    m_exit = button("CmdExit", QStringLiteral("E&xit"));
    // A click leaves the focus where it was, so a shown list is hidden
    // first, as Esc does.
    m_exit->setFocusPolicy(Qt::TabFocus);
    auto *footer = new QVBoxLayout;
    footer->addStretch();
    footer->addWidget(m_save);
    footer->addWidget(m_exit);
    footer->addWidget(m_print);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_orderFrame, 3);
    bottom->addStretch(1);
    bottom->addWidget(m_totalsFrame, 2);
    bottom->addLayout(footer);

    QWidget *panel = centredPanel(this, "FramMain", 17025, 9225);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    panelLayout->addWidget(headerFrame);
    panelLayout->addWidget(m_editor);
    panelLayout->addLayout(lineButtons);
    panelLayout->addWidget(m_grid, 1);
    panelLayout->addLayout(gridTotals);
    panelLayout->addLayout(bottom);

    // The list lies over the grid while it shows.
    m_itemList->setParent(panel);
    m_itemList->hide();
    paintBackground(this);

    Controls::tabOrder({m_newPurchase, m_supplier,     m_invoiceNo,  m_date,
                                 m_description, m_itemList,     m_unit,       m_batchNo,
                                 m_expiry,      m_quantity,     m_freeQty,    m_mrp,
                                 m_rate,        m_lineDiscount, m_lineTaxType, m_add,
                                 m_delete,      m_discount,     m_carrying,   m_transport,
                                 m_save,        m_exit,         m_grid,       m_discountAmount,
                                 m_cancel,      m_showAll});

    for (QWidget *watched :
         {static_cast<QWidget *>(m_description), static_cast<QWidget *>(m_discount),
          static_cast<QWidget *>(m_discountAmount), static_cast<QWidget *>(m_editor),
          static_cast<QWidget *>(m_invoiceNo), static_cast<QWidget *>(m_grid)})
        watched->installEventFilter(this);

    markLookup(m_supplier, QStringLiteral("FrmLedgerEntry"));
    setCancelButton(this, m_exit);

    connect(m_exit, &QPushButton::clicked, this, &FrmPurchase::exitClicked);
    connect(m_newPurchase, &QPushButton::clicked, this, &FrmPurchase::newPurchase);
    connect(m_add, &QPushButton::clicked, this, &FrmPurchase::addClicked);
    connect(m_delete, &QPushButton::clicked, this, &FrmPurchase::deleteClicked);
    connect(m_save, &QPushButton::clicked, this, &FrmPurchase::saveClicked);
    connect(m_print, &QPushButton::clicked, this, &FrmPurchase::printClicked);
    connect(m_cancel, &QPushButton::clicked, this, &FrmPurchase::BlankMe);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { pickGridRow(row); });
    // A pick from the list, by mouse or arrow keys; typing a name is no pick.
    connect(m_supplier, &QComboBox::activated, this, &FrmPurchase::supplierPicked);
    connect(m_pid, &QLineEdit::textChanged, this, &FrmPurchase::pidChanged);
    for (QLineEdit *box : {m_discount, m_discountAmount, m_carrying, m_transport})
        connect(box, &QLineEdit::textChanged, this, &FrmPurchase::GrCalculation);
}

void FrmPurchase::buildLineEditor()
{
    using namespace Controls;

    createLineBoxes(m_today, 7);
    m_unsaved.setLineEditor(m_editor, m_description);
    m_showAll = new QCheckBox(QStringLiteral("Sho&w All"));
    m_showAll->setObjectName(QStringLiteral("chkAll"));
    m_mrp = numberEdit("TxtMRP", 7);
    m_lineTotal->setStyleSheet(QStringLiteral("color: red;"));
    for (QLineEdit *computed : {m_lineDiscountAmount, m_lineTaxAmount})
        computed->setFocusPolicy(Qt::ClickFocus);
    // The description is searched as typed, apostrophes and all.
    for (QWidget *keeps : {static_cast<QWidget *>(m_description), static_cast<QWidget *>(m_rate),
                           static_cast<QWidget *>(m_lineDiscount),
                           static_cast<QWidget *>(m_lineDiscountAmount),
                           static_cast<QWidget *>(m_lineTaxType)})
        InputFilter::keepApostrophe(keeps);

    auto *grid = new QGridLayout(m_editor);
    // Three rows, so that the editor fits a laptop's screen.
    addField(grid, 0, 0, QStringLiteral(" &Item Name :"), m_description, 3);
    grid->addWidget(m_showAll, 0, 4);
    addField(grid, 0, 5, QStringLiteral(" Pack :"), m_unit);
    addField(grid, 0, 7, QStringLiteral(" Batch No. :"), m_batchNo);
    addField(grid, 0, 9, QStringLiteral(" Exp. Date :"), m_expiry, 2);
    addField(grid, 1, 0, QStringLiteral(" &Quantity :"), m_quantity);
    addField(grid, 1, 2, QStringLiteral(" &Free Qty :"), m_freeQty);
    addField(grid, 1, 4, QStringLiteral(" &MRP :"), m_mrp);
    addField(grid, 1, 6, QStringLiteral(" &Rate :"), m_rate);
    addField(grid, 1, 8, QStringLiteral(" Disc% :"), m_lineDiscount);
    addField(grid, 1, 10, QStringLiteral(" Tot. Disc :"), m_lineDiscountAmount);
    m_lineTaxCaption = named(addField(grid, 2, 0, QStringLiteral(" &Tax :"), m_lineTaxType), "LblmTax");
    m_lineTaxAmountCaption =
        named(addField(grid, 2, 2, QStringLiteral(" Tot. Tax :"), m_lineTaxAmount), "lblMTtax");
    addField(grid, 2, 4, QStringLiteral(" Total :"), m_lineTotal);

    createItemList(
        m_state.db(),
        [this](const QString &typed) {
            const PurchaseBillService::Query query =
                PurchaseBillService::search(typed, m_showAll->isChecked(), m_today);
            return TypeAheadList::Query{query.sql, query.values};
        },
        this, PurchaseBillService::searchCaptions(), PurchaseBillService::Serial,
        PurchaseBillService::searchWidths(), [this](const QVariantList &fields) { itemPicked(fields); });

    for (QLineEdit *box : {m_quantity, m_rate, m_lineDiscount})
        connect(box, &QLineEdit::textChanged, this, &FrmPurchase::Calculation);
    connect(m_lineTaxType, &QComboBox::currentTextChanged, this, &FrmPurchase::Calculation);
    connect(m_showAll, &QCheckBox::clicked, this, &FrmPurchase::showAllClicked);
}

bool FrmPurchase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && isPlainSpace(event)) {
        pickGridRow(m_grid->currentRow());
        return true;
    }
    return BillWindow::eventFilter(watched, event);
}

void FrmPurchase::fieldEntered(QObject *field)
{
    if (field == m_discount) {
        // The box with the focus drives the other discount box.
        m_discPercentActive = true;
        m_discAmountActive = false;
    } else if (field == m_discountAmount) {
        m_discPercentActive = false;
        m_discAmountActive = true;
    }
}

void FrmPurchase::fieldLeft(QObject *field)
{
    if (field == m_invoiceNo)
        invoiceLeft();
    else if (field == m_discount)
        m_discPercentActive = false;
    else if (field == m_discountAmount)
        m_discAmountActive = false;
}

void FrmPurchase::showData()
{
    const Loaded<PurchaseBillService::Lists> lists = service().showData();
    if (!readOrShow(lists))
        return;
    Controls::fillCombo(m_supplier, lists->suppliers);
    Controls::fillCombo(m_unit, lists->units);
    // A refill empties the tax lists first; the bill's tax type is kept apart.
    Controls::fillCombo(m_lineTaxType, lists->taxes);
    m_header.godown = lists->godown;
    // The order numbers, newest order first; the purchase's own number stays.
    const Loaded<QStringList> orders = PurchaseOrders(m_state.db()).orderNumbersByDate();
    if (readOrShow(orders))
        Controls::fillCombo(m_orderNo, *orders, Controls::KeepText::Yes);
}

void FrmPurchase::newPurchase()
{
    BlankMe();
    for (QLabel *total : {m_orderQty, m_orderAmount, m_grandTotal, m_totalQty})
        total->clear();
    m_totals.totalQuantity = m_totals.grandTotal = 0;
    m_pid->clear();
    m_supplier->setEditText(QString());
    m_invoiceNo->clear();
    m_lineDiscount->clear();
    m_date->setDate(m_today);
    m_save->setEnabled(true);
    m_balance->hide();
    hideShownList();

    const Loaded<PurchaseBillService::NewPurchase> next = service().newPurchase();
    if (readOrShow(next)) {
        if (next->manual)
            m_pid->setFocus();
        else
            m_pid->setText(next->pid);
    }
    m_editor->setEnabled(true);
    for (QWidget *tax : {static_cast<QWidget *>(m_lineTaxCaption),
                         static_cast<QWidget *>(m_lineTaxType),
                         static_cast<QWidget *>(m_lineTaxAmountCaption),
                         static_cast<QWidget *>(m_lineTaxAmount)})
        tax->show();
    readHeader();
    m_supplier->setFocus();
    m_unsaved.markSaved();
}

void FrmPurchase::supplierPicked()
{
    const Loaded<PurchaseBillService::SupplierFacts> facts =
        service().chooseSupplier(m_supplier->currentText());
    if (!readOrShow(facts))
        return;
    m_balance->setText(QStringLiteral("Balance: ")
                       + (facts->balance ? Numbers::numberText(*facts->balance) : QString()));
    m_balance->show();
    // The supplier's usual discount goes into the line being entered.
    m_lineDiscount->setText(facts->discount ? Numbers::numberText(*facts->discount) : QString());
}

void FrmPurchase::ShowGrid()
{
    readHeader();
    Loaded<ListedLines<StoredPurchaseLine>> listed = store().listLines(m_header.purchaseId());
    if (!readOrShow(listed))
        return;
    ClassFlexGrid::AdjustFLEXColumns(m_grid, PurchaseBillService::gridCaptions(),
                                     PurchaseBillService::gridWidths());
    m_lines = std::move(listed->lines);
    ClassFlexGrid::setGridRows(m_grid, listed->cells << QStringList());
    // The totals row and the labels from the lines held, as numbers: a cell
    // is only ever written, never read back.
    const QList<double> &totals = listed->totals.first().figures;
    ClassFlexGrid::writeTotalsRow(m_grid, listed->totals.first().column, totals);
    m_totals.totalQuantity = totals.first();
    m_totals.grandTotal = totals.last();
    m_totalQty->setText(Numbers::numberText(m_totals.totalQuantity));
    m_grandTotal->setText(Numbers::numberText(m_totals.grandTotal));
    // Every refill works the totals out again, so the net payable shown and
    // saved always holds the discount, tax and charges.
    GrCalculation();
}

void FrmPurchase::GrCalculation()
{
    readTotals();
    if (readOrShow(service().GrCalculation(m_totals, m_header.billTaxType, m_discPercentActive,
                                           m_discAmountActive)))
        showWorkedTotals();
}

void FrmPurchase::Calculation()
{
    readLine();
    if (readOrShow(service().Calculation(m_line)))
        showLine();
}

void FrmPurchase::BlankMe()
{
    readLine();
    m_line.blank();
    showLine();
    m_add->setText(QStringLiteral("&Add"));
    for (QWidget *tax : {static_cast<QWidget *>(m_lineTaxCaption),
                         static_cast<QWidget *>(m_lineTaxType),
                         static_cast<QWidget *>(m_lineTaxAmountCaption),
                         static_cast<QWidget *>(m_lineTaxAmount)})
        tax->show();
}

void FrmPurchase::showAllClicked()
{
    // The same text lists again in the other mode.
    searchAgain();
}

void FrmPurchase::itemPicked(const QVariantList &fields)
{
    readLine();
    const Done picked = service().pick(m_line, fields, m_today);
    showLine();
    if (!readOrShow(picked))
        return;
    m_unit->setFocus(Qt::OtherFocusReason);
}

void FrmPurchase::addClicked()
{
    readHeader();
    readLine();
    const ActionResult result = store().addLine(m_header, m_line);
    afterLineChange(result, result.done);
}

void FrmPurchase::deleteClicked()
{
    readHeader();
    readLine();
    const bool hadPid = !m_header.pid.isEmpty();
    const ActionResult result = store().deleteLine(
        m_header, m_line, [](const QString &question) { return Messages::askYesNo(question); });
    if (hadPid && m_header.pid.isEmpty()) {
        // The emptied purchase id went with its last line.
        quietly(m_supplier, m_header.supplier);
        setOrderNumber(m_header.orderNo);
        quietly(m_pid, m_header.pid);
    }
    // Either answer to "Want to continue...?" empties the editor; a refusal
    // or a failure leaves it as it was.
    const bool answered = result.done
        || (result.outcome == ActionResult::Outcome::Refused && result.messages.isEmpty());
    afterLineChange(result, answered);
}

void FrmPurchase::afterLineChange(const ActionResult &result, bool editorEmptied)
{
    if (editorEmptied) {
        BlankMe();
        ShowGrid();
    }
    // A change of the bill's lines is saved again.
    if (result.done) {
        m_save->setEnabled(true);
        m_unsaved.markLinesChanged();
    }
    showResult(this, result);
}

void FrmPurchase::pickGridRow(int row)
{
    if (row < 0 || row >= int(m_lines.size()))
        return; // the header or the totals row: nothing is stored there
    readHeader();
    const Loaded<bool> found = store().pickLine(m_header, m_lines.at(size_t(row)), m_line);
    if (!readOrShow(found))
        return;
    if (!*found) {
        BlankMe();
        return;
    }
    showLine();
    m_add->setText(QStringLiteral("&Update"));
    m_description->setFocus(Qt::OtherFocusReason);
}

ActionResult FrmPurchase::SaveRecord()
{
    readHeader();
    readTotals();
    return store().save(m_header, m_totals, m_state.CurrentUser);
}

void FrmPurchase::saveClicked()
{
    const ActionResult result = SaveRecord();
    if (result.done) {
        m_save->setEnabled(false);
        m_unsaved.markSaved();
    }
    showResult(this, result);
}

void FrmPurchase::printClicked()
{
    // Saves without the message; a refusal or a failure is still shown.
    const ActionResult result = SaveRecord();
    if (result.done)
        m_unsaved.markSaved();
    else
        showResult(this, result);
}

void FrmPurchase::pidChanged()
{
    readHeader();
    const Loaded<ReopenedPurchase> purchase = store().openByPurchaseId(m_header.purchaseId());
    if (readOrShow(purchase))
        showPurchase(*purchase, false);
}

void FrmPurchase::invoiceLeft()
{
    readHeader();
    const Loaded<ReopenedPurchase> purchase =
        store().openByInvoice(m_header.supplier, m_header.invoiceNo, m_header.purchaseId());
    if (readOrShow(purchase))
        showPurchase(*purchase, true);
}

void FrmPurchase::openByPurchaseId(qint64 pid, bool readOnly)
{
    if (readOnly)
        m_headerLocked = true;
    m_headerFrame->setEnabled(!m_headerLocked);
    const Loaded<ReopenedPurchase> purchase = store().openByPurchaseId(pid);
    if (readOrShow(purchase))
        showPurchase(*purchase, true);
}

void FrmPurchase::openByInvoice(const QString &supplier, const QString &invoiceNo, bool readOnly)
{
    if (readOnly)
        m_headerLocked = true;
    m_headerFrame->setEnabled(!m_headerLocked);
    quietly(m_supplier, supplier);
    quietly(m_invoiceNo, invoiceNo);
    readHeader();
    const Loaded<ReopenedPurchase> purchase =
        store().openByInvoice(supplier, invoiceNo, m_header.purchaseId());
    if (readOrShow(purchase))
        showPurchase(*purchase, true);
}

QList<QLatin1String> FrmPurchase::valuesTaken() const
{
    return {OpenValue::PurchaseId, OpenValue::PurchaseSupplier, OpenValue::PurchaseInvoice,
            OpenValue::PurchaseOrder, OpenValue::ReadOnly};
}

void FrmPurchase::openWith(const QVariantMap &values)
{
    const bool purchase =
        values.contains(OpenValue::PurchaseId) || values.contains(OpenValue::PurchaseInvoice);
    if (purchase && !m_unsaved.continueOver())
        return;
    if (values.contains(OpenValue::PurchaseOrder))
        m_pickedOrder = values.value(OpenValue::PurchaseOrder).toString().trimmed();
    const bool readOnly = values.value(OpenValue::ReadOnly).toBool();
    if (values.contains(OpenValue::PurchaseId))
        openByPurchaseId(values.value(OpenValue::PurchaseId).toLongLong(), readOnly);
    else if (values.contains(OpenValue::PurchaseInvoice))
        openByInvoice(values.value(OpenValue::PurchaseSupplier).toString(),
                      values.value(OpenValue::PurchaseInvoice).toString(), readOnly);
}

void FrmPurchase::showPurchase(const ReopenedPurchase &purchase, bool withTotals)
{
    const PurchaseHeader &stored = purchase.header;
    // A line picked from another bill is no longer on screen: the editor
    // keeps what it holds, but only as a new line of this bill.
    if (m_line.picked && m_line.picked->slip != stored.purchaseId()) {
        m_line.picked.reset();
        m_add->setText(QStringLiteral("&Add"));
    }
    // Typing in the id box keeps what was typed; a reopen shows the id.
    if (stored.purchaseId() != m_header.purchaseId())
        quietly(m_pid, stored.pid);
    if (purchase.found) {
        quietly(m_supplier, stored.supplier);
        const QSignalBlocker blocker(m_date);
        m_date->setDate(stored.date);
    }
    // The godown stays the first one of the list, whatever the row says.
    setOrderNumber(purchase.found ? stored.orderNo : QString());
    if (withTotals) {
        if (purchase.saved) {
            quietly(m_supplier, stored.supplier);
            quietly(m_invoiceNo, stored.invoiceNo);
        }
        m_header.billTaxType = stored.billTaxType;
        m_totals = purchase.totals;
        // A purchase never saved has nothing typed under its grid.
        showTotals(purchase.saved);
    }
    readHeader();
    ShowGrid();
    m_unsaved.markSaved();
}

QGroupBox *FrmPurchase::buildOrderFrame(QWidget *headerFrame)
{
    using namespace Controls;

    // The order number is the purchase's, written by the window alone: the
    // box and its caption lie hidden below the header's visible area.
    m_orderNo = typedCombo("CmbPONo");
    auto *orderCaption = caption(QStringLiteral("Pur. Order  No.:"), m_orderNo);
    for (QWidget *hidden : {static_cast<QWidget *>(orderCaption), static_cast<QWidget *>(m_orderNo)}) {
        hidden->setParent(headerFrame);
        hidden->hide();
    }
    // The window's hint line lies hidden as well.
    m_message = namedLabel("LblMessage");
    m_message->setParent(headerFrame);
    m_message->hide();

    auto *orderFrame = frame("FramePO", QStringLiteral("Purchase Order"));
    m_moveSelected = button("CmDAddToPurchase", QStringLiteral("^ "));
    m_moveAll = button("CmdAddAllToPurchase", QStringLiteral("^^"));
    auto *moves = new QHBoxLayout;
    moves->addWidget(caption(QStringLiteral("Move &Selected :"), m_moveSelected));
    moves->addWidget(m_moveSelected);
    moves->addSpacing(16);
    moves->addWidget(caption(QStringLiteral("&Move All:"), m_moveAll));
    moves->addWidget(m_moveAll);
    moves->addStretch();

    m_orderGrid = new QTableWidget;
    m_orderGrid->setObjectName(QStringLiteral("GridPO"));
    ClassFlexGrid::setPickList(m_orderGrid);
    ClassFlexGrid::setOneLineRows(m_orderGrid);
    ClassFlexGrid::AdjustFLEXColumns(m_orderGrid, kOrderCaptions, {}, false, 8, Qt::black, true);
    ClassFlexGrid::setColumnAlignment(m_orderGrid, 0, Qt::AlignCenter);
    ClassFlexGrid::setRightAlignFLEXColumns(m_orderGrid, 4, 4);
    ClassFlexGrid::setRightAlignFLEXColumns(m_orderGrid, 6, 7);
    ClassFlexGrid::shareColumns(m_orderGrid, kOrderShares);
    m_orderGrid->setMaximumHeight(m_orderGrid->fontMetrics().lineSpacing() * 7);
    m_orderGrid->hide();

    m_orderQty = totalLabel("LblTotalQO", 80);
    m_orderAmount = totalLabel("LblTotalAmtO", 80);
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Total")));
    totals->addWidget(m_orderQty);
    totals->addWidget(m_orderAmount);

    auto *layout = new QVBoxLayout(orderFrame);
    layout->addLayout(moves);
    layout->addWidget(m_orderGrid);
    layout->addLayout(totals);
    // Without the totals beside it the frame takes the width they leave.
    orderFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    orderFrame->hide();

    connect(m_orderNo, &QComboBox::editTextChanged, this, &FrmPurchase::orderNumberChanged);
    connect(m_moveSelected, &QPushButton::clicked, this, &FrmPurchase::moveSelected);
    connect(m_moveAll, &QPushButton::clicked, this, &FrmPurchase::moveAll);
    return orderFrame;
}

void FrmPurchase::setOrderNumber(const QString &orderNo)
{
    m_orderNo->setEditText(orderNo);
}

void FrmPurchase::orderNumberChanged()
{
    // Whatever the box holds is the purchase's order number.
    m_header.orderNo = m_orderNo->currentText();
    const Loaded<std::optional<PurchaseOrder>> order =
        PurchaseOrders(m_state.db())
            .order(m_header.orderNo, PurchaseOrders::LineOrder::ByItemCode);
    if (!readOrShow(order))
        return;
    // The order frame or the bill's totals, never both.
    const bool found = order->has_value();
    m_orderGrid->setVisible(found);
    m_orderFrame->setVisible(found);
    m_totalsFrame->setVisible(!found);
    if (found)
        showOrder(**order);
}

void FrmPurchase::ShowPO()
{
    m_message->hide();
    const Loaded<std::optional<PurchaseOrder>> order =
        PurchaseOrders(m_state.db())
            .order(m_orderNo->currentText(), PurchaseOrders::LineOrder::ByItemCode);
    if (readOrShow(order) && order->has_value())
        showOrder(**order);
}

void FrmPurchase::showOrder(const PurchaseOrder &order)
{
    m_message->hide();
    m_supplier->setEditText(order.supplier);
    m_header.supplier = order.supplier;
    const PurchaseOrderLines &lines = order.lines;
    if (lines.lines.isEmpty()) {
        // An order without lines empties the grid's cells; the totals stay.
        for (int row = 0; row < m_orderGrid->rowCount(); ++row)
            for (int col = 0; col < m_orderGrid->columnCount(); ++col)
                ClassFlexGrid::setCellText(m_orderGrid, row, col, QString());
        m_orderLines.clear();
        return;
    }
    m_orderLines = lines.lines;
    ClassFlexGrid::setGridRows(m_orderGrid, PurchaseOrders::gridCells(m_orderLines));
    m_orderGrid->setCurrentCell(0, 0);
    m_orderQty->setText(Numbers::numberText(lines.totalQuantity));
    m_orderAmount->setText(Numbers::numberText(lines.grandTotal));
}

bool FrmPurchase::takeOrderLine(const PurchaseOrderLine &ordered)
{
    readLine();
    PurchaseBillService bills = service();
    const Done taken = PurchaseOrderMove::intoEditor(bills, m_line, ordered);
    showLine();
    return readOrShow(taken);
}

void FrmPurchase::moveSelected()
{
    // A moved line is always a new line of the bill.
    m_line.picked.reset();
    m_add->setText(QStringLiteral("&Add"));
    if (!m_orderLines.isEmpty()) {
        const int row = m_orderGrid->currentRow();
        if (!takeOrderLine(m_orderLines.at(row >= 0 && row < m_orderLines.size() ? row : 0)))
            return;
    }
    addClicked();
}

void FrmPurchase::moveAll()
{
    m_line.picked.reset();
    m_add->setText(QStringLiteral("&Add"));
    // Each row goes through the Add by itself: one refused shows its message
    // and the next follows.
    const QList<PurchaseOrderLine> ordered = m_orderLines;
    for (int row = 0; row < ordered.size(); ++row) {
        if (row < m_orderGrid->rowCount())
            m_orderGrid->setCurrentCell(row, 0);
        if (takeOrderLine(ordered.at(row)))
            addClicked();
    }
}

void FrmPurchase::readHeader()
{
    m_headerBoxes.read(m_header);
}

void FrmPurchase::readLine()
{
    m_lineBoxes.read(m_line);
}

void FrmPurchase::showLine()
{
    m_lineBoxes.show(m_line);
}

void FrmPurchase::readTotals()
{
    // Only the typed boxes: the quantity, the grand total, the tax and the
    // net payable are worked out, never read back from what shows them.
    m_totals.discountPercent = NumberRanges::typedNumber(m_discount->text());
    m_totals.discountAmount = NumberRanges::typedNumber(m_discountAmount->text());
    m_totals.carrying = NumberRanges::typedNumber(m_carrying->text());
    m_totals.transport = NumberRanges::typedNumber(m_transport->text());
}

void FrmPurchase::showWorkedTotals()
{
    // The box being typed in keeps its text; the other of the pair follows.
    if (m_discPercentActive)
        Controls::showFigure(m_discountAmount, m_totals.discountAmount);
    if (m_discAmountActive)
        Controls::showFigure(m_discount, m_totals.discountPercent);
    Controls::showFigure(m_netPayable, m_totals.netPayable);
}

void FrmPurchase::showTotals(bool typed)
{
    const auto shown = [typed](double figure) {
        return typed ? Numbers::numberText(figure) : QString();
    };
    quietly(m_discount, shown(m_totals.discountPercent));
    quietly(m_discountAmount, shown(m_totals.discountAmount));
    quietly(m_carrying, shown(m_totals.carrying));
    quietly(m_transport, shown(m_totals.transport));
    quietly(m_netPayable, Numbers::numberText(m_totals.netPayable));
}
