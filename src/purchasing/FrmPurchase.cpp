#include "purchasing/FrmPurchase.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/MasterLookup.h"
#include "purchasing/PurchaseBillPolicy.h"
#include "purchasing/PurchaseOrderMove.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

using Controls::quietly;

namespace {

using H = PurchaseHeader;
using L = PurchaseLine;
using T = PurchaseTotals;

} // namespace

FrmPurchase::FrmPurchase(AppState &state, QWidget *parent)
    : BillWindow(state, PurchaseBillPolicy::purchase().look,
                 QStringLiteral("Want to Exit from Purchase?"), 340, parent),
      m_state(state),
      m_headerBoxes{{"TxtPID", &H::pid}, {"CmbSupplier", &H::supplier},
                    {"txtInvNo", &H::invoiceNo}, {"DTPDate", &H::date}},
      m_lineBoxes{{"TxtDescription", &L::description}, {"CmbUnit", &L::unit},
                  {"txtBatchNo", &L::batchNo}, {"DTPExp", &L::expiry},
                  {"TxtQuantity", &L::quantity}, {"txtFreeQty", &L::freeQty},
                  {"TxtMRP", &L::mrp}, {"TxtRate", &L::rate},
                  {"txtDisVal", &L::discountPercent},
                  {"txtTotDisc", &L::discountAmount, &L::discountShown},
                  {"CmbmTaxType", &L::taxType},
                  {"txtMTaxAmount", &L::taxAmount, &L::taxedShown},
                  {"TxtTotalCost", &L::total, &L::taxedShown}},
      // Only the typed boxes: the quantity, the grand total, the tax and the
      // net payable are worked out, never read back from what shows them.
      m_totalsBoxes{{"TxtDiscount", &T::discountPercent}, {"TxtTotalDiscount", &T::discountAmount},
                    {"TxtOctroi", &T::carrying}, {"TxtPnFCharges", &T::transport}},
      m_today(QDate::currentDate())
{
    m_header.date = m_today;
    buildWindow();
    showData();
    ShowGrid();
    box("CmdNewP")->setFocus();
    m_unsaved.markSaved();
}

PurchaseBillStore FrmPurchase::store() const
{
    return PurchaseBillStore(m_state.db());
}

PurchaseBillService FrmPurchase::service() const
{
    return PurchaseBillService(m_state.db());
}

void FrmPurchase::buildWindow()
{
    const PurchaseBillPolicy &policy = PurchaseBillPolicy::purchase();
    createLineBoxes(m_today, 7);
    // The purchase-order frame takes the totals' place while an order shows.
    m_orderFrame = new PurchaseOrderFrame(m_state.db());
    layOut(policy, m_orderFrame);
    m_orderFrame->joinBill(box("FramP"), box("FrameTax"), [this](const QString &supplier) {
        box<QComboBox>("CmbSupplier")->setEditText(supplier);
        m_header.supplier = supplier;
    });
    const auto byName = [this](const QString &name) { return box(name); };
    m_headerBoxes.attach(byName);
    m_lineBoxes.attach(byName);
    m_totalsBoxes.attach(byName);
    followDiscountPair(m_discPercentActive, m_discAmountActive);

    createItemList(
        m_state.db(),
        [this](const QString &typed) {
            const PurchaseBillService::Query query =
                PurchaseBillService::search(typed, box<QCheckBox>("chkAll")->isChecked(), m_today);
            return TypeAheadList::Query{query.sql, query.values};
        },
        panel(), PurchaseBillService::searchCaptions(), PurchaseBillService::Serial,
        PurchaseBillService::searchWidths(), [this](const QVariantList &fields) { itemPicked(fields); });
    // The list lies over the grid while it shows.
    m_itemList->hide();
    know(m_itemList);
    chainTabs(policy.tabOrder);
    box("txtInvNo")->installEventFilter(this);
    markLookup(box("CmbSupplier"), QStringLiteral("FrmLedgerEntry"));
    setCancelButton(this, box<QPushButton>("CmdExit"));

    onClick(QStringLiteral("CmdExit"), [this] { exitClicked(); });
    onClick(QStringLiteral("CmdNewP"), [this] { newPurchase(); });
    onClick(QStringLiteral("cmdSave"), [this] { saveClicked(true); });
    onClick(QStringLiteral("CmdPrint"), [this] { saveClicked(false); });
    // A pick from the list, by mouse or arrow keys; typing a name is no pick.
    connect(box<QComboBox>("CmbSupplier"), &QComboBox::activated, this, &FrmPurchase::supplierPicked);
    onChange({QStringLiteral("TxtPID")}, [this] {
        readFields();
        reopen([pid = m_header.purchaseId()](PurchaseBillStore s) { return s.openByPurchaseId(pid); },
               false);
    });
    onChange({"TxtDiscount", "TxtTotalDiscount", "TxtOctroi", "TxtPnFCharges"},
             [this] { GrCalculation(); });
    onChange({"TxtQuantity", "TxtRate", "txtDisVal"}, [this] { Calculation(); });
    connect(m_lineTaxType, &QComboBox::currentTextChanged, this, &FrmPurchase::Calculation);
    // The same text lists again in the other mode.
    connect(box<QCheckBox>("chkAll"), &QCheckBox::clicked, this, [this] { searchAgain(); });
    // A moved line is always a new line of the bill.
    m_orderFrame->movesInto({[this] {
                                 m_line.picked.reset();
                                 m_add->setText(QStringLiteral("&Add"));
                             },
                             [this](const PurchaseOrderLine &ordered) {
                                 readLine();
                                 PurchaseBillService bills = service();
                                 const Done taken = PurchaseOrderMove::intoEditor(bills, m_line, ordered);
                                 showLine();
                                 return readOrShow(taken);
                             },
                             [this] { addClicked(); }});
}

