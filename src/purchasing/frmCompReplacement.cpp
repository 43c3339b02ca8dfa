#include "purchasing/frmCompReplacement.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/InputFilter.h"
#include "core/widgets/PagedList.h"
#include "core/widgets/TypeAheadList.h"
#include "core/widgets/WindowHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QStringList kLineCaptions{"SR",    "Rep.Date", "Inv. No.", "Item Code", "Description",
                                "Pack",  "Batch",    "Exp. Date", "Qty",     "MRP",
                                "Rate",  "Dis%",     "Dis Amt",  "Total",    "Remarks"};
const QList<int> kLineWidths{500, 1200, 1200, 800, 1800, 800, 1100, 1100,
                             800, 800,  800,  800, 800,  800, 1000};

const QStringList kBatchCaptions{"Sr.",   "InvNo",    "Pur Date", "Item Code", "Description",
                                 "Pack",  "Batch",    "EXP Date", "Qty",       "MRP",
                                 "Rate",  "Disc%",    "Disc Amt", "Tax Type",  "Tax",
                                 "Total", "Rack"};
// The columns after Rack carry what a pick needs; they are not shown.
const QList<int> kBatchWidths{600, 1200, 1200, 1100, 1800, 800, 1100, 1100, 800,
                              800, 800,  800,  900,  1000, 800, 1000, 1000, 0, 0, 0, 0, 0};

using Controls::quietly;

PagedList *linesList(AppState &state, const char *name)
{
    auto *list = new PagedList(state.db());
    list->setObjectName(QLatin1String(name));
    list->list()->setCaptions(kLineCaptions);
    list->list()->setRowNumberColumn(0);
    list->list()->setTotalColumns(PurchaseReturns::totalledColumns());
    return list;
}

void showLines(PagedList *list, const PurchaseReturns::Query &query)
{
    if (list->list()->setQuery(query.sql, query.values))
        list->setColumnWidths(kLineWidths);
}

QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));
    return label;
}

QLineEdit *shownOnly(QLineEdit *box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

} // namespace

