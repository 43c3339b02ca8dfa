#include "purchasing/FrmPurchase.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/MasterLookup.h"
#include "purchasing/PurchaseBillPolicy.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using H = PurchaseHeader;
using L = PurchaseLine;
using T = PurchaseTotals;
using S = PurchaseOnScreen;

FrmPurchase::FrmPurchase(AppState &state, QWidget *parent)
    : BillWindow(state, PurchaseBillPolicy::purchase().look,
                 QStringLiteral("Want to Exit from Purchase?"), 340, parent),
      m_state(state), m_screen(state.db(), QDate::currentDate()),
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
                    {"TxtOctroi", &T::carrying}, {"TxtPnFCharges", &T::transport}}
{
    buildWindow();
    showData();
    ShowGrid();
    box("CmdNewP")->setFocus();
    m_unsaved.markSaved();
}

void FrmPurchase::buildWindow()
{
    const PurchaseBillPolicy &policy = PurchaseBillPolicy::purchase();
    createLineBoxes(m_screen.today(), 7);
    // The purchase-order frame takes the totals' place while an order shows.
    m_orderFrame = new PurchaseOrderFrame(m_state.db());
    layOut(policy, m_orderFrame);
    m_orderFrame->joinBill(box("FramP"), box("FrameTax"));
    const auto byName = [this](const QString &name) { return box(name); };
    m_headerBoxes.attach(byName);
    m_lineBoxes.attach(byName);
    m_totalsBoxes.attach(byName);
    followDiscountPair(m_screen.percentActive, m_screen.amountActive);
    createItemList(
        m_state.db(),
        [this](const QString &typed) {
            const PurchaseBillService::Query query = PurchaseBillService::search(
                typed, box<QCheckBox>("chkAll")->isChecked(), m_screen.today());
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
    connect(box<QComboBox>("CmbSupplier"), &QComboBox::activated, this,
            [this] { run([this] { m_screen.supplierPicked(); }); });
    onChange({QStringLiteral("TxtPID")}, [this] {
        bool found = false;
        run([&] { found = m_screen.idTyped(); });
        reopened(found);
    });
    onChange({"TxtDiscount", "TxtTotalDiscount", "TxtOctroi", "TxtPnFCharges"},
             [this] { GrCalculation(); });
    onChange({"TxtQuantity", "TxtRate", "txtDisVal"}, [this] { Calculation(); });
    connect(m_lineTaxType, &QComboBox::currentTextChanged, this, &FrmPurchase::Calculation);
    // The same text lists again in the other mode.
    connect(box<QCheckBox>("chkAll"), &QCheckBox::clicked, this, [this] { searchAgain(); });
    m_orderFrame->movesInto(
        {[this] { run([this] { m_screen.startOrderLine(); }); },
         [this](const PurchaseOrderLine &ordered) {
             bool taken = false;
             run([&] { taken = m_screen.takeOrderLine(ordered); });
             return taken;
         },
         [this] { addClicked(); }});
}

void FrmPurchase::run(const std::function<void()> &step)
{
    readFields();
    readLine();
    step();
    showChanged();
}

void FrmPurchase::readFields()
{
    m_headerBoxes.read(m_screen.header);
    m_totalsBoxes.read(m_screen.totals);
}

void FrmPurchase::showChanged()
{
    const unsigned parts = m_screen.takeChanged();
    if (parts & S::Header) {
        m_headerBoxes.show(m_screen.header);
        m_orderFrame->setOrderNumber(m_screen.header.orderNo);
        box("FramP")->setEnabled(!m_screen.headerLocked());
    }
    if (parts & S::Line)
        showLine();
    if (parts & S::Mode)
        m_add->setText(m_screen.line.picked ? QStringLiteral("&Update") : QStringLiteral("&Add"));
    if (parts & S::Order)
        m_orderFrame->showOrder(m_screen.order());
    if (parts & S::Grid)
        showGrid();
    showTotals(parts);
    if (parts & S::Balance) {
        box<QLabel>("lblMSG")->setText(m_screen.balance().value_or(QString()));
        box("lblMSG")->setVisible(m_screen.balance().has_value());
    }
    for (const QString &failure : m_screen.takeFailures())
        showReadFailure(failure);
}

void FrmPurchase::showGrid()
{
    const ListedLines<StoredPurchaseLine> &listed = m_screen.listed();
    ClassFlexGrid::AdjustFLEXColumns(m_grid, PurchaseBillService::gridCaptions(),
                                     PurchaseBillService::gridWidths());
    showListed(m_grid, listed.cells, listed.totals);
    box<QLabel>("LblTotQty")->setText(Numbers::numberText(m_screen.totals.totalQuantity));
    box<QLabel>("LblGrandTotal")->setText(Numbers::numberText(m_screen.totals.grandTotal));
}

void FrmPurchase::showTotals(unsigned parts)
{
    const PurchaseTotals &t = m_screen.totals;
    // A purchase reopened shows its typed totals, or none when never saved.
    if (parts & S::Totals)
        for (const auto &[name, figure] : {std::pair{"TxtDiscount", t.discountPercent},
                                           std::pair{"TxtTotalDiscount", t.discountAmount},
                                           std::pair{"TxtOctroi", t.carrying},
                                           std::pair{"TxtPnFCharges", t.transport}})
            Controls::quietly(box<QLineEdit>(name), m_screen.typedTotalsShown()
                                                        ? Numbers::numberText(figure)
                                                        : QString());
    if (!(parts & (S::Totals | S::WorkedTotals)))
        return;
    // The box being typed in keeps its text; the other of the pair follows.
    if (m_screen.percentActive)
        Controls::showFigure(m_discountAmount, t.discountAmount);
    if (m_screen.amountActive)
        Controls::showFigure(m_discount, t.discountPercent);
    Controls::showFigure(box<QLineEdit>("TxtNetPayable"), t.netPayable);
}

void FrmPurchase::fieldLeft(QObject *field)
{
    if (field != box("txtInvNo"))
        return;
    bool found = false;
    run([&] { found = m_screen.invoiceLeft(); });
    reopened(found);
}

void FrmPurchase::reopened(bool found)
{
    if (found)
        m_unsaved.markSaved();
}

void FrmPurchase::showData()
{
    const std::optional<PurchaseBillService::Lists> lists = m_screen.showData();
    showChanged();
    if (!lists)
        return;
    Controls::fillCombo(box<QComboBox>("CmbSupplier"), lists->suppliers);
    Controls::fillCombo(m_unit, lists->units);
    // A refill empties the tax lists first; the bill's tax type is kept apart.
    Controls::fillCombo(m_lineTaxType, lists->taxes);
    // The order numbers, newest order first; the purchase's own number stays.
    m_orderFrame->fillNumbers();
}

void FrmPurchase::newPurchase()
{
    m_orderFrame->clearTotals();
    for (const char *total : {"LblGrandTotal", "LblTotQty"})
        box<QLabel>(total)->clear();
    run([this] { m_screen.newPurchase(); });
    m_save->setEnabled(true);
    hideShownList();
    m_editor->setEnabled(true);
    box("CmbSupplier")->setFocus();
    m_unsaved.markSaved();
}

void FrmPurchase::itemPicked(const QVariantList &fields)
{
    bool picked = false;
    run([&] { picked = m_screen.pickItem(fields); });
    if (picked)
        m_unit->setFocus(Qt::OtherFocusReason);
}

ActionResult FrmPurchase::deleteStep()
{
    return m_screen.deleteLine([](const QString &question) { return Messages::askYesNo(question); });
}

void FrmPurchase::afterLineChange(const ActionResult &result)
{
    m_screen.afterLineChange(result);
    showChanged();
    // A change of the bill's lines is saved again.
    if (result.done) {
        m_save->setEnabled(true);
        m_unsaved.markLinesChanged();
    }
    showResult(this, result);
}

void FrmPurchase::pickStep(int row)
{
    bool found = false;
    run([&] { found = m_screen.pickLine(std::size_t(row)); });
    if (found)
        m_description->setFocus(Qt::OtherFocusReason);
}

ActionResult FrmPurchase::SaveRecord()
{
    readFields();
    return m_screen.save(m_state.CurrentUser);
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

void FrmPurchase::openByPurchaseId(qint64 pid, bool readOnly)
{
    bool found = false;
    run([&] { found = m_screen.openByPurchaseId(pid, readOnly); });
    reopened(found);
}

void FrmPurchase::openByInvoice(const QString &supplier, const QString &invoiceNo, bool readOnly)
{
    bool found = false;
    run([&] { found = m_screen.openByInvoice(supplier, invoiceNo, readOnly); });
    reopened(found);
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
