/*
 * Ties the boxes of the return window to one PurchaseReturnEntry and leaves rules and storage to
 * PurchaseReturns, which returns() builds anew for each call. An event passes the entry to that
 * service, through rework or after readEntry, and ShowDisplay then asks for the two lists again
 * when the slip or supplier may have changed. In the constructor the frames come first, because
 * binding, search and signal hooks find the boxes by object name. Choosing a slip, picking a batch
 * and the arithmetic all write to the same m_entry, so their order matters.
 */
#include "purchasing/frmCompReplacement.h"

#include "core/AppState.h"
#include "core/Startup.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/InputFilter.h"
#include "trade/ReturnPolicy.h"

#include <QComboBox>
#include <QDateEdit>

namespace {

// The names must match the boxes' object names exactly. Three rows name a second member beside the
// figure: txtMTaxAmount and TxtTotalCost share taxedShown, so those two go together, while
// txtTotDisc has discountShown to itself.
FieldBindings<PurchaseReturnEntry> returnBindings()
{
    using E = PurchaseReturnEntry;
    return {{"CmbslipNo", &E::slip}, {"CmbCustomer", &E::supplier}, {"DTPDate", &E::date},
            {"TxtDescription", &E::description}, {"CmbItemCode", &E::itemCode},
            {"CmbUnit", &E::unit}, {"txtBatchNo", &E::batchNo}, {"DTPExp", &E::expiry},
            {"txtInv", &E::invoice}, {"txtInvDate", &E::invoiceDate},
            {"TxtQuantity", &E::quantity}, {"TxtMRP", &E::mrp}, {"TxtRate", &E::rate},
            {"txtSTotal", &E::amount}, {"txtDisVal", &E::discountPercent},
            {"txtTotDisc", &E::discountAmount, &E::discountShown}, {"CmbmTaxType", &E::taxType},
            {"txtMTaxAmount", &E::taxAmount, &E::taxedShown},
            {"TxtTotalCost", &E::total, &E::taxedShown}, {"cmbRemarks", &E::remarks}};
}

} // namespace

// The bases are initialised before m_policy, so they read policy before it is moved from. The body
// must use m_policy, as policy no longer holds its frames and lists by then.
frmCompReplacement::frmCompReplacement(AppState &state, QWidget *parent, ReturnPolicy policy)
    : TradeEntryWindow(state, policy.look, parent), BoundEntry(returnBindings(), policy.carried),
      m_policy(std::move(policy))
{
    for (const TradeFrame &frame : m_policy.frames)
        addFrame(frame);
    m_slipLines = addList(m_policy.listed(m_policy.lines), PurchaseReturns::totalledColumns(), 2115);
    addHeading(m_policy.returnsHeading);
    m_supplierLines =
        addList(m_policy.listed(m_policy.returns), PurchaseReturns::totalledColumns(), 3645);
    bindBoxes(this);
    // The supplier's batches under the typed description, over the rest of
    // the line editor (the box typed into stays in sight), as wide as its
    // frame.
    TradeList batches = m_policy.pickList;
    // Set on a local copy, since m_policy is const.
    batches.keyColumn = PurchaseReturns::Key;
    auto *supplier = box<QComboBox>("CmbCustomer");
    // The supplier is read when a search runs, not when the list is made, so a changed supplier
    // takes effect at the next search.
    m_batches = addSearch(
        batches, QStringLiteral("TxtDescription"),
        [this, supplier](const QString &typed) {
            return returns().searchFor(supplier->currentText(), typed);
        },
        this, [this](const QVariant &, const QVariantList &fields) { pickBatch(fields); });
    QWidget *description = box("TxtDescription");
    floatOver(m_batches, {description}, [this, description] {
        const QWidget *frame = description->parentWidget();
        // mapTo gives window coordinates, while frame->x() below counts from the frame's parent;
        // the two agree as long as the frame is a direct child of this window.
        const QPoint under = description->mapTo(this, QPoint(0, description->height() + 1));
        // It ends where it always did, above the returns' list.
        const int bottom = ClassFlexGrid::twipsToPixels(this, 5280, Qt::Vertical);
        return QRect(frame->x(), under.y(), frame->width(), bottom - under.y());
    });
    // A listed slip shows its supplier and lines again; the date stays.
    auto *slip = box<QComboBox>("CmbslipNo");
    // findText gives -1 for a number that is not listed, such as the proposed next slip, and the
    // entry is then left alone.
    InputFilter::onLeave(slip, [this, slip] {
        if (slip->findText(slip->currentText()) >= 0)
            slipChosen(false);
    });
    closeOn(QStringLiteral("CmdExit"));
    onClick(QStringLiteral("CmdNew"), [this] {
        newSlip();
        box("CmbCustomer")->setFocus();
    });
    onClick(QStringLiteral("CmdOK"), [this] { makeReturn(); });
    onChange({QStringLiteral("CmbslipNo")}, [this] { slipChosen(); });
    // activated also fires when the user picks the item already shown, which changes no text.
    connect(slip, &QComboBox::activated, this, [this] { slipChosen(); });
    onChange({QStringLiteral("CmbCustomer")}, [this] { ShowDisplay(0); });
    onChange({"TxtQuantity", "TxtRate", "txtDisVal", "txtMTaxAmount", "CmbmTaxType"},
             [this] { Calculation(); }, true);
    chainTabs(m_policy.tabOrder);
    fillBox(QStringLiteral("CmbCustomer"), returns().suppliers());
    // Remarks change only with a return: the list is read at the load and
    // after each return, not at every change of the supplier.
    fillBox(QStringLiteral("cmbRemarks"), returns().remarks());
    newSlip();
    // newSlip sets the date box after its last rework, so the entry is read again to end the load
    // in step with the boxes.
    readEntry();
}