frmCompReplacement::frmCompReplacement(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("frmCompReplacement"));
    setWindowTitle(QStringLiteral("-::-Company Replacement -::-"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedToolWindow(this, 13830, 8625);
    buildWindow();
    fillSuppliers();
    LoadSlipNo();
    // The load keeps the program's open connection: the one the lists and
    // the returns use.
    readOrShow(OpenDatabase(m_state));
    ShowDisplay(0);
    refreshRemarks();
    m_date->setDate(QDate::currentDate());
    m_entry.date = m_date->date();
    m_entry.expiry = m_expiry->date();
}

void frmCompReplacement::buildWindow()
{
    using namespace Controls;

    // The slip.
    m_slip = typedCombo("CmbslipNo");
    m_supplier = typedCombo("CmbCustomer");
    m_date = Controls::dateBox("DTPDate");
    m_new = button("CmdNew", QStringLiteral("&New Slip"));
    auto *slipFrame = new QGroupBox;
    slipFrame->setObjectName(QStringLiteral("Frame1"));
    auto *slipGrid = new QGridLayout(slipFrame);
    slipGrid->setContentsMargins(6, 4, 6, 4);
    addField(slipGrid, 0, 0, QStringLiteral("&Slip No. :"), m_slip);
    addField(slipGrid, 0, 2, QStringLiteral("&Client Name :"), m_supplier);
    addField(slipGrid, 0, 4, QStringLiteral("&Date :"), m_date);
    slipGrid->addWidget(m_new, 0, 6);
    slipGrid->setColumnStretch(1, 1);
    slipGrid->setColumnStretch(3, 3);
    slipGrid->setColumnStretch(5, 1);

    // The line.
    m_description = lineEdit("TxtDescription", 50);
    InputFilter::keepApostrophe(m_description);
    m_itemCode = typedCombo("CmbItemCode");
    m_unit = typedCombo("CmbUnit");
    m_batch = lineEdit("txtBatchNo", 20);
    m_expiry = Controls::monthBox("DTPExp");
    m_invoice = shownOnly(lineEdit("txtInv", 20));
    m_invoiceDate = shownOnly(lineEdit("txtInvDate", 20));
    m_quantity = numberEdit("TxtQuantity", 7);
    m_mrp = numberEdit("TxtMRP", 7);
    m_rate = numberEdit("TxtRate", 7);
    m_amount = numberEdit("txtSTotal", 7);
    m_discount = numberEdit("txtDisVal", 7);
    m_totalDiscount = numberEdit("txtTotDisc", 7);
    m_taxType = typedCombo("CmbmTaxType");
    m_taxAmount = numberEdit("txtMTaxAmount");
    m_total = numberEdit("TxtTotalCost");
    m_total->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    m_remarks = typedCombo("cmbRemarks");
    for (QWidget *field : {static_cast<QWidget *>(m_itemCode), static_cast<QWidget *>(m_unit),
                           static_cast<QWidget *>(m_batch)})
        InputFilter::keepApostrophe(field);
    m_return = button("CmdOK", QStringLiteral("&Return"));
    m_print = button("cmdPrint", QStringLiteral("&Print"));
    m_exit = button("CmdExit", QStringLiteral("E&xit"));

    auto *lineFrame = new QGroupBox(QStringLiteral("-::- Item Details -::-"));
    lineFrame->setObjectName(QStringLiteral("FramItems"));
    auto *lineGrid = new QGridLayout(lineFrame);
    lineGrid->setContentsMargins(6, 4, 6, 4);
    lineGrid->setVerticalSpacing(3);
    lineGrid->addWidget(m_description, 0, 0, 1, 4);
    addField(lineGrid, 0, 4, QStringLiteral(" Item Code :"), m_itemCode);
    addField(lineGrid, 0, 6, QStringLiteral(" Pack: "), m_unit);
    addField(lineGrid, 0, 8, QStringLiteral(" Batch No. :"), m_batch);
    addField(lineGrid, 1, 0, QStringLiteral(" Exp. Date :"), m_expiry);
    addField(lineGrid, 1, 2, QStringLiteral(" Inv. No. :"), m_invoice);
    addField(lineGrid, 1, 4, QStringLiteral(" Inv. Date :"), m_invoiceDate);
    addField(lineGrid, 1, 6, QStringLiteral(" &Qty :"), m_quantity);
    addField(lineGrid, 1, 8, QStringLiteral(" MRP :"), m_mrp);
    addField(lineGrid, 2, 0, QStringLiteral(" Rate :"), m_rate);
    addField(lineGrid, 2, 2, QStringLiteral(" S. Total :"), m_amount);
    addField(lineGrid, 2, 4, QStringLiteral(" Disc% :"), m_discount);
    addField(lineGrid, 2, 6, QStringLiteral(" Tot. Disc :"), m_totalDiscount);
    addField(lineGrid, 2, 8, QStringLiteral(" Total :"), m_total);
    QLabel *taxCaption = addField(lineGrid, 3, 0, QStringLiteral(" Tax :"), m_taxType);
    QLabel *taxAmountCaption = addField(lineGrid, 3, 2, QStringLiteral(" Tot. Tax :"), m_taxAmount);
    addField(lineGrid, 3, 4, QStringLiteral(" Remarks :"), m_remarks, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_return);
    buttons->addWidget(m_print);
    buttons->addWidget(m_exit);
    lineGrid->addLayout(buttons, 3, 7, 1, 3);
    for (int column : {1, 3, 5, 7, 9})
        lineGrid->setColumnStretch(column, 1);
    // A return carries no tax and prints nothing of its own.
    for (QWidget *hidden : {static_cast<QWidget *>(m_taxType), static_cast<QWidget *>(m_taxAmount),
                            static_cast<QWidget *>(taxCaption),
                            static_cast<QWidget *>(taxAmountCaption),
                            static_cast<QWidget *>(m_print)})
        hidden->hide();

    m_slipLines = linesList(m_state, "ListView1");
    m_supplierLines = linesList(m_state, "ListView2");

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    layout->addWidget(slipFrame);
    layout->addWidget(lineFrame);
    layout->addWidget(m_slipLines, 2115);
    layout->addWidget(heading(QStringLiteral("-::- Company Replacement Details  -::-")));
    layout->addWidget(m_supplierLines, 3645);
    paintBackground(this, ClassFlexGrid::fromBgr(0xC0E0FF));

    // The supplier's batches under the typed description, over the line.
    m_batches = new TypeAheadList(
        m_state.db(), m_description,
        [this](const QString &typed) {
            const PurchaseReturns::Query query =
                PurchaseReturns(m_state.db()).searchFor(m_supplier->currentText(), typed);
            return TypeAheadList::Query{query.sql, query.values};
        },
        [this] { return m_searchTyping; }, this);
    m_batches->setObjectName(QStringLiteral("ItemListView"));
    m_batches->list()->setCaptions(kBatchCaptions);
    m_batches->list()->setRowNumberColumn(PurchaseReturns::Serial);
    m_batches->list()->setKeyColumn(PurchaseReturns::Key);
    connect(m_batches->list(), &QAbstractItemModel::modelReset, m_batches,
            [list = m_batches] { list->setColumnWidths(kBatchWidths); });
    connect(m_batches, &TypeAheadList::picked, this,
            [this](const QVariant &key, const QVariantList &fields) {
                // Enter in a list without a row picks nothing.
                if (key.isValid())
                    pickBatch(fields);
            });

    const QList<QWidget *> order{m_slip,     m_supplier, m_date,     m_new,      m_description,
                                 m_itemCode, m_unit,     m_batch,    m_expiry,   m_quantity,
                                 m_mrp,      m_rate,     m_amount,   m_discount, m_totalDiscount,
                                 m_total,    m_remarks,  m_return,   m_exit,     m_slipLines,
                                 m_supplierLines};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_description->installEventFilter(this);
    m_slip->installEventFilter(this);

    setCancelButton(this, m_exit);
    connect(m_exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(m_new, &QPushButton::clicked, this, &frmCompReplacement::newSlip);
    connect(m_slip, &QComboBox::editTextChanged, this, [this] { slipChosen(); });
    connect(m_slip, &QComboBox::activated, this, [this] { slipChosen(); });
    connect(m_supplier, &QComboBox::editTextChanged, this, [this] {
        ShowDisplay(0);
    });
    for (QLineEdit *box : {m_quantity, m_rate, m_discount, m_taxAmount})
        connect(box, &QLineEdit::textEdited, this, &frmCompReplacement::Calculation);
    connect(m_taxType, &QComboBox::editTextChanged, this, &frmCompReplacement::Calculation);
    connect(m_return, &QPushButton::clicked, this, &frmCompReplacement::makeReturn);
}

void frmCompReplacement::fillSuppliers()
{
    const Loaded<QStringList> suppliers = PurchaseReturns(m_state.db()).suppliers();
    if (readOrShow(suppliers))
        Controls::fillCombo(m_supplier, *suppliers, Controls::KeepText::Yes);
}

bool frmCompReplacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_description) {
        if (event->type() == QEvent::FocusIn) {
            m_searchTyping = true;
            // The list floats over the line editor, as wide as its frame.
            const QWidget *frame = m_description->parentWidget();
            m_batches->setGeometry(frame->x(), ClassFlexGrid::twipsToPixels(this, 1380, Qt::Vertical),
                                   frame->width(),
                                   ClassFlexGrid::twipsToPixels(this, 3900, Qt::Vertical));
            m_batches->raise();
        } else if (event->type() == QEvent::FocusOut) {
            m_searchTyping = false;
        }
    } else if (watched == m_slip && event->type() == QEvent::FocusOut) {
        // A listed slip shows its supplier and lines again; the date stays.
        if (m_slip->findText(m_slip->currentText()) >= 0)
            slipChosen(false);
    }
    return QWidget::eventFilter(watched, event);
}

