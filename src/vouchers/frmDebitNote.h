#pragma once

#include "vouchers/VoucherWindow.h"

// "Debit Note": a debtor or creditor debited against any account; a cheque
// for the party is offered once the note is saved.
class frmDebitNote : public VoucherWindow
{
    Q_OBJECT

public:
    explicit frmDebitNote(AppState &state, QWidget *parent = nullptr);
};