void FrmPurchase::fieldLeft(QObject *field)
{
    if (field != box("txtInvNo"))
        return;
    readFields();
    reopen([h = m_header](PurchaseBillStore s) {
        return s.openByInvoice(h.supplier, h.invoiceNo, h.purchaseId());
    }, true);
}

void FrmPurchase::showData()
{
    const Loaded<PurchaseBillService::Lists> lists = service().showData();
    if (!readOrShow(lists))
        return;
    Controls::fillCombo(box<QComboBox>("CmbSupplier"), lists->suppliers);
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
    for (const char *total : {"LblGrandTotal", "LblTotQty"})
        box<QLabel>(total)->clear();
    m_totals.totalQuantity = m_totals.grandTotal = 0;
    auto *pid = box<QLineEdit>("TxtPID");
    pid->clear();
    box<QComboBox>("CmbSupplier")->setEditText(QString());
    box<QLineEdit>("txtInvNo")->clear();
    m_lineDiscount->clear();
    box<QDateEdit>("DTPDate")->setDate(m_today);
    m_save->setEnabled(true);
    box("lblMSG")->hide();
    hideShownList();

    const Loaded<PurchaseBillService::NewPurchase> next = service().newPurchase();
    if (readOrShow(next)) {
        if (next->manual)
            pid->setFocus();
        else
            pid->setText(next->pid);
    }
    m_editor->setEnabled(true);
    readFields();
    box("CmbSupplier")->setFocus();
    m_unsaved.markSaved();
}

void FrmPurchase::supplierPicked()
{
    const Loaded<PurchaseBillService::SupplierFacts> facts =
        service().chooseSupplier(box<QComboBox>("CmbSupplier")->currentText());
    if (!readOrShow(facts))
        return;
    auto *balance = box<QLabel>("lblMSG");
    balance->setText(QStringLiteral("Balance: ")
                     + (facts->balance ? Numbers::numberText(*facts->balance) : QString()));
    balance->show();
    // The supplier's usual discount goes into the line being entered.
    m_lineDiscount->setText(facts->discount ? Numbers::numberText(*facts->discount) : QString());
}

void FrmPurchase::ShowGrid()
{
    readFields();
    Loaded<ListedLines<StoredPurchaseLine>> listed = store().listLines(m_header.purchaseId());
    if (!readOrShow(listed))
        return;
    ClassFlexGrid::AdjustFLEXColumns(m_grid, PurchaseBillService::gridCaptions(),
                                     PurchaseBillService::gridWidths());
    m_lines = std::move(listed->lines);
    // The totals row and the labels from the lines held, as numbers: a cell
    // is only ever written, never read back.
    showListed(m_grid, listed->cells, listed->totals);
    const QList<double> &totals = listed->totals.first().figures;
    m_totals.totalQuantity = totals.first();
    m_totals.grandTotal = totals.last();
    box<QLabel>("LblTotQty")->setText(Numbers::numberText(m_totals.totalQuantity));
    box<QLabel>("LblGrandTotal")->setText(Numbers::numberText(m_totals.grandTotal));
    // Every refill works the totals out again, so the net payable shown and
    // saved always holds the discount, tax and charges.
    GrCalculation();
}

