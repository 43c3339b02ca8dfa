#include "wholesale/FrmSalesOrder.h"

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
#include "wholesale/SaleOrderReport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QStringList kGridCaptions{"Sr. No.", "Category", "Item Code", "Description", "Unit",
                                "Quantity", "Rate",     "Discount",  "Total Dis.",  "Amount"};
// Every column shows: the description takes what the others leave.
const QList<double> kGridShares{0.05, 0.14, 0.12, 0.33, 0.06, 0.06, 0.06, 0.06, 0.06, 0.06};

const QString kCustomerHint = QStringLiteral("Press F5 to add new or edit existing Account");
const QString kLocationHint = QStringLiteral("Press F5 for New or Update Location");
const QString kCategoryHint =
    QStringLiteral("Press F5 to add new or edit existing Category or Item");
const QString kItemHint = QStringLiteral("Press F5 to add new or edit Items");

using Controls::quietly;

QLabel *totalLabel(const char *name)
{
    QLabel *total = Controls::namedLabel(name);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setMinimumWidth(90);
    total->setFrameShape(QFrame::Panel);
    total->setFrameShadow(QFrame::Sunken);
    return total;
}

} // namespace

FrmSalesOrder::FrmSalesOrder(AppState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("FrmSalesOrder"));
    setWindowTitle(QStringLiteral("-::- Sales Order -::-"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    opening();
    m_orderList->setFocus();
}

void FrmSalesOrder::buildWindow()
{
    using namespace Controls;

    // The order: its number, date, customer and sub-location.
    m_orderList = typedCombo("CmbPurchaseOrder");
    m_newOrder = button("CmdNewPurchaseOrder", QStringLiteral("&New Order"));
    m_date = Controls::dateBox("DTPDate");
    m_customer = typedCombo("CmbSupplier");
    m_subLocation = typedCombo("cmbSubGoudown");
    // A godown's name may hold an apostrophe.
    InputFilter::keepApostrophe(m_subLocation);
    auto *orderFrame = new QGroupBox;
    orderFrame->setObjectName(QStringLiteral("FrameOrder"));
    auto *orderGrid = new QGridLayout(orderFrame);
    addField(orderGrid, 0, 0, QStringLiteral(" Sales &Order"), m_orderList);
    orderGrid->addWidget(m_newOrder, 0, 2);
    addField(orderGrid, 0, 3, QStringLiteral("S.O. Date"), m_date);
    addField(orderGrid, 1, 0, QStringLiteral("Party's &Name"), m_customer, 2);
    addField(orderGrid, 1, 3, QStringLiteral("Sub &Location"), m_subLocation);
    orderGrid->setColumnStretch(1, 2);
    orderGrid->setColumnStretch(4, 2);
    orderGrid->setColumnStretch(5, 1);

    // The line editor.
    m_category = typedCombo("CmbCategory");
    m_itemCode = typedCombo("CmbItemCode");
    m_detail = Controls::namedLabel("LblDetail");
    m_detail->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));
    m_unit = typedCombo("CmbUnit");
    m_rate = numberEdit("TxtRate", 7);
    m_quantity = numberEdit("TxtQty", 7);
    m_discount = numberEdit("TxtDiscount", 7);
    m_totalDiscount = numberEdit("TxtTotalDiscount");
    m_total = numberEdit("TxtTotal");
    for (QLineEdit *computed : {m_totalDiscount, m_total}) {
        computed->setReadOnly(true);
        computed->setFocusPolicy(Qt::NoFocus);
    }
    m_add = button("CmdAdd", QStringLiteral("&Add"));
    m_delete = button("CmdDelete", QStringLiteral("&Delete"));
    m_message = Controls::namedLabel("LblMessage");
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    m_message->hide();
    auto *editor = new QGroupBox;
    editor->setObjectName(QStringLiteral("FrameLine"));
    auto *editorGrid = new QGridLayout(editor);
    addField(editorGrid, 0, 0, QStringLiteral("&Category"), m_category, 3);
    addField(editorGrid, 0, 4, QStringLiteral("&Item Code"), m_itemCode, 3);
    editorGrid->addWidget(m_detail, 0, 8, 1, 4);
    addField(editorGrid, 1, 0, QStringLiteral("&Unit:"), m_unit);
    addField(editorGrid, 1, 2, QStringLiteral("Sale &Rate"), m_rate);
    addField(editorGrid, 1, 4, QStringLiteral("&Quantity"), m_quantity);
    addField(editorGrid, 1, 6, QStringLiteral("Discount"), m_discount);
    addField(editorGrid, 1, 8, QStringLiteral("Total Discount"), m_totalDiscount);
    addField(editorGrid, 1, 10, QStringLiteral("Amount"), m_total);
    auto *editorButtons = new QHBoxLayout;
    editorButtons->addWidget(m_message, 1);
    editorButtons->addWidget(m_add);
    editorButtons->addWidget(m_delete);
    editorGrid->addLayout(editorButtons, 2, 0, 1, 12);

    // The lines of the order, with their totals under them.
    m_grid = new QTableWidget;
    m_grid->setObjectName(QStringLiteral("Grid1"));
    ClassFlexGrid::setPickList(m_grid);
    ClassFlexGrid::setOneLineRows(m_grid);
    ClassFlexGrid::AdjustFLEXColumns(m_grid, kGridCaptions, {}, false, 8, Qt::black, true);
    ClassFlexGrid::setColumnAlignment(m_grid, 0, Qt::AlignCenter);
    ClassFlexGrid::setRightAlignFLEXColumns(m_grid, 5, 9);
    ClassFlexGrid::shareColumns(m_grid, kGridShares);
    m_totalQuantity = totalLabel("LblTotalQty");
    m_totalDiscountSum = totalLabel("LblTotalDiscount");
    m_grandTotal = totalLabel("LblGrandTotal");
    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(Controls::caption(QStringLiteral("Grand Total")));
    totals->addWidget(m_totalQuantity);
    totals->addWidget(m_totalDiscountSum);
    totals->addWidget(m_grandTotal);

    m_print = button("CmdPrintR", QStringLiteral("&Save"));
    m_exit = button("CmdExit", QStringLiteral("E&xit"));
    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(m_print);
    footer->addWidget(m_exit);

    QWidget *panel = centredPanel(this, "FramMain", 16500, 9000);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    panelLayout->addWidget(orderFrame);
    panelLayout->addWidget(editor);
    panelLayout->addWidget(m_grid, 1);
    panelLayout->addLayout(totals);
    panelLayout->addLayout(footer);

    paintBackground(this);

    const QList<QWidget *> order{m_orderList, m_newOrder, m_date,     m_customer, m_subLocation,
                                 m_category,  m_itemCode, m_unit,     m_rate,     m_quantity,
                                 m_discount,  m_add,      m_delete,   m_grid,     m_print,
                                 m_exit};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    for (QWidget *watched : {static_cast<QWidget *>(m_orderList), static_cast<QWidget *>(m_date),
                             static_cast<QWidget *>(m_customer),
                             static_cast<QWidget *>(m_subLocation),
                             static_cast<QWidget *>(m_category),
                             static_cast<QWidget *>(m_itemCode)})
        watched->installEventFilter(this);

    markLookup(m_customer, QStringLiteral("FrmLedgerEntry"));
    markLookup(m_subLocation, QStringLiteral("FrmLocation"));
    markLookup(m_category, QStringLiteral("FrmItems"));
    markLookup(m_itemCode, QStringLiteral("FrmItems"));

    // "&Add" takes Enter from the discount box on, until a line is added or
    // the item code box is entered.
    handDefaultButtonByFocus(this, m_add, m_itemCode, {m_discount});
    setCancelButton(this, m_exit);

    connect(m_exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(m_newOrder, &QPushButton::clicked, this, &FrmSalesOrder::newOrder);
    connect(m_orderList, &QComboBox::editTextChanged, this, &FrmSalesOrder::loadOrder);
    connect(m_category, &QComboBox::editTextChanged, this, &FrmSalesOrder::categoryChanged);
    connect(m_itemCode, &QComboBox::editTextChanged, this, &FrmSalesOrder::itemCodeChanged);
    connect(m_unit, &QComboBox::editTextChanged, this, &FrmSalesOrder::UnitChange);
    for (QLineEdit *box : {m_rate, m_quantity, m_discount})
        connect(box, &QLineEdit::textChanged, this, &FrmSalesOrder::amountsChanged);
    connect(m_add, &QPushButton::clicked, this, &FrmSalesOrder::addLine);
    connect(m_delete, &QPushButton::clicked, this, &FrmSalesOrder::deleteLine);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row) { pickLine(row); });
    connect(m_print, &QPushButton::clicked, this, &FrmSalesOrder::printOrder);
}

