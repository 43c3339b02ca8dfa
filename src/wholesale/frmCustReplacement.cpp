#include "wholesale/frmCustReplacement.h"

#include "core/AmountRules.h"
#include "core/AppState.h"
#include "core/Dates.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/Startup.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/InputFilter.h"
#include "core/widgets/LineEditorBoxes.h"
#include "core/widgets/ReportPreview.h"
#include "core/widgets/TypeAheadList.h"
#include "core/widgets/WindowHelpers.h"
#include "wholesale/SaleReturnSlip.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QStringList kSearchCaptions{"Sr.",     "Doctor",  "Bill No",    "Bill Date",
                                  "Patient", "Age",     "Mobile",     "Address",
                                  "Net Amount", "Discount", "Due",    "Slip"};
const QList<int> kSearchWidths{800, 1200, 1200, 1100, 1800, 800, 1200, 1800, 1000, 1000, 1000, 0};

const QStringList kGridCaptions{"Sr.No.", "Item-Code", "Description", "Pack",   "Batch No",
                                "Quantity", "Rate",    "Discount",    "T. Dis", "Toal Amount"};
const QList<double> kGridShares{1 / 22.0, 1 / 8.0,    1 / 5.0,    1 / 22.0,  1 / 14.5,
                                1 / 14.5, 1 / 14.5, 1 / 14.5, 1 / 14.5, 1 / 14.5};
const QStringList kDisplayCaptions{"Sr.No.",  "Slip No", "Date",     "Item-Code",
                                   "Description", "Pack", "Batch No.", "Quantity",
                                   "Rate",    "Disc%",   "Total Dis", "Toal Amount"};
const QList<double> kDisplayShares{0.045, 0.06, 0.08, 0.07, 0.2, 0.06,
                                   0.069, 0.069, 0.069, 0.069, 0.09, 0.09};

using Controls::quietly;

// A box only the window writes: shown as a combo without its drop-down.
QComboBox *shownOnly(const char *name)
{
    QComboBox *box = Controls::typedCombo(name);
    box->setEnabled(false);
    box->setStyleSheet(QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"));
    return box;
}

QTableWidget *grid(const char *name, const QStringList &captions, const QList<double> &shares,
                   int rightFrom)
{
    auto *grid = new QTableWidget;
    grid->setObjectName(QLatin1String(name));
    ClassFlexGrid::setPickList(grid);
    ClassFlexGrid::setOneLineRows(grid);
    ClassFlexGrid::AdjustFLEXColumns(grid, captions, {}, false, 8, Qt::black, true);
    ClassFlexGrid::setColumnAlignment(grid, 0, Qt::AlignCenter);
    ClassFlexGrid::setRightAlignFLEXColumns(grid, rightFrom, int(captions.size()) - 1);
    ClassFlexGrid::shareColumns(grid, shares);
    return grid;
}

QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));
    return label;
}

} // namespace

