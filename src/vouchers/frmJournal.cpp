#include "vouchers/frmJournal.h"

frmJournal::frmJournal(AppState &state, QWidget *parent)
    : VoucherWindow(state, VoucherPolicy::journal(),
                    {.plain = true,
                     .escapeCloses = {QStringLiteral("TxtRecieptNo"), QStringLiteral("CmbCustomer"),
                                      QStringLiteral("CmbCustomerCr"), QStringLiteral("TxtAmount"),
                                      QStringLiteral("TxtRemarks"), QStringLiteral("Grid")},
                     .loadWithoutCriterion = false,
                     .saveEmptiesFirst = true,
                     .deleteKeepsSecond = true},
                    parent)
{
    layOutPlain(9750, 7050);
}
