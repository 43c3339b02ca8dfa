/*
 * Sets up the debit note as a plain VoucherWindow with its own options, fixed size and layout.
 */
#include "vouchers/frmDebitNote.h"

#include "widgets/WindowHelpers.h"

#include <QVBoxLayout>

namespace {

VoucherWindowOptions options()
{
    VoucherWindowOptions o;
    o.plain = true;
    o.escapeCloses = {QStringLiteral("TxtAmount"), QStringLiteral("Grid")};
    o.loadWithoutCriterion = false;
    // The next note starts at its number instead of the date, which is the default.
    o.focusAfterSave = QStringLiteral("TxtRecieptNo");
    return o;
}

} // namespace

frmDebitNote::frmDebitNote(AppState &state, QWidget *parent)
    : VoucherWindow(state, VoucherPolicy::debitNote(), options(), parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(entryColumn());
    setFixedToolWindow(this, 9810, 6870);
    focusDate();
}