frmCustReplacement::frmCustReplacement(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("frmCustReplacement"));
    setWindowTitle(QStringLiteral("Sale Return"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    // The load keeps the program's open connection: the one the returns
    // write through.
    readOrShow(OpenDatabase(m_state));
    m_entry.date = QDate::currentDate();
    m_date->setDate(m_entry.date);
    Clear();
    ShowGrid();
    ShowDisplay();
    m_patient->setFocus();
}

void frmCustReplacement::buildWindow()
{
    using namespace Controls;

    // The bill: found by its patient or number, the rest shown only.
    m_patient = lineEdit("txtPatient", 50);
    InputFilter::keepApostrophe(m_patient);
    m_doctor = shownOnly("CmbCustomer");
    m_billNo = shownOnly("CmbslipNo");
    m_billDate = new QLabel;
    m_billDate->setObjectName(QStringLiteral("LblDAte"));
    m_billDate->setMinimumWidth(110);
    m_details = new QPlainTextEdit;
    m_details->setObjectName(QStringLiteral("lblMsg"));
    m_details->setEnabled(false);
    m_details->setStyleSheet(QStringLiteral("color: red;"));
    m_details->setMaximumHeight(48);
    auto *billFrame = new QGroupBox;
    billFrame->setObjectName(QStringLiteral("FrameCustomer"));
    auto *billGrid = new QGridLayout(billFrame);
    billGrid->addWidget(heading(QStringLiteral("-::-  Customer Details  -::- ")), 0, 0, 1, 8);
    addField(billGrid, 1, 0, QStringLiteral(" Name :"), m_patient);
    addField(billGrid, 1, 2, QStringLiteral(" Doctor :"), m_doctor);
    addField(billGrid, 1, 4, QStringLiteral(" Inv. No.:"), m_billNo);
    addField(billGrid, 1, 6, QStringLiteral(" Date:"), m_billDate);
    addField(billGrid, 2, 0, QStringLiteral("Address :"), m_details, 7);
    billGrid->setColumnStretch(1, 3);
    billGrid->setColumnStretch(3, 2);
    billGrid->setColumnStretch(5, 1);

    m_grid = grid("MSGrid", kGridCaptions, kGridShares, 5);

    // The picked line.
    m_description = new QLabel;
    m_description->setObjectName(QStringLiteral("LblDescription"));
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setAutoFillBackground(true);
    m_description->setStyleSheet(
        QStringLiteral("color: blue; background: white; font-weight: bold;"));
    m_unit = shownOnly("CmbUnit");
    m_batch = typedCombo("CmbCategory");
    m_batch->lineEdit()->setReadOnly(true);
    m_itemCode = typedCombo("CmbItemCode");
    m_itemCode->hide();
    m_rate = numberEdit("TxtRate", 7);
    m_rate->setFocusPolicy(Qt::ClickFocus);
    m_quantity = numberEdit("TxtQuantity", 7);
    m_discount = numberEdit("txtDisVal", 7);
    m_totalDiscount = numberEdit("txtTotDisc", 7);
    m_totalDiscount->setReadOnly(true);
    m_totalDiscount->setFocusPolicy(Qt::ClickFocus);
    m_amount = numberEdit("TxtTotalCost");
    m_amount->setFocusPolicy(Qt::ClickFocus);
    m_amount->setStyleSheet(QStringLiteral("color: red; background: #e0e0e0;"));
    auto *lineFrame = new QGroupBox(QStringLiteral("-::- Item Details -::-"));
    lineFrame->setObjectName(QStringLiteral("FrameItem"));
    auto *lineGrid = new QGridLayout(lineFrame);
    lineGrid->addWidget(m_description, 0, 0, 1, 6);
    addField(lineGrid, 0, 6, QStringLiteral(" Pack"), m_unit);
    addField(lineGrid, 0, 8, QStringLiteral(" Batch No. :"), m_batch);
    addField(lineGrid, 1, 0, QStringLiteral(" Rate :"), m_rate);
    addField(lineGrid, 1, 2, QStringLiteral(" &Quantity :"), m_quantity);
    addField(lineGrid, 1, 4, QStringLiteral(" Disc% :"), m_discount);
    addField(lineGrid, 1, 6, QStringLiteral(" Tot. Discount :"), m_totalDiscount);
    addField(lineGrid, 1, 8, QStringLiteral(" Amount :"), m_amount);
    lineGrid->addWidget(m_itemCode, 2, 0);

    m_display = grid("Display", kDisplayCaptions, kDisplayShares, 7);

    m_date = Controls::dateBox("DTPDate", QDate(2000, 1, 1));
    m_return = button("CmdOK", QStringLiteral("&Return"));
    m_print = button("cmdPrint", QStringLiteral("&Print"));
    m_exit = button("CmdExit", QStringLiteral("E&xit"));
    auto *footer = new QHBoxLayout;
    footer->addWidget(caption(QStringLiteral("Date :"), m_date));
    footer->addWidget(m_date);
    footer->addStretch(1);
    footer->addWidget(m_return);
    footer->addWidget(m_print);
    footer->addWidget(m_exit);

    QWidget *panel = centredPanel(this, "FramMain", 16500, 9600);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    panelLayout->addWidget(billFrame);
    panelLayout->addWidget(m_grid, 3);
    panelLayout->addWidget(lineFrame);
    panelLayout->addWidget(heading(QStringLiteral("-::-  Customer Replacement Details  -::-")));
    panelLayout->addWidget(m_display, 2);
    panelLayout->addLayout(footer);

    // The bills under the typed patient or number, floating over the grid.
    m_patientList = new TypeAheadList(
        m_state.db(), m_patient,
        [](const QString &typed) {
            const SaleReturnStore::Query query = SaleReturnStore::search(typed);
            return TypeAheadList::Query{query.sql, query.values};
        },
        [this] { return m_patientTyping; }, panel);
    m_patientList->setObjectName(QStringLiteral("patientListView"));
    m_patientList->list()->setCaptions(kSearchCaptions);
    m_patientList->list()->setRowNumberColumn(0);
    m_patientList->list()->setKeyColumn(SaleReturnStore::kSearchKeyColumn);
    connect(m_patientList->list(), &QAbstractItemModel::modelReset, m_patientList,
            [list = m_patientList] { list->setColumnWidths(kSearchWidths); });
    connect(m_patientList, &TypeAheadList::picked, this,
            [this](const QVariant &key, const QVariantList &) {
                if (key.isValid())
                    loadBill(key.toLongLong());
            });

    paintBackground(this);

    const QList<QWidget *> order{m_patient, m_patientList, m_grid,  m_quantity, m_discount,
                                 m_return,  m_print,       m_exit,  m_batch,    m_display,
                                 m_date};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_patient->installEventFilter(this);
    // The list lies under the name, as wide as the bill's grid, over it.
    m_grid->installEventFilter(this);
    panel->installEventFilter(this);

    setCancelButton(this, m_exit);
    connect(m_exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) { pickLine(row); });
    for (QLineEdit *box : {m_quantity, m_discount})
        connect(box, &QLineEdit::textChanged, this, &frmCustReplacement::amountsChanged);
    connect(m_return, &QPushButton::clicked, this, &frmCustReplacement::makeReturn);
    connect(m_print, &QPushButton::clicked, this, &frmCustReplacement::printSlip);
}