void FrmSalesOrder::opening()
{
    m_date->setDate(QDate::currentDate());
    Controls::fillComboOrShow(m_orderList, SaleOrderStore(m_state.db()).orderNumbers());
    m_grandTotal->clear();
}

bool FrmSalesOrder::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        setWindowState(windowState() | Qt::WindowMaximized);
    return QWidget::event(event);
}

bool FrmSalesOrder::eventFilter(QObject *watched, QEvent *event)
{
    followFieldFocus(
        this, watched, event, [this](QObject *field) { entered(field); },
        [this](QObject *field) {
            if (field == m_date)
                Controls::setBold(m_date, false);
            else
                m_message->hide();
        });
    return QWidget::eventFilter(watched, event);
}

void FrmSalesOrder::entered(QObject *field)
{
    if (field == m_date) {
        Controls::setBold(m_date, true);
        return;
    }
    SaleOrderStore store(m_state.db());
    // Each list is read afresh as it is entered, so what a master window
    // added meanwhile is offered; the box starts empty.
    if (field == m_customer) {
        m_message->setText(kCustomerHint);
        Controls::fillComboOrShow(m_customer, store.customers());
    } else if (field == m_subLocation) {
        m_message->setText(kLocationHint);
        Controls::fillComboOrShow(m_subLocation, store.subLocations());
    } else if (field == m_category) {
        m_message->setText(kCategoryHint);
        Controls::fillComboOrShow(m_category, store.categories());
    } else if (field == m_itemCode) {
        m_message->setText(kItemHint);
    }
    m_message->show();
}

