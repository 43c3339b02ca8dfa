/*
 * Sets up the journal voucher as a plain VoucherWindow with its own options, fixed size and
 * layout.
 */
#include "vouchers/frmJournal.h"

#include "widgets/WindowHelpers.h"

#include <QVBoxLayout>

namespace {

VoucherWindowOptions options()
{
    VoucherWindowOptions o;
    o.plain = true;
    // These are object names, matched as text. DTPDate is left out, so Esc does not close from the
    // date, where the focus starts.
    o.escapeCloses = {QStringLiteral("TxtRecieptNo"), QStringLiteral("CmbCustomer"),
                      QStringLiteral("CmbCustomerCr"), QStringLiteral("TxtAmount"),
                      QStringLiteral("TxtRemarks"), QStringLiteral("Grid")};
    o.loadWithoutCriterion = false;
    o.saveEmptiesFirst = true;
    o.deleteKeepsSecond = true;
    return o;
}

} // namespace

frmJournal::frmJournal(AppState &state, QWidget *parent)
    : VoucherWindow(state, VoucherPolicy::journal(), options(), parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(entryColumn());
    setFixedToolWindow(this, 9750, 7050);
    focusDate();
}
