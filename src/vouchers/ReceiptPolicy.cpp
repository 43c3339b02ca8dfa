/*
 * Builds the policies of the two receipt windows, one on top of the other. receipt() takes the
 * register's facts for its kind and adds accounts, posting side and wording; billReceipt() copies
 * that result and replaces the window name, most captions and the listings. A change to the
 * accounts or the side in the first therefore reaches both windows.
 */
#include "vouchers/VoucherPolicy.h"

VoucherPolicy VoucherPolicy::receipt()
{
    VoucherPolicy p = ofKind(DocumentKinds::Id::Receipt);
    p.windowName = QStringLiteral("FrmReceiptS");
    p.firstAccounts = AccountGroups::customers();
    p.secondAccounts = AccountGroups::cashAndBank();
    // The customer is credited, the receiving account debited.
    p.firstDebited = false;
    // The second account gains money here, so no save has to ask after its balance, as a payment
    // does.
    p.balanceQuestion = BalanceQuestion::None;
    p.windowCaption = QStringLiteral("Payment Receipt");
    p.titleLabel = QStringLiteral("Receipt Voucher ");
    p.numberLabel = QStringLiteral("Receipt No. :");
    p.firstLabel = QStringLiteral("Customer &Name");
    p.amountLabel = QStringLiteral("&Rec. Amt. (Rs.)");
    p.secondLabel = QStringLiteral("Rec. &Account");
    p.secondAmountLabel = QStringLiteral("Rec Amt. (Rs.)");
    p.narrationLabel = QStringLiteral("Note");
    p.dateLabel = QStringLiteral("&Date : ");
    p.deleteCaption = QStringLiteral("Delete");
    p.numberMissing = QStringLiteral("Please enter Voucher no.");
    p.overwriteQuestion =
        QStringLiteral("A Cheque already exist with this Cheque no. Want to update that one");
    // Five captions, a serial first, because plainListing stays false here.
    p.dayListCaptions = {QStringLiteral("Sr."), QStringLiteral("Receipt No"),
                         QStringLiteral("Account Name"), QStringLiteral("Debit (Rs.)"),
                         QStringLiteral("Narration")};
    p.accountListCaptions = {QStringLiteral("SR. "), QStringLiteral(" Receipt No"),
                             QStringLiteral("Date"), QStringLiteral("Debit (Rs.)"),
                             QStringLiteral("Narration")};
    return p;
}

VoucherPolicy VoucherPolicy::billReceipt()
{
    // Whatever is not replaced below stays as receipt() set it, such as titleLabel and
    // overwriteQuestion.
    VoucherPolicy p = receipt();
    // Both policies carry the same posting type, so this name is what tells their windows apart.
    p.windowName = QStringLiteral("frmReceipt");
    p.windowCaption = QStringLiteral("Receipt");
    p.numberLabel = QStringLiteral("&Voucher No.");
    p.firstLabel = QStringLiteral("Creditor &Name");
    p.amountLabel = QStringLiteral("Amount (Rs.)");
    p.secondLabel = QStringLiteral("Debit &Name");
    p.secondAmountLabel = QStringLiteral("&Debit (Rs.)");
    p.narrationLabel = QStringLiteral("Narration");
    p.dateLabel = QStringLiteral("Date");
    p.deleteCaption = QStringLiteral("&Delete");
    p.numberMissing = QStringLiteral("Please enter Cheque no.");
    // Four plain columns (number, account or date, amount, note), no row
    // number and no total; each save confirmed once committed.
    p.plainListing = true;
    // These must change together with plainListing: the five captions copied from receipt() would
    // not fit four columns.
    p.dayListCaptions = {QStringLiteral("Cheque No"), QStringLiteral("Account Name"),
                         QStringLiteral("Credit (Rs.)"), QStringLiteral("Narration")};
    p.accountListCaptions = {QStringLiteral("Cheque No"), QStringLiteral("Date"),
                             QStringLiteral("Credit (Rs.)"), QStringLiteral("Narration")};
    // receipt() leaves this empty, so of the two only this window confirms a save.
    p.savedMessage = QStringLiteral("Receipt Saved!");
    return p;
}
