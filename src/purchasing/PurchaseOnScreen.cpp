#include "purchasing/PurchaseOnScreen.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/OpenValue.h"
#include "purchasing/PurchaseOrderMove.h"

#include <cmath>

namespace {

// Whether a box already holds the figure: none and none, or the same number.
bool sameFigure(const std::optional<double> &held, const std::optional<double> &figure)
{
    if (!held || !figure)
        return !held && !figure;
    return *held == *figure;
}

} // namespace

PurchaseOnScreen::PurchaseOnScreen(Database &db, const QDate &today) : m_db(db), m_today(today)
{
    header.date = today;
}

ScreenChanges PurchaseOnScreen::take()
{
    return std::exchange(m_changes, {});
}

const QList<BoxReaction<PurchaseOnScreen>> &PurchaseOnScreen::reactions()
{
    using S = PurchaseOnScreen;
    using E = BoxEvent;
    static const QList<BoxReaction<S>> table{
        {"TxtPID", E::Changed, &S::idTyped},
        {"txtInvNo", E::Left, &S::invoiceLeft},
        {"CmbSupplier", E::Picked, &S::supplierPicked},
        {"TxtDiscount", E::Changed, &S::grCalculation},
        {"TxtTotalDiscount", E::Changed, &S::grCalculation},
        {"TxtOctroi", E::Changed, &S::grCalculation},
        {"TxtPnFCharges", E::Changed, &S::grCalculation},
        {"TxtQuantity", E::Changed, &S::calculation},
        {"TxtRate", E::Changed, &S::calculation},
        {"txtDisVal", E::Changed, &S::calculation},
        {"CmbmTaxType", E::Changed, &S::calculation},
    };
    return table;
}

void PurchaseOnScreen::showMode()
{
    m_changes.texts.append({QStringLiteral("CmdAdd"),
                            line.picked ? QStringLiteral("&Update") : QStringLiteral("&Add")});
}

bool PurchaseOnScreen::read(const ReadFailure &failure, bool ok)
{
    if (!ok)
        m_changes.failures.append(failure.message());
    return ok;
}

std::optional<PurchaseBillService::Lists> PurchaseOnScreen::showData()
{
    const Loaded<PurchaseBillService::Lists> lists = service().showData();
    if (!read(lists))
        return std::nullopt;
    header.godown = lists->godown;
    return *lists;
}

void PurchaseOnScreen::newPurchase()
{
    blank();
    totals.totalQuantity = totals.grandTotal = 0;
    for (const char *total : {"LblTotalQO", "LblTotalAmtO", "LblGrandTotal", "LblTotQty"})
        m_changes.texts.append({QLatin1String(total), QString()});
    // The id emptied first shows the bill of no id: no order, no lines.
    if (!header.pid.isEmpty()) {
        header.pid.clear();
        idTyped();
    }
    header.supplier.clear();
    header.invoiceNo.clear();
    if (line.discountPercent) {
        line.discountPercent.reset();
        calculation();
    }
    header.date = m_today;
    m_changes.parts |= Header;
    m_changes.enabled.append({QStringLiteral("cmdSave"), true});
    m_changes.shown.append({QStringLiteral("lblMSG"), false});
    const Loaded<PurchaseBillService::NewPurchase> next = service().newPurchase();
    if (read(next) && !next->manual && !next->pid.isEmpty()) {
        header.pid = next->pid;
        idTyped();
    }
    // Started, the bill holds nothing unsaved and waits for its supplier.
    m_changes.enabled.append({QStringLiteral("FramItems"), true});
    m_changes.stored = true;
    m_changes.focus = QStringLiteral("CmbSupplier");
}

void PurchaseOnScreen::supplierPicked()
{
    const Loaded<PurchaseBillService::SupplierFacts> facts =
        service().chooseSupplier(header.supplier);
    if (!read(facts))
        return;
    m_changes.texts.append({QStringLiteral("lblMSG"),
                            QStringLiteral("Balance: ")
                                + (facts->balance ? Numbers::numberText(*facts->balance)
                                                  : QString())});
    m_changes.shown.append({QStringLiteral("lblMSG"), true});
    // The supplier's usual discount goes into the line being entered.
    if (sameFigure(line.discountPercent, facts->discount))
        return;
    line.discountPercent = facts->discount;
    m_changes.parts |= Line;
    calculation();
}

ActionResult PurchaseOnScreen::headerLeft()
{
    return store().changeHeader(header);
}

void PurchaseOnScreen::calculation()
{
    if (read(service().Calculation(line)))
        m_changes.parts |= Line;
}

void PurchaseOnScreen::blank()
{
    line.blank();
    m_changes.parts |= Line;
    showMode();
}

void PurchaseOnScreen::pickItem(const QVariantList &fields)
{
    const Done picked = service().pick(line, fields, m_today);
    m_changes.parts |= Line;
    if (read(picked))
        m_changes.focus = QStringLiteral("CmbUnit");
}

