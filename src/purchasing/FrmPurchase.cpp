#include "purchasing/FrmPurchase.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/MasterLookup.h"
#include "core/widgets/WindowHelpers.h"
#include "purchasing/PurchaseBillPolicy.h"
#include "purchasing/PurchaseOrderMove.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

using Controls::quietly;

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
    : BillWindow(state, PurchaseBillPolicy::purchase().look,
                 QStringLiteral("Want to Exit from Purchase?"), 340, parent),
      m_state(state), m_today(QDate::currentDate())
{
    m_header.date = m_today;
    buildWindow();
    const auto byName = [this](const QString &name) { return box(name); };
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
    const PurchaseBillPolicy &policy = PurchaseBillPolicy::purchase();
    m_headerFrame = addFrame(policy.header);
    createLineBoxes(m_today, 7);
    knowLineBoxes();
    makeFrame(policy.editor, m_editor);
    addToPanel(m_editor, 0);
    m_unsaved.setLineEditor(m_editor, m_description);
    addRow(policy.lineButtons, -1);
    m_grid = billGrid(policy.grid.name);
    ClassFlexGrid::AdjustFLEXColumns(m_grid, policy.grid.captions, policy.grid.widths);
    ClassFlexGrid::setRightAlignFLEXColumns(m_grid, policy.rightFrom,
                                            PurchaseBillService::kLastTotalColumn);
    addToPanel(m_grid, 1);
    addRow(policy.gridTotals, 0);

    // The purchase-order frame takes the totals' place while an order shows.
    m_orderFrame = new PurchaseOrderFrame(m_state.db(), m_headerFrame);
    m_totalsFrame = makeFrame(policy.totals);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_orderFrame, 3);
    bottom->addStretch(1);
    bottom->addWidget(m_totalsFrame, 2);
    bottom->addLayout(makeRow(policy.footer, 0, Qt::Vertical));
    addToPanel(bottom);

    m_newPurchase = box<QPushButton>("CmdNewP");
    m_supplier = box<QComboBox>("CmbSupplier");
    m_invoiceNo = box<QLineEdit>("txtInvNo");
    m_date = box<QDateEdit>("DTPDate");
    m_pid = box<QLineEdit>("TxtPID");
    m_showAll = box<QCheckBox>("chkAll");
    m_mrp = box<QLineEdit>("TxtMRP");
    m_balance = box<QLabel>("lblMSG");
    m_add = box<QPushButton>("CmdAdd");
    m_cancel = box<QPushButton>("cmdCancel");
    m_delete = box<QPushButton>("CmdDelete");
    m_totalQty = box<QLabel>("LblTotQty");
    m_grandTotal = box<QLabel>("LblGrandTotal");
    m_discount = box<QLineEdit>("TxtDiscount");
    m_discountAmount = box<QLineEdit>("TxtTotalDiscount");
    m_carrying = box<QLineEdit>("TxtOctroi");
    m_transport = box<QLineEdit>("TxtPnFCharges");
    m_netPayable = box<QLineEdit>("TxtNetPayable");
    m_save = box<QPushButton>("cmdSave");

    createItemList(
        m_state.db(),
        [this](const QString &typed) {
            const PurchaseBillService::Query query =
                PurchaseBillService::search(typed, m_showAll->isChecked(), m_today);
            return TypeAheadList::Query{query.sql, query.values};
        },
        panel(), PurchaseBillService::searchCaptions(), PurchaseBillService::Serial,
        PurchaseBillService::searchWidths(), [this](const QVariantList &fields) { itemPicked(fields); });
    // The list lies over the grid while it shows.
    m_itemList->hide();
    know(m_itemList);
    chainTabs(policy.tabOrder);

    for (QWidget *watched :
         {static_cast<QWidget *>(m_description), static_cast<QWidget *>(m_discount),
          static_cast<QWidget *>(m_discountAmount), static_cast<QWidget *>(m_editor),
          static_cast<QWidget *>(m_invoiceNo)})
        watched->installEventFilter(this);
    markLookup(m_supplier, QStringLiteral("FrmLedgerEntry"));
    setCancelButton(this, box<QPushButton>("CmdExit"));

    onClick(QStringLiteral("CmdExit"), [this] { exitClicked(); });
    onClick(QStringLiteral("CmdNewP"), [this] { newPurchase(); });
    onClick(QStringLiteral("CmdAdd"), [this] { addClicked(); });
    onClick(QStringLiteral("CmdDelete"), [this] { deleteClicked(); });
    onClick(QStringLiteral("cmdSave"), [this] { saveClicked(); });
    onClick(QStringLiteral("CmdPrint"), [this] { printClicked(); });
    onClick(QStringLiteral("cmdCancel"), [this] { BlankMe(); });
    // A line is picked by a double click or Space; Enter is no pick.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) { pickGridRow(row); });
    onEvent(m_grid, {QEvent::KeyPress}, [this](QEvent *event) {
        if (!isPlainSpace(event))
            return false;
        pickGridRow(m_grid->currentRow());
        return true;
    });
    // A pick from the list, by mouse or arrow keys; typing a name is no pick.
    connect(m_supplier, &QComboBox::activated, this, &FrmPurchase::supplierPicked);
    onChange({QStringLiteral("TxtPID")}, [this] { pidChanged(); });
    onChange({"TxtDiscount", "TxtTotalDiscount", "TxtOctroi", "TxtPnFCharges"},
             [this] { GrCalculation(); });
    onChange({"TxtQuantity", "TxtRate", "txtDisVal"}, [this] { Calculation(); });
    connect(m_lineTaxType, &QComboBox::currentTextChanged, this, &FrmPurchase::Calculation);
    connect(m_showAll, &QCheckBox::clicked, this, &FrmPurchase::showAllClicked);
    connect(m_orderFrame, &PurchaseOrderFrame::numberTyped, this,
            [this](const QString &orderNo) { m_header.orderNo = orderNo; });
    connect(m_orderFrame, &PurchaseOrderFrame::orderFound, this,
            [this](bool found) { m_totalsFrame->setVisible(!found); });
    connect(m_orderFrame, &PurchaseOrderFrame::supplierShown, this,
            [this](const QString &supplier) {
                m_supplier->setEditText(supplier);
                m_header.supplier = supplier;
            });
    // A moved line is always a new line of the bill.
    m_orderFrame->movesInto({[this] {
                                 m_line.picked.reset();
                                 m_add->setText(QStringLiteral("&Add"));
                             },
                             [this](const PurchaseOrderLine &ordered) { return takeOrderLine(ordered); },
                             [this] { addClicked(); }});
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
    m_orderFrame->fillNumbers();
}

void FrmPurchase::newPurchase()
{
    BlankMe();
    m_orderFrame->clearTotals();
    for (QLabel *total : {m_grandTotal, m_totalQty})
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

void FrmPurchase::setOrderNumber(const QString &orderNo)
{
    m_orderFrame->setOrderNumber(orderNo);
}

void FrmPurchase::ShowPO()
{
    m_orderFrame->ShowPO();
}

bool FrmPurchase::takeOrderLine(const PurchaseOrderLine &ordered)
{
    readLine();
    PurchaseBillService bills = service();
    const Done taken = PurchaseOrderMove::intoEditor(bills, m_line, ordered);
    showLine();
    return readOrShow(taken);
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
