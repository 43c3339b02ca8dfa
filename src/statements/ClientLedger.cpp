#include "statements/ClientLedger.h"

#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "print/QueryRows.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString kBlank = QStringLiteral(" ");

// The ledger is read a part at a time, each part one query walking its own
// index in the ledger's order (the bills by the kept PartyBillDays' key, a
// day at a time), so its first page reads about a page of rows whatever
// the party's history, and no part waits on another's sort. The values are
// alike for every part: ?1 the party, ?2 From, ?3 the day after To, ?4 and
// ?5 the return's posting's type and bill type, ?6 From's month. Each row
// is the part's number, its day and number, then its fields:
// 0 the opening's figures: the master's opening; what the party's bills of
//   the months before From's leave to pay (each at what it posted to him
//   less what was paid when it was billed, AmountRules::partyBill), read
//   from the kept PartySaleMonths, a row a month; what he paid before From;
//   what his returns credited him before From (the kept PostingTotals of
//   the months before, then his postings of From's month by day);
// 1 his bills from the first of From's month to To (the kept PartyBillDays
//   by party and day, each with his slips of its number and its bills of
//   that day, as the bills join the slips): bill type, transaction, number,
//   what the bill posted to the party (its net payable), what was paid when
//   it was billed, and whether it came before From (then it goes into the
//   opening, unlisted); by day and slip, which the Fold puts in the order of
//   their stored dates and times within each day;
// 2 the period's returns: the credit each bill's returns posted to him
//   (Postings::saleReturnOf, dated by the bill's latest return) over his
//   account by day (ixAccountLedgerAccount), with the bill;
// 3 the period's receipts (ixReceiptCustomerDate): description, number, amount.
enum Part { Opening, Bill, Return, ReceiptPart };
constexpr int kFields = 3; // where a row's fields start

QStringList ledgerParts()
{
    return {
        QStringLiteral(
            "SELECT 0, NULL, NULL,"
            " (SELECT openingBal FROM Customers WHERE cname = ?1 LIMIT 1),"
            " (SELECT %1 FROM PartySaleMonths WHERE CName = ?1 AND Month < ?6),"
            " (SELECT total(val(PayAmt)) FROM Receipt WHERE Customer = ?1 AND PayDate < ?2),"
            " (SELECT total(Credit - Debit) FROM PostingTotals"
            "  WHERE AccName = ?1 AND Month < ?6 AND BillType = ?5)"
            " + (SELECT total(Credit - Debit) FROM AccountLedger"
            "  INDEXED BY ixAccountLedgerAccount WHERE AccName = ?1 AND BillDate >= ?6"
            "  AND BillDate < ?2 AND Type = ?4 AND BillType = ?5),"
            " NULL, NULL")
            .arg(AmountRules::partyBillsDueSql(QStringLiteral("NetAmount"),
                                               QStringLiteral("Payment"))),
        QStringLiteral(
            "SELECT 1, S.BillDate, S.IssueSlipNo, S.BillType, S.\"Transaction\", S.BillNo,"
            " S.NetAmount, S.Payment, S.BillDate < ?2"
            " FROM PartyBillDays K"
            " JOIN IssueSlips I ON I.IssueSlipNo = K.IssueSlipNo AND I.CName = ?1"
            " JOIN Sales S ON S.IssueSlipNo = K.IssueSlipNo"
            " AND substr(ifnull(S.BillDate, ''), 1, 10) = K.Day"
            " WHERE K.CName = ?1 AND K.Day >= ?6 AND K.Day < max(?2, ?3) AND K.Bills > 0"
            " AND S.BillDate >= ?6 AND S.BillDate < max(?2, ?3)"
            " ORDER BY K.Day, K.IssueSlipNo"),
        QStringLiteral("SELECT 2, BillDate, BillNo, Credit - Debit, NULL, NULL, NULL, NULL, NULL"
                       " FROM AccountLedger"
                       " WHERE AccName = ?1 AND BillDate >= ?2 AND BillDate < ?3 AND Type = ?4"
                       " AND BillType = ?5 ORDER BY BillDate, BillNo"),
        QStringLiteral("SELECT 3, PayDate, ChequeNo, Description, PayAmt, NULL, NULL, NULL, NULL"
                       " FROM Receipt WHERE Customer = ?1 AND PayDate >= ?2 AND PayDate < ?3"
                       " ORDER BY PayDate, ChequeNo"),
    };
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

// A row of the ledger, its amounts as text, a blank where it has none.
QVariantList ledgerRow(const QString &date, const QString &particulars, const QString &details,
                       const QString &number, const QString &debit, const QString &credit)
{
    auto cell = [](const QString &text) { return text.isEmpty() ? kBlank : text; };
    return {date, cell(particulars), cell(details), cell(number), cell(debit), cell(credit)};
}

} // namespace

