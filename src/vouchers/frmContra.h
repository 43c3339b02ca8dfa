#pragma once

#include "vouchers/VoucherWindow.h"

// "Contra": money moved from one cash or bank account (credited) to another
// (debited). Opened from the ledgers and reports by the day of a voucher.
class frmContra : public VoucherWindow
{
    Q_OBJECT

public:
    explicit frmContra(AppState &state, QWidget *parent = nullptr);
};