void FrmPurchase::GrCalculation()
{
    m_totalsBoxes.read(m_totals);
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

void FrmPurchase::itemPicked(const QVariantList &fields)
{
    readLine();
    const Done picked = service().pick(m_line, fields, m_today);
    showLine();
    if (readOrShow(picked))
        m_unit->setFocus(Qt::OtherFocusReason);
}

void FrmPurchase::readFields()
{
    m_headerBoxes.read(m_header);
}

void FrmPurchase::setOrderNumber(const QString &orderNo)
{
    // Whatever the hidden order box holds is the purchase's order number.
    m_header.orderNo = orderNo;
    m_orderFrame->setOrderNumber(orderNo);
}

void FrmPurchase::showLine()
{
    m_lineBoxes.show(m_line);
}

ActionResult FrmPurchase::addStep()
{
    return store().addLine(m_header, m_line);
}

ActionResult FrmPurchase::deleteStep()
{
    const bool hadPid = !m_header.pid.isEmpty();
    const ActionResult result = store().deleteLine(
        m_header, m_line, [](const QString &question) { return Messages::askYesNo(question); });
    if (hadPid && m_header.pid.isEmpty()) {
        // The emptied purchase id went with its last line.
        quietly(box<QComboBox>("CmbSupplier"), m_header.supplier);
        setOrderNumber(m_header.orderNo);
        quietly(box<QLineEdit>("TxtPID"), m_header.pid);
    }
    return result;
}

void FrmPurchase::afterLineChange(const ActionResult &result)
{
    // The store empties the line once it is stored, or once "Want to
    // continue...?" is answered either way; a refusal or a failure leaves
    // the editor as it was.
    if (result.done
        || (result.outcome == ActionResult::Outcome::Refused && result.messages.isEmpty())) {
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

void FrmPurchase::pickStep(int row)
{
    readFields();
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
    readFields();
    m_totalsBoxes.read(m_totals);
    return store().save(m_header, m_totals, m_state.CurrentUser);
}

void FrmPurchase::saveClicked(bool tell)
{
    // Print saves without the message; a refusal or a failure is still shown.
    const ActionResult result = SaveRecord();
    if (result.done) {
        if (tell)
            m_save->setEnabled(false);
        m_unsaved.markSaved();
    }
    if (tell || !result.done)
        showResult(this, result);
}

void FrmPurchase::lockHeader(bool readOnly)
{
    if (readOnly)
        m_headerLocked = true;
    box("FramP")->setEnabled(!m_headerLocked);
}

void FrmPurchase::openByPurchaseId(qint64 pid, bool readOnly)
{
    lockHeader(readOnly);
    reopen([pid](PurchaseBillStore s) { return s.openByPurchaseId(pid); }, true);
}

void FrmPurchase::openByInvoice(const QString &supplier, const QString &invoiceNo, bool readOnly)
{
    lockHeader(readOnly);
    quietly(box<QComboBox>("CmbSupplier"), supplier);
    quietly(box<QLineEdit>("txtInvNo"), invoiceNo);
    readFields();
    reopen([&, pid = m_header.purchaseId()](PurchaseBillStore s) {
        return s.openByInvoice(supplier, invoiceNo, pid);
    }, true);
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

template<typename Open>
void FrmPurchase::reopen(Open open, bool withTotals)
{
    const Loaded<ReopenedPurchase> purchase = open(store());
    if (readOrShow(purchase))
        showPurchase(*purchase, withTotals);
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
        quietly(box<QLineEdit>("TxtPID"), stored.pid);
    auto *supplier = box<QComboBox>("CmbSupplier");
    if (purchase.found) {
        quietly(supplier, stored.supplier);
        auto *date = box<QDateEdit>("DTPDate");
        const QSignalBlocker blocker(date);
        date->setDate(stored.date);
    }
    // The godown stays the first one of the list, whatever the row says.
    setOrderNumber(purchase.found ? stored.orderNo : QString());
    if (withTotals) {
        if (purchase.saved) {
            quietly(supplier, stored.supplier);
            quietly(box<QLineEdit>("txtInvNo"), stored.invoiceNo);
        }
        m_header.billTaxType = stored.billTaxType;
        m_totals = purchase.totals;
        // A purchase never saved has nothing typed under its grid.
        showTotals(purchase.saved);
    }
    readFields();
    ShowGrid();
    m_unsaved.markSaved();
}

void FrmPurchase::showWorkedTotals()
{
    // The box being typed in keeps its text; the other of the pair follows.
    if (m_discPercentActive)
        Controls::showFigure(m_discountAmount, m_totals.discountAmount);
    if (m_discAmountActive)
        Controls::showFigure(m_discount, m_totals.discountPercent);
    Controls::showFigure(box<QLineEdit>("TxtNetPayable"), m_totals.netPayable);
}

void FrmPurchase::showTotals(bool typed)
{
    const PurchaseTotals &t = m_totals;
    for (const auto &[name, figure] :
         {std::pair{"TxtDiscount", t.discountPercent}, std::pair{"TxtTotalDiscount", t.discountAmount},
          std::pair{"TxtOctroi", t.carrying}, std::pair{"TxtPnFCharges", t.transport}})
        quietly(box<QLineEdit>(name), typed ? Numbers::numberText(figure) : QString());
    quietly(box<QLineEdit>("TxtNetPayable"), Numbers::numberText(t.netPayable));
}