const QStringList &ClientLedger::captions()
{
    static const QStringList captions = {
        QStringLiteral("Date"),  QStringLiteral("Particulars"), QStringLiteral("Details"),
        QStringLiteral("Vch. No."), QStringLiteral("Debit"),    QStringLiteral("Credit")};
    return captions;
}

QList<Print::QueryRows::Query> ClientLedger::queries(const QString &party, const QDate &from,
                                                     const QDate &to)
{
    const Dates::DayRange period = Dates::dayRange(from, to);
    const Postings::Document returnKind = Postings::saleReturnOf({}, {});
    const QVariantList values = {party.trimmed(), period.from,        period.after,
                                 returnKind.type, returnKind.billType, Postings::monthOf(period.from)};
    QList<Print::QueryRows::Query> parts;
    for (const QString &sql : ledgerParts())
        parts.append({sql, values});
    return parts;
}

// The ledger's rows worked out from its queries' rows in their order: the
// opening once every figure before From is read (the bills of From's month
// before From come first among the bills), each bill, return and receipt as
// it comes, the closing once every row is read. The bills of one day are
// held until the day ends and then taken by their stored date and time,
// then slip: the index gives them by day and slip alone.
class ClientLedger::Fold
{
public:
    Fold(const QDate &from, const QDate &to)
        : m_from(from), m_to(to), m_returnType(Postings::saleReturnOf({}, {}).billType)
    {
    }

    void take(const QVariantList &row, QList<QVariantList> &ledger)
    {
        if (row.value(0).toInt() != Bill) {
            putDay(ledger);
            put(row, ledger);
            return;
        }
        const QString day = row.value(1).toString().left(10);
        if (day != m_day)
            putDay(ledger);
        m_day = day;
        m_dayBills.push_back(row);
    }

    // The closing row, which stands on the side opposite the balance.
    void finish(QList<QVariantList> &ledger)
    {
        putDay(ledger);
        putOpening(ledger);
        const QString toText = Dates::display(m_to);
        const double owed = money(m_opening + m_periodBills - m_periodReceipts);
        if (owed > 0)
            ledger << ledgerRow(toText, QStringLiteral("Amount To Be Received"), kBlank, kBlank,
                                kBlank, amountText(owed));
        else
            ledger << ledgerRow(toText, QStringLiteral("Amount To Be Paid"), kBlank, kBlank,
                                amountText(-owed), kBlank);
    }

private:
    void putDay(QList<QVariantList> &ledger)
    {
        std::stable_sort(m_dayBills.begin(), m_dayBills.end(),
                         [](const QVariantList &a, const QVariantList &b) {
                             const int date = a.value(1).toString().compare(b.value(1).toString());
                             return date != 0 ? date < 0
                                              : a.value(2).toLongLong() < b.value(2).toLongLong();
                         });
        for (const QVariantList &bill : m_dayBills)
            put(bill, ledger);
        m_dayBills.clear();
    }

