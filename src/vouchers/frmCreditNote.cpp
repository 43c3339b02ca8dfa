#include "vouchers/frmCreditNote.h"

frmCreditNote::frmCreditNote(AppState &state, QWidget *parent)
    : VoucherWindow(state, VoucherPolicy::creditNote(),
                    {.plain = true,
                     .escapeCloses = {QStringLiteral("Grid")},
                     .loadSecondAccount = false,
                     .updateState = false,
                     .deleteKeepsSecond = true},
                    parent)
{
    layOutPlain(9720, 6885);
}