void frmCompReplacement::refreshSlipList()
{
    const Loaded<QStringList> slips = PurchaseReturns(m_state.db()).slips();
    if (readOrShow(slips))
        Controls::fillCombo(m_slip, *slips, Controls::KeepText::Yes);
}

void frmCompReplacement::LoadSlipNo()
{
    refreshSlipList();
    const Loaded<qint64> next = PurchaseReturns(m_state.db()).nextSlip();
    if (!readOrShow(next))
        return;
    const QString text = QString::number(*next);
    if (m_slip->currentText() == text)
        slipChosen();
    else
        m_slip->setEditText(text); // chooses the slip through its change
}

void frmCompReplacement::slipChosen(bool withDate)
{
    const QString text = m_slip->currentText();
    const Loaded<std::optional<PurchaseReturns::SlipHeader>> header =
        PurchaseReturns(m_state.db()).slipHeader(text);
    if (!readOrShow(header))
        return;
    const QString supplier = header->has_value() ? (*header)->supplier : QString();
    if (m_supplier->currentText() != supplier)
        m_supplier->setEditText(supplier);
    if (withDate && header->has_value() && (*header)->date.isValid())
        m_date->setDate((*header)->date);
    ShowDisplay(PurchaseReturns::slipNumber(text));
}

void frmCompReplacement::ShowDisplay(qint64 slip)
{
    showLines(m_slipLines, PurchaseReturns::slipLines(slip));
    showLines(m_supplierLines, PurchaseReturns::supplierLines(m_supplier->currentText()));
}