    void put(const QVariantList &row, QList<QVariantList> &ledger)
    {
        const auto field = [&row](int i) { return row.value(kFields + i); };
        switch (row.value(0).toInt()) {
        case Opening:
            m_masterOpening = Numbers::storedNumber(field(0));
            m_earlierBills = money(field(1).toDouble());
            // What he paid and what he gave back both stand on the credit side.
            m_earlierReceipts = money(money(field(2).toDouble()) + money(field(3).toDouble()));
            return;
        case Bill: {
            const double payment = Numbers::storedNumber(field(4));
            const AmountRules::PartyBill bill =
                AmountRules::partyBill(Numbers::storedNumber(field(3)), payment);
            // A bill of From's month before From is brought forward with the
            // months before it.
            if (field(5).toInt() != 0) {
                m_earlierBills = money(m_earlierBills + bill.balance);
                return;
            }
            putOpening(ledger);
            m_periodBills = money(m_periodBills + bill.balance);
            ledger << ledgerRow(dayText(row.value(1)),
                                QStringLiteral("Sales Type ") + field(0).toString(),
                                field(1).toString(), field(2).toString(), amountText(bill.net),
                                payment != 0 ? amountText(payment) : kBlank);
            return;
        }
        case Return: {
            putOpening(ledger);
            const double credited = field(0).toDouble();
            m_periodReceipts = money(m_periodReceipts + credited);
            ledger << ledgerRow(dayText(row.value(1)), m_returnType, kBlank,
                                row.value(2).toString(), kBlank, amountText(credited));
            return;
        }
        case ReceiptPart: {
            putOpening(ledger);
            const double paid = Numbers::storedNumber(field(1));
            m_periodReceipts = money(m_periodReceipts + paid);
            ledger << ledgerRow(dayText(row.value(1)), field(0).toString(),
                                QStringLiteral("Receipt"),
                                row.value(2).toString() + QLatin1Char(' '), kBlank,
                                amountText(paid));
            return;
        }
        default:
            return;
        }
    }

    void putOpening(QList<QVariantList> &ledger)
    {
        if (m_openingPut)
            return;
        m_openingPut = true;
        m_opening = money(m_masterOpening + m_earlierBills - m_earlierReceipts);
        const QString openingText = amountText(qAbs(m_opening));
        // A nil opening stands on the credit side.
        const bool openingDue = m_masterOpening + m_earlierBills > m_earlierReceipts;
        ledger << ledgerRow(Dates::display(m_from), QStringLiteral("Opening Balance"), kBlank,
                            kBlank, openingDue ? openingText : kBlank,
                            openingDue ? kBlank : openingText);
    }

    QDate m_from;
    QDate m_to;
    QString m_returnType;
    QString m_day;
    std::vector<QVariantList> m_dayBills;
    double m_masterOpening = 0;
    double m_earlierBills = 0;
    double m_earlierReceipts = 0;
    bool m_openingPut = false;
    double m_opening = 0;
    // Each bill comes to what it posted to the party; what was paid when it
    // was billed is off it at once. The amount still due (PnF) is what
    // remains of that, so it is not added.
    double m_periodBills = 0;
    double m_periodReceipts = 0;
};

QList<QVariantList> ClientLedger::rows(const QList<QVariantList> &read, const QDate &from,
                                       const QDate &to)
{
    Fold fold(from, to);
    QList<QVariantList> ledger;
    for (const QVariantList &row : read)
        fold.take(row, ledger);
    fold.finish(ledger);
    return ledger;
}

Loaded<QList<QVariantList>> ClientLedger::read(const QString &party, const QDate &from,
                                               const QDate &to)
{
    Fold fold(from, to);
    QList<QVariantList> ledger;
    for (const Print::QueryRows::Query &part : queries(party, from, to)) {
        ReportRun run;
        run.sql = part.sql;
        run.values = part.values;
        const Loaded<QList<QVariantList>> read =
            run.readRows(m_db, QStringLiteral("The client ledger could not be worked out."));
        if (!read.ok())
            return read;
        for (const QVariantList &row : *read)
            fold.take(row, ledger);
    }
    fold.finish(ledger);
    return ledger;
}

