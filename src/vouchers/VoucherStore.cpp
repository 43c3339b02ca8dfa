/*
 * Reads, checks and writes the vouchers of one kind, with the table, the party column and the
 * wording taken from m_policy. A voucher is one row in that table, which names the first account,
 * and a pair of postings in AccountLedger, from which load() gets the second account back. save()
 * starts with check() and replaces row and postings inside one Save, while balanceQuestion() and
 * overwriteQuestion() only hand back a text: the caller has to ask it before calling save(). Typed
 * numbers go through voucherNumber() and amounts through amountOf(), so checks, questions and
 * writes work on the same figures.
 */
#include "vouchers/VoucherStore.h"

#include "core/CompanyType.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/RequiredValues.h"
#include "core/Schema.h"

#include <cmath>

namespace {

const QString kChooseAccount = QStringLiteral("Please Select Account from the list...");
const QString kEnterAmount = QStringLiteral("Please Enter Amount...");
const QString kCheckAmount = QStringLiteral("Please Check Amount...");
const QString kSameAccount =
    QStringLiteral("Please Select different Accounts for Debit and Credit...");

// The focus of each refusal, by the boxes' object names.
const QString kNumberBox = QStringLiteral("TxtRecieptNo");
const QString kFirstBox = QStringLiteral("CmbCustomer");
const QString kAmountBox = QStringLiteral("TxtAmount");
const QString kSecondBox = QStringLiteral("CmbCustomerCr");

// The first voucher of an empty table.
constexpr int kFirstNumber = 100000;

} // namespace

// Only a reference to the database is kept, so it must outlive the store.
VoucherStore::VoucherStore(Database &db, VoucherPolicy policy, QString businessMode)
    : m_db(db), m_policy(std::move(policy)), m_businessMode(std::move(businessMode))
{
}

Loaded<QString> VoucherStore::nextNumber()
{
    // max() over an empty table still gives one row holding NULL, so a failed read and an empty
    // table are told apart by ok() and isNull(). With 100041 as the highest number the text is
    // "100042"; gaps left by deleted vouchers are not filled.
    const Scalar highest =
        m_db.scalar(QStringLiteral("SELECT max(ChequeNo) FROM %1").arg(m_policy.table));
    if (!highest.ok())
        return Loaded<QString>::failed(QStringLiteral("The next voucher number could not be read."),
                                       highest.error());
    if (highest.isNull())
        return QString::number(kFirstNumber);
    return QString::number(highest.toLongLong() + 1);
}

int VoucherStore::voucherNumber(const QString &typed)
{
    // The box holds at most 7 characters, so a whole number fits an int.
    const double number = Numbers::leadingNumber(typed);
    // Written as !(number >= 1) so that NaN, for which >= is false, is turned away too. A leading
    // number of 12 gives 12, while 0, 12.5 and 10000000 give 0, which callers take as no number.
    if (!(number >= 1) || number > 9999999 || number != std::floor(number))
        return 0;
    return int(number);
}

// check() tests the rounded figure: 0.004 becomes 0 and is refused like an empty box.
double VoucherStore::amountOf(std::optional<double> typed)
{
    return Numbers::roundHalfEven(NumberRanges::counted(typed), 2);
}

Loaded<QString> VoucherStore::groupOf(const QString &account)
{
    return AccountGroups::groupOf(m_db, account);
}