bool frmCustReplacement::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_grid || watched == m_patientList->parentWidget())
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placePatientList();
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = isEnterKey(key) && key->modifiers() == Qt::NoModifier;
        if (enter || isPlainSpace(event)) {
            pickLine(m_grid->currentRow());
            return true;
        }
    }
    if (watched == m_patient) {
        if (event->type() == QEvent::FocusIn)
            m_patientTyping = true;
        else if (event->type() == QEvent::FocusOut)
            m_patientTyping = false;
    }
    return QWidget::eventFilter(watched, event);
}

void frmCustReplacement::placePatientList()
{
    const QWidget *panel = m_patientList->parentWidget();
    const int top = m_patient->mapTo(panel, QPoint(0, m_patient->height())).y() + 2;
    const int bottom = qMax(m_grid->geometry().bottom(), top + 120);
    m_patientList->setGeometry(m_grid->x(), top, m_grid->width(),
                               qMin(bottom, panel->height()) - top);
    m_patientList->raise();
}

void frmCustReplacement::loadBill(qint64 slip)
{
    SaleReturnStore store(m_state.db());
    const Loaded<std::optional<SaleReturnBill>> bill = store.bill(slip);
    if (!readOrShow(bill))
        return;
    // A line picked from the bill shown before is no line of this one.
    m_entry.clearLine();
    m_entry.bill = bill->value_or(SaleReturnBill{});
    quietly(m_patient, m_entry.bill.patient);
    m_doctor->setEditText(m_entry.bill.doctor);
    m_billNo->setEditText(m_entry.bill.billNo);
    m_billDate->setText(m_entry.bill.date.isValid() ? Dates::display(m_entry.bill.date)
                                                    : QString());
    m_details->setPlainText(m_entry.bill.details);
    showEntry();
    ShowGrid();
    ShowDisplay();
    m_patientList->hide();
    m_grid->setFocus();
}

void frmCustReplacement::ShowGrid()
{
    m_lines.clear();
    if (m_entry.bill.slip != 0) {
        Loaded<std::vector<SoldLine>> lines = SaleReturnStore(m_state.db()).soldLines(
            m_entry.bill.slip);
        if (!readOrShow(lines))
            return;
        m_lines = std::move(*lines);
    }
    QList<QStringList> rows;
    int serial = 0;
    for (const SoldLine &line : m_lines)
        rows << QStringList{QString::number(++serial),
                            line.itemCode,
                            line.description,
                            line.unit,
                            line.batchNo,
                            Numbers::numberText(line.quantity),
                            Numbers::numberText(line.rate),
                            Numbers::numberText(line.discount),
                            Numbers::numberText(line.totalDiscount),
                            Numbers::numberText(line.total)};
    rows << QStringList{};
    ClassFlexGrid::setGridRows(m_grid, rows);
    // The totals from the lines sold: the quantity, the discount and the total.
    std::vector<double> quantities, discounts, totals;
    for (const SoldLine &line : m_lines) {
        quantities.push_back(line.quantity);
        discounts.push_back(line.totalDiscount);
        totals.push_back(line.total);
    }
    ClassFlexGrid::writeTotalsRow(m_grid, 5, {AmountRules::columnTotal(quantities)});
    ClassFlexGrid::writeTotalsRow(m_grid, 8,
                                  {AmountRules::columnTotal(discounts), AmountRules::columnTotal(totals)});
}

