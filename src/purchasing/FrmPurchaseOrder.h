#pragma once

#include "purchasing/PurchaseOrders.h"
#include "trade/OrderWindow.h"

// "-::- Purchase Order -::-": what is to be bought from a supplier, item by
// item. A new order starts with the items below their reorder level as its
// proposed lines; "&Add" and "&Delete" write to the order at once, the first
// of them storing the order with the lines the grid shows. Apart from the
// order window it proposes those lines as Show Items or the supplier is
// left, loads an order as its number is left, and prints the order.
class FrmPurchaseOrder : public OrderWindow<PurchaseOrders>
{
    Q_OBJECT

public:
    // Another policy is the purchase order with more fields on its lines.
    explicit FrmPurchaseOrder(AppState &state, QWidget *parent = nullptr,
                              OrderPolicy policy = OrderPolicy::purchase());

    // What the grid shows: a stored order's lines or the suggestions.
    const QList<PurchaseOrderLine> &shownLines() const { return m_shown.lines; }

protected:
    void left(QWidget *field) override;

private:
    void loading();
    void newOrder();
    void pickOrder();
    void proposeLines(const Loaded<std::optional<PurchaseOrderLines>> &shown);
    void printOrder();
};
