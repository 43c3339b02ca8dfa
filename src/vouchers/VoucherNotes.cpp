/*
 * Builds four policies in two layers: plainVoucher fills in what they share, then each function
 * sets its accounts, its balance and amount rules and its messages, with listingCaptions heading
 * both listings. A field no layer sets keeps the default from VoucherPolicy, so changing a default
 * there can change these vouchers too.
 */
#include "vouchers/VoucherPolicy.h"

// The contra, the journal and the two notes: the same design, posted between
// two accounts the user picks, with four plain listing columns.

namespace {

VoucherPolicy plainVoucher(DocumentKinds::Id kind, const QString &windowName,
                           const QString &caption, const QString &title)
{
    // Has to come first: it makes the policy that the lines below fill in.
    VoucherPolicy p = VoucherPolicy::ofKind(kind);
    p.windowName = windowName;
    p.windowCaption = caption;
    p.titleLabel = title;
    p.numberLabel = QStringLiteral("&Voucher No.");
    p.firstLabel = QStringLiteral("Debitor &Name");
    p.secondLabel = QStringLiteral("Creditor &Name");
    p.narrationLabel = QStringLiteral("Narration");
    p.numberMissing = QStringLiteral("Please enter Cheque no.");
    p.overwriteQuestion =
        QStringLiteral("A Cheque already exist with this Cheque no. Want to update that one");
    // Goes with the four headings listingCaptions writes; a serial heading would need this false.
    p.plainListing = true;
    return p;
}

// The listings differ in their second column: a day's list names the account, an account's list
// gives the date. The amount headings are passed separately because they need not be the same
// text.
void listingCaptions(VoucherPolicy &p, const QString &number, const QString &dayAmount,
                     const QString &accountAmount)
{
    p.dayListCaptions = {number, QStringLiteral("Account Name"), dayAmount,
                         QStringLiteral("Narration")};
    p.accountListCaptions = {number, QStringLiteral("Date"), accountAmount,
                             QStringLiteral("Narration")};
}

} // namespace

VoucherPolicy VoucherPolicy::contra()
{
    VoucherPolicy p = plainVoucher(DocumentKinds::Id::Contra, QStringLiteral("frmContra"),
                                   QStringLiteral("Contra"), QStringLiteral("Contra Voucher "));
    p.firstAccounts = AccountGroups::cashAndBank();
    p.secondAccounts = AccountGroups::cashAndBank();
    // With firstDebited left true the second account is credited, so it is the one the money
    // leaves.
    p.balanceQuestion = BalanceQuestion::SecondAccount;
    p.balanceWord = QStringLiteral("Balance");
    p.balanceFromPostingsOnly = true;
    // The copy of the amount is not compared: 500 typed posts 500 on both sides.
    p.amountsMustAgree = false;
    p.savedMessage = QStringLiteral("Contra Saved!");
    listingCaptions(p, QStringLiteral("Cheque No"), QStringLiteral("Debit (Rs.) "),
                    QStringLiteral("Debit (Rs.)"));
    return p;
}

VoucherPolicy VoucherPolicy::journal()
{
    VoucherPolicy p = plainVoucher(DocumentKinds::Id::Journal, QStringLiteral("frmJournal"),
                                   QStringLiteral("Journal"), QStringLiteral("Journal Voucher "));
    // Both lists offer the same accounts. The balance question stays None and amountsMustAgree
    // stays true, so a save asks after no balance but needs the copy to equal the amount.
    p.firstAccounts = AccountGroups::everyAccount();
    p.secondAccounts = AccountGroups::everyAccount();
    p.savedMessage = QStringLiteral("Journal Saved!");
    listingCaptions(p, QStringLiteral("Voucher No"), QStringLiteral("Debit (Rs.)"),
                    QStringLiteral("Debit (Rs.)"));
    return p;
}

VoucherPolicy VoucherPolicy::debitNote()
{
    VoucherPolicy p = plainVoucher(DocumentKinds::Id::DebitNote, QStringLiteral("frmDebitNote"),
                                   QStringLiteral("Debit Note"), QStringLiteral("Debit Note"));
    p.firstAccounts = AccountGroups::debtorsAndCreditors();
    p.secondAccounts = AccountGroups::everyAccount();
    // The second account is credited here and may be of any group, yet its balance is still asked
    // about.
    p.balanceQuestion = BalanceQuestion::SecondAccount;
    p.balanceFromPostingsOnly = true;
    // This text already tells the user the voucher is saved, so savedMessage stays empty; setting
    // both would announce it twice.
    p.printQuestion = QStringLiteral("Information Saved!") + QLatin1Char('\n')
                      + QStringLiteral("Want to Print Cheque??");
    listingCaptions(p, QStringLiteral("Cheque No"), QStringLiteral("Debit (Rs.)"),
                    QStringLiteral("Debit (Rs.)"));
    return p;
}

VoucherPolicy VoucherPolicy::creditNote()
{
    VoucherPolicy p = plainVoucher(DocumentKinds::Id::CreditNote, QStringLiteral("frmCreditNote"),
                                   QStringLiteral("Credit Note"), QStringLiteral("Credit Note"));
    p.firstAccounts = AccountGroups::debtorsAndCreditors();
    p.secondAccounts = AccountGroups::everyAccount();
    // Reverses the debit note: a note of 200 credits the party 200 and debits the second account
    // 200.
    p.firstDebited = false;
    p.amountsMustAgree = false;
    // The other three leave this false; here even saving the voucher that was loaded asks first.
    p.alwaysAskOverwrite = true;
    p.savedMessage = QStringLiteral("Credit Note Saved!");
    listingCaptions(p, QStringLiteral("Cheque No"), QStringLiteral("Credit (Rs.)"),
                    QStringLiteral("Credit (Rs.)"));
    return p;
}