void PurchaseOnScreen::pickLine(std::size_t row)
{
    const Loaded<bool> found = store().pickLine(header, m_listed.lines.at(row), line);
    if (!read(found))
        return;
    if (!*found) {
        blank();
        return;
    }
    m_changes.parts |= Line;
    showMode();
    m_changes.focus = QStringLiteral("TxtDescription");
}

ActionResult PurchaseOnScreen::addLine(const PurchaseBillStore::Ask &ask)
{
    // The question is asked of a line that would be taken.
    if (const std::optional<ActionResult> refusal = store().addRefusal(header, line))
        return *refusal;
    const QDate month = line.expiry.isValid()
        ? QDate(line.expiry.year(), line.expiry.month(), 1)
        : QDate();
    if (month.isValid() && month < m_today
        && !ask(QStringLiteral("This batch expired in %1: the counter cannot sell it."
                               "\nWant to take it all the same?")
                    .arg(Dates::displayMonth(month))))
        return ActionResult::refused(QString(), QStringLiteral("DTPExp"));
    return store().addLine(header, line);
}

ActionResult PurchaseOnScreen::deleteLine(const PurchaseBillStore::Ask &ask)
{
    const bool hadPid = !header.pid.isEmpty();
    const ActionResult result = store().deleteLine(header, line, ask);
    if (hadPid && header.pid.isEmpty()) {
        // The emptied purchase id went with its last line, and its order.
        m_changes.parts |= Header;
        lookUpOrder(header.orderNo, false);
    }
    return result;
}

void PurchaseOnScreen::afterLineChange(const ActionResult &result)
{
    // The store empties the line once it is stored, or once "Want to
    // continue...?" is answered either way; a refusal or a failure leaves
    // the editor as it was.
    if (result.done
        || (result.outcome == ActionResult::Outcome::Refused && result.messages.isEmpty())) {
        blank();
        showGrid();
    }
    // A change of the bill's lines is saved again.
    if (result.done) {
        m_changes.enabled.append({QStringLiteral("cmdSave"), true});
        m_linesUnsaved = header.purchaseId();
    }
}

void PurchaseOnScreen::startOrderLine()
{
    line.picked.reset();
    showMode();
}

bool PurchaseOnScreen::takeOrderLine(const PurchaseOrderLine &ordered)
{
    PurchaseBillService bills = service();
    const Done taken = PurchaseOrderMove::intoEditor(bills, line, ordered);
    m_changes.parts |= Line;
    return read(taken);
}

void PurchaseOnScreen::showGrid()
{
    Loaded<ListedLines<StoredPurchaseLine>> listed = store().listLines(header.purchaseId());
    if (!read(listed))
        return;
    m_listed = std::move(*listed);
    // The totals from the lines held, as numbers: the grid's cells are only
    // ever written, never read back.
    const QList<double> &figures = m_listed.totals.first().figures;
    totals.totalQuantity = figures.first();
    totals.grandTotal = figures.last();
    m_changes.parts |= Grid;
    m_changes.texts.append(
        {QStringLiteral("LblTotQty"), Numbers::numberText(totals.totalQuantity)});
    m_changes.texts.append(
        {QStringLiteral("LblGrandTotal"), Numbers::numberText(totals.grandTotal)});
    // A bill without lines pays nothing, whatever discount or charges the
    // boxes keep from the bill before (New Purchase leaves them there).
    if (m_listed.lines.empty()) {
        totals.netPayable = 0;
        m_changes.figures.append({QStringLiteral("TxtNetPayable"), totals.netPayable});
        return;
    }
    // Every refill works the totals out again, so the net payable shown and
    // saved always holds the discount, tax and charges.
    grCalculation();
}

void PurchaseOnScreen::grCalculation()
{
    if (!read(service().GrCalculation(totals, header.billTaxType, percentActive, amountActive)))
        return;
    // The box being typed in keeps its text; the other of the pair follows.
    if (percentActive)
        m_changes.figures.append({QStringLiteral("TxtTotalDiscount"), totals.discountAmount});
    if (amountActive)
        m_changes.figures.append({QStringLiteral("TxtDiscount"), totals.discountPercent});
    m_changes.figures.append({QStringLiteral("TxtNetPayable"), totals.netPayable});
}

void PurchaseOnScreen::idTyped()
{
    reopen(store().openByPurchaseId(header.purchaseId()), false);
}

void PurchaseOnScreen::invoiceLeft()
{
    reopen(store().openByInvoice(header.supplier, header.invoiceNo, header.purchaseId()),
                  true);
}

void PurchaseOnScreen::openByPurchaseId(qint64 pid, bool readOnly)
{
    m_headerLocked = m_headerLocked || readOnly;
    m_changes.enabled.append({QStringLiteral("FramP"), !m_headerLocked});
    reopen(store().openByPurchaseId(pid), true);
}

