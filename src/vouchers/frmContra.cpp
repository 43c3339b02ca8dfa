#include "vouchers/frmContra.h"

frmContra::frmContra(AppState &state, QWidget *parent)
    : VoucherWindow(state, VoucherPolicy::contra(),
                    {.plain = true,
                     .escapeCloses = {QStringLiteral("TxtAmount"), QStringLiteral("Grid")},
                     .saveEmptiesFirst = true,
                     .deleteKeepsSecond = true},
                    parent)
{
    layOutPlain(9735, 6945);
}
