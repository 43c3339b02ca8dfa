#include "vouchers/ChequePrint.h"

#include "core/AmountInWords.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "vouchers/VoucherStore.h"

#include <QPageSize>

namespace {

// The texts' places on the leaf, in twips from its top-left corner; each is
// one line of 285 twips.
constexpr qreal kLineHeight = 285;
const QRectF kDate(8352, 144, 1290, kLineHeight);
const QRectF kPayee(1152, 864, 4320, kLineHeight);
const QRectF kWords(1152, 1440, 6045, kLineHeight);
const QRectF kFigures(8064, 1872, 1305, kLineHeight);
constexpr qreal kSectionHeight = 2877;

} // namespace

ActionResult ChequePrint::check(const Cheque &cheque)
{
    if (cheque.payee.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Select Customer Name!"),
                                     QStringLiteral("CmbCustomer"), MessageKind::Plain);
    // Below one rupee the words would read "Amount Not Greater Than Zero".
    if (!(VoucherStore::amountOf(cheque.amount) >= 1))
        return ActionResult::refused(QStringLiteral("Please Enter Valid Amount!"),
                                     QStringLiteral("TxtAmount"));
    return ActionResult::succeeded();
}

Print::Report ChequePrint::report(const Cheque &cheque)
{
    Print::Report report(QStringLiteral("-::- Cheque Payment -::-"));
    report.setPage(QPageSize(QSizeF(8, 3.5), QPageSize::Inch, QStringLiteral("Cheque")));
    report.setMargins(QMarginsF(0, 0, 0, 0));
    const QFont text = Print::font(QStringLiteral("Arial"), 11.25);
    const double amount = VoucherStore::amountOf(cheque.amount);
    Print::Band &leaf = report.addBand();
    leaf.setHeight(kSectionHeight);
    leaf.addText(kDate, cheque.date.toString(QStringLiteral("dd/MM/yyyy")), text);
    leaf.addText(kPayee, cheque.payee, text);
    // Long words wrap onto the leaf's second line rather than being cut.
    leaf.addText(kWords, AmountInWords(amount), text).grows = true;
    leaf.addText(kFigures, Numbers::numberText(amount),
                 Print::font(QStringLiteral("Arial"), 12, true));
    return report;
}
