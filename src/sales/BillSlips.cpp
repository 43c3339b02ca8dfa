#include "sales/BillSlips.h"

#include "sales/BillPolicy.h"

#include "core/Database.h"
#include "core/Dates.h"
#include "core/TextPrefix.h"

namespace BillSlips {

namespace {

QString billedTest(Kind kind)
{
    return kind == Kind::Pending
        ? QStringLiteral("NOT EXISTS (SELECT 1 FROM Sales S WHERE S.IssueSlipNo = I.IssueSlipNo)")
        : QStringLiteral("EXISTS (SELECT 1 FROM Sales S WHERE S.IssueSlipNo = I.IssueSlipNo)");
}

// The names with a billed slip from ?1 up to ?2 (a typed prefix's range).
// Most slips are billed, so testing each slip against its bill reads five
// years of slips; instead the name index is walked one name at a time (the
// least name above the last one) and each name is asked for one billed slip,
// which its first few slips answer. The walk gives the names in order, one
// at a time, and stops where the range ends or a page is read: an ORDER BY
// would walk every name of the range to sort them before the first row. A
// slip without a name lists nothing, as in the pending list. The walk's
// names carry no collation of their own, so the range's end is compared
// under NOCASE as the column is.
const QString kBilledNames = QStringLiteral(
    "WITH RECURSIVE names(n) AS ("
    " SELECT (SELECT min(CName) FROM IssueSlips WHERE CName >= ?1)"
    " UNION ALL SELECT (SELECT min(CName) FROM IssueSlips WHERE CName > names.n)"
    " FROM names WHERE names.n < ?2 COLLATE NOCASE)"
    " SELECT n FROM names WHERE n < ?2 COLLATE NOCASE AND EXISTS (SELECT 1 FROM IssueSlips I"
    " JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo WHERE I.CName = names.n)");

// Every name with a pending slip. Pending slips are few, and UnbilledSlips
// holds each of them among a few more (a slip billed since it was made is
// taken out as it is billed): each of its rows is tested against its slip
// and its bill, and no pass over the years of slips is made. A slip without
// a number never has a bill (ixIssueSlips finds them); one without a name
// lists nothing. The candidates lead (CROSS JOIN keeps the order): walking
// the slips by name first would read them all.
const QString kPendingNames = QStringLiteral(
    "SELECT I.CName FROM UnbilledSlips U CROSS JOIN IssueSlips I ON I.IssueSlipNo = U.IssueSlipNo"
    " WHERE I.CName IS NOT NULL"
    " AND NOT EXISTS (SELECT 1 FROM Sales S WHERE S.IssueSlipNo = U.IssueSlipNo)"
    " UNION SELECT I.CName FROM IssueSlips I WHERE I.IssueSlipNo IS NULL AND I.CName IS NOT NULL"
    " ORDER BY 1");

// The rows of one client's pending slips: taken from UnbilledSlips (and the
// slips without a number) as kPendingNames takes them, so that a busy
// client's years of billed slips are never walked to find the one pending.
const QString kPendingSlipRows = QStringLiteral(
    "I.rowid IN (SELECT N.rowid FROM UnbilledSlips U CROSS JOIN IssueSlips N"
    " ON N.IssueSlipNo = U.IssueSlipNo WHERE N.CName = ?"
    " UNION ALL SELECT rowid FROM IssueSlips INDEXED BY ixIssueSlips"
    " WHERE IssueSlipNo IS NULL AND CName = ?)");

} // namespace

Loaded<QStringList> clients(Database &db, Kind kind)
{
    const ListQuery query = kind == Kind::Pending ? ListQuery{kPendingNames, {}, std::nullopt}
                                                  : billedNamesQuery(QString());
    return db.readColumn(QStringLiteral("The client names could not be read."), query.sql,
                         query.values);
}

ListQuery billedNamesQuery(const QString &typed)
{
    const TextPrefix prefix = TextPrefix::of(typed);
    return {kBilledNames, {prefix.from, prefix.below}, std::nullopt};
}

ListQuery slipsQuery(Kind kind, const QString &client)
{
    // The row's own order last: a slip stored twice has a place of its own,
    // and a list reads on after a slip by its date, number and row.
    const bool pending = kind == Kind::Pending;
    const QString select =
        QStringLiteral("SELECT I.IssueSlipNo, I.IDate, I.rowid FROM IssueSlips I WHERE ")
        + (pending ? kPendingSlipRows : QStringLiteral("I.CName = ?")) + QStringLiteral(" AND ")
        + billedTest(kind);
    const QString order = QStringLiteral(" ORDER BY I.IDate, I.IssueSlipNo, I.rowid");
    return {select + order,
            pending ? QVariantList{client, client} : QVariantList{client},
            KeysetOrder{select
                            + QStringLiteral(" AND I.IDate >= ? AND (I.IDate > ?"
                                             " OR I.IssueSlipNo > ? OR I.IssueSlipNo = ?"
                                             " AND I.rowid > ?)")
                            + order,
                        {1, 1, 0, 0, 2}}};
}

Loaded<QStringList> slips(Database &db, Kind kind, const QString &client)
{
    const ListQuery query = slipsQuery(kind, client);
    return db.readColumn(QStringLiteral("The client's issue slips could not be read."), query.sql,
                         query.values);
}

std::optional<qint64> slipNumber(const QString &slipText)
{
    bool ok = false;
    const qint64 slip = slipText.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return slip;
}

Loaded<QDate> slipDate(Database &db, const QString &client, const QString &slipText)
{
    const std::optional<qint64> slip = slipNumber(slipText);
    if (!slip)
        return QDate();
    const Loaded<Rows> rows =
        db.read(QStringLiteral("The issue slip's date could not be read."),
                QStringLiteral("SELECT IDate FROM IssueSlips WHERE CName = ? AND IssueSlipNo = ?"
                               " ORDER BY IDate LIMIT 1"),
                {client, *slip});
    if (!rows.ok())
        return rows.failure<QDate>();
    if (rows->isEmpty())
        return QDate();
    const QDate date = Dates::fromStored(rows->first().text(0));
    // A slip without a readable date still is the client's slip.
    return date.isValid() ? date : Dates::zeroDate();
}

ListQuery billNumbersQuery(const QString &billType)
{
    // Ordered by the number alone: the type is fixed by the WHERE, and with
    // the type in the ORDER BY as well SQLite 3.15 sorts every number of the
    // type instead of reading the index in its order.
    // The rowid last, which the index holds after the number: a number
    // given twice has a place of its own, and a list reads on after a
    // number by its number and row.
    const QString select = QStringLiteral("SELECT BillNo, rowid FROM Sales WHERE BillType = ?");
    const QString order = QStringLiteral(" ORDER BY BillNo, rowid");
    return {select + order,
            {billType.trimmed()},
            KeysetOrder{select + QStringLiteral(" AND BillNo >= ? AND (BillNo > ? OR rowid > ?)")
                            + order,
                        {0, 0, 1}}};
}

Loaded<QStringList> billNumbers(Database &db, const QString &billType)
{
    const ListQuery query = billNumbersQuery(billType);
    return db.readColumn(QStringLiteral("The bill numbers could not be read."), query.sql,
                         query.values);
}

Loaded<std::optional<qint64>> slipOfBill(Database &db, const QString &billType,
                                         const QString &billNo)
{
    const Loaded<std::optional<SoldBill>> bill = soldBill(db, billType, billNo);
    if (!bill.ok())
        return bill.failure<std::optional<qint64>>();
    if (!bill->has_value())
        return std::optional<qint64>();
    return std::optional<qint64>((*bill)->slip);
}

Loaded<std::optional<SoldBill>> soldBill(Database &db, const QString &billType,
                                         const QString &billNo)
{
    const Loaded<Rows> rows = db.read(
        QStringLiteral("The bill could not be read."),
        QStringLiteral("SELECT IssueSlipNo, FormDate FROM Sales WHERE BillType = ? AND BillNo = ?"
                       " ORDER BY IssueSlipNo LIMIT 1"),
        {billType.trimmed(), billNo.trimmed()});
    if (!rows.ok())
        return rows.failure<std::optional<SoldBill>>();
    if (rows->isEmpty())
        return std::optional<SoldBill>();
    const Row bill = rows->first();
    return std::optional<SoldBill>(SoldBill{bill.value(0).toLongLong(),
                                            &BillPolicy::soldBy(billType, bill.text(1))});
}

Loaded<std::optional<SoldBill>> soldBillOfSlip(Database &db, qint64 slip)
{
    const Loaded<Rows> rows = db.read(
        QStringLiteral("The bill could not be read."),
        QStringLiteral("SELECT BillType, FormDate FROM Sales WHERE IssueSlipNo = ? LIMIT 1"),
        {slip});
    if (!rows.ok())
        return rows.failure<std::optional<SoldBill>>();
    if (rows->isEmpty())
        return std::optional<SoldBill>();
    const Row bill = rows->first();
    return std::optional<SoldBill>(
        SoldBill{slip, &BillPolicy::soldBy(bill.text(0), bill.text(1))});
}

Loaded<QStringList> billedNames(Database &db)
{
    return clients(db, Kind::Billed);
}

} // namespace BillSlips
