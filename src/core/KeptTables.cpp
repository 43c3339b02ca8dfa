#include "core/KeptTables.h"

#include "core/Database.h"
#include "core/Postings.h"
#include "core/Schema.h"

#include <algorithm>

namespace KeptTables {

namespace {

// What the bills of a set of slips add to a kept table of sums: per key of
// the table, each figure, grouped as the table's fill groups them; the slips
// are those of temp.KeptSlips. A table that is its own index on its keys is
// written by the key (REPLACE), any other updated where a key matches.
struct Share
{
    QString table;
    QStringList keys;
    QStringList figures;
    QString select;
    bool keyed;
};

const QString kSlips = QStringLiteral("(SELECT IssueSlipNo FROM temp.KeptSlips)");

const std::vector<Share> &shares()
{
    static const std::vector<Share> all{
        {QStringLiteral("SaleMonths"), {QStringLiteral("Month")},
         {QStringLiteral("BillAmount"), QStringLiteral("GrNo"), QStringLiteral("NetAmount")},
         QStringLiteral("SELECT substr(ifnull(BillDate, ''), 1, 7), total(BillAmount), total(GrNo),"
                        " total(NetAmount) FROM Sales WHERE IssueSlipNo IN %1 GROUP BY 1")
             .arg(kSlips),
         false},
        {QStringLiteral("SaleDays"), {QStringLiteral("Day")},
         {QStringLiteral("Bills"), QStringLiteral("NetAmount")},
         QStringLiteral("SELECT substr(ifnull(BillDate, ''), 1, 10), count(*), total(NetAmount)"
                        " FROM Sales WHERE IssueSlipNo IN %1 GROUP BY 1")
             .arg(kSlips),
         true},
        {QStringLiteral("PartySaleMonths"), {QStringLiteral("CName"), QStringLiteral("Month")},
         {QStringLiteral("Bills"), QStringLiteral("NetAmount"), QStringLiteral("Payment")},
         QStringLiteral("SELECT ifnull(I.CName, ''), substr(ifnull(S.BillDate, ''), 1, 7), count(*),"
                        " total(S.NetAmount), total(S.Payment) FROM IssueSlips I"
                        " JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo WHERE S.IssueSlipNo IN %1"
                        " GROUP BY ifnull(I.CName, '') COLLATE NOCASE, 2")
             .arg(kSlips),
         true},
        {QStringLiteral("PartyBillDays"),
         {QStringLiteral("CName"), QStringLiteral("Day"), QStringLiteral("IssueSlipNo")},
         {QStringLiteral("Bills")},
         QStringLiteral("SELECT ifnull(I.CName, ''), substr(ifnull(S.BillDate, ''), 1, 10),"
                        " S.IssueSlipNo, count(*) FROM IssueSlips I"
                        " JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo WHERE S.IssueSlipNo IN %1"
                        " GROUP BY ifnull(I.CName, '') COLLATE NOCASE, 2, 3")
             .arg(kSlips),
         true},
        {QStringLiteral("SaleTakings"), {QStringLiteral("Account")}, {QStringLiteral("Payment")},
         QStringLiteral("SELECT ifnull(\"Transaction\", ''), total(Payment) FROM Sales"
                        " WHERE IssueSlipNo IN %1 GROUP BY ifnull(\"Transaction\", '') COLLATE NOCASE")
             .arg(kSlips),
         false},
        {QStringLiteral("SaleItemMonths"),
         {QStringLiteral("Month"), QStringLiteral("Category"), QStringLiteral("ItemCode"),
          QStringLiteral("Unit")},
         {QStringLiteral("Lines"), QStringLiteral("Quantity")},
         QStringLiteral("SELECT substr(ifnull(S.BillDate, ''), 1, 7), ifnull(L.Category, ''),"
                        " ifnull(L.ItemCode, ''), ifnull(L.Unit, ''), count(*), total(L.Quantity)"
                        " FROM Sales S JOIN SaleItems L ON L.IssueSlipNo = S.IssueSlipNo"
                        " WHERE S.IssueSlipNo IN %1 GROUP BY 1, ifnull(L.Category, '') COLLATE NOCASE,"
                        " ifnull(L.ItemCode, '') COLLATE NOCASE, ifnull(L.Unit, '') COLLATE NOCASE")
             .arg(kSlips),
         true},
        {QStringLiteral("SaleItemYears"),
         {QStringLiteral("Year"), QStringLiteral("Category"), QStringLiteral("ItemCode"),
          QStringLiteral("Unit")},
         {QStringLiteral("Lines"), QStringLiteral("Quantity")},
         QStringLiteral("SELECT %2,"
                        " ifnull(L.Category, ''), ifnull(L.ItemCode, ''), ifnull(L.Unit, ''), count(*),"
                        " total(L.Quantity) FROM Sales S JOIN SaleItems L ON L.IssueSlipNo = S.IssueSlipNo"
                        " WHERE S.IssueSlipNo IN %1 GROUP BY 1, ifnull(L.Category, '') COLLATE NOCASE,"
                        " ifnull(L.ItemCode, '') COLLATE NOCASE, ifnull(L.Unit, '') COLLATE NOCASE")
             .arg(kSlips, Schema::bookYear(QStringLiteral("S.BillDate"))),
         true},
        {QStringLiteral("SaleTaxDays"), {QStringLiteral("Day"), QStringLiteral("TaxType")},
         {QStringLiteral("BillTax"), QStringLiteral("LineTax")},
         QStringLiteral("SELECT Day, TaxType, total(B), total(L) FROM"
                        " (SELECT substr(ifnull(BillDate, ''), 1, 10) AS Day, TaxType, TotalTax AS B,"
                        " 0 AS L FROM Sales WHERE TaxType IS NOT NULL AND IssueSlipNo IN %1"
                        " UNION ALL SELECT substr(ifnull(S.BillDate, ''), 1, 10), L.TaxType, 0,"
                        " L.TotalTax FROM Sales S JOIN SaleItems L ON L.IssueSlipNo = S.IssueSlipNo"
                        " WHERE L.TaxType IS NOT NULL AND S.IssueSlipNo IN %1)"
                        " GROUP BY Day, TaxType COLLATE NOCASE")
             .arg(kSlips),
         false},
    };
    return all;
}

// Takes a share out of its kept table (`sign` "-"), or adds it (`sign` "+",
// a row made for a key the table lacks). The kept column stands on the left
// of each comparison, so a key is matched under the table's own collation,
// as its triggers match it, and a table without an index on its keys is
// joined through an index SQLite makes for the statement, not scanned once
// a share row.
bool applyShare(Save &save, const Share &share, const QString &sign)
{
    const bool adding = sign == QLatin1String("+");
    QStringList columns;
    for (int k = 0; k < share.keys.size(); ++k)
        columns << QStringLiteral("k%1").arg(k);
    for (int f = 0; f < share.figures.size(); ++f)
        columns << QStringLiteral("f%1").arg(f);
    if (!save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.KeptShare"))
        || !save.exec(QStringLiteral("CREATE TEMP TABLE KeptShare (%1)")
                          .arg(columns.join(QStringLiteral(", "))))
        || !save.exec(QStringLiteral("INSERT INTO temp.KeptShare ") + share.select))
        return false;
    // The kept row as `row` names it (an UPDATE names its table itself).
    const auto matching = [&share](const QString &row) {
        QStringList matched;
        for (int k = 0; k < share.keys.size(); ++k)
            matched << QStringLiteral("%1.%2 = D.k%3").arg(row, share.keys.at(k)).arg(k);
        return matched.join(QStringLiteral(" AND "));
    };
    const QString allColumns = (share.keys + share.figures).join(QStringLiteral(", "));
    if (share.keyed) {
        QStringList fields;
        for (int k = 0; k < share.keys.size(); ++k)
            fields << (adding ? QStringLiteral("coalesce(K.%1, D.k%2)").arg(share.keys.at(k)).arg(k)
                              : QStringLiteral("K.") + share.keys.at(k));
        for (int f = 0; f < share.figures.size(); ++f)
            fields << QStringLiteral("ifnull(K.%1, 0) %3 D.f%2")
                          .arg(share.figures.at(f))
                          .arg(f)
                          .arg(sign);
        return save.exec(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) SELECT %3 FROM"
                                        " temp.KeptShare D %4 %1 K ON %5")
                             .arg(share.table, allColumns, fields.join(QStringLiteral(", ")),
                                  adding ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN"),
                                  matching(QStringLiteral("K"))))
            && save.exec(QStringLiteral("DROP TABLE temp.KeptShare"));
    }
    // Each kept row with the share it matches, found by one join.
    QStringList matchColumns{QStringLiteral("Kept INTEGER PRIMARY KEY")};
    QStringList summed;
    QStringList set;
    for (int f = 0; f < share.figures.size(); ++f) {
        matchColumns << QStringLiteral("f%1").arg(f);
        summed << QStringLiteral("total(D.f%1)").arg(f);
        set << QStringLiteral("%1 = %1 %3 (SELECT M.f%2 FROM temp.KeptMatch M"
                              " WHERE M.Kept = %4.rowid)")
                   .arg(share.figures.at(f))
                   .arg(f)
                   .arg(sign, share.table);
    }
    if (!save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.KeptMatch"))
        || !save.exec(QStringLiteral("CREATE TEMP TABLE KeptMatch (%1)")
                          .arg(matchColumns.join(QStringLiteral(", "))))
        || !save.exec(QStringLiteral("INSERT INTO temp.KeptMatch SELECT K.rowid, %1 FROM"
                                     " temp.KeptShare D JOIN %2 K ON %3 GROUP BY K.rowid")
                          .arg(summed.join(QStringLiteral(", ")), share.table,
                               matching(QStringLiteral("K"))))
        || !save.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid IN (SELECT Kept FROM"
                                     " temp.KeptMatch)")
                          .arg(share.table, set.join(QStringLiteral(", ")))))
        return false;
    if (adding) {
        QStringList shared;
        for (const QString &column : columns)
            shared << QStringLiteral("D.") + column;
        if (!save.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM temp.KeptShare D"
                                      " LEFT JOIN %1 K ON %4 WHERE K.rowid IS NULL")
                           .arg(share.table, allColumns, shared.join(QStringLiteral(", ")),
                                matching(QStringLiteral("K")))))
            return false;
    }
    return save.exec(QStringLiteral("DROP TABLE temp.KeptMatch"))
        && save.exec(QStringLiteral("DROP TABLE temp.KeptShare"));
}

