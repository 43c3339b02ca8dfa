#include "sales/SaleBillWindow.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/WindowHelpers.h"
#include "sales/ItemSearch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString kTaxHint = QStringLiteral("Press F5 to add new or edit existing Tax Type");

// The sale-order grid.
const QStringList kOrderCaptions{"Sr.No.",   "Category", "Item-Code", "Description", "Quantity",
                                 "Rate",     "Discount", "T. Dis",    "Toal Amount", "Unit"};
// Shares of the grid's width: 1/22, 1/7, 1/7, 1/3.7, then 1/14.5 each.
const QList<int> kOrderWidths{785, 2466, 2466, 4666, 1190, 1190, 1190, 1190, 1190, 1190};

using Controls::quietly;

} // namespace

SaleBillWindow::SaleBillWindow(AppState &state, const BillPolicy &policy, const TradeLook &look,
                               QWidget *parent)
    : BillWindow(state, look, QStringLiteral("Want to Exit from Sale?"), 320, parent),
      m_state(state),
      m_policy(policy), m_line(store().newLine())
{
    followDiscountPair(m_bill.discountPercentEdited, m_bill.discountAmountEdited);
}

QGroupBox *SaleBillWindow::frame(const char *name, const QString &caption)
{
    return Controls::frame(name, caption);
}

void SaleBillWindow::createSlipBoxes()
{
    m_slipStrip = frame("Frame1", QStringLiteral("-::- Issue Slip -::-"));
    m_newInvoice = Controls::button("CmdNewS", QStringLiteral("&New Invoice"));
    m_issueSlip = Controls::lineEdit("TxtIssueSlip", 20);
    m_issueSlip->setFocusPolicy(Qt::ClickFocus);
    m_billNo = Controls::lineEdit("TxtBillNo", 20);
    m_date = Controls::dateBox("DTPDate");
    m_user = Controls::namedLabel("lblUser");
}

void SaleBillWindow::setChanging(bool allowed)
{
    if (allowed) {
        for (const QPointer<QWidget> &off : std::as_const(m_offWhileReading))
            if (off)
                off->setEnabled(true);
        m_offWhileReading.clear();
        return;
    }
    QList<QWidget *> changing{m_add, m_delete, m_save};
    for (QWidget *box : m_slipStrip->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (box != m_newInvoice && !qobject_cast<QLabel *>(box))
            changing << box;
    for (QWidget *control : changing) {
        if (!control->isEnabledTo(control->parentWidget()))
            continue;
        control->setEnabled(false);
        m_offWhileReading << control;
    }
}

SaleBillStore SaleBillWindow::store() const
{
    return SaleBillStore(m_state.db(), m_policy);
}

void SaleBillWindow::createEditorFields()
{
    using namespace Controls;
    createLineBoxes(QDate::currentDate());
    m_unsaved.setLineEditor(m_editor, m_description);
    m_zero = new QCheckBox(QStringLiteral("Show &0 Qty."));
    m_zero->setObjectName(QStringLiteral("chkZero"));
    m_add = button("CmdAdd", QStringLiteral("&Add"));
    m_cancel = button("cmdCancel", QStringLiteral("&Cancel"));
    m_delete = button("CmdDelete", QStringLiteral("Delete"));
    m_message = Controls::namedLabel("LblMsg");
    m_message->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    m_message->hide();
}

void SaleBillWindow::createBillGrid()
{
    m_grid = billGrid("MSGrid");
    ClassFlexGrid::AdjustFLEXColumns(m_grid, m_policy.gridCaptions(), m_policy.gridWidths());
    for (int column = 0; column < m_policy.gridColumns.size(); ++column)
        if (m_policy.gridColumns.at(column).rightAligned)
            ClassFlexGrid::setRightAlignFLEXColumns(m_grid, column, column);
}

void SaleBillWindow::createTotalsFields()
{
    using namespace Controls;
    m_billAmount = numberEdit("TxtBillAmount");
    m_discount = numberEdit("TxtDiscount");
    m_discountAmount = numberEdit("TxtTotalDiscount");
    m_taxType = typedCombo("CmbTaxType");
    m_taxDescription = Controls::namedLabel("LblTax");
    m_taxPercent = numberEdit("TxtTax");
    m_taxAmount = numberEdit("TxtTotalTax");
    m_charges = numberEdit("TxtOctroi");
    m_netPayable = numberEdit("TxtNetPayable");
    m_balance = numberEdit("TxtBalance");
    for (QLineEdit *computed : {m_billAmount, m_taxPercent, m_taxAmount, m_netPayable, m_balance}) {
        computed->setReadOnly(true);
        computed->setFocusPolicy(Qt::NoFocus);
    }
    m_save = button("CmdPrint", QStringLiteral("&Save"));
    m_exit = button("CmdExit", QStringLiteral("E&xit"));
    // A click leaves the focus where it was, so a pick list still shows and
    // the click hides it, as Esc does.
    m_exit->setFocusPolicy(Qt::TabFocus);
    setCancelButton(this, m_exit);
    connect(m_exit, &QPushButton::clicked, this, &SaleBillWindow::exitClicked);
    for (QLineEdit *box : {m_discount, m_discountAmount, m_charges})
        connect(box, &QLineEdit::textChanged, this, &SaleBillWindow::CalGrandTotal);
}

void SaleBillWindow::createSaleOrderGrid()
{
    m_saleOrderFrame = frame("FrameSO", QStringLiteral("Sale &Order "));
    m_saleOrderGrid = billGrid("GridSaleOrder");
    m_saleOrderGrid->setMaximumHeight(m_saleOrderGrid->fontMetrics().lineSpacing() * 7);
    ClassFlexGrid::AdjustFLEXColumns(m_saleOrderGrid, kOrderCaptions, kOrderWidths);
    ClassFlexGrid::setRightAlignFLEXColumns(m_saleOrderGrid, 4, 8);
    m_saleOrderFrame->hide();
}

void SaleBillWindow::wireLineEditor(QWidget *panel)
{
    // The pick list of the item name lies over the editor while it shows.
    createItemList(
        m_state.db(),
        [this](const QString &typed) {
            return TypeAheadList::Query{ItemSearch::sql(m_zero->isChecked()),
                                        ItemSearch::values(typed)};
        },
        panel, ItemSearch::captions(), ItemSearch::Serial, m_policy.searchWidths,
        [this](const QVariantList &fields) { itemPicked(fields); });
    for (QWidget *watched : {static_cast<QWidget *>(m_editor), static_cast<QWidget *>(m_description),
                             static_cast<QWidget *>(m_quantity),
                             static_cast<QWidget *>(m_saleOrderGrid)})
        watched->installEventFilter(this);

    for (QLineEdit *box : {m_rate, m_lineDiscount, m_freeQty})
        connect(box, &QLineEdit::textChanged, this, &SaleBillWindow::calculate);
    connect(m_quantity, &QLineEdit::textChanged, this, [this] {
        calculate();
        RemQty();
    });
    connect(m_unit, &QComboBox::currentTextChanged, this, &SaleBillWindow::unitChanged);
    connect(m_lineTaxType, &QComboBox::currentTextChanged, this, &SaleBillWindow::lineTaxChanged);
    connect(m_zero, &QCheckBox::clicked, this, &SaleBillWindow::showZeroClicked);
    wireLineFlows();
    connect(m_saleOrderGrid, &QTableWidget::cellDoubleClicked, this,
            &SaleBillWindow::takeOrderLine);
}

bool SaleBillWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (isPlainSpace(event) && watched == m_saleOrderGrid) {
        takeOrderLine();
        return true;
    }
    return BillWindow::eventFilter(watched, event);
}