void frmCompReplacement::LoadSlipNo()
{
    fillBox(QStringLiteral("CmbslipNo"), returns().slips());
    const Loaded<qint64> next = returns().nextSlip();
    if (!readOrShow(next))
        return;
    // slipChosen is called directly, so the proposed slip is taken up without relying on the box's
    // change signal. After a failed read neither step runs.
    Controls::quietly(box<QComboBox>("CmbslipNo"), QString::number(*next));
    slipChosen();
}

void frmCompReplacement::slipChosen(bool withDate)
{
    rework([&](PurchaseReturnEntry &entry) { readOrShow(returns().chooseSlip(entry, withDate)); });
    // Runs after rework, so the number comes from the updated entry and this slip is the last one
    // listed, even if filling the supplier box has called ShowDisplay(0).
    ShowDisplay(PurchaseReturns::slipNumber(m_entry.slip));
}

void frmCompReplacement::ShowDisplay(qint64 slip)
{
    // Taken from the box, not from m_entry, because a supplier change calls this without reading
    // the entry first.
    const QString supplier = box<QComboBox>("CmbCustomer")->currentText();
    showList(m_slipLines, PurchaseReturns::slipLines(slip, m_policy.carried));
    showList(m_supplierLines, PurchaseReturns::supplierLines(supplier, m_policy.carried));
}

void frmCompReplacement::newSlip()
{
    // The load keeps the program's open connection: the one the lists use.
    LoadSlipNo();
    readOrShow(OpenDatabase(state()));
    ShowDisplay(0);
    // Set last, because LoadSlipNo runs slipChosen with its date and could replace today's.
    box<QDateEdit>("DTPDate")->setDate(QDate::currentDate());
}

void frmCompReplacement::pickBatch(const QVariantList &fields)
{
    rework([&](PurchaseReturnEntry &entry) { entry.take(PurchaseReturns::pickOf(fields)); });
    m_batches->hide();
    enterBox(QStringLiteral("TxtQuantity"));
    // Follows the take, so the amounts are worked out from the picked batch's figures.
    Calculation();
}

void frmCompReplacement::Calculation()
{
    rework([this](PurchaseReturnEntry &entry) { readOrShow(returns().calculate(entry)); });
}

void frmCompReplacement::Clear()
{
    rework([](PurchaseReturnEntry &entry) { entry.clear(); });
}

void frmCompReplacement::makeReturn()
{
    readEntry();
    // Whether the service used up the line is told by the pick disappearing, not by the result. A
    // refusal that keeps the pick leaves the boxes as typed, ready to be corrected.
    const bool picked = m_entry.pick.has_value();
    const ActionResult result = returns().makeReturn(m_entry, ask);
    // A return written, a No and a repeated line empty the line; the slip
    // stays for the next line.
    if (picked && !m_entry.pick.has_value()) {
        showEntry();
        fillBox(QStringLiteral("CmbslipNo"), returns().slips());
        fillBox(QStringLiteral("cmbRemarks"), returns().remarks());
        ShowDisplay(PurchaseReturns::slipNumber(m_entry.slip));
    }
    // Comes last, so the boxes and lists behind the message are already up to date.
    showResult(this, result);
}
