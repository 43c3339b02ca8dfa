/*
 * Checks a cheque before building its report, so a refused one shows its message and leaves the
 * preview alone.
 */
#include "vouchers/ChequePreview.h"

#include "widgets/ReportPreview.h"
#include "widgets/WindowHelpers.h"

void ChequePreview::show(QWidget *window, const ChequePrint::Cheque &cheque)
{
    const ActionResult checked = ChequePrint::check(cheque);
    if (!checked.done) {
        showResult(window, checked);
        return;
    }
    ReportPreview::reuse(m_preview, ChequePrint::report(cheque), window);
}
