#pragma once

#include "trade/OrderWindow.h"
#include "wholesale/SaleOrderStore.h"

#include <QPointer>

class ReportPreview;

// "-::- Sales Order -::-": what a customer has ordered, item by item, before
// it is billed. The order worked on is the number in the order list; "&Add"
// and "&Delete" write to it at once, and "&Save" prints it. Apart from the
// order window it lists the customers and godowns afresh as they are
// entered, loads an order as its number is chosen, and rates a line by its
// unit.
class FrmSalesOrder : public OrderWindow<SaleOrderStore>
{
    Q_OBJECT

public:
    // Another policy is the sale order with more fields on its lines.
    explicit FrmSalesOrder(AppState &state, QWidget *parent = nullptr,
                           OrderPolicy policy = OrderPolicy::sale());

    // Puts the rate of the chosen unit into the rate box.
    void UnitChange();

protected:
    void entered(QWidget *field) override;

private:
    void opening();
    void newOrder();
    void loadOrder();
    void printOrder();

    QPointer<ReportPreview> m_preview;
};
