/*
 * Sets up the contra voucher as a plain VoucherWindow with its own options, fixed size and layout.
 */
#include "vouchers/frmContra.h"

#include "widgets/WindowHelpers.h"

#include <QVBoxLayout>

namespace {

VoucherWindowOptions options()
{
    VoucherWindowOptions o;
    o.plain = true;
    // DTPDate is not listed, so Esc leaves the window open from the date.
    o.escapeCloses = {QStringLiteral("TxtAmount"), QStringLiteral("Grid")};
    o.saveEmptiesFirst = true;
    o.deleteKeepsSecond = true;
    return o;
}

} // namespace

frmContra::frmContra(AppState &state, QWidget *parent)
    : VoucherWindow(state, VoucherPolicy::contra(), options(), parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(entryColumn());
    setFixedToolWindow(this, 9735, 6945);
    focusDate();
}
