#pragma once

#include "vouchers/VoucherWindow.h"

// "Journal": any account debited and any other credited with one amount.
class frmJournal : public VoucherWindow
{
    Q_OBJECT

public:
    explicit frmJournal(AppState &state, QWidget *parent = nullptr);
};
