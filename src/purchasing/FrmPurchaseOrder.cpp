#include "purchasing/FrmPurchaseOrder.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/print/CompanyHeader.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/InputFilter.h"
#include "core/widgets/MasterLookup.h"
#include "core/widgets/ReportPreview.h"
#include "core/widgets/WindowHelpers.h"
#include "purchasing/PurchaseOrderReport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QStringList kGridCaptions{"Sr. No.", "Category", "Item Code", "Description",
                                "Quantity", "Unit",     "Rate",      "Amount"};
const QList<double> kGridShares{1 / 14.0, 1 / 7.0,  1 / 6.5,  1 / 3.0,
                                1 / 14.0, 1 / 14.0, 1 / 14.0, 1 / 14.0};

const QString kSupplierHint = QStringLiteral("Press F5 to add new or edit existing Suppliers");
const QString kOrderHint = QStringLiteral("Press F4 to view existing purchase orders");
const QString kItemHint =
    QStringLiteral("Press F5 to add new or edit existing Item Category or Item");

using Controls::quietly;

QLabel *totalLabel(const char *name)
{
    QLabel *total = Controls::namedLabel(name);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setMinimumWidth(110);
    total->setFrameShape(QFrame::Box);
    return total;
}

} // namespace

FrmPurchaseOrder::FrmPurchaseOrder(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("FrmPurchaseOrder"));
    setWindowTitle(QStringLiteral("-::- Purchase Order -::-"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    loading();
    m_newOrder->setFocus();
}

void FrmPurchaseOrder::buildWindow()
{
    using namespace Controls;

    // The order: which suggestions, its supplier, number and date.
    m_showItems = typedCombo("CmbShowITems");
    m_showItems->addItems({QStringLiteral("ALL"), QStringLiteral("Supplier Wise")});
    m_showItems->setCurrentIndex(-1);
    m_showItems->setEditText(QString());
    m_newOrder = button("CmdNewPurchaseOrder", QStringLiteral("&New Order"));
    m_supplier = typedCombo("CmbSupplier");
    m_orderNo = typedCombo("CmbPurchaseOrder");
    m_date = Controls::dateBox("DTPDate");
    auto *header = new QGroupBox;
    header->setObjectName(QStringLiteral("FrameHeader"));
    auto *headerGrid = new QGridLayout(header);
    addField(headerGrid, 0, 0, QStringLiteral(" Show Items"), m_showItems);
    headerGrid->addWidget(m_newOrder, 0, 2);
    addField(headerGrid, 0, 3, QStringLiteral(" Supplier Name"), m_supplier);
    addField(headerGrid, 0, 5, QStringLiteral(" Order No. :"), m_orderNo);
    addField(headerGrid, 0, 7, QStringLiteral(" P.O. Date :"), m_date);
    headerGrid->setColumnStretch(1, 1);
    headerGrid->setColumnStretch(4, 3);
    headerGrid->setColumnStretch(6, 1);
    headerGrid->setColumnStretch(8, 1);

    // The line editor: the item first, then what is ordered of it.
    m_category = typedCombo("CmbCategory");
    m_itemCode = typedCombo("CmbItemCode");
    m_unit = typedCombo("CmbUnit");
    m_quantity = numberEdit("TxtQty", 7);
    m_rate = numberEdit("TxtRate", 7);
    InputFilter::keepApostrophe(m_rate);
    // Computed, and never cut: an amount may be longer than what is typed.
    m_total = numberEdit("TxtTotal");
    m_total->setReadOnly(true);
    m_total->setFocusPolicy(Qt::NoFocus);
    m_add = button("CmdAdd", QStringLiteral("&Add"));
    m_delete = button("CmdDelete", QStringLiteral("&Delete"));
    // The found item's detail line is kept out of sight: it only tells the
    // editor that the item exists.
    m_detail = Controls::namedLabel("LblDetail");
    m_detail->hide();
    auto *editor = new QGroupBox;
    editor->setObjectName(QStringLiteral("FrameLine"));
    auto *editorGrid = new QGridLayout(editor);
    addField(editorGrid, 0, 0, QStringLiteral(" Category :"), m_category, 3);
    addField(editorGrid, 0, 4, QStringLiteral("Item Code :"), m_itemCode, 3);
    addField(editorGrid, 1, 0, QStringLiteral(" Pack :"), m_unit);
    addField(editorGrid, 1, 2, QStringLiteral("Qty. :"), m_quantity);
    addField(editorGrid, 1, 4, QStringLiteral(" Rate :"), m_rate);
    addField(editorGrid, 1, 6, QStringLiteral(" Amount :"), m_total);
    auto *editorButtons = new QHBoxLayout;
    editorButtons->addStretch(1);
    editorButtons->addWidget(m_add);
    editorButtons->addWidget(m_delete);
    editorGrid->addLayout(editorButtons, 1, 8);
    editorGrid->addWidget(m_detail, 2, 0, 1, 9);
    for (int column : {1, 3, 5, 7})
        editorGrid->setColumnStretch(column, 1);
    editorGrid->setColumnStretch(8, 2);

    // The order's lines or the suggestions.
    m_grid = new QTableWidget;
    m_grid->setObjectName(QStringLiteral("Grid1"));
    ClassFlexGrid::setPickList(m_grid);
    ClassFlexGrid::setOneLineRows(m_grid);
    ClassFlexGrid::AdjustFLEXColumns(m_grid, kGridCaptions, {}, false, 8, Qt::black, true);
    ClassFlexGrid::setColumnAlignment(m_grid, 0, Qt::AlignCenter);
    ClassFlexGrid::setRightAlignFLEXColumns(m_grid, 4, 4);
    ClassFlexGrid::setRightAlignFLEXColumns(m_grid, 6, 7);
    ClassFlexGrid::shareColumns(m_grid, kGridShares);

    m_message = Controls::namedLabel("LblMessage");
    m_message->setStyleSheet(
        QStringLiteral("background: #FF8000; color: white; font-weight: bold; padding: 2px;"));
    m_message->hide();
    m_totalQuantity = totalLabel("LblTotQty");
    m_grandTotal = totalLabel("LblGrandTotal");
    m_print = button("CmdPrintR", QStringLiteral("P&rint"));
    m_exit = button("CmdExit", QStringLiteral("E&xit"));
    auto *footer = new QHBoxLayout;
    footer->addWidget(m_message);
    footer->addStretch(1);
    footer->addWidget(Controls::caption(QStringLiteral("Grand Total")));
    footer->addWidget(m_totalQuantity);
    footer->addWidget(m_grandTotal);
    footer->addSpacing(16);
    footer->addWidget(m_print);
    footer->addWidget(m_exit);

    QWidget *panel = centredPanel(this, "FramMain", 16500, 9000);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    panelLayout->addWidget(header);
    panelLayout->addWidget(editor);
    panelLayout->addWidget(m_grid, 1);
    panelLayout->addLayout(footer);

    paintBackground(this, ClassFlexGrid::fromBgr(0xEFEADE));

    const QList<QWidget *> order{m_showItems, m_newOrder, m_supplier, m_orderNo,
                                 m_date,      m_category, m_itemCode, m_unit,
                                 m_quantity,  m_rate,     m_add,      m_delete,
                                 m_grid,      m_print,    m_exit};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    for (QWidget *watched : {static_cast<QWidget *>(m_showItems),
                             static_cast<QWidget *>(m_supplier), static_cast<QWidget *>(m_orderNo),
                             static_cast<QWidget *>(m_date), static_cast<QWidget *>(m_category),
                             static_cast<QWidget *>(m_itemCode)})
        watched->installEventFilter(this);

    markLookup(m_supplier, QStringLiteral("FrmSupplier"));
    markLookup(m_category, QStringLiteral("FrmItems"));
    markLookup(m_itemCode, QStringLiteral("FrmItems"));

    // Enter in the rate box adds the line; the item's boxes take the role
    // away until the rate is reached again.
    handDefaultButtonByFocus(this, m_add, m_category, {m_rate});
    handDefaultButtonByFocus(this, m_add, m_itemCode, {m_rate});
    setCancelButton(this, m_exit);

    connect(m_exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(m_newOrder, &QPushButton::clicked, this, &FrmPurchaseOrder::newOrder);
    connect(m_category, &QComboBox::editTextChanged, this, &FrmPurchaseOrder::categoryChanged);
    connect(m_itemCode, &QComboBox::editTextChanged, this, &FrmPurchaseOrder::itemCodeChanged);
    for (QLineEdit *box : {m_quantity, m_rate})
        connect(box, &QLineEdit::textChanged, this, &FrmPurchaseOrder::amountChanged);
    connect(m_add, &QPushButton::clicked, this, &FrmPurchaseOrder::addLine);
    connect(m_delete, &QPushButton::clicked, this, &FrmPurchaseOrder::deleteLine);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row) { pickLine(row); });
    connect(m_print, &QPushButton::clicked, this, &FrmPurchaseOrder::printOrder);
}