// The first failing test decides the message and the focus, so the order here is the order in
// which the user is led through the boxes. The accounts are looked up in the database only once
// the tests on the typed values before that have passed.
ActionResult VoucherStore::check(const VoucherEntry &entry)
{
    if (voucherNumber(entry.number) == 0)
        return ActionResult::refused(m_policy.numberMissing, kNumberBox);
    const QString first = entry.firstAccount.trimmed();
    const QString second = entry.secondAccount.trimmed();
    if (first.isEmpty())
        return ActionResult::refused(kChooseAccount, kFirstBox);
    if (!(amountOf(entry.amount) > 0))
        return ActionResult::refused(kEnterAmount, kAmountBox);
    if (const std::optional<ActionResult> refusal = NumberRanges::refusal(
            {entry.amount, NumberRanges::Kind::Amount, kEnterAmount, kAmountBox}))
        return *refusal;
    if (second.isEmpty())
        return ActionResult::refused(kChooseAccount, kSecondBox);
    // Both sides are rounded to two decimals in the same way, so figures equal to the paisa
    // compare equal as doubles. A second amount never copied counts as 0 here and cannot agree,
    // since the amount is already known to be above 0.
    if (m_policy.amountsMustAgree
        && amountOf(entry.amount) != Numbers::roundHalfEven(entry.secondAmount.value_or(0), 2))
        return ActionResult::refused(kCheckAmount, kSecondBox);
    // A posting to an account the ledger does not hold would stand in no
    // group and in no statement.
    for (const auto &[name, box] : {std::pair(first, kFirstBox), std::pair(second, kSecondBox)}) {
        const Loaded<QString> group = groupOf(name);
        if (!group.ok())
            return group.result();
        if (group->isEmpty())
            return ActionResult::refused(kChooseAccount, box);
    }
    if (first.compare(second, Qt::CaseInsensitive) == 0)
        return ActionResult::refused(kSameAccount, kSecondBox);
    return ActionResult::succeeded();
}

// Counts the new amount as money leaving the second account. With 500 in and 200 out in the kept
// totals, of which 100 out belongs to the voucher being saved again, a new amount of 450 gives 500
// - (200 - 100) - 450 = -50, and the question is asked.
Loaded<QString> VoucherStore::balanceQuestion(const VoucherEntry &entry)
{
    if (m_policy.balanceQuestion == VoucherPolicy::BalanceQuestion::None)
        return QString();
    const QString account = entry.secondAccount.trimmed();
    const QString what = QStringLiteral("The balance of %1 could not be read.").arg(account);
    // The account's kept total (one row, however many years it holds), less
    // the account's rows of the voucher this save replaces (found by
    // ixAccountLedgerDocument): saved again, a voucher must not count its own
    // stored amount beside the new one. A retail company's money in is the
    // cash its bills took into the account instead, kept by account.
    const Rows sums = m_db.select(
        QStringLiteral("SELECT (SELECT total(Debit) FROM AccountTotals WHERE AccName = ?1),"
                       " (SELECT total(Credit) FROM AccountTotals WHERE AccName = ?1),"
                       " total(Debit), total(Credit) FROM AccountLedger"
                       " WHERE Type = ?2 AND BillType = ?2 AND BillNo = ?3 AND AccName = ?1"),
        {account, m_policy.postingType, QString::number(voucherNumber(entry.number))});
    // total() gives 0 rather than NULL when no row matches, and an aggregate without GROUP BY
    // gives one row, so first() can be read even for an account with no postings.
    if (!sums.ok())
        return Loaded<QString>::failed(what, sums.error());
    double moneyIn = sums.first().number(0) - sums.first().number(2);
    const double moneyOut = sums.first().number(1) - sums.first().number(3);
    if (!m_policy.balanceFromPostingsOnly
        && companyTypeOf(m_businessMode) == CompanyType::Retail) {
        // Only the money in is replaced; the money out still comes from the totals above, less the
        // stored voucher's own rows.
        const Scalar taken =
            m_db.scalar(QStringLiteral("SELECT total(Payment) FROM SaleTakings WHERE Account = ?"),
                        {account});
        if (!taken.ok())
            return Loaded<QString>::failed(what, taken.error());
        moneyIn = taken.toDouble();
    }
    // Rounding before the comparison removes the remainder that binary fractions leave: 0.3 - 0.1
    // - 0.2 comes out a hair below 0 and would raise the question for a balance of exactly 0.
    const double balance = Numbers::roundHalfEven(moneyIn - moneyOut - amountOf(entry.amount), 2);
    if (!(balance < 0))
        return QString();
    return QStringLiteral(" ") + entry.secondAccount + QLatin1Char(' ') + m_policy.balanceWord
        + QStringLiteral(" is Going Negative ( Rs. ")
        + Numbers::numberText(balance) + QStringLiteral(" ) ") + QLatin1Char('\n')
        + QStringLiteral(" Would You Like to Continue?  ");
}

