/*
 * Sets up the credit note as a plain VoucherWindow with its own options, fixed size and layout.
 */
#include "vouchers/frmCreditNote.h"

#include "widgets/WindowHelpers.h"

#include <QVBoxLayout>

namespace {

VoucherWindowOptions options()
{
    VoucherWindowOptions o;
    o.plain = true;
    o.escapeCloses = {QStringLiteral("Grid")};
    o.loadSecondAccount = false;
    o.updateState = false;
    // saveEmptiesFirst stays false, so unlike in the contra window a save keeps the first account.
    o.deleteKeepsSecond = true;
    return o;
}

} // namespace

frmCreditNote::frmCreditNote(AppState &state, QWidget *parent)
    : VoucherWindow(state, VoucherPolicy::creditNote(), options(), parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(entryColumn());
    setFixedToolWindow(this, 9720, 6885);
    focusDate();
}
