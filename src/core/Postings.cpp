#include "core/Postings.h"
#include "core/PostingBalances.h"

#include "core/AccountGroups.h"
#include "core/Dates.h"
#include "core/KeptTables.h"
#include "core/Schema.h"

#include <cmath>
#include <optional>

namespace Postings {

namespace {

QVariantList key(const Document &document)
{
    return {document.type, document.billType, document.billNo};
}

// Why a pair cannot be written; empty when it can.
// An empty number would reach the postings of every document of its type
// that was stored without one.
QString unnamed(const Document &document)
{
    if (document.type.trimmed().isEmpty() || document.billNo.trimmed().isEmpty())
        return QStringLiteral("A posting needs the document's type and number.");
    return {};
}

QString refusal(const Document &document, const QDate &date, const Account &debit,
                const Account &credit, double amount)
{
    if (const QString refused = unnamed(document); !refused.isEmpty())
        return refused;
    if (!date.isValid())
        return QStringLiteral("The posting of %1 has no valid date.").arg(document.billNo);
    if (debit.name.trimmed().isEmpty() || credit.name.trimmed().isEmpty())
        return QStringLiteral("The posting of %1 names no account.").arg(document.billNo);
    // A negative or undefined amount would post the wrong side or nonsense
    // into every ledger that reads the pair.
    if (!std::isfinite(amount) || amount < 0)
        return QStringLiteral("The posting of %1 has an amount that cannot be posted.")
            .arg(document.billNo);
    return {};
}

const QString kTotals = QStringLiteral("PostingTotals");
const QString kAccountTotals = QStringLiteral("AccountTotals");
// The kept tables that follow the postings: by month, and by account alone.
const QStringList kKept{kTotals, kAccountTotals};

// The sums of the postings `condition` (on AccountLedger's own columns, with
// `values`) selects, by the kept totals' key, as temp.PostingShare.
bool shareOf(Save &save, const QString &condition, const QVariantList &values)
{
    // Keyed as PostingTotals is, so each totals row finds its share through
    // the share's key under the same collation.
    const QString create = QStringLiteral(
        "CREATE TEMP TABLE PostingShare (AccName TEXT COLLATE NOCASE, AccType TEXT COLLATE"
        " NOCASE, BillType TEXT COLLATE NOCASE, Month TEXT, Debit REAL, Credit REAL,"
        " Postings INTEGER, PRIMARY KEY (AccName, Month, AccType, BillType))");
    // Grouped as the triggers find their rows: without regard to case.
    const QString share = QStringLiteral(
        "INSERT INTO temp.PostingShare SELECT ifnull(AccName, ''), ifnull(AccType, ''),"
        " ifnull(BillType, ''), substr(ifnull(BillDate, ''), 1, 7), total(Debit), total(Credit),"
        " count(*)"
        " FROM AccountLedger WHERE %1 GROUP BY ifnull(AccName, '') COLLATE NOCASE,"
        " ifnull(AccType, '') COLLATE NOCASE, ifnull(BillType, '') COLLATE NOCASE,"
        " substr(ifnull(BillDate, ''), 1, 7)")
                              .arg(condition);
    return save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.PostingShare"))
        && save.exec(create) && save.exec(share, values);
}

// Takes temp.PostingShare out of the kept totals (`sign` "-") or adds it
// ("+", a totals row made for a key that has none), in one statement each,
// the months' and the accounts'.
bool applyShare(Save &save, const QString &sign)
{
    // Each account's share is its months' summed; the accounts are found
    // from the share's side by the kept table's key.
    const QString accountShare = QStringLiteral(
        "(SELECT total(S.%1) FROM temp.PostingShare S WHERE S.AccName = AccountTotals.AccName)");
    if (!save.exec(QStringLiteral("UPDATE AccountTotals SET Debit = Debit %3 %1,"
                                  " Credit = Credit %3 %2"
                                  " WHERE AccName IN (SELECT AccName FROM temp.PostingShare)")
                       .arg(accountShare.arg(QStringLiteral("Debit")),
                            accountShare.arg(QStringLiteral("Credit")), sign)))
        return false;
    if (sign == QLatin1String("+")
        && !save.exec(QStringLiteral(
            "INSERT INTO AccountTotals (AccName, Debit, Credit) SELECT S.AccName, total(S.Debit),"
            " total(S.Credit) FROM temp.PostingShare S WHERE NOT EXISTS (SELECT 1 FROM"
            " AccountTotals T WHERE T.AccName = S.AccName) GROUP BY S.AccName")))
        return false;
    const QString matched = QStringLiteral(
        "T.AccName = S.AccName AND T.Month = S.Month AND T.AccType = S.AccType"
        " AND T.BillType = S.BillType");
    const QString shareOf = QStringLiteral(
        "(SELECT S.%1 FROM temp.PostingShare S WHERE S.AccName = PostingTotals.AccName"
        " AND S.Month = PostingTotals.Month AND S.AccType = PostingTotals.AccType"
        " AND S.BillType = PostingTotals.BillType)");
    const QString update =
        QStringLiteral("UPDATE PostingTotals SET Debit = Debit %3 %1, Credit = Credit %3 %2"
                       " WHERE rowid IN (SELECT T.rowid FROM temp.PostingShare S"
                       " CROSS JOIN PostingTotals T ON %4)")
            .arg(shareOf.arg(QStringLiteral("Debit")), shareOf.arg(QStringLiteral("Credit")),
                 sign, matched);
    if (!save.exec(update))
        return false;
    if (sign == QLatin1String("+")
        && !save.exec(QStringLiteral("INSERT INTO PostingTotals (AccName, AccType, BillType,"
                                     " Month, Debit, Credit) SELECT S.AccName, S.AccType,"
                                     " S.BillType, S.Month, S.Debit, S.Credit"
                                     " FROM temp.PostingShare S LEFT JOIN PostingTotals T"
                                     " ON %1 WHERE T.rowid IS NULL")
                          .arg(matched)))
        return false;
    return save.exec(QStringLiteral("DROP TABLE temp.PostingShare"));
}

// Whether the postings temp.PostingShare sums are most of the file's: the
// file then makes the postings' indexes again from the rows left sooner
// than it takes each one going out of every index.
std::optional<bool> mostPostings(Save &save)
{
    const Scalar going = save.scalar(QStringLiteral("SELECT total(Postings) FROM temp.PostingShare"));
    const Scalar all = save.scalar(QStringLiteral("SELECT count(*) FROM AccountLedger"));
    if (!save.ok())
        return std::nullopt;
    return going.toDouble() * 2 >= all.toDouble() && going.toDouble() > 0;
}

// Removes the postings `condition` (on AccountLedger's own columns, with
// `values`) selects, many at once. The kept totals' triggers would take each
// posting out of its totals row one at a time; instead the postings' sums by
// the totals' key are taken out of the totals in one statement and the
// triggers are set aside while the postings go. `inBulk`: where most of
// the postings go, their indexes are made again around the deletion.
bool removeWhere(Save &save, const QString &condition, const QVariantList &values,
                 bool inBulk = false)
{
    if (!shareOf(save, condition, values))
        return false;
    const std::optional<bool> most = inBulk ? mostPostings(save) : std::optional<bool>(false);
    if (!most)
        return false;
    const auto remove = [&] {
        return save.exec(QStringLiteral("DELETE FROM AccountLedger WHERE ") + condition, values);
    };
    return applyShare(save, QStringLiteral("-")) && KeptTables::setAside(save, kKept)
        && (*most ? KeptTables::withoutIndexes(save, QStringLiteral("AccountLedger"), remove)
                  : remove())
        && KeptTables::remake(save, kKept);
}

} // namespace

Document saleReturnOf(const QString &billType, const QString &billNo)
{
    const QString number = billNo.trimmed();
    // A bill without a number posts nothing; its returns' pair would have
    // no number either.
    if (number.isEmpty())
        return {QStringLiteral("Sale"), QStringLiteral("Sale Return"), QString()};
    return {QStringLiteral("Sale"), QStringLiteral("Sale Return"),
            billType.trimmed() + QLatin1Char(' ') + number};
}

QString saleReturnNumberSql(const QString &billTypeColumn, const QString &billNoColumn)
{
    return QStringLiteral("(trim(%1) || ' ' || trim(%2))").arg(billTypeColumn, billNoColumn);
}

std::optional<Account> account(Save &save, const QString &name)
{
    if (!save.ok())
        return std::nullopt;
    const Loaded<QString> group = AccountGroups::groupOf(save.db(), name);
    if (!group.ok()) {
        save.fail(group.message());
        return std::nullopt;
    }
    return Account{*group, name};
}

bool replacePair(Save &save, const Document &document, const QDate &date, const Account &debit,
                 const Account &credit, double amount)
{
    if (const QString refused = refusal(document, date, debit, credit, amount); !refused.isEmpty())
        return save.fail(refused);
    if (!remove(save, document))
        return false;
    const QString insert = QStringLiteral(
        "INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName, Debit,"
        " Credit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const QString stored = Dates::toStored(date);
    return save.exec(insert, {stored, document.type, document.billType, document.billNo,
                              debit.group, debit.name, amount, 0.0})
        && save.exec(insert, {stored, document.type, document.billType, document.billNo,
                              credit.group, credit.name, 0.0, amount});
}

bool remove(Save &save, const Document &document)
{
    if (const QString refused = unnamed(document); !refused.isEmpty())
        return save.fail(refused);
    return save.exec(QStringLiteral("DELETE FROM AccountLedger"
                                    " WHERE Type = ? AND BillType = ? AND BillNo = ?"),
                     key(document));
}

bool removeDocuments(Save &save, const QString &documents, const QVariantList &values)
{
    // The postings' rows, found once through the documents' index.
    return save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.GonePostings"))
        && save.exec(QStringLiteral("CREATE TEMP TABLE GonePostings (Id INTEGER PRIMARY KEY)"))
        && save.exec(QStringLiteral(
                         "INSERT OR IGNORE INTO temp.GonePostings SELECT L.rowid FROM (%1) D"
                         " CROSS JOIN AccountLedger L ON L.Type = D.Type"
                         " AND L.BillType = D.BillType AND L.BillNo = D.BillNo"
                         " WHERE trim(ifnull(D.Type, '')) <> '' AND trim(ifnull(D.BillNo, '')) <> ''")
                         .arg(documents),
                     values)
        && removeWhere(save, QStringLiteral("rowid IN (SELECT Id FROM temp.GonePostings)"), {})
        && save.exec(QStringLiteral("DROP TABLE temp.GonePostings"));
}

bool addMany(Save &save, const std::function<bool()> &write)
{
    // Rows are added past the greatest rowid: those after it are what
    // `write` posted.
    const Scalar last = save.scalar(QStringLiteral("SELECT ifnull(max(rowid), 0) FROM AccountLedger"));
    return save.ok() && KeptTables::setAside(save, kKept) && write() && save.ok()
        && shareOf(save, QStringLiteral("rowid > ?"), {last.toLongLong()})
        && applyShare(save, QStringLiteral("+")) && KeptTables::remake(save, kKept);
}

bool removeType(Save &save, const DocumentType &documents)
{
    // An empty type would reach the postings stored without one, not a kind's.
    if (documents.type.trimmed().isEmpty())
        return save.fail(QStringLiteral("Postings are removed by their document's type."));
    if (documents.billType.isEmpty())
        return removeWhere(save, QStringLiteral("Type = ?"), {documents.type}, true);
    return removeWhere(save, QStringLiteral("Type = ? AND BillType = ?"),
                       {documents.type, documents.billType}, true);
}

bool removeAll(Save &save)
{
    // Nothing is left to keep a total of: the triggers are not told of each
    // posting going.
    return KeptTables::setAside(save, kKept)
        && save.exec(QStringLiteral("DELETE FROM PostingTotals"))
        && save.exec(QStringLiteral("DELETE FROM AccountTotals"))
        && save.exec(QStringLiteral("DELETE FROM AccountLedger"))
        && KeptTables::remake(save, kKept);
}

QString balancesOfDocumentsSql(const QString &documents)
{
    return QStringLiteral("SELECT L.AccName, L.AccType, total(L.Debit) - total(L.Credit)"
                          " FROM (SELECT DISTINCT Type, BillType, BillNo FROM (%1)) D"
                          " CROSS JOIN AccountLedger L ON L.Type = D.Type"
                          " AND L.BillType = D.BillType AND L.BillNo = D.BillNo"
                          " WHERE trim(ifnull(D.Type, '')) <> '' AND trim(ifnull(D.BillNo, '')) <> ''"
                          " GROUP BY L.AccName, L.AccType")
        .arg(documents);
}

QString balancesOfTypeSql(const DocumentType &documents, QVariantList &values)
{
    values << documents.type;
    QString where = QStringLiteral("Type = ?");
    if (!documents.billType.isEmpty()) {
        where += QStringLiteral(" AND BillType = ?");
        values << documents.billType;
    }
    return QStringLiteral("SELECT AccName, AccType, total(Debit) - total(Credit)"
                          " FROM AccountLedger WHERE %1 GROUP BY AccName, AccType")
        .arg(where);
}

bool rebuildTotals(Save &save)
{
    // The accounts' totals are added up from the months', in the order the
    // file keeps them.
    QStringList fresh;
    for (const Schema::Kept &kept : Schema::kept()) {
        if (!kKept.contains(kept.table))
            continue;
        if (!KeptTables::refill(save, kept, fresh))
            return false;
        fresh << kept.table;
    }
    if (fresh.size() != kKept.size())
        return save.fail(QStringLiteral("The file keeps no table %1.").arg(kKept.join(u'/')));
    return true;
}

QString balanceBeforeSql()
{
    // The account's total less its months from the day's month on, then the
    // month's own postings before the day: a day of this month reads a few
    // rows however many years the account holds.
    return QStringLiteral(
        "SELECT (SELECT total(Debit) - total(Credit) FROM AccountTotals WHERE AccName = ?1)"
        " - (SELECT total(Debit) - total(Credit) FROM PostingTotals"
        " WHERE AccName = ?1 AND Month >= ?2)"
        " + (SELECT total(Debit) - total(Credit) FROM AccountLedger"
        " INDEXED BY ixAccountLedgerAccount WHERE AccName = ?1 AND BillDate >= ?2"
        " AND BillDate < ?3)");
}

QString monthOf(const QString &storedDay)
{
    return storedDay.left(7);
}

} // namespace Postings
