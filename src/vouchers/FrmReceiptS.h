#pragma once

#include "vouchers/frmPayment.h"

// "Payment Receipt": money received from a customer into cash or a bank, on
// the voucher design with the customer's statement beside it (sales raise
// the balance, receipts lower it). It saves through the one receipt policy,
// so the receipts of the bills' receipt window are its own too.
class FrmReceiptS : public frmPayment
{
    Q_OBJECT

public:
    explicit FrmReceiptS(AppState &state, QWidget *parent = nullptr);
};