void frmCustReplacement::ShowDisplay()
{
    m_returns.clear();
    if (m_entry.bill.slip != 0) {
        Loaded<std::vector<ReturnedLine>> returns =
            SaleReturnStore(m_state.db()).returns(m_entry.bill.slip);
        if (!readOrShow(returns))
            return;
        m_returns = std::move(*returns);
    }
    QList<QStringList> rows;
    int serial = 0;
    for (const ReturnedLine &line : m_returns)
        rows << QStringList{QString::number(++serial),
                            QString::number(line.slip),
                            Dates::display(line.date),
                            line.itemCode,
                            line.description,
                            line.unit,
                            line.batchNo,
                            Numbers::numberText(line.quantity),
                            Numbers::numberText(line.rate),
                            Numbers::numberText(line.discount),
                            Numbers::numberText(line.totalDiscount),
                            Numbers::numberText(line.total)};
    rows << QStringList{};
    ClassFlexGrid::setGridRows(m_display, rows);
    // The totals from the lines brought back: the quantity and the total.
    std::vector<double> quantities, totals;
    for (const ReturnedLine &line : m_returns) {
        quantities.push_back(line.quantity);
        totals.push_back(line.total);
    }
    ClassFlexGrid::writeTotalsRow(m_display, 7, {AmountRules::columnTotal(quantities)});
    ClassFlexGrid::writeTotalsRow(m_display, 11, {AmountRules::columnTotal(totals)});
}

void frmCustReplacement::Clear()
{
    m_entry.clearLine();
    showEntry();
}

void frmCustReplacement::pickLine(int row)
{
    // The totals row is no line of the bill.
    if (m_entry.bill.slip == 0 || row < 0 || row >= int(m_lines.size()))
        return;
    readEntry();
    m_entry.pick(m_lines[std::size_t(row)]);
    showEntry();
    m_quantity->setFocus();
    m_quantity->selectAll();
}

void frmCustReplacement::amountsChanged()
{
    readEntry();
    SaleReturnStore::calculate(m_entry);
    showEntry();
}

void frmCustReplacement::makeReturn()
{
    readEntry();
    const ActionResult result = SaleReturnStore(m_state.db()).makeReturn(
        m_entry, [](const QString &question) { return Messages::askYesNo(question); });
    showEntry();
    if (result.done || m_entry.description.isEmpty())
        ShowDisplay();
    showResult(this, result);
}

void frmCustReplacement::printSlip()
{
    // Nothing to print before a bill is loaded.
    if (m_entry.bill.slip == 0)
        return;
    const Print::Report report = SaleReturnSlip::report(
        m_entry.bill, m_returns, Print::CompanyProfile::of(m_state));
    ReportPreview::reuse(m_preview, report, this);
}

void frmCustReplacement::readEntry()
{
    m_entry.itemCode = m_itemCode->currentText();
    m_entry.description = m_description->text();
    m_entry.unit = m_unit->currentText();
    m_entry.batchNo = m_batch->currentText();
    m_entry.rate = m_rate->text();
    m_entry.quantity = m_quantity->text();
    m_entry.discountPercent = m_discount->text();
    m_entry.discountAmount = m_totalDiscount->text();
    m_entry.amount = m_amount->text();
    m_entry.date = m_date->date();
}

void frmCustReplacement::showEntry()
{
    quietly(m_batch, m_entry.batchNo);
    quietly(m_itemCode, m_entry.itemCode);
    quietly(m_rate, m_entry.rate);
    quietly(m_quantity, m_entry.quantity);
    m_description->setText(m_entry.description);
    quietly(m_unit, m_entry.unit);
    quietly(m_discount, m_entry.discountPercent);
    quietly(m_totalDiscount, m_entry.discountAmount);
    quietly(m_amount, m_entry.amount);
}