void SaleBillWindow::fieldEntered(QObject *field)
{
    if (field == m_quantity) {
        RemQty();
    } else if (field == m_taxType) {
        m_hint->setText(kTaxHint);
        m_hint->show();
    }
}

void SaleBillWindow::fieldLeft(QObject *field)
{
    if (field == m_taxType)
        m_hint->hide();
}

void SaleBillWindow::CalGrandTotal()
{
    readTotals();
    store().calGrandTotal(m_bill);
    showTotals();
}

void SaleBillWindow::readTotals()
{
    // Only the typed boxes: the bill amount, the tax and the net payable are
    // the bill's own figures, never read back from what shows them.
    BillTotals &t = m_bill.totals;
    t.discountPercent = Controls::typedFigure(m_discount);
    t.discountAmount = Controls::typedFigure(m_discountAmount);
    t.charges = Controls::typedFigure(m_charges);
}

void SaleBillWindow::showTotals()
{
    const BillTotals &t = m_bill.totals;
    Controls::showFigure(m_billAmount, t.billAmount);
    Controls::showFigure(m_discount, t.discountPercent);
    Controls::showFigure(m_discountAmount, t.discountAmount);
    Controls::showFigure(m_taxPercent, t.taxPercent);
    Controls::showFigure(m_taxAmount, t.taxAmount);
    Controls::showFigure(m_charges, t.charges);
    Controls::showFigure(m_netPayable, t.netPayable);
}

void SaleBillWindow::ShowGrid()
{
    QList<QStringList> rows = m_policy.gridRows(m_bill.lines);
    rows << QStringList();
    ClassFlexGrid::setGridRows(m_grid, rows);
    ClassFlexGrid::writeTotalsRow(m_grid, m_policy.firstTotalColumn,
                                  m_policy.gridTotals(m_bill.lines));
}

void SaleBillWindow::BlankMe()
{
    readLine();
    m_line.cancel();
    showLine();
    m_message->clear();
}

void SaleBillWindow::cancelLine()
{
    m_line.cancel();
    showLine();
    m_message->clear();
}

void SaleBillWindow::clearLine()
{
    m_line.clear();
    showLine();
    m_message->clear();
}

void SaleBillWindow::readLine()
{
    readLineBoxes(m_line);
    // A quantity typed as the unit itself is one whole pack.
    m_line.counted = LinePricing::typedAs(m_quantity->text(), m_unit->currentText());
    if (m_mrp)
        m_line.mrp = Numbers::leadingNumber(m_mrp->text());
}