Loaded<QString> VoucherStore::overwriteQuestion(const VoucherEntry &entry, int loadedNumber)
{
    const int number = voucherNumber(entry.number);
    if (number == 0 || (number == loadedNumber && !m_policy.alwaysAskOverwrite))
        return QString();
    const Scalar stored = m_db.scalar(
        QStringLiteral("SELECT ChequeNo FROM %1 WHERE ChequeNo = ?").arg(m_policy.table), {number});
    if (!stored.ok())
        return Loaded<QString>::failed(QStringLiteral("The stored vouchers could not be read."),
                                       stored.error());
    return stored.hasRow() ? m_policy.overwriteQuestion : QString();
}

ActionResult VoucherStore::save(const VoucherEntry &entry)
{
    // Checked again even when the caller has just done so: the code below relies on a number above
    // 0 and on two different, non-empty accounts.
    const ActionResult checked = check(entry);
    if (!checked.done)
        return checked;
    const int number = voucherNumber(entry.number);
    const double amount = amountOf(entry.amount);
    const QString first = entry.firstAccount.trimmed();
    const QString second = entry.secondAccount.trimmed();

    const DocumentKinds::Kind &kind = DocumentKinds::of(m_policy.kind);
    Save save(m_db, QStringLiteral("The voucher could not be saved."));
    // A voucher saved over stays the document it was.
    const QVariant identity = DocumentKinds::identityOf(save, kind, number).value_or(QVariant());
    // The identity has been read above, because this delete takes the row that holds it; the
    // insert below writes it into the new row. With the two swapped, a voucher saved again would
    // have no identity to carry over.
    DocumentKinds::removeRows(save, kind, number);
    save.exec(QStringLiteral("INSERT INTO %1 (ChequeNo, PayDate, %2, PayAmt, Description, %3)"
                             " VALUES (?, ?, ?, ?, ?, ?)")
                  .arg(m_policy.table, m_policy.partyColumn, Schema::documentIdentity()),
              {number, Dates::toStored(entry.date), first, amount, entry.narration.trimmed(),
               identity});
    const std::optional<Postings::Account> firstAccount = Postings::account(save, first);
    const std::optional<Postings::Account> secondAccount = Postings::account(save, second);
    // The results of the delete and the insert above are not looked at one by one, and the two
    // optionals are dereferenced just below, so this test has to stay between them.
    if (!save.ok())
        return save.failed();
    // The account may have gone from the ledger since the check.
    if (const std::optional<ActionResult> missing = firstMissing({
            {firstAccount->group, kChooseAccount, kFirstBox},
            {secondAccount->group, kChooseAccount, kSecondBox},
        }))
        return *missing;
    // The whole document is replaced by its key, so a changed account or
    // group leaves no row of the old one behind.
    const Postings::Document document = kind.posting.documentOf({}, QString::number(number));
    // With firstDebited an amount of 250 is a debit of 250 on the first account and a credit of
    // 250 on the second; without it the sides change places.
    const Postings::Account &debit = m_policy.firstDebited ? *firstAccount : *secondAccount;
    const Postings::Account &credit = m_policy.firstDebited ? *secondAccount : *firstAccount;
    if (!Postings::replacePair(save, document, entry.date, debit, credit, amount))
        return save.failed();
    // Every earlier return leaves without commit(), so the replacement counts only from here.
    return save.commit(m_policy.savedMessage, QStringLiteral("DTPDate"));
}

ActionResult VoucherStore::remove(const QString &typedNumber)
{
    const int number = voucherNumber(typedNumber);
    if (number == 0)
        return ActionResult::refused(m_policy.numberMissing, kNumberBox);
    // The voucher goes whole, as the register describes it: its rows and its
    // pair, which go by its number even where its row is gone already.
    const DocumentKinds::Kind &kind = DocumentKinds::of(m_policy.kind);
    Save save(m_db, QStringLiteral("The voucher could not be deleted."));
    if (!DocumentKinds::removeRows(save, kind, number)
        || !Postings::remove(save, kind.posting.documentOf({}, QString::number(number))))
        return save.failed();
    return save.commit(QString(), kNumberBox);
}