void PurchaseOnScreen::openByInvoice(const QString &supplier, const QString &invoiceNo,
                                     bool readOnly)
{
    m_headerLocked = m_headerLocked || readOnly;
    m_changes.enabled.append({QStringLiteral("FramP"), !m_headerLocked});
    header.supplier = supplier;
    header.invoiceNo = invoiceNo;
    m_changes.parts |= Header;
    reopen(store().openByInvoice(supplier, invoiceNo, header.purchaseId()), true);
}

void PurchaseOnScreen::reopen(const Loaded<ReopenedPurchase> &purchase, bool withTotals)
{
    if (!read(purchase))
        return;
    const PurchaseHeader &stored = purchase->header;
    // A line picked from another bill is no longer on screen: the editor
    // keeps what it holds, but only as a new line of this bill.
    if (line.picked && line.picked->slip != stored.purchaseId()) {
        line.picked.reset();
        showMode();
    }
    // Typing in the id box keeps what was typed; a reopen shows the id.
    if (stored.purchaseId() != header.purchaseId())
        header.pid = stored.pid;
    if (purchase->found) {
        header.supplier = stored.supplier;
        header.date = stored.date;
    }
    m_changes.parts |= Header;
    // The godown stays the first one of the list, whatever the row says. An
    // order found puts its supplier in; a saved purchase's own comes after.
    lookUpOrder(purchase->found ? stored.orderNo : QString(), false);
    if (withTotals) {
        if (purchase->saved) {
            header.supplier = stored.supplier;
            header.invoiceNo = stored.invoiceNo;
        }
        header.billTaxType = stored.billTaxType;
        totals = purchase->totals;
        // A purchase never saved has nothing typed under its grid.
        m_typedTotalsShown = purchase->saved;
        m_changes.parts |= Totals;
    }
    showGrid();
    m_changes.stored = true;
}

void PurchaseOnScreen::setOrderNumber(const QString &orderNo)
{
    lookUpOrder(orderNo, false);
}

void PurchaseOnScreen::showOrderAgain()
{
    lookUpOrder(header.orderNo, true);
}

void PurchaseOnScreen::lookUpOrder(const QString &orderNo, bool again)
{
    // Whatever the order box holds is the purchase's order number; a number
    // the box already holds looks nothing up.
    header.orderNo = orderNo;
    if (!again && orderNo == m_orderLookedUp)
        return;
    m_orderLookedUp = orderNo;
    const Loaded<std::optional<PurchaseOrder>> order =
        PurchaseOrders(m_db).order(orderNo, PurchaseOrders::LineOrder::ByItemCode);
    if (!read(order))
        return;
    // Read again, an order no longer stored leaves the frame as it was.
    if (again && !order->has_value())
        return;
    m_order = *order;
    m_changes.parts |= Order;
    if (m_order) {
        header.supplier = m_order->supplier;
        m_changes.parts |= Header;
    }
}

QList<QLatin1String> PurchaseOnScreen::valuesTaken()
{
    return {OpenValue::PurchaseId, OpenValue::PurchaseSupplier, OpenValue::PurchaseInvoice,
            OpenValue::PurchaseOrder, OpenValue::ReadOnly};
}

bool PurchaseOnScreen::opensPurchase(const QVariantMap &values)
{
    return values.contains(OpenValue::PurchaseId) || values.contains(OpenValue::PurchaseInvoice);
}

void PurchaseOnScreen::openWith(const QVariantMap &values)
{
    if (values.contains(OpenValue::PurchaseOrder))
        m_pickedOrder = values.value(OpenValue::PurchaseOrder).toString().trimmed();
    const bool readOnly = values.value(OpenValue::ReadOnly).toBool();
    if (values.contains(OpenValue::PurchaseId))
        openByPurchaseId(values.value(OpenValue::PurchaseId).toLongLong(), readOnly);
    else if (values.contains(OpenValue::PurchaseInvoice))
        openByInvoice(values.value(OpenValue::PurchaseSupplier).toString(),
                      values.value(OpenValue::PurchaseInvoice).toString(), readOnly);
}

ActionResult PurchaseOnScreen::save(const QString &user, bool told)
{
    const ActionResult result = store().save(header, totals, user);
    if (result.done) {
        m_changes.stored = true;
        m_linesUnsaved = 0;
        if (told)
            m_changes.enabled.append({QStringLiteral("cmdSave"), false});
    }
    return result;
}

QString PurchaseOnScreen::closeQuestion(const QString &question) const
{
    // A purchase is in the books from its first line: leaving it unsaved
    // loses only what was typed since, and the clerk is told where it stays.
    const qint64 shown = header.purchaseId();
    if (m_linesUnsaved == 0 || m_linesUnsaved != shown || m_listed.lines.empty())
        return question;
    return QStringLiteral("Purchase %1 is not saved; it stays as its lines left it,"
                          " in the books and the reports.\n%2")
        .arg(header.pid.trimmed(), question);
}
