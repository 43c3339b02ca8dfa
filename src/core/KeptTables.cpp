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

// Takes a share out of its kept table. The kept column stands on the left
// of each comparison, so a key is matched under the table's own collation,
// as its triggers match it.
bool takeOut(Save &save, const Share &share)
{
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
    QString statement;
    if (share.keyed) {
        QStringList fields;
        for (const QString &key : share.keys)
            fields << QStringLiteral("K.") + key;
        for (int f = 0; f < share.figures.size(); ++f)
            fields << QStringLiteral("K.%1 - D.f%2").arg(share.figures.at(f)).arg(f);
        statement = QStringLiteral("INSERT OR REPLACE INTO %1 (%2) SELECT %3 FROM temp.KeptShare D"
                                   " JOIN %1 K ON %4")
                        .arg(share.table, (share.keys + share.figures).join(QStringLiteral(", ")),
                             fields.join(QStringLiteral(", ")), matching(QStringLiteral("K")));
    } else {
        QStringList set;
        for (int f = 0; f < share.figures.size(); ++f)
            set << QStringLiteral("%1 = %1 - ifnull((SELECT total(D.f%2) FROM temp.KeptShare D"
                                  " WHERE %3), 0)")
                       .arg(share.figures.at(f))
                       .arg(f)
                       .arg(matching(share.table));
        statement = QStringLiteral("UPDATE %1 SET %2 WHERE EXISTS (SELECT 1 FROM"
                                   " temp.KeptShare D WHERE %3)")
                        .arg(share.table, set.join(QStringLiteral(", ")), matching(share.table));
    }
    return save.exec(statement) && save.exec(QStringLiteral("DROP TABLE temp.KeptShare"));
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
    if (!save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.KeptSlips"))
        || !save.exec(QStringLiteral("CREATE TEMP TABLE KeptSlips (IssueSlipNo)"))
        || !save.exec(QStringLiteral("INSERT INTO temp.KeptSlips SELECT DISTINCT IssueSlipNo FROM (")
                          + slips + QLatin1Char(')'),
                      values))
        return std::nullopt;
    QStringList setAside;
    for (const Share &share : shares()) {
        const Schema::Kept *kept = keptNamed(share.table);
        if (!kept || !takeOut(save, share))
            return std::nullopt;
        for (const QString &name : triggersOf(*kept)) {
            if (!save.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + Schema::quoteName(name)))
                return std::nullopt;
        }
        setAside << share.table;
    }
    if (!save.exec(QStringLiteral("DROP TABLE temp.KeptSlips")))
        return std::nullopt;
    return setAside;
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