// The slips `slips` selects (with `values`) as temp.KeptSlips, which the
// shares read.
bool noteSlips(Save &save, const QString &slips, const QVariantList &values)
{
    return save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.KeptSlips"))
        && save.exec(QStringLiteral("CREATE TEMP TABLE KeptSlips (IssueSlipNo)"))
        && save.exec(QStringLiteral("INSERT INTO temp.KeptSlips SELECT DISTINCT IssueSlipNo FROM (")
                         + slips + QLatin1Char(')'),
                     values);
}

// The names of the triggers a kept table's statements make.
QStringList triggersOf(const Schema::Kept &kept)
{
    QStringList names;
    const QString made = QStringLiteral("TRIGGER IF NOT EXISTS ");
    for (const QString &statement : kept.statements) {
        const qsizetype at = statement.indexOf(made);
        if (at >= 0)
            names << statement.mid(at + made.size()).section(QLatin1Char(' '), 0, 0);
    }
    return names;
}

const Schema::Kept *keptNamed(const QString &table)
{
    for (const Schema::Kept &kept : Schema::kept()) {
        if (kept.table == table)
            return &kept;
    }
    return nullptr;
}

} // namespace

bool refill(Save &save, const Schema::Kept &kept)
{
    if (kept.table == QLatin1String("PostingTotals"))
        return Postings::rebuildTotals(save);
    return save.exec(QStringLiteral("DELETE FROM ") + kept.table) && save.exec(kept.fill);
}