Loaded<std::optional<StoredVoucher>> VoucherStore::load(int number)
{
    using Result = Loaded<std::optional<StoredVoucher>>;
    const QString what = QStringLiteral("The voucher %1 could not be read.").arg(number);
    // The order of the columns fixes the indexes read below: 1 is the date, 2 the first account, 3
    // the amount and 4 the note.
    const Rows voucher = m_db.select(
        QStringLiteral("SELECT ChequeNo, PayDate, %2, PayAmt, Description FROM %1"
                       " WHERE ChequeNo = ?")
            .arg(m_policy.table, m_policy.partyColumn),
        {number});
    if (!voucher.ok())
        return Result::failed(what, voucher.error());
    if (voucher.isEmpty())
        return Result(std::nullopt);
    const Row row = voucher.first();
    StoredVoucher stored;
    stored.number = number;
    stored.date = Dates::fromStored(row.text(1));
    stored.firstAccount = row.text(2);
    stored.amount = row.number(3);
    stored.narration = row.text(4);
    // The second account is the posting on its own side of the document.
    const QString secondSide = m_policy.firstDebited ? QStringLiteral("Credit")
                                                     : QStringLiteral("Debit");
    const QString firstSide = m_policy.firstDebited ? QStringLiteral("Debit")
                                                    : QStringLiteral("Credit");
    // With firstDebited this reads Credit from a row whose Debit is 0, which is the second
    // account's posting; asking for the other side to be 0 keeps the first account's row out. The
    // lowest rowid is taken if several rows fit.
    const Rows posting = m_db.select(
        QStringLiteral("SELECT AccName, %1 FROM AccountLedger"
                       " WHERE Type = ? AND BillType = ? AND BillNo = ? AND %2 = 0"
                       " ORDER BY rowid LIMIT 1")
            .arg(secondSide, firstSide),
        {m_policy.postingType, m_policy.postingType, QString::number(number)});
    if (!posting.ok())
        return Result::failed(what, posting.error());
    // Without a posting the voucher still loads, with an empty second account and 0 beside it.
    if (!posting.isEmpty()) {
        stored.secondAccount = posting.first().text(0);
        stored.secondAmount = posting.first().number(1);
    }
    return Result(stored);
}

VoucherListing VoucherStore::dayListing(const QDate &day) const
{
    if (m_policy.plainListing)
        return {QStringLiteral("SELECT ChequeNo, %2, PayAmt, Description FROM %1"
                               " WHERE %3 ORDER BY ChequeNo, rowid")
                    .arg(m_policy.table, m_policy.partyColumn,
                         Dates::DayRange::where(QStringLiteral("PayDate"))),
                Dates::dayRange(day).values(),
                m_policy.dayListCaptions};
    // The number is selected twice to hold the place of column 0. Dropping one would move the key
    // and the amount off columns 1 and 3, which the window has fixed for this listing.
    return {QStringLiteral("SELECT ChequeNo, ChequeNo, %2, PayAmt, Description FROM %1"
                           " WHERE %3 ORDER BY ChequeNo, rowid")
                .arg(m_policy.table, m_policy.partyColumn,
                     Dates::DayRange::where(QStringLiteral("PayDate"))),
            Dates::dayRange(day).values(),
            m_policy.dayListCaptions};
}

VoucherListing VoucherStore::accountListing(const QString &account) const
{
    // The plain listing runs upwards by voucher number; the other one runs downwards by date, then
    // by number.
    if (m_policy.plainListing)
        return {QStringLiteral("SELECT ChequeNo, %3, PayAmt, Description FROM %1"
                               " WHERE %2 = ? ORDER BY ChequeNo, rowid")
                    .arg(m_policy.table, m_policy.partyColumn,
                         Dates::displaySql(QStringLiteral("PayDate"))),
                {account.trimmed()},
                m_policy.accountListCaptions};
    return {QStringLiteral("SELECT ChequeNo, ChequeNo, %3, PayAmt, Description FROM %1"
                           " WHERE %2 = ? ORDER BY PayDate DESC, ChequeNo DESC, rowid DESC")
                .arg(m_policy.table, m_policy.partyColumn, Dates::displaySql(QStringLiteral("PayDate"))),
            {account.trimmed()},
            m_policy.accountListCaptions};
}
