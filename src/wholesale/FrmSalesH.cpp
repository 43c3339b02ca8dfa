#include "wholesale/FrmSalesH.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/MasterLookup.h"
#include "core/widgets/TypeAheadList.h"
#include "core/widgets/WindowHelpers.h"
#include "sales/ItemSearch.h"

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
const QString kTaxHint = QStringLiteral("Press F5 to add new or edit existing Tax Type");

// The sale-order grid.
const QStringList kOrderCaptions{"Sr.No.",   "Category", "Item-Code", "Description", "Quantity",
                                 "Rate",     "Discount", "T. Dis",    "Toal Amount", "Unit"};
// Shares of the grid's width: 1/22, 1/7, 1/7, 1/3.7, then 1/14.5 each.
const QList<int> kOrderWidths{785, 2466, 2466, 4666, 1190, 1190, 1190, 1190, 1190, 1190};

// Writes a box from code without starting its change handling.
void quietly(QLineEdit *box, const QString &text)
{
    if (box->text() == text)
        return;
    const QSignalBlocker blocker(box);
    box->setText(text);
}

void quietly(QComboBox *box, const QString &text)
{
    if (box->currentText() == text)
        return;
    const QSignalBlocker blocker(box);
    box->setEditText(text);
}

QGroupBox *frame(const char *name, const QString &caption = {})
{
    auto *box = new QGroupBox(caption);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel *label(const char *name)
{
    auto *shown = new QLabel;
    shown->setObjectName(QLatin1String(name));
    return shown;
}

} // namespace