bool emptyTables(Save &save, const QStringList &tables)
{
    // The triggers on the tables to be emptied, by the kept table they feed.
    std::vector<const Schema::Kept *> followers;
    QStringList setAside;
    for (const QString &table : tables) {
        const Rows triggers =
            save.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"
                                       " AND tbl_name = ? COLLATE NOCASE"),
                        {table});
        if (!triggers.ok())
            return false;
        for (int i = 0; i < triggers.size(); ++i) {
            const QString name = triggers.at(i).text(0);
            const QString made = QStringLiteral("TRIGGER IF NOT EXISTS %1 ").arg(name);
            for (const Schema::Kept &kept : Schema::kept()) {
                const bool feeds = std::any_of(
                    kept.statements.begin(), kept.statements.end(),
                    [&made](const QString &statement) { return statement.contains(made); });
                if (!feeds)
                    continue;
                setAside << name;
                if (std::find(followers.begin(), followers.end(), &kept) == followers.end())
                    followers.push_back(&kept);
            }
        }
    }
    setAside.removeDuplicates();
    for (const QString &name : setAside) {
        if (!save.exec(QStringLiteral("DROP TRIGGER ") + Schema::quoteName(name)))
            return false;
    }
    for (const QString &table : tables) {
        if (!save.exec(QStringLiteral("DELETE FROM ") + Schema::quoteName(table)))
            return false;
    }
    for (const Schema::Kept *kept : followers) {
        if (!refill(save, *kept))
            return false;
        for (const QString &statement : kept->statements) {
            if (!save.exec(statement))
                return false;
        }
    }
    return true;
}

