#include "purchasing/PurchaseOnScreen.h"

#include "core/Numbers.h"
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

unsigned PurchaseOnScreen::takeChanged()
{
    return std::exchange(m_changed, 0u);
}

QStringList PurchaseOnScreen::takeFailures()
{
    return std::exchange(m_failures, {});
}

bool PurchaseOnScreen::read(const ReadFailure &failure, bool ok)
{
    if (!ok)
        m_failures.append(failure.message());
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
    m_balance.reset();
    m_changed |= Header | Balance;
    const Loaded<PurchaseBillService::NewPurchase> next = service().newPurchase();
    if (read(next) && !next->manual && !next->pid.isEmpty()) {
        header.pid = next->pid;
        idTyped();
    }
}

void PurchaseOnScreen::supplierPicked()
{
    const Loaded<PurchaseBillService::SupplierFacts> facts = service().chooseSupplier(header.supplier);
    if (!read(facts))
        return;
    m_balance = QStringLiteral("Balance: ")
                + (facts->balance ? Numbers::numberText(*facts->balance) : QString());
    m_changed |= Balance;
    // The supplier's usual discount goes into the line being entered.
    if (sameFigure(line.discountPercent, facts->discount))
        return;
    line.discountPercent = facts->discount;
    m_changed |= Line;
    calculation();
}

void PurchaseOnScreen::calculation()
{
    if (read(service().Calculation(line)))
        m_changed |= Line;
}

void PurchaseOnScreen::blank()
{
    line.blank();
    m_changed |= Line | Mode;
}

bool PurchaseOnScreen::pickItem(const QVariantList &fields)
{
    const Done picked = service().pick(line, fields, m_today);
    m_changed |= Line;
    return read(picked);
}

bool PurchaseOnScreen::pickLine(std::size_t row)
{
    const Loaded<bool> found = store().pickLine(header, m_listed.lines.at(row), line);
    if (!read(found))
        return false;
    if (!*found) {
        blank();
        return false;
    }
    m_changed |= Line | Mode;
    return true;
}

ActionResult PurchaseOnScreen::addLine()
{
    return store().addLine(header, line);
}

ActionResult PurchaseOnScreen::deleteLine(const PurchaseBillStore::Ask &ask)
{
    const bool hadPid = !header.pid.isEmpty();
    const ActionResult result = store().deleteLine(header, line, ask);
    if (hadPid && header.pid.isEmpty()) {
        // The emptied purchase id went with its last line, and its order.
        m_changed |= Header;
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
}

void PurchaseOnScreen::startOrderLine()
{
    line.picked.reset();
    m_changed |= Mode;
}

bool PurchaseOnScreen::takeOrderLine(const PurchaseOrderLine &ordered)
{
    PurchaseBillService bills = service();
    const Done taken = PurchaseOrderMove::intoEditor(bills, line, ordered);
    m_changed |= Line;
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
    m_changed |= Grid;
    // Every refill works the totals out again, so the net payable shown and
    // saved always holds the discount, tax and charges.
    grCalculation();
}

void PurchaseOnScreen::grCalculation()
{
    if (read(service().GrCalculation(totals, header.billTaxType, percentActive, amountActive)))
        m_changed |= WorkedTotals;
}

bool PurchaseOnScreen::idTyped()
{
    return reopen(store().openByPurchaseId(header.purchaseId()), false);
}

bool PurchaseOnScreen::invoiceLeft()
{
    return reopen(store().openByInvoice(header.supplier, header.invoiceNo, header.purchaseId()),
                  true);
}

bool PurchaseOnScreen::openByPurchaseId(qint64 pid, bool readOnly)
{
    m_headerLocked = m_headerLocked || readOnly;
    m_changed |= Header;
    return reopen(store().openByPurchaseId(pid), true);
}

bool PurchaseOnScreen::openByInvoice(const QString &supplier, const QString &invoiceNo,
                                     bool readOnly)
{
    m_headerLocked = m_headerLocked || readOnly;
    header.supplier = supplier;
    header.invoiceNo = invoiceNo;
    m_changed |= Header;
    return reopen(store().openByInvoice(supplier, invoiceNo, header.purchaseId()), true);
}

bool PurchaseOnScreen::reopen(const Loaded<ReopenedPurchase> &purchase, bool withTotals)
{
    if (!read(purchase))
        return false;
    const PurchaseHeader &stored = purchase->header;
    // A line picked from another bill is no longer on screen: the editor
    // keeps what it holds, but only as a new line of this bill.
    if (line.picked && line.picked->slip != stored.purchaseId()) {
        line.picked.reset();
        m_changed |= Mode;
    }
    // Typing in the id box keeps what was typed; a reopen shows the id.
    if (stored.purchaseId() != header.purchaseId())
        header.pid = stored.pid;
    if (purchase->found) {
        header.supplier = stored.supplier;
        header.date = stored.date;
    }
    m_changed |= Header;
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
        m_changed |= Totals;
    }
    showGrid();
    return true;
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
    m_changed |= Order;
    if (m_order) {
        header.supplier = m_order->supplier;
        m_changed |= Header;
    }
}

ActionResult PurchaseOnScreen::save(const QString &user)
{
    return store().save(header, totals, user);
}