void frmCompReplacement::refreshRemarks()
{
    // Remarks change only with a return: the list is read at the load and
    // after each return, not at every change of the supplier.
    const Loaded<QStringList> remarks = PurchaseReturns(m_state.db()).remarks();
    if (readOrShow(remarks))
        Controls::fillCombo(m_remarks, *remarks, Controls::KeepText::Yes);
}

void frmCompReplacement::newSlip()
{
    LoadSlipNo();
    m_supplier->setEditText(QString());
    readOrShow(OpenDatabase(m_state));
    ShowDisplay(0);
    m_date->setDate(QDate::currentDate());
    m_supplier->setFocus();
}

void frmCompReplacement::pickBatch(const QVariantList &fields)
{
    readEntry();
    m_entry.take(PurchaseReturns::pickOf(fields));
    showEntry();
    m_batches->hide();
    m_quantity->setFocus();
    m_quantity->selectAll();
    Calculation();
}

void frmCompReplacement::Calculation()
{
    readEntry();
    readOrShow(PurchaseReturns(m_state.db()).calculate(m_entry));
    showEntry();
}

void frmCompReplacement::Clear()
{
    readEntry();
    m_entry.clear();
    showEntry();
}

void frmCompReplacement::makeReturn()
{
    readEntry();
    const bool picked = m_entry.pick.has_value();
    const ActionResult result = PurchaseReturns(m_state.db()).makeReturn(
        m_entry, [](const QString &question) { return Messages::askYesNo(question); });
    // A return written, a No and a repeated line empty the line; the slip
    // stays for the next line.
    if (picked && !m_entry.pick.has_value()) {
        showEntry();
        refreshSlipList();
        refreshRemarks();
        ShowDisplay(PurchaseReturns::slipNumber(m_entry.slip));
    }
    showResult(this, result);
}

void frmCompReplacement::readEntry()
{
    m_entry.slip = m_slip->currentText();
    m_entry.supplier = m_supplier->currentText();
    m_entry.date = m_date->date();
    m_entry.description = m_description->text();
    m_entry.itemCode = m_itemCode->currentText();
    m_entry.unit = m_unit->currentText();
    m_entry.batchNo = m_batch->text();
    m_entry.expiry = m_expiry->date();
    m_entry.invoice = m_invoice->text();
    m_entry.invoiceDate = m_invoiceDate->text();
    m_entry.quantity = m_quantity->text();
    m_entry.mrp = m_mrp->text();
    m_entry.rate = m_rate->text();
    m_entry.amount = m_amount->text();
    m_entry.discountPercent = m_discount->text();
    m_entry.discountAmount = m_totalDiscount->text();
    m_entry.taxType = m_taxType->currentText();
    m_entry.taxAmount = m_taxAmount->text();
    m_entry.total = m_total->text();
    m_entry.remarks = m_remarks->currentText();
}

void frmCompReplacement::showEntry()
{
    quietly(m_description, m_entry.description);
    quietly(m_itemCode, m_entry.itemCode);
    quietly(m_unit, m_entry.unit);
    quietly(m_batch, m_entry.batchNo);
    if (m_entry.expiry.isValid())
        m_expiry->setDate(m_entry.expiry);
    quietly(m_invoice, m_entry.invoice);
    quietly(m_invoiceDate, m_entry.invoiceDate);
    quietly(m_quantity, m_entry.quantity);
    quietly(m_mrp, m_entry.mrp);
    quietly(m_rate, m_entry.rate);
    quietly(m_amount, m_entry.amount);
    quietly(m_discount, m_entry.discountPercent);
    quietly(m_totalDiscount, m_entry.discountAmount);
    quietly(m_taxAmount, m_entry.taxAmount);
    quietly(m_total, m_entry.total);
}