std::optional<QStringList> takeOutSlips(Save &save, const QString &slips,
                                        const QVariantList &values)
{
    if (!noteSlips(save, slips, values))
        return std::nullopt;
    QStringList setAside;
    for (const Share &share : shares()) {
        if (!keptNamed(share.table) || !applyShare(save, share, QStringLiteral("-"))
            || !KeptTables::setAside(save, {share.table}))
            return std::nullopt;
        setAside << share.table;
    }
    if (!save.exec(QStringLiteral("DROP TABLE temp.KeptSlips")))
        return std::nullopt;
    return setAside;
}

QStringList slipSums()
{
    QStringList tables;
    for (const Share &share : shares())
        tables << share.table;
    return tables;
}

bool putInSlips(Save &save, const QString &slips, const QVariantList &values)
{
    if (!noteSlips(save, slips, values))
        return false;
    for (const Share &share : shares()) {
        if (!applyShare(save, share, QStringLiteral("+")))
            return false;
    }
    return save.exec(QStringLiteral("DROP TABLE temp.KeptSlips")) && remake(save, slipSums());
}

bool setAside(Save &save, const QStringList &tables)
{
    for (const QString &table : tables) {
        const Schema::Kept *kept = keptNamed(table);
        if (!kept)
            return save.fail(QStringLiteral("The file keeps no table %1.").arg(table));
        for (const QString &name : triggersOf(*kept)) {
            if (!save.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + Schema::quoteName(name)))
                return false;
        }
    }
    return true;
}

bool remake(Save &save, const QStringList &tables)
{
    for (const QString &table : tables) {
        const Schema::Kept *kept = keptNamed(table);
        if (!kept)
            return false;
        for (const QString &statement : kept->statements) {
            if (!save.exec(statement))
                return false;
        }
    }
    return true;
}

} // namespace KeptTables