void FrmSalesOrder::readEntry()
{
    m_entry.orderNo = m_orderList->currentText();
    m_entry.date = m_date->date();
    m_entry.customer = m_customer->currentText();
    m_entry.subLocation = m_subLocation->currentText();
    m_entry.category = m_category->currentText();
    m_entry.itemCode = m_itemCode->currentText();
    m_entry.description = m_detail->text();
    m_entry.unit = m_unit->currentText();
    m_entry.rate = m_rate->text();
    m_entry.quantity = m_quantity->text();
    m_entry.discount = m_discount->text();
    m_entry.totalDiscount = m_totalDiscount->text();
    m_entry.total = m_total->text();
}

void FrmSalesOrder::showEntry()
{
    quietly(m_orderList, m_entry.orderNo);
    quietly(m_date, m_entry.date);
    quietly(m_customer, m_entry.customer);
    quietly(m_subLocation, m_entry.subLocation);
    quietly(m_category, m_entry.category);
    quietly(m_itemCode, m_entry.itemCode);
    m_detail->setText(m_entry.description);
    quietly(m_unit, m_entry.unit);
    quietly(m_rate, m_entry.rate);
    quietly(m_quantity, m_entry.quantity);
    quietly(m_discount, m_entry.discount);
    quietly(m_totalDiscount, m_entry.totalDiscount);
    quietly(m_total, m_entry.total);
}

void FrmSalesOrder::newOrder()
{
    opening();
    SaleOrderStore store(m_state.db());
    const Loaded<SaleOrderStore::NewNumber> number = store.newOrderNumber();
    if (!readOrShow(number))
        return;
    // Only the number given last can be worked on while the window is open.
    if (number->automatic)
        m_orderList->setEnabled(false);
    quietly(m_orderList, number->number);
    loadOrder();
    Controls::fillComboOrShow(m_customer, store.customers());
    Controls::fillComboOrShow(m_unit, store.units());
    readEntry();
    m_date->setFocus();
}

void FrmSalesOrder::loadOrder()
{
    readEntry();
    const Loaded<std::optional<SaleOrderHeader>> header =
        SaleOrderStore(m_state.db()).header(m_entry.orderNo);
    if (!readOrShow(header))
        return;
    if (!header->has_value()) {
        // A number not stored: the grid keeps its rows, emptied; the totals
        // stay.
        for (int r = 0; r < m_grid->rowCount(); ++r)
            for (int c = 0; c < m_grid->columnCount(); ++c)
                ClassFlexGrid::setCellText(m_grid, r, c, QString());
        m_lines = {};
        return;
    }
    m_entry.customer = (*header)->customer;
    m_entry.date = (*header)->date;
    m_entry.subLocation = (*header)->subLocation;
    showEntry();
    ShowGrid();
}