FrmSalesH::FrmSalesH(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_line(store().newLine())
{
    setObjectName(QStringLiteral("FrmSalesH"));
    setWindowTitle(QStringLiteral("-::- Whole Sales Section -::-"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_bill.billType = QStringLiteral("TAX");
    buildWindow();
    LoadSO();
    m_newInvoice->setFocus();
}

SaleBillStore FrmSalesH::store() const
{
    return SaleBillStore(m_state.db(), BillPolicy::wholesale());
}

void FrmSalesH::buildWindow()
{
    using namespace Controls;

    // The issue slip strip.
    m_newInvoice = button("CmdNewS", QStringLiteral("&New Invoice"));
    m_issueSlip = lineEdit("TxtIssueSlip", 20);
    m_issueSlip->setFocusPolicy(Qt::ClickFocus);
    m_billNo = lineEdit("TxtBillNo", 20);
    m_date = new QDateEdit(QDate::currentDate());
    m_date->setObjectName(QStringLiteral("DTPDate"));
    m_date->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    m_date->setCalendarPopup(true);
    m_user = label("lblUser");
    auto *slipStrip = frame("Frame1", QStringLiteral("-::- Issue Slip -::-"));
    auto *slipGrid = new QGridLayout(slipStrip);
    slipGrid->addWidget(m_newInvoice, 0, 0);
    addField(slipGrid, 0, 1, QStringLiteral(" Issue Slip No. :"), m_issueSlip);
    addField(slipGrid, 0, 3, QStringLiteral(" Invoice No. :"), m_billNo);
    addField(slipGrid, 0, 5, QStringLiteral(" Inv. Dat&e :"), m_date);
    addField(slipGrid, 0, 7, QStringLiteral(" User :"), m_user);
    slipGrid->setColumnStretch(8, 1);

    // The customer row and its message label.
    m_customer = typedCombo("CmbCustomer");
    m_hint = label("LblMessage");
    m_hint->setStyleSheet(QStringLiteral("color: magenta; background: #fff8f0;"));
    m_hint->hide();
    auto *partyStrip = frame("FramP");
    auto *partyGrid = new QGridLayout(partyStrip);
    addField(partyGrid, 0, 0, QStringLiteral(" Customer :"), m_customer);
    partyGrid->addWidget(m_hint, 0, 2);
    partyGrid->setColumnStretch(1, 2);
    partyGrid->setColumnStretch(2, 3);

    // The line editor.
    m_description = lineEdit("TxtDescription");
    m_unit = typedCombo("CmbUnit");
    m_batchNo = lineEdit("txtBatchNo", 20);
    m_expiry = new QDateEdit(QDate::currentDate());
    m_expiry->setObjectName(QStringLiteral("DTPExp"));
    m_expiry->setDisplayFormat(QStringLiteral("MMM-yyyy"));
    m_quantity = numberEdit("TxtQuantity", 7);
    m_freeQty = numberEdit("txtFreeQty", 7);
    m_mrp = numberEdit("TxtMRP", 7);
    m_rate = numberEdit("TxtRate", 7);
    m_lineDiscount = numberEdit("txtDisVal", 7);
    m_lineDiscountAmount = numberEdit("txtTotDisc", 7);
    m_lineTaxType = typedCombo("CmbmTaxType");
    m_lineTaxAmount = numberEdit("txtMTaxAmount", 7);
    m_lineTotal = numberEdit("TxtTotalCost", 7);
    m_lineTotal->setEnabled(false);
    m_lineTotal->setStyleSheet(QStringLiteral("color: red;"));
    m_zero = new QCheckBox(QStringLiteral("Show &0 Qty."));
    m_zero->setObjectName(QStringLiteral("chkZero"));
    m_add = button("CmdAdd", QStringLiteral("&Add"));
    m_cancel = button("cmdCancel", QStringLiteral("&Cancel"));
    m_delete = button("CmdDelete", QStringLiteral("Delete"));
    m_message = label("LblMsg");
    m_message->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    m_message->hide();
    for (QWidget *skipped :
         {static_cast<QWidget *>(m_batchNo), static_cast<QWidget *>(m_expiry),
          static_cast<QWidget *>(m_freeQty), static_cast<QWidget *>(m_mrp),
          static_cast<QWidget *>(m_lineDiscountAmount), static_cast<QWidget *>(m_lineTaxAmount)})
        skipped->setFocusPolicy(Qt::ClickFocus);
    m_editor = frame("FramItems");
    auto *editorGrid = new QGridLayout(m_editor);
    addField(editorGrid, 0, 0, QStringLiteral(" &Item Name :"), m_description, 5);
    addField(editorGrid, 0, 6, QStringLiteral("Pack :"), m_unit);
    addField(editorGrid, 0, 8, QStringLiteral(" Batch No. :"), m_batchNo);
    addField(editorGrid, 0, 10, QStringLiteral(" Exp. Date :"), m_expiry);
    addField(editorGrid, 1, 0, QStringLiteral(" &Quantity :"), m_quantity);
    addField(editorGrid, 1, 2, QStringLiteral(" Free Qty :"), m_freeQty);
    addField(editorGrid, 1, 4, QStringLiteral(" &MRP :"), m_mrp);
    addField(editorGrid, 1, 6, QStringLiteral(" &Rate :"), m_rate);
    addField(editorGrid, 1, 8, QStringLiteral(" Disc% :"), m_lineDiscount);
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

    // The bill grid: fifteen columns and the totals row.
    const BillPolicy &policy = BillPolicy::wholesale();
    m_grid = new QTableWidget;
    m_grid->setObjectName(QStringLiteral("MSGrid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    ClassFlexGrid::setOneLineRows(m_grid);
    ClassFlexGrid::AdjustFLEXColumns(m_grid, policy.gridCaptions(), policy.gridWidths());
    for (int column = 0; column < policy.gridColumns.size(); ++column)
        if (policy.gridColumns.at(column).rightAligned)
            ClassFlexGrid::setRightAlignFLEXColumns(m_grid, column, column);

    // The sale-order frame: the lines of the order the bill draws on.
    m_saleOrderFrame = frame("FrameSO", QStringLiteral("Sale &Order "));
    m_saleOrderGrid = new QTableWidget;
    m_saleOrderGrid->setObjectName(QStringLiteral("GridSaleOrder"));
    m_saleOrderGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_saleOrderGrid->verticalHeader()->hide();
    m_saleOrderGrid->setMaximumHeight(m_saleOrderGrid->fontMetrics().lineSpacing() * 7);
    ClassFlexGrid::setOneLineRows(m_saleOrderGrid);
    ClassFlexGrid::AdjustFLEXColumns(m_saleOrderGrid, kOrderCaptions, kOrderWidths);
    ClassFlexGrid::setRightAlignFLEXColumns(m_saleOrderGrid, 4, 8);
    (new QVBoxLayout(m_saleOrderFrame))->addWidget(m_saleOrderGrid);
    m_saleOrderFrame->hide();

    // The totals.
    m_billAmount = numberEdit("TxtBillAmount");
    m_discount = numberEdit("TxtDiscount");
    m_discountAmount = numberEdit("TxtTotalDiscount");
    m_taxType = typedCombo("CmbTaxType");
    m_taxType->setEditText(QStringLiteral("TAX"));
    m_taxDescription = label("LblTax");
    m_taxPercent = numberEdit("TxtTax");
    m_taxAmount = numberEdit("TxtTotalTax");
    m_charges = numberEdit("TxtOctroi");
    m_netPayable = numberEdit("TxtNetPayable");
    m_balance = numberEdit("TxtBalance");
    for (QLineEdit *computed : {m_billAmount, m_taxPercent, m_taxAmount, m_netPayable, m_balance}) {
        computed->setReadOnly(true);
        computed->setFocusPolicy(Qt::NoFocus);
    }
    auto *totals = frame("Frame4");
    auto *totalsGrid = new QGridLayout(totals);
    addField(totalsGrid, 0, 0, QStringLiteral("Total Amount :"), m_billAmount);
    addField(totalsGrid, 0, 2, QStringLiteral("&Discount : @ %"), m_discount);
    totalsGrid->addWidget(m_discountAmount, 0, 4);
    totalsGrid->addWidget(m_taxType, 1, 0);
    totalsGrid->addWidget(m_taxDescription, 1, 1);
    totalsGrid->addWidget(m_taxPercent, 1, 2);
    totalsGrid->addWidget(m_taxAmount, 1, 3);
    addField(totalsGrid, 2, 0, QStringLiteral("Carrying Cost :"), m_charges);
    addField(totalsGrid, 2, 2, QStringLiteral("Net Payable :"), m_netPayable);
    addField(totalsGrid, 1, 4, QStringLiteral("Balance :"), m_balance);

    m_save = button("CmdPrint", QStringLiteral("&Save"));
    m_exit = button("CmdExit", QStringLiteral("E&xit"));
    // A click leaves the focus where it was, so a shown list is hidden
    // first, as Esc does.
    m_exit->setFocusPolicy(Qt::TabFocus);
    auto *footer = new QVBoxLayout;
    footer->addWidget(m_save);
    footer->addWidget(m_exit);
    footer->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_message, 2);
    bottom->addWidget(totals, 3);
    bottom->addLayout(footer);

    QWidget *panel = centredPanel(this, "FramMain", 17265, 8925);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    panelLayout->addWidget(slipStrip);
    panelLayout->addWidget(partyStrip);
    panelLayout->addWidget(m_editor);
    panelLayout->addWidget(m_grid, 1);
    panelLayout->addWidget(m_saleOrderFrame);
    panelLayout->addLayout(bottom);

    buildLineEditor();
    paintBackground(this);

    const QList<QWidget *> order{m_newInvoice, m_billNo,   m_date,         m_customer,
                                 m_description, m_itemList, m_unit,        m_quantity,
                                 m_rate,       m_lineDiscount, m_lineTaxType, m_add,
                                 m_cancel,     m_delete,   m_grid,         m_discount,
                                 m_discountAmount, m_taxType, m_charges,   m_save,
                                 m_exit,       m_zero};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    for (QWidget *watched :
         {static_cast<QWidget *>(m_customer), static_cast<QWidget *>(m_taxType),
          static_cast<QWidget *>(m_unit), static_cast<QWidget *>(m_discount),
          static_cast<QWidget *>(m_discountAmount), static_cast<QWidget *>(m_description),
          static_cast<QWidget *>(m_quantity), static_cast<QWidget *>(m_editor)})
        watched->installEventFilter(this);

    // F5 opens the master a field's values come from.
    markLookup(m_customer, QStringLiteral("FrmLedgerEntry"));
    markLookup(m_unit, QStringLiteral("FrmUnitMaster"));
    markLookup(m_taxType, QStringLiteral("FrmTaxes"));

    setCancelButton(this, m_exit);
    connect(m_exit, &QPushButton::clicked, this, &FrmSalesH::exitClicked);
    connect(m_newInvoice, &QPushButton::clicked, this, &FrmSalesH::newInvoice);
    connect(m_cancel, &QPushButton::clicked, this, &FrmSalesH::BlankMe);
    for (QLineEdit *box : {m_discount, m_discountAmount, m_charges})
        connect(box, &QLineEdit::textChanged, this, &FrmSalesH::CalGrandTotal);
    connect(m_taxType, &QComboBox::currentTextChanged, this, &FrmSalesH::billTaxChanged);
    connect(m_customer, &QComboBox::currentTextChanged, this, &FrmSalesH::customerChanged);
}

void FrmSalesH::buildLineEditor()
{
    // The pick list lies over the lower editor and the grid while it shows.
    QWidget *panel = m_editor->parentWidget();
    m_itemList = new TypeAheadList(
        m_state.db(), m_description,
        [this](const QString &typed) {
            return TypeAheadList::Query{ItemSearch::sql(m_zero->isChecked()),
                                        ItemSearch::values(typed)};
        },
        [this] { return m_searchTyping; }, panel);
    m_itemList->setObjectName(QStringLiteral("ItemListView"));
    m_itemList->list()->setCaptions(ItemSearch::captions());
    m_itemList->list()->setRowNumberColumn(ItemSearch::Serial);
    connect(m_itemList->list(), &QAbstractItemModel::modelReset, m_itemList, [this] {
        m_itemList->setColumnWidths(BillPolicy::wholesale().searchWidths);
    });
    connect(m_itemList, &TypeAheadList::picked, this,
            [this](const QVariant &, const QVariantList &fields) { itemPicked(fields); });

    for (QLineEdit *box : {m_rate, m_lineDiscount})
        connect(box, &QLineEdit::textChanged, this, &FrmSalesH::calculate);
    connect(m_quantity, &QLineEdit::textChanged, this, [this] {
        calculate();
        RemQty();
    });
    connect(m_unit, &QComboBox::currentTextChanged, this, &FrmSalesH::unitChanged);
    connect(m_lineTaxType, &QComboBox::currentTextChanged, this, &FrmSalesH::lineTaxChanged);
    connect(m_zero, &QCheckBox::clicked, this, &FrmSalesH::showZeroClicked);
}

bool FrmSalesH::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        setWindowState(windowState() | Qt::WindowMaximized);
    return QWidget::event(event);
}

bool FrmSalesH::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        const int top = m_editor->y() + m_description->geometry().bottom() + 4;
        m_itemList->setGeometry(m_editor->x(), top, m_editor->width(),
                                qMax(120, qMin(320, m_itemList->parentWidget()->height() - top)));
    }
    const bool in = event->type() == QEvent::FocusIn;
    const bool out = event->type() == QEvent::FocusOut;
    if (!in && !out)
        return QWidget::eventFilter(watched, event);
    // A drop-down or a message box takes the focus for a while and gives it
    // back: the field is neither entered nor left.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return QWidget::eventFilter(watched, event);
    if (in) {
        fieldEntered(watched);
    } else if (QApplication::focusWidget()) {
        fieldLeft(watched);
    } else {
        // A master window F5 opened takes the focus in two steps: where it
        // went is known once that is done.
        QTimer::singleShot(0, this, [this, field = QPointer<QObject>(watched)] {
            if (field)
                fieldLeft(field);
        });
    }
    return QWidget::eventFilter(watched, event);
}

void FrmSalesH::fieldEntered(QObject *field)
{
    if (field == m_description) {
        m_searchTyping = true;
    } else if (field == m_quantity) {
        RemQty();
    } else if (field == m_customer) {
        enterCustomer();
    } else if (field == m_unit) {
        m_hint->setText(kUnitHint);
        m_hint->show();
    } else if (field == m_taxType) {
        m_hint->setText(kTaxHint);
        m_hint->show();
    } else if (field == m_discount) {
        // The box with the focus drives the other discount box.
        m_bill.discountPercentEdited = true;
        m_bill.discountAmountEdited = false;
    } else if (field == m_discountAmount) {
        m_bill.discountPercentEdited = false;
        m_bill.discountAmountEdited = true;
    }
}

void FrmSalesH::fieldLeft(QObject *field)
{
    QWidget *now = QApplication::focusWidget();
    if (now && now != this && !isAncestorOf(now))
        return;
    if (field == m_description) {
        m_searchTyping = false;
    } else if (field == m_unit || field == m_taxType) {
        m_hint->hide();
    } else if (field == m_discount) {
        m_bill.discountPercentEdited = false;
    } else if (field == m_discountAmount) {
        m_bill.discountAmountEdited = false;
    }
}

void FrmSalesH::closeEvent(QCloseEvent *event)
{
    // Every line added is already stored: closing only leaves the bill.
    if (Messages::askYesNo(QStringLiteral("Want to Exit from Sale?")))
        event->accept();
    else
        event->ignore();
}

void FrmSalesH::exitClicked()
{
    if (hideShownList())
        return;
    closeWindow(this);
}

bool FrmSalesH::hideShownList()
{
    if (!m_itemList->isVisible())
        return false;
    const bool hadFocus = m_itemList->hasFocus();
    m_itemList->hide();
    if (hadFocus)
        m_description->setFocus();
    return true;
}

void FrmSalesH::newInvoice()
{
    hideShownList();
    readTotals();
    m_line.discountPercent.clear();
    m_line.discountAmount.clear();
    m_line.taxAmount.clear();
    m_line.taxType.clear();
    BlankMe();
    const ActionResult result = store().newInvoice(m_bill, m_state.StatusBarUser);
    if (!result.done) {
        showBill();
        showResult(this, result);
        return;
    }
    // The bill's tax comes line by line: the bill tax type is not chosen.
    m_bill.taxType.clear();
    showBill();
    fillTaxLists();
    lineTaxChanged();
    m_billNo->setEnabled(false);
    m_taxType->setEnabled(false);
    m_add->setEnabled(true);
    m_delete->setEnabled(true);
    m_save->setEnabled(true);
    m_date->setFocus();
}

void FrmSalesH::fillTaxLists()
{
    const Loaded<QStringList> taxes = store().taxTypes();
    if (!readOrShow(taxes))
        return;
    Controls::fillCombo(m_taxType, *taxes);
    quietly(m_taxType, QString());
    Controls::fillCombo(m_lineTaxType, *taxes);
    if (!taxes->isEmpty())
        quietly(m_lineTaxType, taxes->first());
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
    quietly(m_lineDiscount, m_line.discountPercent);
    calculate();
    m_hint->setText(**details);
    m_hint->show();
}

void FrmSalesH::billTaxChanged()
{
    m_bill.taxType = m_taxType->currentText();
    if (!readOrShow(store().takeBillTax(m_bill)))
        return;
    m_taxDescription->setText(m_bill.taxDescription);
    quietly(m_taxPercent, m_bill.totals.taxPercent);
    CalGrandTotal();
}

void FrmSalesH::CalGrandTotal()
{
    readTotals();
    store().calGrandTotal(m_bill);
    showTotals();
}

void FrmSalesH::readTotals()
{
    BillTotals &t = m_bill.totals;
    t.billAmount = m_billAmount->text();
    t.discountPercent = m_discount->text();
    t.discountAmount = m_discountAmount->text();
    t.taxPercent = m_taxPercent->text();
    t.taxAmount = m_taxAmount->text();
    t.charges = m_charges->text();
    t.netPayable = m_netPayable->text();
}

void FrmSalesH::showTotals()
{
    const BillTotals &t = m_bill.totals;
    quietly(m_billAmount, t.billAmount);
    quietly(m_discount, t.discountPercent);
    quietly(m_discountAmount, t.discountAmount);
    quietly(m_taxPercent, t.taxPercent);
    quietly(m_taxAmount, t.taxAmount);
    quietly(m_charges, t.charges);
    quietly(m_netPayable, t.netPayable);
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
    ShowGrid();
    showTotals();
}

void FrmSalesH::ShowGrid()
{
    const BillPolicy &policy = BillPolicy::wholesale();
    QList<QStringList> rows = policy.gridRows(m_bill.lines);
    rows << QStringList();
    ClassFlexGrid::setGridRows(m_grid, rows);
    ClassFlexGrid::CalTotalOfFlexGrid(m_grid, policy.firstTotalColumn, policy.lastTotalColumn);
}

void FrmSalesH::setSaleOrder(const QString &number)
{
    m_bill.saleOrder = number;
    LoadSO();
    quietly(m_customer, m_bill.doctor);
    ShowGrid();
}

void FrmSalesH::LoadSO()
{
    const Loaded<std::optional<SaleBillStore::SaleOrder>> order = store().LoadSO(m_bill);
    if (!readOrShow(order))
        return;
    m_order = *order;
    m_saleOrderFrame->setVisible(m_order.has_value());
    QList<QStringList> rows;
    int serial = 0;
    if (m_order) {
        for (const SaleBillStore::SaleOrderLine &l : m_order->lines)
            rows << QStringList{QString::number(++serial),
                                l.category,
                                l.itemCode,
                                l.description,
                                Numbers::numberText(l.quantity),
                                Numbers::numberText(l.rate),
                                Numbers::numberText(l.discount),
                                Numbers::numberText(l.totalDiscount),
                                Numbers::numberText(l.total),
                                l.unit};
    }
    ClassFlexGrid::setGridRows(m_saleOrderGrid, rows);
}

void FrmSalesH::BlankMe()
{
    readLine();
    m_line.cancel();
    showLine();
    m_message->clear();
}

void FrmSalesH::readLine()
{
    m_line.description = m_description->text();
    m_line.unit = m_unit->currentText();
    m_line.batchNo = m_batchNo->text();
    m_line.expiry = m_expiry->date();
    m_line.quantity = m_quantity->text();
    m_line.freeQty = m_freeQty->text();
    m_line.mrp = Numbers::leadingNumber(m_mrp->text());
    m_line.rate = m_rate->text();
    m_line.discountPercent = m_lineDiscount->text();
    m_line.discountAmount = m_lineDiscountAmount->text();
    m_line.taxType = m_lineTaxType->currentText();
    m_line.taxAmount = m_lineTaxAmount->text();
    m_line.total = m_lineTotal->text();
}

void FrmSalesH::showLine()
{
    quietly(m_description, m_line.description);
    quietly(m_unit, m_line.unit);
    quietly(m_batchNo, m_line.batchNo);
    if (m_line.expiry.isValid()) {
        const QSignalBlocker blocker(m_expiry);
        m_expiry->setDate(m_line.expiry);
    }
    quietly(m_quantity, m_line.quantity);
    quietly(m_freeQty, m_line.freeQty);
    quietly(m_mrp, m_line.mrp == 0 && m_line.batchNo.isEmpty() ? QString()
                                                                : Numbers::numberText(m_line.mrp));
    quietly(m_rate, m_line.rate);
    quietly(m_lineDiscount, m_line.discountPercent);
    quietly(m_lineDiscountAmount, m_line.discountAmount);
    quietly(m_lineTaxType, m_line.taxType);
    quietly(m_lineTaxAmount, m_line.taxAmount);
    quietly(m_lineTotal, m_line.total);
    if (!m_line.message.isEmpty()) {
        m_message->setText(m_line.message);
        m_message->show();
    }
}

void FrmSalesH::calculate()
{
    readLine();
    m_line.calculate();
    showLine();
}

void FrmSalesH::RemQty()
{
    readLine();
    if (readOrShow(store().remQty(m_line)))
        showLine();
}

void FrmSalesH::unitChanged()
{
    readLine();
    // The rate of a sub-unit comes only while the item name is being typed.
    if (m_searchTyping) {
        if (!readOrShow(store().unitRate(m_line)))
            return;
    }
    showLine();
}

void FrmSalesH::lineTaxChanged()
{
    readLine();
    if (readOrShow(store().takeLineTax(m_line)))
        showLine();
}

void FrmSalesH::showZeroClicked()
{
    m_searchTyping = true;
    m_description->setFocus(Qt::OtherFocusReason);
    // The same text lists again, with or without the batches out of stock.
    emit m_description->textChanged(m_description->text());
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
