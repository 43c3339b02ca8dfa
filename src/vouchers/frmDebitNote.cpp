#include "vouchers/frmDebitNote.h"

frmDebitNote::frmDebitNote(AppState &state, QWidget *parent)
    : VoucherWindow(state, VoucherPolicy::debitNote(),
                    {.plain = true,
                     .escapeCloses = {QStringLiteral("TxtAmount"), QStringLiteral("Grid")},
                     .loadWithoutCriterion = false,
                     .focusAfterSave = QStringLiteral("TxtRecieptNo")},
                    parent)
{
    layOutPlain(9810, 6870);
}
