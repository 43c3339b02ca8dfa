#pragma once

#include "sales/SaleBillWindow.h"

#include <QString>

class QComboBox;

// "-::- Whole Sales Section -::-": the wholesale bill, one bill at a time, on
// the one sale bill service under the wholesale policy, laid out from it.
// The bill (its header, lines, totals and the fields never shown: bill type,
// tax mode, sale order, bill-to, station, mobile, payment) is the SaleBill
// the service fills; the window writes it into its boxes with their signals
// blocked.
//
// Other windows open a stored bill in it by its issue slip, as the values
// SaleSlip and ReadOnly of WindowRegistry::instance().open("FrmSalesH",
// values).
class FrmSalesH : public SaleBillWindow
{
    Q_OBJECT

public:
    explicit FrmSalesH(AppState &state, QWidget *parent = nullptr);

    // The sale order the bill draws on: its customer and its lines, or the
    // frame hidden when SO has no such order.
    void setSaleOrder(const QString &number);
    // The stored bill of an issue slip into the window; `readOnly` turns the
    // slip strip, Add, Delete and Save off until the next New Invoice or
    // opening (SaleBillWindow::setChanging). A slip with no bill empties the
    // grid and keeps the bill type, number and customer.
    void openBySlip(qint64 slip, bool readOnly = false);
    // The issue slip put into TxtBillNo, opened.
    void shoOldBill();

private:
    void buildWindow();
    void printBill() override;
    void PrintInvoice();

    QComboBox *m_customer = nullptr;
};