namespace {

double debitOf(const QList<QVariantList> &rows)
{
    double debit = 0;
    for (const QVariantList &row : rows)
        debit += Numbers::storedNumber(row.value(4));
    return debit;
}

void print(QVariantList &row)
{
    for (int c : {4, 5})
        if (!row.value(c).toString().trimmed().isEmpty())
            row[c] = Numbers::moneyText(Numbers::storedNumber(row.value(c)));
}

QVariantList totalsRow(double debit)
{
    const QString sum = Numbers::moneyText(money(debit));
    return {QStringLiteral("Total"), QString(), QString(), QString(), sum, sum};
}

// The preview's rows, read as its pages are laid out: each ledger row
// printed as it is worked out, the debit added up over every row for the
// totals under the closing row.
class LedgerRows
{
public:
    LedgerRows(const QDate &from, const QDate &to) : m_fold(from, to) {}

    void take(const Statement &read, QList<Print::Table::Row> &rows)
    {
        QVariantList fields;
        const int columns = read.columnCount();
        fields.reserve(columns);
        for (int c = 0; c < columns; ++c)
            fields.append(read.value(c));
        QList<QVariantList> made;
        m_fold.take(fields, made);
        put(made, rows);
    }

    void finish(QList<Print::Table::Row> &rows)
    {
        QList<QVariantList> made;
        m_fold.finish(made);
        put(made, rows);
        rows.append({Print::Table::RowKind::Total, totalsRow(m_debit)});
    }

private:
    void put(QList<QVariantList> &made, QList<Print::Table::Row> &rows)
    {
        for (QVariantList &row : made) {
            // Added in the order of the rows, as total() adds them.
            m_debit += Numbers::storedNumber(row.value(4));
            print(row);
            rows.append({Print::Table::RowKind::Detail, std::move(row)});
        }
    }

    ClientLedger::Fold m_fold;
    double m_debit = 0;
};

} // namespace

QString ClientLedger::total(const QList<QVariantList> &rows)
{
    return Numbers::moneyText(money(debitOf(rows)));
}

QList<QVariantList> ClientLedger::printed(QList<QVariantList> rows)
{
    for (QVariantList &row : rows)
        print(row);
    return rows;
}

Print::Listing ClientLedger::listing(const QString &party, const QDate &from, const QDate &to,
                                     const QList<QVariantList> &ledger)
{
    Print::Listing listing = columns(party, from, to);
    listing.rows = printed(ledger);
    const QString sum = total(ledger);
    listing.totals = {QStringLiteral("Total"), QString(), QString(), QString(), sum, sum};
    return listing;
}

Print::Listing ClientLedger::preview(Database &db, const QString &party, const QDate &from,
                                     const QDate &to)
{
    Print::Listing listing = columns(party, from, to);
    auto rows = std::make_shared<LedgerRows>(from, to);
    listing.source = std::make_shared<Print::QueryRows>(
        db, QStringLiteral("The client ledger could not be worked out."),
        queries(party, from, to),
        [rows](const Statement &row, QList<Print::Table::Row> &printed) { rows->take(row, printed); },
        [rows](QList<Print::Table::Row> &printed, int) {
            rows->finish(printed);
            return false;
        });
    return listing;
}

Print::Listing ClientLedger::columns(const QString &party, const QDate &from, const QDate &to)
{
    Print::Listing listing;
    listing.caption = QStringLiteral("Ledger Preview");
    listing.heading = QStringLiteral("Ledger of ") + party + QStringLiteral(" From ")
        + Dates::display(from) + QStringLiteral(" to ") + Dates::display(to);
    const QList<int> widths = {1300, 3200, 1500, 1300, 1400, 1400};
    for (int c = 0; c < captions().size(); ++c) {
        Print::Column column;
        column.caption = captions().at(c);
        column.width = widths.at(c);
        column.wrap = c == 1;
        if (c >= 4)
            column.alignment = Qt::AlignRight;
        listing.columns << column;
    }
    return listing;
}