void FrmSalesOrder::ShowGrid()
{
    const Loaded<SaleOrderLines> lines =
        SaleOrderStore(m_state.db()).lines(m_orderList->currentText());
    if (!readOrShow(lines))
        return;
    m_lines = *lines;
    QList<QStringList> rows;
    int serial = 0;
    for (const SaleOrderLine &line : m_lines.lines)
        rows << QStringList{QString::number(++serial),
                            line.category,
                            line.itemCode,
                            line.description,
                            line.unit,
                            Numbers::numberText(line.quantity),
                            Numbers::numberText(line.rate),
                            Numbers::numberText(line.discount),
                            Numbers::numberText(line.totalDiscount),
                            Numbers::numberText(line.amount)};
    ClassFlexGrid::setGridRows(m_grid, rows);
    m_totalQuantity->setText(Numbers::numberText(m_lines.totalQuantity));
    m_totalDiscountSum->setText(Numbers::numberText(m_lines.totalDiscount));
    m_grandTotal->setText(Numbers::numberText(m_lines.grandTotal));
}

void FrmSalesOrder::categoryChanged()
{
    // A new category offers its own codes; the code typed before goes.
    const Loaded<QStringList> codes = SaleOrderStore(m_state.db()).itemCodes(
        m_category->currentText());
    if (!readOrShow(codes))
        return;
    Controls::fillCombo(m_itemCode, *codes);
    itemCodeChanged();
}

void FrmSalesOrder::itemCodeChanged()
{
    readEntry();
    if (readOrShow(SaleOrderStore(m_state.db()).lookItem(m_entry)))
        showEntry();
}

void FrmSalesOrder::UnitChange()
{
    readEntry();
    if (readOrShow(SaleOrderStore(m_state.db()).unitChanged(m_entry)))
        showEntry();
}

void FrmSalesOrder::amountsChanged()
{
    readEntry();
    SaleOrderStore::computeAmounts(m_entry);
    quietly(m_totalDiscount, m_entry.totalDiscount);
    quietly(m_total, m_entry.total);
}

void FrmSalesOrder::addLine()
{
    readEntry();
    if (const std::optional<ActionResult> refused = SaleOrderStore::lineRefusal(m_entry)) {
        showResult(this, *refused);
        return;
    }
    SaleOrderStore store(m_state.db());
    const Loaded<bool> anotherDay = store.storedOnAnotherDay(m_entry);
    if (!readOrShow(anotherDay))
        return;
    // Asked before anything is written: the header and the line go together.
    const bool updateHeader =
        *anotherDay && Messages::askYesNo(QStringLiteral("Sale Order Already Exist! Want To Update It..."));
    const ActionResult result = store.add(m_entry, updateHeader);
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

void FrmSalesOrder::deleteLine()
{
    readEntry();
    const ActionResult result = SaleOrderStore(m_state.db()).removeLine(m_entry);
    if (!result.done) {
        showResult(this, result);
        return;
    }
    ShowGrid();
}

void FrmSalesOrder::pickLine(int row)
{
    if (row < 0 || row >= int(m_lines.lines.size()))
        return;
    readEntry();
    SaleOrderStore store(m_state.db());
    {
        // The item code list follows the picked category.
        const Loaded<QStringList> codes = store.itemCodes(m_lines.lines[size_t(row)].category);
        if (!readOrShow(codes))
            return;
        Controls::fillCombo(m_itemCode, *codes);
    }
    if (readOrShow(store.pick(m_entry, m_lines.lines[size_t(row)])))
        showEntry();
}

void FrmSalesOrder::printOrder()
{
    readEntry();
    SaleOrderReport reports(m_state.db());
    const Loaded<std::optional<SaleOrderReport::Order>> order = reports.read(m_entry.orderNo);
    if (!readOrShow(order))
        return;
    if (!order->has_value()) {
        Messages::info(QStringLiteral("Sale Order Not Found..."));
        return;
    }
    const Answer answer =
        Messages::askYesNoCancel(QStringLiteral("Press Yes for full report. No for Packing List?"));
    if (answer == Answer::Cancel)
        return;
    const Print::CompanyProfile company = Print::CompanyProfile::of(m_state);
    const Print::Report report = answer == Answer::Yes
                                     ? SaleOrderReport::full(**order, company)
                                     : SaleOrderReport::packingList(**order, company);
    ReportPreview::reuse(m_preview, report, this);
}
