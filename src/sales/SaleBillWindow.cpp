#include "sales/SaleBillWindow.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/OpenValue.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/WindowHelpers.h"
#include "sales/ItemSearch.h"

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

SaleBillWindow::SaleBillWindow(AppState &state, const BillPolicy &policy, QWidget *parent)
    : BillWindow(state, policy.layout.look, QStringLiteral("Want to Exit from Sale?"), 320, parent),
      m_headerBoxes{{"TxtBillNo", &SaleBill::billNo}, {"DTPDate", &SaleBill::billDate},
                    {"CmbCustomer", &SaleBill::doctor}, {"CmbTaxType", &SaleBill::taxType}},
      m_typedTotals{{"TxtDiscount", &BillTotals::discountPercent},
                    {"TxtTotalDiscount", &BillTotals::discountAmount},
                    {"TxtOctroi", &BillTotals::charges}},
      m_state(state), m_policy(policy), m_line(store().newLine())
{
    followDiscountPair(m_bill.discountPercentEdited, m_bill.discountAmountEdited);
}

QGroupBox *SaleBillWindow::frame(const char *name, const QString &caption)
{
    return Controls::frame(name, caption);
}

SaleBillWindow::Frames SaleBillWindow::layOutFrames()
{
    const BillPolicy::Layout &layout = m_policy.layout;
    m_slipStrip = makeFrame(layout.slipStrip);
    Frames frames;
    frames.party = makeFrame(layout.party);
    makeFrame(layout.editor, m_editor);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_add, m_cancel, m_delete})
        buttons->addWidget(button);
    static_cast<QGridLayout *>(m_editor->layout())
        ->addLayout(buttons, layout.editorButtons.row, layout.editorButtons.column, 1,
                    layout.editorButtons.span);
    frames.totals = makeFrame(layout.totals);
    for (const TradeFrame &own : layout.own)
        frames.own << makeFrame(own);

    m_newInvoice = box<QPushButton>(QStringLiteral("CmdNewS"));
    m_issueSlip = box<QLineEdit>(QStringLiteral("TxtIssueSlip"));
    m_billNo = box<QLineEdit>(QStringLiteral("TxtBillNo"));
    m_date = box<QDateEdit>(QStringLiteral("DTPDate"));
    m_user = box<QLabel>(QStringLiteral("lblUser"));
    m_hint = box<QLabel>(QStringLiteral("LblMessage"));
    m_zero = box<QCheckBox>(QStringLiteral("chkZero"));
    m_mrp = box<QLineEdit>(QStringLiteral("TxtMRP"));
    m_discount = box<QLineEdit>(QStringLiteral("TxtDiscount"));
    m_discountAmount = box<QLineEdit>(QStringLiteral("TxtTotalDiscount"));
    m_taxType = box<QComboBox>(QStringLiteral("CmbTaxType"));
    m_taxDescription = box<QLabel>(QStringLiteral("LblTax"));
    const auto byName = [this](const QString &name) { return box(name); };
    m_headerBoxes.attach(byName);
    m_typedTotals.attach(byName);
    return frames;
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
    m_add = button("CmdAdd", QStringLiteral("&Add"));
    m_cancel = button("cmdCancel", QStringLiteral("&Cancel"));
    m_delete = button("CmdDelete", QStringLiteral("Delete"));
    m_message = Controls::namedLabel("LblMsg");
    m_message->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    m_message->hide();
    knowLineBoxes();
    for (QWidget *part : std::initializer_list<QWidget *>{m_add, m_cancel, m_delete, m_message})
        know(part);
}

void SaleBillWindow::createBillGrid()
{
    m_grid = billGrid("MSGrid");
    ClassFlexGrid::AdjustFLEXColumns(m_grid, m_policy.gridCaptions(), m_policy.gridWidths());
    for (int column = 0; column < m_policy.gridColumns.size(); ++column)
        if (m_policy.gridColumns.at(column).rightAligned)
            ClassFlexGrid::setRightAlignFLEXColumns(m_grid, column, column);
    know(m_grid);
}

