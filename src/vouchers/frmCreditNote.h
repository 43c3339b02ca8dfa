#pragma once

#include "vouchers/VoucherWindow.h"

// "Credit Note": a debtor or creditor credited against any account. It has
// no update state: a save over a stored note always asks first, and a click
// on a listed note loads it without its other account.
class frmCreditNote : public VoucherWindow
{
    Q_OBJECT

public:
    explicit frmCreditNote(AppState &state, QWidget *parent = nullptr);
};