void FrmPurchaseOrder::loading()
{
    PurchaseOrders orders(m_state.db());
    m_date->setDate(QDate::currentDate());
    Controls::fillComboOrShow(m_supplier, orders.suppliers());
    Controls::fillComboOrShow(m_orderNo, orders.orderNumbers());
    const Loaded<QString> proposed = orders.proposedNumber();
    if (readOrShow(proposed))
        quietly(m_orderNo, *proposed);
    m_totalQuantity->clear();
    m_grandTotal->clear();
}

bool FrmPurchaseOrder::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        setWindowState(windowState() | Qt::WindowMaximized);
    return QWidget::event(event);
}

bool FrmPurchaseOrder::eventFilter(QObject *watched, QEvent *event)
{
    followFieldFocus(this, watched, event, [this](QObject *field) { entered(field); },
                     [this](QObject *field) { left(field); });
    return QWidget::eventFilter(watched, event);
}

void FrmPurchaseOrder::entered(QObject *field)
{
    if (field == m_date) {
        Controls::setBold(m_date, true);
        return;
    }
    if (field == m_supplier)
        m_message->setText(kSupplierHint);
    else if (field == m_orderNo)
        m_message->setText(kOrderHint);
    else if (field == m_category || field == m_itemCode)
        m_message->setText(kItemHint);
    else
        return;
    m_message->show();
}

