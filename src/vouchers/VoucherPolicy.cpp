/*
 * Gives each policy its start, lists them all and words the payment. A voucher's function calls
 * ofKind for the register's facts and then sets the rest; all() runs those functions and returns
 * fresh copies, so altering one changes no other.
 */
#include "vouchers/VoucherPolicy.h"

VoucherPolicy VoucherPolicy::ofKind(DocumentKinds::Id id)
{
    const DocumentKinds::Kind &kind = DocumentKinds::of(id);
    VoucherPolicy p;
    p.kind = id;
    p.table = kind.header().name;
    p.partyColumn = kind.named.party;
    p.postingType = kind.posting.type;
    return p;
}

std::vector<VoucherPolicy> VoucherPolicy::all()
{
    // The order matters: swapping the two receipts would make VoucherOpenings send receipts to
    // "FrmReceiptS". A policy left out of this list is not found by its posting type.
    return {payment(), billReceipt(), receipt(), contra(), journal(), debitNote(), creditNote()};
}

VoucherPolicy VoucherPolicy::payment()
{
    VoucherPolicy p = ofKind(DocumentKinds::Id::Payment);
    p.windowName = QStringLiteral("frmPayment");
    p.firstAccounts = AccountGroups::suppliers();
    p.secondAccounts = AccountGroups::cashAndBank();
    // Paying 500 debits the supplier 500 and credits the cash or bank account 500.
    p.firstDebited = true;
    // The balance word and the way of counting keep their defaults, unlike the contra's.
    p.balanceQuestion = BalanceQuestion::SecondAccount;
    p.windowCaption = QStringLiteral("Payment");
    p.titleLabel = QStringLiteral("Payment Voucher ");
    p.numberLabel = QStringLiteral("&Voucher No. : ");
    p.firstLabel = QStringLiteral("Pay to &Name");
    p.amountLabel = QStringLiteral("&Pay Amt. (Rs.)");
    p.secondLabel = QStringLiteral("Pay from &Account");
    p.secondAmountLabel = QStringLiteral("Amt (Rs.)");
    p.narrationLabel = QStringLiteral("Note");
    p.numberMissing = QStringLiteral("Please enter Voucher no.");
    p.overwriteQuestion =
        QStringLiteral("A Cheque already exist with this Cheque no. Want to update that one");
    p.dayListCaptions = {QStringLiteral("Sr."), QStringLiteral("Voucher No"),
                         QStringLiteral("Account Name"), QStringLiteral("Pay Amt. (Rs.)"),
                         QStringLiteral("Note")};
    p.accountListCaptions = {QStringLiteral("SR. "), QStringLiteral(" Voucher No"),
                             QStringLiteral("Date"), QStringLiteral("Pay. Amt (Rs.)"),
                             QStringLiteral("Note")};
    return p;
}
