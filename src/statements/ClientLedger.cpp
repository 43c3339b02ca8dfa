#include "statements/ClientLedger.h"

#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/WorkTable.h"

namespace {

const QString kBlank = QStringLiteral(" ");

// The party's bills of the period (ixIssueSlipsNameDate, then ixSalesSlip),
// each with its lines' amount (ixSaleItemsSlip) and its tax type's percent,
// as the customer ledger reads a bill; oldest first.
QString billsSql()
{
    return QStringLiteral("SELECT S.BillDate, S.BillType, S.\"Transaction\", S.BillNo, %1,"
                          " S.DiscountValue, %2, S.Octroi, S.Payment"
                          " FROM IssueSlips I JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo"
                          " WHERE I.CName = ? AND S.BillDate >= ? AND S.BillDate < ?"
                          " ORDER BY S.BillDate, S.IssueSlipNo")
        .arg(AmountRules::saleBillLinesAmountSql(QStringLiteral("S")),
             AmountRules::saleBillTaxPercentSql(QStringLiteral("S")));
}

// What the party's bills before From leave to pay, each priced as the
// ledger prices a bill (the SQL function ledgerbalance), added up by the
// database in one aggregate. Each bill's balance is to the paisa, so their
// sum rounded to the paisa is their sum added up a bill at a time.
QString earlierBillsSql()
{
    return QStringLiteral("SELECT total(ledgerbalance(%1, S.DiscountValue, %2, S.Octroi,"
                          " S.Payment))"
                          " FROM IssueSlips I JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo"
                          " WHERE I.CName = ? AND S.BillDate < ?")
        .arg(AmountRules::saleBillLinesAmountSql(QStringLiteral("S")),
             AmountRules::saleBillTaxPercentSql(QStringLiteral("S")));
}

// The party's receipts of the period likewise (ixReceiptCustomer), oldest
// first, and what was received before From.
const QString kReceiptsSql = QStringLiteral(
    "SELECT PayDate, Description, ChequeNo, PayAmt FROM Receipt"
    " WHERE Customer = ? AND PayDate >= ? AND PayDate < ? ORDER BY PayDate, ChequeNo");
const QString kEarlierReceiptsSql = QStringLiteral(
    "SELECT total(val(PayAmt)) FROM Receipt WHERE Customer = ? AND PayDate < ?");

// The party's goods returned lower what he owes as a receipt does: the credit
// each bill's returns posted to him (Postings::saleReturnOf, dated by the
// bill's latest return), over his account by day (ixAccountLedgerAccount).
// The party's returns of the period, oldest first, and what was credited
// before From.
const QString kReturnsSql = QStringLiteral(
    "SELECT BillDate, BillNo, Credit - Debit FROM AccountLedger"
    " WHERE AccName = ? AND BillDate >= ? AND BillDate < ? AND Type = ? AND BillType = ?"
    " ORDER BY BillDate, BillNo");
const QString kEarlierReturnsSql = QStringLiteral(
    "SELECT total(Credit - Debit) FROM AccountLedger"
    " WHERE AccName = ? AND BillDate < ? AND Type = ? AND BillType = ?");

const QStringList kColumns = {QStringLiteral("Date"),    QStringLiteral("Particulars"),
                              QStringLiteral("Details"), QStringLiteral("VchNo"),
                              QStringLiteral("Debit"),   QStringLiteral("Credit"),
                              QStringLiteral("srno")};

double amount(const QVariant &value)
{
    return Numbers::leadingNumber(value.toString());
}

double money(double value)
{
    return Numbers::roundHalfEven(value, 2);
}

// Plain decimal text; a nil amount never reads "-0".
QString amountText(double value)
{
    return Numbers::numberText(money(value) + 0.0);
}

QString dayText(const QVariant &stored)
{
    return Dates::display(Dates::fromStored(stored.toString()));
}

// A row of the work table, its amounts as text, a blank where it has none.
QVariantList ledgerRow(const QString &date, const QString &particulars, const QString &details,
                       const QString &number, const QString &debit, const QString &credit,
                       int part)
{
    auto cell = [](const QString &text) { return text.isEmpty() ? kBlank : text; };
    return {date,        cell(particulars), cell(details), cell(number),
            cell(debit), cell(credit),      part};
}

} // namespace

const QString &ClientLedger::rowsSql()
{
    static const QString sql = QStringLiteral(
        "SELECT Date, Particulars, Details, VchNo, Debit, Credit FROM Ledger ORDER BY rowid");
    return sql;
}

const QStringList &ClientLedger::captions()
{
    static const QStringList captions = {
        QStringLiteral("Date"),  QStringLiteral("Particulars"), QStringLiteral("Details"),
        QStringLiteral("Vch. No."), QStringLiteral("Debit"),    QStringLiteral("Credit")};
    return captions;
}