void FrmPurchaseOrder::left(QObject *field)
{
    if (field == m_date) {
        Controls::setBold(m_date, false);
        return;
    }
    m_message->hide();
    if (field == m_showItems)
        showItemsLeft();
    else if (field == m_supplier)
        supplierLeft();
    else if (field == m_orderNo)
        pickOrder();
}

void FrmPurchaseOrder::readEntry()
{
    m_entry.showItems = m_showItems->currentText();
    m_entry.orderNo = m_orderNo->currentText();
    m_entry.date = m_date->date();
    m_entry.supplier = m_supplier->currentText();
    m_entry.category = m_category->currentText();
    m_entry.itemCode = m_itemCode->currentText();
    m_entry.detail = m_detail->text();
    m_entry.unit = m_unit->currentText();
    m_entry.quantity = m_quantity->text();
    m_entry.rate = m_rate->text();
    m_entry.total = m_total->text();
}

void FrmPurchaseOrder::showEntry()
{
    quietly(m_orderNo, m_entry.orderNo);
    quietly(m_date, m_entry.date);
    quietly(m_supplier, m_entry.supplier);
    quietly(m_category, m_entry.category);
    quietly(m_itemCode, m_entry.itemCode);
    m_detail->setText(m_entry.detail);
    quietly(m_unit, m_entry.unit);
    quietly(m_quantity, m_entry.quantity);
    quietly(m_rate, m_entry.rate);
    quietly(m_total, m_entry.total);
}

void FrmPurchaseOrder::newOrder()
{
    loading();
    PurchaseOrders orders(m_state.db());
    const Loaded<QString> number = orders.newOrderNumber();
    if (!readOrShow(number))
        return;
    quietly(m_orderNo, *number);
    Controls::fillComboOrShow(m_supplier, orders.newOrderSuppliers());
    Controls::fillComboOrShow(m_category, orders.categories());
    // The grid keeps its rows until Show Items is left.
    m_showItems->setFocus();
}

void FrmPurchaseOrder::pickOrder()
{
    readEntry();
    const Loaded<std::optional<PurchaseOrder>> order =
        PurchaseOrders(m_state.db()).order(m_entry.orderNo);
    if (!readOrShow(order) || !order->has_value())
        return;
    m_entry.supplier = (*order)->supplier;
    m_entry.date = (*order)->date;
    showEntry();
    // An order without lines leaves the grid as it was.
    if (!(*order)->lines.lines.isEmpty())
        showLines((*order)->lines);
}