void SaleBillWindow::createBottomButtons()
{
    m_save = Controls::button("CmdPrint", QStringLiteral("&Save"));
    m_exit = Controls::button("CmdExit", QStringLiteral("E&xit"));
    // A click leaves the focus where it was, so a pick list still shows and
    // the click hides it, as Esc does.
    m_exit->setFocusPolicy(Qt::TabFocus);
    setCancelButton(this, m_exit);
    connect(m_exit, &QPushButton::clicked, this, &SaleBillWindow::exitClicked);
    know(m_save);
    know(m_exit);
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
    know(m_itemList);
    // The editor and the item name keep the item list under the name; the
    // discount pair says which of its boxes drives the other.
    for (QWidget *watched :
         {static_cast<QWidget *>(m_editor), static_cast<QWidget *>(m_description),
          static_cast<QWidget *>(m_saleOrderGrid), static_cast<QWidget *>(m_discount),
          static_cast<QWidget *>(m_discountAmount)})
        watched->installEventFilter(this);

    using E = BoxEvent;
    for (const char *figure : {"TxtRate", "txtDisVal", "txtFreeQty"})
        react(QLatin1String(figure), E::Changed, [this] { calculate(); });
    react(QStringLiteral("TxtQuantity"), E::Changed, [this] {
        calculate();
        RemQty();
    });
    react(QStringLiteral("TxtQuantity"), E::Entered, [this] { RemQty(); });
    react(QStringLiteral("CmbUnit"), E::Changed, [this] { unitChanged(); });
    react(QStringLiteral("CmbmTaxType"), E::Changed, [this] { lineTaxChanged(); });
    for (const char *typed : {"TxtDiscount", "TxtTotalDiscount", "TxtOctroi"})
        react(QLatin1String(typed), E::Changed, [this] { CalGrandTotal(); });
    react(QStringLiteral("CmbTaxType"), E::Changed, [this] { billTaxChanged(); });
    react(QStringLiteral("CmbTaxType"), E::Entered, [this] {
        m_hint->setText(kTaxHint);
        m_hint->show();
    });
    react(QStringLiteral("CmbTaxType"), E::Left, [this] { m_hint->hide(); });
    react(QStringLiteral("TxtIssueSlip"), E::Left, [this] { loadShownSlip(); });
    connect(m_zero, &QCheckBox::clicked, this, &SaleBillWindow::showZeroClicked);
    connect(m_newInvoice, &QPushButton::clicked, this, [this] { newInvoice(); });
    connect(m_save, &QPushButton::clicked, this, &SaleBillWindow::saveBill);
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

QList<QLatin1String> SaleBillWindow::valuesTaken() const
{
    return {OpenValue::SaleSlip, OpenValue::ReadOnly};
}

void SaleBillWindow::openWith(const QVariantMap &values)
{
    if (!values.contains(OpenValue::SaleSlip) || !m_unsaved.continueOver())
        return;
    openSlip(values.value(OpenValue::SaleSlip).toLongLong(),
             values.value(OpenValue::ReadOnly).toBool());
}

void SaleBillWindow::readFields()
{
    m_bill.issueSlip = static_cast<qint64>(Numbers::leadingNumber(m_issueSlip->text()));
    m_headerBoxes.read(m_bill);
    readTotals();
}

void SaleBillWindow::showBill()
{
    quietly(m_issueSlip, m_bill.issueSlip == 0 ? QString() : QString::number(m_bill.issueSlip));
    m_headerBoxes.show(m_bill);
    m_user->setText(m_bill.user);
    m_taxDescription->setText(m_bill.taxDescription);
    ShowGrid();
    showTotals();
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
    m_typedTotals.read(m_bill.totals);
}

void SaleBillWindow::showTotals()
{
    const BillTotals &t = m_bill.totals;
    m_typedTotals.show(t);
    const QList<QPair<const char *, std::optional<double>>> workedOut{
        {"TxtBillAmount", t.billAmount},
        {"TxtTax", t.taxPercent},
        {"TxtTotalTax", t.taxAmount},
        {"TxtNetPayable", t.netPayable}};
    for (const auto &[name, figure] : workedOut)
        Controls::showFigure(box<QLineEdit>(QLatin1String(name)), figure);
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
    // The rate of a sub-unit comes only while the item name is being typed;
    // otherwise a line priced by the pack rule is worked out again, while a
    // line priced in the unit as typed stands.
    if (m_searchTyping) {
        if (!readOrShow(store().unitRate(m_line)))
            return;
    } else if (m_policy.pricing.packs) {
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
    Controls::showFigure(box<QLineEdit>(QStringLiteral("TxtTax")), m_bill.totals.taxPercent);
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
    ClassFlexGrid::setGridRows(m_saleOrderGrid, m_order ? SaleBillStore::orderCells(*m_order)
                                                        : QList<QStringList>());
}
