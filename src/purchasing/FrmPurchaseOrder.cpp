/*
 * Runs the purchase order window on top of OrderWindow, reading the typed boxes into m_entry and
 * handing that to a PurchaseOrders store. Leaving a box drives most of the flow: Show Items and
 * the supplier propose lines for the grid, while the order number loads a stored order. The two
 * buttons start a new order or store and preview the current one. Handlers that pass m_entry on
 * call readEntry() first, because the store sees the entry and not the boxes.
 */
#include "purchasing/FrmPurchaseOrder.h"

#include "print/CompanyHeader.h"
#include "widgets/PagedCombo.h"
#include "widgets/ReportPreview.h"
#include "purchasing/PurchaseOrderReport.h"

#include <QDateEdit>

using Controls::quietly;

namespace {

// The boxes of the window and the fields of the entry they are kept in.
FieldBindings<PurchaseOrderEntry> bindings()
{
    using E = PurchaseOrderEntry;
    return {{"CmbShowITems", &E::showItems}, {"CmbPurchaseOrder", &E::orderNo},
            {"DTPDate", &E::date}, {"CmbSupplier", &E::supplier}, {"CmbCategory", &E::category},
            {"CmbItemCode", &E::itemCode}, {"LblDetail", &E::detail}, {"CmbUnit", &E::unit},
            {"TxtQty", &E::quantity}, {"TxtRate", &E::rate}, {"TxtTotal", &E::total}};
}

} // namespace

FrmPurchaseOrder::FrmPurchaseOrder(AppState &state, QWidget *parent, OrderPolicy policy)
    : OrderWindow(state, bindings(), parent, std::move(policy))
{
    auto *showItems = box<QComboBox>("CmbShowITems");
    showItems->addItems({QStringLiteral("ALL"), QStringLiteral("Supplier Wise")});
    // Qt makes the first item added to an empty combo current, so the index goes back to -1 and
    // neither choice starts out selected.
    showItems->setCurrentIndex(-1);
    showItems->setEditText(QString());
    // Years of orders: the list reads a page at a time, a number past it
    // is typed.
    PagedCombo::attach(box<QComboBox>("CmbPurchaseOrder"), state.db());
    onClick(QStringLiteral("CmdNewPurchaseOrder"), [this] { newOrder(); });
    onClick(QStringLiteral("CmdPrintR"), [this] { printOrder(); });
    loading();
    box("CmdNewPurchaseOrder")->setFocus();
}

// Shared by the constructor and newOrder(), so it must stay repeatable. A failed read of the
// proposed number skips only that box; the totals are still cleared.
void FrmPurchaseOrder::loading()
{
    PurchaseOrders orders = store();
    box<QDateEdit>("DTPDate")->setDate(QDate::currentDate());
    Controls::fillComboOrShow(box<QComboBox>("CmbSupplier"), orders.suppliers());
    PagedCombo::relist(box<QComboBox>("CmbPurchaseOrder"), orders.orderNumbersQuery());
    const Loaded<QString> proposed = orders.proposedNumber();
    if (readOrShow(proposed))
        quietly(box<QComboBox>("CmbPurchaseOrder"), *proposed);
    clearTotals();
}

void FrmPurchaseOrder::left(QWidget *field)
{
    if (field == box("CmbShowITems")) {
        // Refilled before readEntry(), so the entry takes the category as the refill leaves it.
        Controls::fillComboOrShow(box<QComboBox>("CmbCategory"), store().categories());
        readEntry();
        proposeLines(store().showItemsLeft(m_entry));
    } else if (field == box("CmbSupplier")) {
        readEntry();
        proposeLines(store().supplierLeft(m_entry));
    } else if (field == box("CmbPurchaseOrder")) {
        pickOrder();
    }
}

void FrmPurchaseOrder::proposeLines(const Loaded<std::optional<PurchaseOrderLines>> &shown)
{
    // Suggestions leave the totals below the grid as they are.
    if (readOrShow(shown) && shown->has_value())
        showLines(**shown, false);
}

void FrmPurchaseOrder::newOrder()
{
    // Has to come first: the number and supplier list it sets are replaced below. If the new
    // number cannot be read, those from loading() stay.
    loading();
    PurchaseOrders orders = store();
    const Loaded<QString> number = orders.newOrderNumber();
    if (!readOrShow(number))
        return;
    quietly(box<QComboBox>("CmbPurchaseOrder"), *number);
    Controls::fillComboOrShow(box<QComboBox>("CmbSupplier"), orders.newOrderSuppliers());
    Controls::fillComboOrShow(box<QComboBox>("CmbCategory"), orders.categories());
    // The grid keeps its rows until Show Items is left.
    box("CmbShowITems")->setFocus();
}

void FrmPurchaseOrder::pickOrder()
{
    readEntry();
    const Loaded<std::optional<PurchaseOrder>> order = store().order(m_entry.orderNo);
    if (!readOrShow(order) || !order->has_value())
        return;
    // Only the supplier and date change; showEntry() writes the whole entry back, so the other
    // boxes keep what readEntry() just took from them.
    m_entry.supplier = (*order)->supplier;
    m_entry.date = (*order)->date;
    showEntry();
    // An order without lines leaves the grid as it was.
    if (!(*order)->lines.lines.isEmpty())
        showLines((*order)->lines);
}

void FrmPurchaseOrder::printOrder()
{
    readEntry();
    PurchaseOrders orders = store();
    const ActionResult stored = orders.storeForPrint(m_entry, m_shown.lines);
    if (!stored.done) {
        showResult(this, stored);
        return;
    }
    // Read back after storing, so the report shows the order as stored and not the grid's rows.
    const Loaded<std::optional<PurchaseOrder>> order = orders.order(m_entry.orderNo);
    if (!readOrShow(order) || !order->has_value())
        return;
    ReportPreview::open(PurchaseOrderReport::build(**order, Print::CompanyProfile::of(state())),
                        this);
}