ActionResult ClientLedger::fill(const QString &typedParty, const QDate &from, const QDate &to)
{
    Save save(m_db, QStringLiteral("The client ledger could not be worked out."));
    const QString party = typedParty.trimmed();
    const Dates::DayRange period = Dates::dayRange(from, to);
    // What comes before From is the opening, even when From is after To
    // (the period then lists nothing).
    const Scalar billsBefore = save.scalar(earlierBillsSql(), {party, period.from});
    const Scalar receiptsBefore = save.scalar(kEarlierReceiptsSql, {party, period.from});
    const Postings::Document returnKind = Postings::saleReturnOf({}, {});
    const Scalar returnsBefore = save.scalar(
        kEarlierReturnsSql, {party, period.from, returnKind.type, returnKind.billType});
    if (!save.ok())
        return save.failed();
    const double earlierBills = money(billsBefore.toDouble());
    // What he paid and what he gave back both stand on the credit side.
    const double earlierReceipts =
        money(money(receiptsBefore.toDouble()) + money(returnsBefore.toDouble()));

    // Each bill comes to its lines less its discount, with its tax and
    // octroi; what was paid when it was billed is off it at once. The
    // amount still due (PnF) is what remains of that, so it is not added.
    double periodBills = 0;
    QList<QVariantList> billRows;
    {
        Statement bills = m_db.prepare(billsSql());
        bills.bindAll({party, period.from, period.after});
        while (bills.next()) {
            const double payment = amount(bills.value(8));
            const AmountRules::LedgerRow bill = AmountRules::customerLedgerRow(
                {bills.number(4), amount(bills.value(5)), amount(bills.value(6)),
                 amount(bills.value(7)), payment});
            periodBills = money(periodBills + bill.balance);
            billRows << ledgerRow(dayText(bills.value(0)),
                                  QStringLiteral("Sales Type ") + bills.text(1), bills.text(2),
                                  bills.text(3), amountText(bill.net),
                                  payment != 0 ? amountText(payment) : kBlank, 2);
        }
        if (!bills.error().isEmpty() && !save.fail(bills.error()))
            return save.failed();
    }

    double periodReceipts = 0;
    QList<QVariantList> receiptRows;
    {
        Statement returns = m_db.prepare(kReturnsSql);
        returns.bindAll(
            {party, period.from, period.after, returnKind.type, returnKind.billType});
        while (returns.next()) {
            const double credited = returns.number(2);
            periodReceipts = money(periodReceipts + credited);
            billRows << ledgerRow(dayText(returns.value(0)), returnKind.billType, kBlank,
                                  returns.text(1), kBlank, amountText(credited), 2);
        }
        if (!returns.error().isEmpty() && !save.fail(returns.error()))
            return save.failed();
    }
    {
        Statement receipts = m_db.prepare(kReceiptsSql);
        receipts.bindAll({party, period.from, period.after});
        while (receipts.next()) {
            const double paid = amount(receipts.value(3));
            periodReceipts = money(periodReceipts + paid);
            receiptRows << ledgerRow(dayText(receipts.value(0)), receipts.text(1),
                                     QStringLiteral("Receipt"),
                                     receipts.text(2) + QLatin1Char(' '), kBlank,
                                     amountText(paid), 2);
        }
        if (!receipts.error().isEmpty() && !save.fail(receipts.error()))
            return save.failed();
    }

    const Scalar master =
        save.scalar(QStringLiteral("SELECT openingBal FROM Customers WHERE cname = ? LIMIT 1"),
                    {party});
    if (!save.ok())
        return save.failed();
    const double masterOpening = master.hasRow() ? amount(master.value()) : 0;

    WorkTable ledger(save, QStringLiteral("Ledger"), kColumns);
    const QString fromText = Dates::display(from), toText = Dates::display(to);
    const double opening = money(masterOpening + earlierBills - earlierReceipts);
    const QString openingText = amountText(qAbs(opening));
    // A nil opening stands on the credit side.
    const bool openingDue = masterOpening + earlierBills > earlierReceipts;
    ledger.add(ledgerRow(fromText, QStringLiteral("Opening Balance"), kBlank, kBlank,
                         openingDue ? openingText : kBlank, openingDue ? kBlank : openingText, 1));
    for (const QVariantList &row : std::as_const(billRows))
        ledger.add(row);
    for (const QVariantList &row : std::as_const(receiptRows))
        ledger.add(row);
    // The closing row stands on the side opposite the balance.
    const double owed = money(opening + periodBills - periodReceipts);
    if (owed > 0)
        ledger.add(ledgerRow(toText, QStringLiteral("Amount To Be Received"), kBlank, kBlank,
                             kBlank, amountText(owed), 3));
    else
        ledger.add(ledgerRow(toText, QStringLiteral("Amount To Be Paid"), kBlank, kBlank,
                             amountText(-owed), kBlank, 3));
    return save.commit();
}

ReportRun ClientLedger::run(const QString &party, const QDate &from, const QDate &to)
{
    ReportRun run;
    run.sql = rowsSql();
    run.work = ReportRun::inOneStep(
        [db = &m_db, party, from, to] { return ClientLedger(*db).fill(party, from, to); });
    return run;
}

QString ClientLedger::total(const QList<QVariantList> &rows)
{
    double debit = 0;
    for (const QVariantList &row : rows)
        debit += amount(row.value(4));
    return Numbers::moneyText(money(debit));
}

QList<QVariantList> ClientLedger::printed(QList<QVariantList> rows)
{
    for (QVariantList &row : rows)
        for (int c : {4, 5})
            if (!row.value(c).toString().trimmed().isEmpty())
                row[c] = Numbers::moneyText(amount(row.value(c)));
    return rows;
}
