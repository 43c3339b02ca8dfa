// The totals the file keeps of its postings: by account, type, bill type
// and month (PostingTotals) and by account (AccountTotals), each moved by
// triggers on the postings as they are written.

#include "core/Schema.h"

namespace Schema {

namespace {

// A posting row's key in PostingTotals, from the row `row` (NEW or OLD in a
// trigger), and the condition that finds its totals row.
QString totalsKey(const QString &row)
{
    return QStringLiteral("ifnull(%1.AccName, ''), ifnull(%1.AccType, ''),"
                          " ifnull(%1.BillType, ''), substr(ifnull(%1.BillDate, ''), 1, 7)")
        .arg(row);
}

QString totalsRowOf(const QString &row)
{
    return QStringLiteral("AccName = ifnull(%1.AccName, '') AND Month = substr(ifnull(%1.BillDate,"
                          " ''), 1, 7) AND AccType = ifnull(%1.AccType, '')"
                          " AND BillType = ifnull(%1.BillType, '')")
        .arg(row);
}

// What a posting adds to its totals row: the row made first where the key
// has none (the statements of a trigger run in order).
QString addTo(const QString &row)
{
    return QStringLiteral("INSERT INTO PostingTotals SELECT %1, 0, 0 WHERE NOT EXISTS"
                          " (SELECT 1 FROM PostingTotals WHERE %2);"
                          " UPDATE PostingTotals SET Debit = Debit + ifnull(%3.Debit, 0),"
                          " Credit = Credit + ifnull(%3.Credit, 0) WHERE %2;")
        .arg(totalsKey(row), totalsRowOf(row), row);
}

QString takeFrom(const QString &row)
{
    return QStringLiteral("UPDATE PostingTotals SET Debit = Debit - ifnull(%1.Debit, 0),"
                          " Credit = Credit - ifnull(%1.Credit, 0) WHERE %2;")
        .arg(row, totalsRowOf(row));
}

} // namespace

QStringList keptTotalsStatements()
{
    const QString nocase = QStringLiteral(" TEXT COLLATE NOCASE");
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS PostingTotals (AccName%1, AccType%1,"
                       " BillType%1, Month TEXT, Debit REAL, Credit REAL)")
            .arg(nocase),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trPostingTotalsInsert AFTER INSERT ON"
                       " AccountLedger BEGIN %1 END")
            .arg(addTo(QStringLiteral("NEW"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trPostingTotalsDelete AFTER DELETE ON"
                       " AccountLedger BEGIN %1 END")
            .arg(takeFrom(QStringLiteral("OLD"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trPostingTotalsUpdate AFTER UPDATE OF"
                       " BillDate, BillType, AccType, AccName, Debit, Credit ON AccountLedger"
                       " BEGIN %1 %2 END")
            .arg(takeFrom(QStringLiteral("OLD")), addTo(QStringLiteral("NEW"))),
    };
}

QStringList accountTotalsStatements()
{
    // What a posting adds to its account's row, the row made first where the
    // account has none.
    const auto added = [](const QString &row) {
        return QStringLiteral("INSERT INTO AccountTotals SELECT ifnull(%1.AccName, ''), 0, 0"
                              " WHERE NOT EXISTS (SELECT 1 FROM AccountTotals"
                              " WHERE AccName = ifnull(%1.AccName, ''));"
                              " UPDATE AccountTotals SET Debit = Debit + ifnull(%1.Debit, 0),"
                              " Credit = Credit + ifnull(%1.Credit, 0)"
                              " WHERE AccName = ifnull(%1.AccName, '');")
            .arg(row);
    };
    const auto taken = [](const QString &row) {
        return QStringLiteral("UPDATE AccountTotals SET Debit = Debit - ifnull(%1.Debit, 0),"
                              " Credit = Credit - ifnull(%1.Credit, 0)"
                              " WHERE AccName = ifnull(%1.AccName, '');")
            .arg(row);
    };
    const QString nw = QStringLiteral("NEW"), old = QStringLiteral("OLD");
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS AccountTotals (AccName TEXT COLLATE NOCASE"
                       " PRIMARY KEY, Debit REAL, Credit REAL) WITHOUT ROWID"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trAccountTotalsInsert AFTER INSERT ON"
                       " AccountLedger BEGIN %1 END")
            .arg(added(nw)),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trAccountTotalsDelete AFTER DELETE ON"
                       " AccountLedger BEGIN %1 END")
            .arg(taken(old)),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trAccountTotalsUpdate AFTER UPDATE OF"
                       " AccName, Debit, Credit ON AccountLedger BEGIN %1 %2 END")
            .arg(taken(old), added(nw)),
    };
}

QString keptTotalsFill()
{
    // Grouped as the triggers find their rows: without regard to case.
    return QStringLiteral(
        "INSERT INTO PostingTotals SELECT ifnull(AccName, ''), ifnull(AccType, ''),"
        " ifnull(BillType, ''), substr(ifnull(BillDate, ''), 1, 7), total(Debit), total(Credit)"
        " FROM AccountLedger GROUP BY ifnull(AccName, '') COLLATE NOCASE,"
        " ifnull(AccType, '') COLLATE NOCASE, ifnull(BillType, '') COLLATE NOCASE,"
        " substr(ifnull(BillDate, ''), 1, 7)");
}

} // namespace Schema