void SaleBillWindow::showLine()
{
    showLineBoxes(m_line);
    if (m_mrp)
        quietly(m_mrp, m_line.mrp == 0 && m_line.batchNo.isEmpty()
                           ? QString()
                           : Numbers::numberText(m_line.mrp));
    if (!m_line.message.isEmpty()) {
        m_message->setText(m_line.message);
        m_message->show();
    }
    // A picked line changes only its quantities and price: its item and
    // batch are the key it is stored under.
    const bool fixed = m_line.picked.has_value() || m_line.itemFixed;
    m_description->setReadOnly(fixed);
    m_batchNo->setReadOnly(fixed);
    m_add->setText(m_line.picked ? QStringLiteral("U&pdate") : QStringLiteral("&Add"));
}

void SaleBillWindow::calculate()
{
    readLine();
    m_line.calculate();
    showLine();
}

void SaleBillWindow::RemQty()
{
    readLine();
    if (readOrShow(store().remQty(m_line)))
        showLine();
}

void SaleBillWindow::unitChanged()
{
    readLine();
    // The rate of a sub-unit comes only while the item name is being typed.
    if (m_searchTyping) {
        if (!readOrShow(store().unitRate(m_line)))
            return;
    } else {
        m_line.calculate();
    }
    showLine();
}

void SaleBillWindow::lineTaxChanged()
{
    readLine();
    if (readOrShow(store().takeLineTax(m_line)))
        showLine();
}

void SaleBillWindow::fillTaxLists(Controls::KeepText billTax)
{
    const Loaded<QStringList> taxes = store().taxTypes();
    if (!readOrShow(taxes))
        return;
    Controls::fillCombo(m_taxType, *taxes, billTax);
    Controls::fillCombo(m_lineTaxType, *taxes);
    if (!taxes->isEmpty())
        quietly(m_lineTaxType, taxes->first());
}

void SaleBillWindow::billTaxChanged()
{
    m_bill.taxType = m_taxType->currentText();
    if (!readOrShow(store().takeBillTax(m_bill)))
        return;
    m_taxDescription->setText(m_bill.taxDescription);
    Controls::showFigure(m_taxPercent, m_bill.totals.taxPercent);
    CalGrandTotal();
}

void SaleBillWindow::readyNewBill(Controls::KeepText billTax)
{
    showBill();
    fillTaxLists(billTax);
    lineTaxChanged();
    setChanging(true);
    m_billNo->setEnabled(false);
    m_taxType->setEnabled(false);
    m_date->setFocus();
    m_unsaved.markSaved();
}

void SaleBillWindow::showZeroClicked()
{
    // The same text lists again, with or without the batches out of stock.
    searchAgain();
}

void SaleBillWindow::pickStep(int row)
{
    readLine();
    if (!readOrShow(store().pickLine(m_bill, row, m_line)))
        return;
    m_itemList->hide();
    showLine();
}

bool SaleBillWindow::ask(const QString &question)
{
    return Messages::askYesNo(question);
}

ActionResult SaleBillWindow::addStep()
{
    return store().addLine(m_bill, m_line, &SaleBillWindow::ask);
}

ActionResult SaleBillWindow::deleteStep()
{
    // The stored header is written again with the lines that remain.
    return store().deleteLine(m_bill, m_line, &SaleBillWindow::ask);
}

void SaleBillWindow::saveBill()
{
    hideShownList();
    readFields();
    const ActionResult result = store().save(m_bill);
    if (!result.done) {
        showResult(this, result);
        return;
    }
    // The bill stays on screen whatever the answer, so it can be changed
    // and saved again.
    showBill();
    m_unsaved.markSaved();
    if (Messages::askYesNoPlain(QStringLiteral("Want to Print?"))) {
        printBill();
        return;
    }
    m_newInvoice->setFocus();
}

void SaleBillWindow::afterLineChange(const ActionResult &result)
{
    if (result.done) {
        m_message->clear();
        showBill();
        showLine();
        // Stored, but not posted until "&Save".
        m_unsaved.markLinesChanged();
    }
    showResult(this, result);
}

void SaleBillWindow::LoadSO()
{
    const Loaded<std::optional<SaleBillStore::SaleOrder>> order = store().LoadSO(m_bill);
    if (!readOrShow(order))
        return;
    m_order = *order;
    m_saleOrderFrame->setVisible(m_order.has_value());
    QList<QStringList> rows;
    int serial = 0;
    if (m_order) {
        for (const SaleOrderLine &l : m_order->lines)
            rows << QStringList{QString::number(++serial),
                                l.category,
                                l.itemCode,
                                l.description,
                                Numbers::numberText(l.quantity),
                                Numbers::numberText(l.rate),
                                Numbers::numberText(l.discount),
                                Numbers::numberText(l.totalDiscount),
                                Numbers::numberText(l.amount),
                                l.unit};
    }
    ClassFlexGrid::setGridRows(m_saleOrderGrid, rows);
}