void FrmPurchaseOrder::showItemsLeft()
{
    PurchaseOrders orders(m_state.db());
    Controls::fillComboOrShow(m_category, orders.categories());
    readEntry();
    const Loaded<std::optional<PurchaseOrderLines>> shown = orders.showItemsLeft(m_entry);
    if (!readOrShow(shown) || !shown->has_value())
        return;
    m_lines = (*shown)->lines;
    ClassFlexGrid::setGridRows(m_grid, PurchaseOrders::gridCells(m_lines));
}

void FrmPurchaseOrder::supplierLeft()
{
    readEntry();
    const Loaded<std::optional<PurchaseOrderLines>> shown =
        PurchaseOrders(m_state.db()).supplierLeft(m_entry);
    if (!readOrShow(shown) || !shown->has_value())
        return;
    // Suggestions leave the totals below the grid as they are.
    m_lines = (*shown)->lines;
    ClassFlexGrid::setGridRows(m_grid, PurchaseOrders::gridCells(m_lines));
}

void FrmPurchaseOrder::showLines(const PurchaseOrderLines &lines)
{
    m_lines = lines.lines;
    ClassFlexGrid::setGridRows(m_grid, PurchaseOrders::gridCells(m_lines));
    m_totalQuantity->setText(Numbers::numberText(lines.totalQuantity));
    m_grandTotal->setText(Numbers::numberText(lines.grandTotal));
}

void FrmPurchaseOrder::ShowGrid()
{
    const Loaded<PurchaseOrderLines> lines =
        PurchaseOrders(m_state.db()).lines(m_orderNo->currentText());
    if (readOrShow(lines))
        showLines(*lines);
}

void FrmPurchaseOrder::categoryChanged()
{
    const Loaded<QStringList> codes =
        PurchaseOrders(m_state.db()).itemCodes(m_category->currentText());
    if (!readOrShow(codes))
        return;
    Controls::fillCombo(m_itemCode, *codes);
    itemCodeChanged();
}

void FrmPurchaseOrder::itemCodeChanged()
{
    readEntry();
    if (readOrShow(PurchaseOrders(m_state.db()).lookItem(m_entry)))
        showEntry();
}

void FrmPurchaseOrder::amountChanged()
{
    readEntry();
    PurchaseOrders::computeAmount(m_entry);
    quietly(m_total, m_entry.total);
}

void FrmPurchaseOrder::addLine()
{
    readEntry();
    if (const std::optional<ActionResult> refused = PurchaseOrders::lineRefusal(m_entry)) {
        showResult(this, *refused);
        return;
    }
    PurchaseOrders orders(m_state.db());
    const Loaded<bool> anotherDay = orders.storedOnAnotherDay(m_entry);
    if (!readOrShow(anotherDay))
        return;
    // Asked before anything is written: the header and the line go together.
    const bool updateHeader =
        *anotherDay && Messages::askYesNo(QStringLiteral("PO Already Exist! Want To Update It..."));
    const ActionResult result = orders.add(m_entry, m_lines, updateHeader);
    if (!result.done) {
        showResult(this, result);
        return;
    }
    ShowGrid();
    m_entry.clearLine();
    showEntry();
    setDefaultButton(this, nullptr);
    m_category->setFocus();
}

void FrmPurchaseOrder::deleteLine()
{
    readEntry();
    const ActionResult result = PurchaseOrders(m_state.db()).removeLine(m_entry, m_lines);
    if (!result.done) {
        showResult(this, result);
        return;
    }
    ShowGrid();
}

void FrmPurchaseOrder::pickLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    const PurchaseOrderLine line = m_lines.at(row);
    readEntry();
    PurchaseOrders orders(m_state.db());
    // The item code list follows the picked category.
    const Loaded<QStringList> codes = orders.itemCodes(line.category);
    if (!readOrShow(codes))
        return;
    Controls::fillCombo(m_itemCode, *codes);
    if (readOrShow(orders.pick(m_entry, line)))
        showEntry();
}

void FrmPurchaseOrder::printOrder()
{
    readEntry();
    PurchaseOrders orders(m_state.db());
    const ActionResult stored = orders.storeForPrint(m_entry, m_lines);
    if (!stored.done) {
        showResult(this, stored);
        return;
    }
    const Loaded<std::optional<PurchaseOrder>> order = orders.order(m_entry.orderNo);
    if (!readOrShow(order) || !order->has_value())
        return;
    ReportPreview::open(PurchaseOrderReport::build(**order, Print::CompanyProfile::of(m_state)),
                        this);
}
