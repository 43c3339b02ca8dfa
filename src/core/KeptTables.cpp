#include "core/KeptTables.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Postings.h"
#include "core/Schema.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <memory>

namespace KeptTables {

namespace {

// The periods a kept table of the bills' sums is keyed by: a day or a month
// of the bill's date, or a year of the shop's books; `None` for a table kept
// by something else (a party, a taking account).
enum class Period { None, Day, Month, Year };

// A period of the bill `row` (an alias, or the table's own name), as the
// kept tables key it.
QString periodOf(Period period, const QString &row)
{
    const QString date = row + QStringLiteral(".BillDate");
    switch (period) {
    case Period::Day:
        return QStringLiteral("substr(ifnull(%1, ''), 1, 10)").arg(date);
    case Period::Month:
        return QStringLiteral("substr(ifnull(%1, ''), 1, 7)").arg(date);
    case Period::Year:
        return Schema::bookYear(date);
    case Period::None:
        break;
    }
    return QString();
}

QString periodName(Period period)
{
    switch (period) {
    case Period::Day:
        return QStringLiteral("day");
    case Period::Month:
        return QStringLiteral("month");
    case Period::Year:
        return QStringLiteral("year");
    case Period::None:
        break;
    }
    return QString();
}

// The slips of temp.KeptSlips whose bills a share must still add up: for a
// table kept by period, only those with a bill in a period some other bill
// keeps (temp.KeptSlips flags them); the others' periods are emptied whole.
QString slipsFor(Period period)
{
    if (period == Period::None)
        return QStringLiteral("(SELECT IssueSlipNo FROM temp.KeptSlips)");
    return QStringLiteral("(SELECT IssueSlipNo FROM temp.KeptSlips WHERE %1)")
        .arg(periodName(period));
}

// The bills `row` of a share: its slips, outside the periods emptied whole.
QString billsOf(Period period, const QString &row)
{
    QString where = QStringLiteral("%1.IssueSlipNo IN %2").arg(row, slipsFor(period));
    if (period != Period::None)
        where += QStringLiteral(" AND %1 NOT IN (SELECT Period FROM temp.KeptGone WHERE Kind = '%2')")
                     .arg(periodOf(period, row), periodName(period));
    return where;
}

// What the bills of a set of slips add to a kept table of sums: per key of
// the table, each figure, grouped as the table's fill groups them; the slips
// are those of temp.KeptSlips. A table that is its own index on its keys is
// written by the key (REPLACE), any other updated where a key matches. A
// table keyed by a period of the bills (`period`, its column `periodColumn`)
// loses the rows of a period none of whose bills stand after the deletion
// whole, without its lines being added up.
struct Share
{
    QString table;
    QStringList keys;
    QStringList figures;
    QString select;
    bool keyed;
    Period period = Period::None;
    QString periodColumn = QString();
    // Keys that may be none, matched as the table's triggers match them
    // (IS), and the figures kept to six places as its triggers keep them.
    bool keysMayBeNone = false;
    QStringList sixPlaces = {};
};

// The bills' lines by a period and item (SaleItemMonths, SaleItemDays): the
// lines of each bill counted once for every bill of their slip.
Share itemShare(const QString &table, Period period, const QString &column)
{
    const QString s = QStringLiteral("S");
    return {table,
            {column, QStringLiteral("Category"), QStringLiteral("ItemCode"), QStringLiteral("Unit")},
            {QStringLiteral("Lines"), QStringLiteral("Quantity")},
            QStringLiteral("SELECT %1, ifnull(L.Category, ''),"
                           " ifnull(L.ItemCode, ''), ifnull(L.Unit, ''), count(*), total(L.Quantity)"
                           " FROM Sales S JOIN SaleItems L ON L.IssueSlipNo = S.IssueSlipNo"
                           " WHERE %2 GROUP BY 1, ifnull(L.Category, '') COLLATE NOCASE,"
                           " ifnull(L.ItemCode, '') COLLATE NOCASE, ifnull(L.Unit, '') COLLATE NOCASE")
                .arg(periodOf(period, s), billsOf(period, s)),
            true,
            period,
            column};
}

const std::vector<Share> &shares()
{
    const QString sales = QStringLiteral("Sales"), s = QStringLiteral("S");
    static const std::vector<Share> all{
        {QStringLiteral("SaleMonths"), {QStringLiteral("Month")},
         {QStringLiteral("BillAmount"), QStringLiteral("GrNo"), QStringLiteral("NetAmount")},
         QStringLiteral("SELECT substr(ifnull(BillDate, ''), 1, 7), total(BillAmount), total(GrNo),"
                        " total(NetAmount) FROM Sales WHERE %1 GROUP BY 1")
             .arg(billsOf(Period::Month, sales)),
         false, Period::Month, QStringLiteral("Month")},
        {QStringLiteral("SaleDays"), {QStringLiteral("Day")},
         {QStringLiteral("Bills"), QStringLiteral("NetAmount")},
         QStringLiteral("SELECT substr(ifnull(BillDate, ''), 1, 10), count(*), total(NetAmount)"
                        " FROM Sales WHERE %1 GROUP BY 1")
             .arg(billsOf(Period::Day, sales)),
         true, Period::Day, QStringLiteral("Day")},
        {QStringLiteral("PartySaleMonths"), {QStringLiteral("CName"), QStringLiteral("Month")},
         {QStringLiteral("Bills"), QStringLiteral("NetAmount"), QStringLiteral("Payment")},
         QStringLiteral("SELECT ifnull(I.CName, ''), substr(ifnull(S.BillDate, ''), 1, 7), count(*),"
                        " total(S.NetAmount), total(S.Payment) FROM IssueSlips I"
                        " JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo WHERE %1"
                        " GROUP BY ifnull(I.CName, '') COLLATE NOCASE, 2")
             .arg(billsOf(Period::Month, s)),
         true, Period::Month, QStringLiteral("Month")},
        {QStringLiteral("PartyBillDays"),
         {QStringLiteral("CName"), QStringLiteral("Day"), QStringLiteral("IssueSlipNo")},
         {QStringLiteral("Bills")},
         QStringLiteral("SELECT ifnull(I.CName, ''), substr(ifnull(S.BillDate, ''), 1, 10),"
                        " S.IssueSlipNo, count(*) FROM IssueSlips I"
                        " JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo WHERE %1"
                        " GROUP BY ifnull(I.CName, '') COLLATE NOCASE, 2, 3")
             .arg(billsOf(Period::Day, s)),
         true, Period::Day, QStringLiteral("Day")},
        {QStringLiteral("SaleTakings"), {QStringLiteral("Account")}, {QStringLiteral("Payment")},
         QStringLiteral("SELECT ifnull(\"Transaction\", ''), total(Payment) FROM Sales"
                        " WHERE %1 GROUP BY ifnull(\"Transaction\", '') COLLATE NOCASE")
             .arg(billsOf(Period::None, sales)),
         false},
        // A year's share is its months': the lines of the bills of months
        // some other bill keeps, and the kept rows of the months emptied
        // whole (every bill of such a month lies in the month's year), read
        // before those go, rather than every line of the year again.
        {QStringLiteral("SaleItemYears"),
         {QStringLiteral("Year"), QStringLiteral("Category"), QStringLiteral("ItemCode"),
          QStringLiteral("Unit")},
         {QStringLiteral("Lines"), QStringLiteral("Quantity")},
         QStringLiteral("SELECT Y, C, I, U, sum(N), total(Q) FROM"
                        " (SELECT %2 AS Y, ifnull(L.Category, '') AS C, ifnull(L.ItemCode, '') AS I,"
                        " ifnull(L.Unit, '') AS U, 1 AS N, L.Quantity AS Q FROM Sales S"
                        " JOIN SaleItems L ON L.IssueSlipNo = S.IssueSlipNo WHERE %1"
                        " UNION ALL SELECT %3, K.Category, K.ItemCode, K.Unit, K.Lines, K.Quantity"
                        " FROM SaleItemMonths K WHERE K.Month IN (SELECT Period FROM temp.KeptGone"
                        " WHERE Kind = 'month'))"
                        " WHERE Y NOT IN (SELECT Period FROM temp.KeptGone WHERE Kind = 'year')"
                        " GROUP BY Y, C COLLATE NOCASE, I COLLATE NOCASE, U COLLATE NOCASE")
             .arg(billsOf(Period::Month, s), Schema::bookYear(QStringLiteral("S.BillDate")),
                  Schema::bookYear(QStringLiteral("K.Month || '-01'"))),
         true, Period::Year, QStringLiteral("Year")},
        // The whole history's share is read as a year's is, every year of it:
        // the lines of the bills of months that stay and the kept rows of the
        // months emptied whole, before those go.
        {QStringLiteral("SaleItemTotals"),
         {QStringLiteral("Category"), QStringLiteral("ItemCode"), QStringLiteral("Unit")},
         {QStringLiteral("Lines"), QStringLiteral("Quantity")},
         QStringLiteral("SELECT C, I, U, sum(N), total(Q) FROM"
                        " (SELECT ifnull(L.Category, '') AS C, ifnull(L.ItemCode, '') AS I,"
                        " ifnull(L.Unit, '') AS U, 1 AS N, L.Quantity AS Q FROM Sales S"
                        " JOIN SaleItems L ON L.IssueSlipNo = S.IssueSlipNo WHERE %1"
                        " UNION ALL SELECT K.Category, K.ItemCode, K.Unit, K.Lines, K.Quantity"
                        " FROM SaleItemMonths K WHERE K.Month IN (SELECT Period FROM temp.KeptGone"
                        " WHERE Kind = 'month'))"
                        " GROUP BY C COLLATE NOCASE, I COLLATE NOCASE, U COLLATE NOCASE")
             .arg(billsOf(Period::Month, s)),
         true},
        itemShare(QStringLiteral("SaleItemMonths"), Period::Month, QStringLiteral("Month")),
        itemShare(QStringLiteral("SaleItemDays"), Period::Day, QStringLiteral("Day")),
        {QStringLiteral("SaleTaxDays"), {QStringLiteral("Day"), QStringLiteral("TaxType")},
         {QStringLiteral("BillTax"), QStringLiteral("LineTax")},
         QStringLiteral("SELECT Day, TaxType, total(B), total(L) FROM"
                        " (SELECT substr(ifnull(BillDate, ''), 1, 10) AS Day, TaxType, TotalTax AS B,"
                        " 0 AS L FROM Sales WHERE TaxType IS NOT NULL AND %1"
                        " UNION ALL SELECT substr(ifnull(S.BillDate, ''), 1, 10), L.TaxType, 0,"
                        " L.TotalTax FROM Sales S JOIN SaleItems L ON L.IssueSlipNo = S.IssueSlipNo"
                        " WHERE L.TaxType IS NOT NULL AND %2)"
                        " GROUP BY Day, TaxType COLLATE NOCASE")
             .arg(billsOf(Period::Day, sales), billsOf(Period::Day, s)),
         false, Period::Day, QStringLiteral("Day")},
        // The bills and their dues by patient, age, mobile number and
        // address, each of which may be none.
        {QStringLiteral("PatientDues"),
         {QStringLiteral("Patient"), QStringLiteral("CForm"), QStringLiteral("MobileNo"),
          QStringLiteral("BillTo")},
         {QStringLiteral("Bills"), QStringLiteral("Due")},
         QStringLiteral("SELECT Patient, CForm, MobileNo, BillTo, count(*), total(PnF) FROM Sales"
                        " WHERE %1 GROUP BY Patient, CForm, MobileNo, BillTo")
             .arg(billsOf(Period::None, sales)),
         false, Period::None, QString(), true, {QStringLiteral("Due")}},
        // A client's C-form bills, counted as the bills join their slips:
        // every slip of a number goes (or comes) with its bills.
        {QStringLiteral("CFormCustomers"), {QStringLiteral("CName")}, {QStringLiteral("Bills")},
         QStringLiteral("SELECT I.CName, count(*) FROM Sales S CROSS JOIN IssueSlips I"
                        " ON I.IssueSlipNo = S.IssueSlipNo WHERE %1 AND I.CName IS NOT NULL"
                        " AND %2 GROUP BY I.CName")
             .arg(billsOf(Period::None, s), Schema::cFormBill(s)),
         true},
    };
    return all;
}

// The kept rows of each party's lines by item and slip (Schema::kept): a
// slip's rows are its own, not sums it shares with other slips, so they go
// with their slip and come with it whole.
const QString kPartyItemSlips = QStringLiteral("PartyItemSlips");

// The kept sets of slip numbers (Schema::kept) that a deletion of whole
// slips takes its slips out of at once: once every bill and slip of a
// number is gone, no such set holds it.
const QStringList &slipSets()
{
    static const QStringList sets{QStringLiteral("UnbilledSlips"),
                                  QStringLiteral("UncoveredCFormSlips")};
    return sets;
}

// The periods of each kind that the slips of temp.KeptSlips empty: a period
// of a bill of theirs where every bill stands on one of those slips (a bill
// without a slip number stands), into temp.KeptGone; and each slip flagged
// for the kinds (day, month) where a bill of its lies in a period that
// stays. A bill without a date, or with one the books' year cannot be read
// from, is in no period that empties. The slips' bills are read once, with
// their periods, into temp.KeptBills; the bills of a period are found on
// the date's index by a range holding every date that begins with it (a
// year by its 1 April to the 1 April two years on), then tested exactly.
bool findGonePeriods(Save &save)
{
    const QString s = QStringLiteral("S");
    if (!save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.KeptGone"))
        || !save.exec(QStringLiteral("CREATE TEMP TABLE KeptGone (Kind TEXT, Period TEXT,"
                                     " PRIMARY KEY (Kind, Period))"))
        || !save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.KeptBills"))
        || !save.exec(QStringLiteral("CREATE TEMP TABLE KeptBills (IssueSlipNo, day, month, year,"
                                     " InItsYear)"))
        // A month empties whole only where each of its bills lies in the
        // month's year of the books, so that a year's share may be read
        // from its months.
        || !save.exec(QStringLiteral("INSERT INTO temp.KeptBills SELECT S.IssueSlipNo, %1, %2, %3,"
                                     " %3 = %4 FROM Sales S WHERE S.IssueSlipNo IN"
                                     " (SELECT IssueSlipNo FROM temp.KeptSlips)")
                          .arg(periodOf(Period::Day, s), periodOf(Period::Month, s),
                               periodOf(Period::Year, s),
                               Schema::bookYear(periodOf(Period::Month, s)
                                                + QStringLiteral(" || '-01'"))))
        || !save.exec(QStringLiteral("CREATE INDEX temp.ixKeptBills ON KeptBills (IssueSlipNo)")))
        return false;
    const QString standing = QStringLiteral(
        "(R.IssueSlipNo IS NULL OR R.IssueSlipNo NOT IN (SELECT IssueSlipNo FROM temp.KeptSlips))");
    for (const Period period : {Period::Day, Period::Month, Period::Year}) {
        const QString kind = periodName(period);
        const QString range = period == Period::Year
            ? QStringLiteral("R.BillDate >= P || '-04-01' AND R.BillDate < printf('%04d', P + 2)")
            : QStringLiteral("R.BillDate >= P AND R.BillDate < P || char(1114111)");
        const QString usable = period == Period::Year
            ? QStringLiteral("P GLOB '[0-9][0-9][0-9][0-9]' AND P < '9998'")
            : QStringLiteral("P <> ''");
        const QString whole =
            period == Period::Month ? QStringLiteral("min(InItsYear)") : QStringLiteral("1");
        if (!save.exec(QStringLiteral("INSERT INTO temp.KeptGone SELECT '%1', P FROM"
                                      " (SELECT %1 AS P, %6 AS Whole FROM temp.KeptBills GROUP BY 1)"
                                      " WHERE Whole AND %2 AND NOT EXISTS (SELECT 1 FROM Sales R"
                                      " WHERE %3 AND %4 = P AND %5)")
                           .arg(kind, usable, range, periodOf(period, QStringLiteral("R")),
                                standing, whole)))
            return false;
        // A year's share is read through its months, so no slip is flagged
        // for years.
        if (period != Period::Year
            && !save.exec(QStringLiteral("UPDATE temp.KeptSlips SET %1 = EXISTS (SELECT 1 FROM"
                                         " temp.KeptBills B WHERE B.IssueSlipNo = KeptSlips.IssueSlipNo"
                                         " AND B.%1 NOT IN (SELECT Period FROM temp.KeptGone"
                                         " WHERE Kind = '%1'))")
                              .arg(kind)))
            return false;
    }
    return save.exec(QStringLiteral("DROP TABLE temp.KeptBills"));
}

// Takes a share out of its kept table (`sign` "-"), or adds it (`sign` "+",
// a row made for a key the table lacks). The kept column stands on the left
// of each comparison, so a key is matched under the table's own collation,
// as its triggers match it.
bool applyShare(Save &save, const Share &share, const QString &sign)
{
    const bool adding = sign == QLatin1String("+");
    // A table whose period is not the first of its keys is read whole for
    // its periods emptied: only where there are any.
    if (!adding && share.period != Period::None) {
        const Scalar gone = save.scalar(
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM temp.KeptGone WHERE Kind = ?)"),
            {periodName(share.period)});
        if (!gone.ok())
            return false;
        if (gone.toInt() != 0
            && !save.exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT Period FROM"
                                         " temp.KeptGone WHERE Kind = '%3')")
                              .arg(share.table, share.periodColumn, periodName(share.period))))
            return false;
    }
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
        const QString is = share.keysMayBeNone ? QStringLiteral("IS") : QStringLiteral("=");
        for (int k = 0; k < share.keys.size(); ++k)
            matched << QStringLiteral("%1.%2 %4 D.k%3").arg(row, share.keys.at(k)).arg(k).arg(is);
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
    // Each kept row's share, found from the share's side through the kept
    // table's own index, then taken out (or added) by rowid: the kept rows
    // are not each compared with every row of the share.
    QStringList sums, set;
    for (int f = 0; f < share.figures.size(); ++f) {
        sums << QStringLiteral("total(D.f%1)").arg(f);
        const QString figure = share.figures.at(f);
        const QString changed =
            QStringLiteral("%1 %4 (SELECT f%2 FROM temp.KeptRows WHERE r = %3.rowid)")
                .arg(figure)
                .arg(f)
                .arg(share.table, sign);
        set << figure + QStringLiteral(" = ")
                + (share.sixPlaces.contains(figure) ? QStringLiteral("round(%1, 6)").arg(changed)
                                                    : changed);
    }
    if (!save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.KeptRows"))
        || !save.exec(QStringLiteral("CREATE TEMP TABLE KeptRows (r INTEGER PRIMARY KEY, %1)")
                          .arg(columns.mid(share.keys.size()).join(QStringLiteral(", "))))
        || !save.exec(QStringLiteral("INSERT INTO temp.KeptRows SELECT K.rowid, %1 FROM"
                                     " temp.KeptShare D JOIN %2 K ON %3 GROUP BY K.rowid")
                          .arg(sums.join(QStringLiteral(", ")), share.table,
                               matching(QStringLiteral("K"))))
        || !save.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid IN (SELECT r FROM temp.KeptRows)")
                          .arg(share.table, set.join(QStringLiteral(", ")))))
        return false;
    // A key the table lacks gets a row of its own.
    if (adding) {
        QStringList shared;
        for (int c = 0; c < columns.size(); ++c) {
            const bool figure = c >= share.keys.size();
            shared << (figure && share.sixPlaces.contains(share.figures.at(c - share.keys.size()))
                           ? QStringLiteral("round(D.%1, 6)").arg(columns.at(c))
                           : QStringLiteral("D.") + columns.at(c));
        }
        if (!save.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM temp.KeptShare D"
                                      " LEFT JOIN %1 K ON %4 WHERE K.rowid IS NULL")
                           .arg(share.table, allColumns, shared.join(QStringLiteral(", ")),
                                matching(QStringLiteral("K")))))
            return false;
    }
    return save.exec(QStringLiteral("DROP TABLE temp.KeptRows"))
        && save.exec(QStringLiteral("DROP TABLE temp.KeptShare"));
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

// SaleItemYears worked out from SaleItemMonths just worked out again: each
// year of the books the sum of its months' rows, the month's year being
// that of its first day. A bill whose own year is not its month's (a date
// the year cannot be read from, where its month can) is counted from its
// lines instead, with every bill of its month: temp.OddMonths names those
// months, and `oddMonths` says whether there are any.
bool findOddMonths(Save &save, bool *oddMonths)
{
    const QString month = QStringLiteral("substr(ifnull(S.BillDate, ''), 1, 7)");
    const QString monthsYear = Schema::bookYear(QStringLiteral("%1 || '-01'"));
    if (!save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.OddMonths"))
        || !save.exec(QStringLiteral("CREATE TEMP TABLE OddMonths (Month PRIMARY KEY)"))
        || !save.exec(QStringLiteral("INSERT INTO temp.OddMonths SELECT DISTINCT %1 FROM Sales S"
                                     " WHERE %2 <> %3")
                          .arg(month, Schema::bookYear(QStringLiteral("S.BillDate")),
                               monthsYear.arg(month))))
        return false;
    const Scalar odd = save.scalar(QStringLiteral("SELECT 1 FROM temp.OddMonths LIMIT 1"));
    *oddMonths = odd.hasRow();
    return save.ok();
}

// The years of the items from `first` (a category and item code) up to, not
// including, `next` (either empty: no bound), from their months' rows
// (read in the items' order from ixSaleItemMonthsItem) and from the lines
// of the odd months where there are any. The runs' items are apart, so
// their rows are the table's rows of those items.
bool yearsOfItems(Save &save, const QVariantList &first, const QVariantList &next, bool oddMonths)
{
    const QString month = QStringLiteral("substr(ifnull(S.BillDate, ''), 1, 7)");
    const QString monthsYear = Schema::bookYear(QStringLiteral("K.Month || '-01'"));
    QVariantList values;
    // The range on the item (category and code, without regard to case).
    const auto within = [&](const QString &category, const QString &code) {
        QString where;
        if (!first.isEmpty())
            where += QStringLiteral(" AND (%1, %2) >= (?, ?)").arg(category, code);
        if (!next.isEmpty())
            where += QStringLiteral(" AND (%1, %2) < (?, ?)").arg(category, code);
        values << first << next;
        return where;
    };
    QString sql = QStringLiteral(
                      "INSERT INTO SaleItemYears SELECT Y, C, I, U, sum(N), total(Q) FROM"
                      " (SELECT %1 AS Y, K.Category AS C, K.ItemCode AS I, K.Unit AS U,"
                      " K.Lines AS N, K.Quantity AS Q FROM SaleItemMonths K WHERE 1%2")
                      .arg(monthsYear,
                           within(QStringLiteral("K.Category"), QStringLiteral("K.ItemCode")));
    if (oddMonths) {
        const QString category = QStringLiteral("ifnull(L.Category, '') COLLATE NOCASE");
        const QString code = QStringLiteral("ifnull(L.ItemCode, '') COLLATE NOCASE");
        sql = sql.replace(QStringLiteral(" WHERE 1"),
                          QStringLiteral(" WHERE K.Month NOT IN (SELECT Month FROM temp.OddMonths)"))
            + QStringLiteral(" UNION ALL SELECT %1, ifnull(L.Category, ''), ifnull(L.ItemCode, ''),"
                             " ifnull(L.Unit, ''), 1, L.Quantity FROM Sales S"
                             " JOIN SaleItems L ON L.IssueSlipNo = S.IssueSlipNo"
                             " WHERE %2 IN (SELECT Month FROM temp.OddMonths)%3")
                  .arg(Schema::bookYear(QStringLiteral("S.BillDate")), month,
                       within(category, code));
    }
    sql += QStringLiteral(") GROUP BY Y, C COLLATE NOCASE, I COLLATE NOCASE, U COLLATE NOCASE");
    return save.exec(sql, values);
}

// The kept tables of the bills keyed by a day or a month of their date,
// worked out a run of months at a time: each run's rows grouped apart (a
// sort held in memory, rather than one sort of every bill or line of the
// years), the bills found by their date's index, each joined table found by
// the bill's slip. A day or month lies in one run, so a run's rows are the
// table's rows of its months, the same the table's fill gives. Each
// statement's %1 is the condition on the bills `S` of the run.
const QHash<QString, QString> &fillsByMonths()
{
    static const QHash<QString, QString> fills{
        {QStringLiteral("SaleMonths"),
         QStringLiteral("INSERT INTO SaleMonths SELECT substr(ifnull(S.BillDate, ''), 1, 7),"
                        " total(S.BillAmount), total(S.GrNo), total(S.NetAmount) FROM Sales S"
                        " WHERE %1 GROUP BY substr(ifnull(S.BillDate, ''), 1, 7)")},
        {QStringLiteral("SaleDays"),
         QStringLiteral("INSERT INTO SaleDays SELECT substr(ifnull(S.BillDate, ''), 1, 10),"
                        " count(*), total(S.NetAmount) FROM Sales S"
                        " WHERE %1 GROUP BY substr(ifnull(S.BillDate, ''), 1, 10)")},
        {QStringLiteral("PartySaleMonths"),
         QStringLiteral("INSERT INTO PartySaleMonths SELECT ifnull(I.CName, ''),"
                        " substr(ifnull(S.BillDate, ''), 1, 7), count(*), total(S.NetAmount),"
                        " total(S.Payment) FROM Sales S CROSS JOIN IssueSlips I"
                        " ON I.IssueSlipNo = S.IssueSlipNo WHERE %1"
                        " GROUP BY ifnull(I.CName, '') COLLATE NOCASE,"
                        " substr(ifnull(S.BillDate, ''), 1, 7)")},
        {QStringLiteral("PartyBillDays"),
         QStringLiteral("INSERT INTO PartyBillDays SELECT ifnull(I.CName, ''),"
                        " substr(ifnull(S.BillDate, ''), 1, 10), S.IssueSlipNo, count(*)"
                        " FROM Sales S CROSS JOIN IssueSlips I ON I.IssueSlipNo = S.IssueSlipNo"
                        " WHERE %1 GROUP BY ifnull(I.CName, '') COLLATE NOCASE, 2, 3")},
        {QStringLiteral("SaleItemMonths"),
         QStringLiteral("INSERT INTO SaleItemMonths SELECT substr(ifnull(S.BillDate, ''), 1, 7),"
                        " ifnull(L.Category, ''), ifnull(L.ItemCode, ''), ifnull(L.Unit, ''),"
                        " count(*), total(L.Quantity) FROM Sales S CROSS JOIN SaleItems L"
                        " ON L.IssueSlipNo = S.IssueSlipNo WHERE %1 GROUP BY 1,"
                        " ifnull(L.Category, '') COLLATE NOCASE, ifnull(L.ItemCode, '') COLLATE NOCASE,"
                        " ifnull(L.Unit, '') COLLATE NOCASE")},
        {QStringLiteral("SaleItemDays"),
         QStringLiteral("INSERT INTO SaleItemDays SELECT substr(ifnull(S.BillDate, ''), 1, 10),"
                        " ifnull(L.Category, ''), ifnull(L.ItemCode, ''), ifnull(L.Unit, ''),"
                        " count(*), total(L.Quantity) FROM Sales S CROSS JOIN SaleItems L"
                        " ON L.IssueSlipNo = S.IssueSlipNo WHERE %1 GROUP BY 1,"
                        " ifnull(L.Category, '') COLLATE NOCASE, ifnull(L.ItemCode, '') COLLATE NOCASE,"
                        " ifnull(L.Unit, '') COLLATE NOCASE")},
        {QStringLiteral("SaleTaxDays"),
         QStringLiteral("INSERT INTO SaleTaxDays SELECT Day, TaxType, total(B), total(L) FROM"
                        " (SELECT substr(ifnull(S.BillDate, ''), 1, 10) AS Day, S.TaxType AS TaxType,"
                        " S.TotalTax AS B, 0 AS L FROM Sales S WHERE S.TaxType IS NOT NULL AND %1"
                        " UNION ALL SELECT substr(ifnull(S.BillDate, ''), 1, 10), L.TaxType, 0,"
                        " L.TotalTax FROM Sales S CROSS JOIN SaleItems L"
                        " ON L.IssueSlipNo = S.IssueSlipNo WHERE L.TaxType IS NOT NULL AND %1)"
                        " GROUP BY Day, TaxType COLLATE NOCASE")},
    };
    return fills;
}

// The bills of a run of months, the first and last bound as ?1 and ?2: a
// date whose first seven characters lie between them lies in the range
// from the first to the last followed by any text. The bills without a date
// are a run of their own.
QString billsOfMonths(bool dated)
{
    return dated ? QStringLiteral("S.BillDate >= ?1 AND S.BillDate < ?2 || char(1114111)"
                                  " AND substr(S.BillDate, 1, 7) BETWEEN ?1 AND ?2")
                 : QStringLiteral("(S.BillDate IS NULL OR S.BillDate = '')");
}


// The postings' totals of a run of postings by rowid (?1 to ?2), added to
// temp.KeptPartial; its columns group as the kept table's fill groups them,
// so the runs' sums add up to the table's rows.
const QString &postingsRunFill()
{
    static const QString fill = QStringLiteral(
        "INSERT INTO temp.KeptPartial SELECT ifnull(AccName, ''), ifnull(AccType, ''),"
        " ifnull(BillType, ''), substr(ifnull(BillDate, ''), 1, 7), total(Debit), total(Credit)"
        " FROM AccountLedger WHERE rowid BETWEEN ?1 AND ?2 GROUP BY ifnull(AccName, '') COLLATE"
        " NOCASE, ifnull(AccType, '') COLLATE NOCASE, ifnull(BillType, '') COLLATE NOCASE,"
        " substr(ifnull(BillDate, ''), 1, 7)");
    return fill;
}

} // namespace

Refills::Refills(std::vector<const Schema::Kept *> tables, QStringList fresh, RefillParts parts)
    : m_tables(std::move(tables)), m_fresh(std::move(fresh)), m_sizes(parts)
{
}

Refills::~Refills() = default;

const std::vector<Refills::Month> *Refills::months(Save &save)
{
    if (!m_months) {
        const Rows months = save.select(QStringLiteral(
            "SELECT substr(ifnull(BillDate, ''), 1, 7), count(*) FROM Sales GROUP BY 1 ORDER BY 1"));
        if (!months.ok())
            return nullptr;
        std::vector<Month> read;
        for (int i = 0; i < months.size(); ++i)
            read.push_back(Month{months.at(i).text(0), months.at(i).value(1).toLongLong()});
        m_months = std::move(read);
    }
    return &*m_months;
}

bool Refills::begin(Save &save)
{
    const Schema::Kept &kept = *m_tables.at(m_table);
    m_parts.clear();
    m_part = 0;
    if (!save.exec(QStringLiteral("DELETE FROM ") + kept.table) || !beginRows(save, kept))
        return false;
    // The marker last, where the fill did not write its row (a slip of the
    // marker's number in an older file is the marker too).
    if (!kept.marker.isEmpty()) {
        const QString marker = kept.marker;
        m_parts.push_back([marker](Save &inside) { return inside.exec(marker); });
    }
    return true;
}

// The parts that write the rows of the table just emptied.
bool Refills::beginRows(Save &save, const Schema::Kept &kept)
{
    const auto byMonths = fillsByMonths().constFind(kept.table);
    // A table filled a run of months at a time keeps its indexes as it is
    // filled: each run's rows go into them as they come, where making an
    // index again at the end would sort every row of the years in one
    // statement (the lines' months by item: most of a million rows, over a
    // second on five years). Any other table's indexes are dropped and made
    // again once it is filled, each a part of its own after the table's:
    // a sort of its rows at the end, rather than each row put in its place
    // as it comes.
    if (byMonths == fillsByMonths().cend()) {
        const Rows indexes = save.select(QStringLiteral("SELECT name, sql FROM sqlite_master"
                                                        " WHERE type = 'index' AND tbl_name = ?"
                                                        " AND sql IS NOT NULL"),
                                         {kept.table});
        if (!indexes.ok())
            return false;
        for (int i = 0; i < indexes.size(); ++i) {
            if (!save.exec(QStringLiteral("DROP INDEX ")
                           + Schema::quoteName(indexes.at(i).text(0))))
                return false;
        }
        if (!beginFill(save, kept))
            return false;
        for (int i = 0; i < indexes.size(); ++i) {
            const QString made = indexes.at(i).text(1);
            m_parts.push_back([made](Save &inside) { return inside.exec(made); });
        }
        return true;
    }
    const std::vector<Month> *months = this->months(save);
    if (!months)
        return false;
    const QString insert = *byMonths;
    const auto addRun = [&](const QString &first, const QString &last) {
        const bool dated = !first.isEmpty();
        const QString sql = insert.arg(billsOfMonths(dated));
        const QVariantList values = dated ? QVariantList{first, last} : QVariantList{};
        m_parts.push_back([sql, values](Save &inside) { return inside.exec(sql, values); });
    };
    std::optional<size_t> runFrom;
    qint64 runBills = 0;
    for (size_t i = 0; i < months->size(); ++i) {
        const Month &month = months->at(i);
        if (month.month.isEmpty()) {
            addRun({}, {});
            continue;
        }
        if (runFrom && runBills + month.bills > m_sizes.billsPerPart) {
            addRun(months->at(*runFrom).month, months->at(i - 1).month);
            runFrom.reset();
        }
        if (!runFrom) {
            runFrom = i;
            runBills = 0;
        }
        runBills += month.bills;
    }
    if (runFrom)
        addRun(months->at(*runFrom).month, months->back().month);
    return true;
}

// The parts that fill a table not filled by runs of months, its indexes
// dropped.
bool Refills::beginFill(Save &save, const Schema::Kept &kept)
{
    if (kept.table == QLatin1String("PostingTotals")) {
        // Each end read apart: SQLite reads a lone min() or max() of the
        // rowid from the table's ends, but both in one query from every row.
        const Rows range = save.select(QStringLiteral("SELECT (SELECT min(rowid) FROM AccountLedger),"
                                                      " (SELECT max(rowid) FROM AccountLedger)"));
        if (!range.ok()
            || !save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.KeptPartial"))
            || !save.exec(QStringLiteral(
                "CREATE TEMP TABLE KeptPartial (AccName TEXT COLLATE NOCASE, AccType TEXT COLLATE"
                " NOCASE, BillType TEXT COLLATE NOCASE, Month TEXT, Debit REAL, Credit REAL)")))
            return false;
        if (!range.isEmpty() && !range.at(0).isNull(0)) {
            const qint64 last = range.at(0).value(1).toLongLong();
            const qint64 step = std::max<qint64>(1, m_sizes.postingsPerPart);
            for (qint64 from = range.at(0).value(0).toLongLong(); from <= last; from += step) {
                const QVariantList run{from, std::min(last, from + step - 1)};
                m_parts.push_back([run](Save &inside) { return inside.exec(postingsRunFill(), run); });
            }
        }
        m_parts.push_back([](Save &inside) {
            return inside.exec(QStringLiteral(
                       "INSERT INTO PostingTotals SELECT AccName, AccType, BillType, Month,"
                       " total(Debit), total(Credit) FROM temp.KeptPartial"
                       " GROUP BY AccName, AccType, BillType, Month"))
                && inside.exec(QStringLiteral("DROP TABLE temp.KeptPartial"));
        });
        return true;
    }
    if (kept.table == QLatin1String("SaleItemYears") && m_fresh.contains(QStringLiteral("SaleItemMonths")))
        return beginYearsFromMonths(save);
    if (kept.table == kPartyItemSlips) {
        // A run of slip numbers at a time, each slip's keys its own.
        const Rows range = save.select(QStringLiteral("SELECT (SELECT min(IssueSlipNo) FROM IssueSlips),"
                                                      " (SELECT max(IssueSlipNo) FROM IssueSlips)"));
        if (!range.ok())
            return false;
        if (!range.isEmpty() && !range.at(0).isNull(0)) {
            const QString run = Schema::partyItemSlipsOf(
                QStringLiteral("SELECT IssueSlipNo FROM IssueSlips WHERE IssueSlipNo BETWEEN ? AND ?"));
            const qint64 last = range.at(0).value(1).toLongLong();
            const qint64 step = std::max<qint64>(1, m_sizes.slipsPerPart);
            for (qint64 from = range.at(0).value(0).toLongLong(); from <= last; from += step) {
                const QVariantList slips{from, std::min(last, from + step - 1)};
                m_parts.push_back([run, slips](Save &inside) { return inside.exec(run, slips); });
            }
        }
        return true;
    }
    const QString fill = kept.fill;
    m_parts.push_back([fill](Save &inside) { return inside.exec(fill); });
    return true;
}

// SaleItemYears from the months just worked out, a run of items at a time,
// so that no part grows with the years the shop holds: the odd months found
// first, then each run of items, the runs cut where the months' rows of the
// items before reach the part's size.
bool Refills::beginYearsFromMonths(Save &save)
{
    const Rows items = save.select(QStringLiteral(
        "SELECT Category, ItemCode, count(*) FROM SaleItemMonths"
        " GROUP BY Category, ItemCode ORDER BY Category, ItemCode"));
    if (!items.ok())
        return false;
    std::vector<QVariantList> starts{{}};
    qint64 rows = 0;
    for (int i = 0; i < items.size(); ++i) {
        const qint64 itemRows = items.at(i).value(2).toLongLong();
        if (rows > 0 && rows + itemRows > m_sizes.itemMonthsPerPart) {
            starts.push_back({items.at(i).value(0), items.at(i).value(1)});
            rows = 0;
        }
        rows += itemRows;
    }
    const auto odd = std::make_shared<bool>(false);
    m_parts.push_back([odd](Save &inside) { return findOddMonths(inside, odd.get()); });
    for (size_t i = 0; i < starts.size(); ++i) {
        const QVariantList first = starts.at(i);
        const QVariantList next = i + 1 < starts.size() ? starts.at(i + 1) : QVariantList();
        m_parts.push_back([odd, first, next](Save &inside) {
            return yearsOfItems(inside, first, next, *odd);
        });
    }
    m_parts.push_back([](Save &inside) {
        return inside.exec(QStringLiteral("DROP TABLE temp.OddMonths"));
    });
    return true;
}

void Refills::finish()
{
    m_fresh << m_tables.at(m_table)->table;
    ++m_table;
    m_begun = false;
    m_parts.clear();
    m_part = 0;
}

Refills::Step Refills::next(Save &save)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (!m_begun) {
            if (!begin(save))
                return Step::Failed;
            m_begun = true;
        } else if (m_part < int(m_parts.size())) {
            if (!m_parts.at(size_t(m_part))(save))
                return Step::Failed;
            ++m_part;
        } else {
            finish();
            return Step::Table;
        }
        if (clock.elapsed() >= m_sizes.msPerCall)
            return Step::Part;
    }
    return Step::Table;
}

bool refill(Save &save, const Schema::Kept &kept, const QStringList &fresh)
{
    Refills refills({&kept}, fresh);
    while (!refills.done()) {
        if (refills.next(save) == Refills::Step::Failed)
            return false;
    }
    return true;
}

namespace {

using AsideTrigger = DocumentKinds::WholeRemoval::Trigger;

// The register's triggers on a row of `table` going that stand aside while
// it empties whole (DocumentKinds::wholeRemoval), added to `aside`, and its
// rows' identities recorded as removed at once; false on a failure.
bool recordWholeRemoval(Save &save, const QString &table, bool revisionsAside,
                        std::vector<AsideTrigger> &aside)
{
    const DocumentKinds::WholeRemoval removal =
        DocumentKinds::wholeRemoval(table, revisionsAside);
    // Made again by the register's own statements: those of the connection
    // are TEMP triggers, which the text the schema keeps would not make again.
    const QString held = QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?1 COLLATE NOCASE"
        " UNION ALL SELECT 1 FROM sqlite_temp_master WHERE type = 'trigger'"
        " AND name = ?1 COLLATE NOCASE");
    for (const AsideTrigger &trigger : removal.triggers) {
        const Scalar found = save.scalar(held, {trigger.name});
        if (!save.ok())
            return false;
        if (found.hasRow())
            aside.push_back(trigger);
    }
    // Where the file has no such trigger, a row going records nothing.
    const bool recorded = std::any_of(aside.begin(), aside.end(), [&](const AsideTrigger &t) {
        return t.name.compare(removal.recordedBy, Qt::CaseInsensitive) == 0;
    });
    if (!recorded)
        return true;
    const Scalar going = save.scalar(QStringLiteral("SELECT count(*) FROM ") + Schema::quoteName(table));
    return save.ok()
        && addingMany(save, DocumentKinds::removedTable(), going.toLongLong(),
                      [&] { return save.exec(removal.record); });
}

} // namespace

bool emptyTables(Save &save, const QStringList &named)
{
    // Each table once: its rows' identities are recorded once, before any goes.
    QStringList tables;
    for (const QString &table : named) {
        if (!tables.contains(table, Qt::CaseInsensitive))
            tables << table;
    }
    // While revisions are set aside (a reset's SteppedChange) the
    // connection's revision triggers do nothing as a row goes.
    const Scalar revising = save.scalar(QStringLiteral("SELECT documentrevision() IS NULL"));
    if (!save.ok())
        return false;
    const bool revisionsAside = revising.toLongLong() != 0;
    // The triggers on the tables to be emptied, by the kept table they feed.
    std::vector<const Schema::Kept *> followers;
    QStringList setAside;
    std::vector<AsideTrigger> aside;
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
        if (!recordWholeRemoval(save, table, revisionsAside, aside))
            return false;
    }
    setAside.removeDuplicates();
    for (const QString &name : setAside) {
        if (!save.exec(QStringLiteral("DROP TRIGGER ") + Schema::quoteName(name)))
            return false;
    }
    for (const AsideTrigger &trigger : aside) {
        if (!save.exec(QStringLiteral("DROP TRIGGER ") + Schema::quoteName(trigger.name)))
            return false;
    }
    for (const QString &table : tables) {
        if (!save.exec(QStringLiteral("DELETE FROM ") + Schema::quoteName(table)))
            return false;
    }
    for (const AsideTrigger &trigger : aside) {
        if (!save.exec(trigger.made))
            return false;
    }
    // In the order the file keeps them, so that a table read from another
    // (a year's lines from its months) reads it worked out again.
    std::sort(followers.begin(), followers.end());
    QStringList fresh;
    for (const Schema::Kept *kept : followers) {
        if (!refill(save, *kept, fresh))
            return false;
        fresh << kept->table;
        for (const QString &statement : kept->statements) {
            if (!save.exec(statement))
                return false;
        }
    }
    return true;
}

namespace {

// temp.KeptSlips: each slip number of `slips` (a query with `values`) once,
// its day and month flags set to `flag`.
bool listKeptSlips(Save &save, const QString &slips, const QVariantList &values,
                   const QString &flag)
{
    return save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.KeptSlips"))
        && save.exec(QStringLiteral("CREATE TEMP TABLE KeptSlips (IssueSlipNo PRIMARY KEY,"
                                    " day INTEGER, month INTEGER)"))
        && save.exec(QStringLiteral("INSERT INTO temp.KeptSlips SELECT DISTINCT IssueSlipNo, %1, %1"
                                    " FROM (")
                             .arg(flag)
                         + slips + QStringLiteral(") WHERE IssueSlipNo IS NOT NULL"),
                     values);
}

} // namespace

std::optional<QStringList> takeOutSlips(Save &save, const QString &slips,
                                        const QVariantList &values)
{
    // A slip number of none is never deleted (nor would it match anything).
    if (!listKeptSlips(save, slips, values, QStringLiteral("NULL")) || !findGonePeriods(save))
        return std::nullopt;
    QStringList setAside;
    for (const Share &share : shares()) {
        const Schema::Kept *kept = keptNamed(share.table);
        if (!kept || !applyShare(save, share, QStringLiteral("-"))
            || !KeptTables::setAside(save, {share.table}))
            return std::nullopt;
        setAside << share.table;
    }
    for (const QString &set : slipSets() + QStringList{kPartyItemSlips}) {
        if (!save.exec(QStringLiteral("DELETE FROM %1 WHERE IssueSlipNo IN"
                                      " (SELECT IssueSlipNo FROM temp.KeptSlips)")
                           .arg(set))
            || !KeptTables::setAside(save, {set}))
            return std::nullopt;
        setAside << set;
    }
    if (!save.exec(QStringLiteral("DROP TABLE temp.KeptSlips"))
        || !save.exec(QStringLiteral("DROP TABLE temp.KeptGone")))
        return std::nullopt;
    return setAside;
}

QStringList slipSums()
{
    QStringList tables;
    for (const Share &share : shares())
        tables << share.table;
    return tables << kPartyItemSlips;
}

bool putInSlips(Save &save, const QString &slips, const QVariantList &values)
{
    // Every bill of the slips is new, so each counts in every period: each
    // slip is flagged for days and months, and no period empties.
    if (!listKeptSlips(save, slips, values, QStringLiteral("1"))
        || !save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.KeptGone"))
        || !save.exec(QStringLiteral("CREATE TEMP TABLE KeptGone (Kind TEXT, Period TEXT,"
                                     " PRIMARY KEY (Kind, Period))")))
        return false;
    for (const Share &share : shares()) {
        if (!applyShare(save, share, QStringLiteral("+")))
            return false;
    }
    return save.exec(Schema::partyItemSlipsOf(QStringLiteral("SELECT IssueSlipNo FROM temp.KeptSlips")))
        && save.exec(QStringLiteral("DROP TABLE temp.KeptSlips"))
        && save.exec(QStringLiteral("DROP TABLE temp.KeptGone")) && remake(save, slipSums());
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

bool withoutIndexes(Save &save, const QString &table, const std::function<bool()> &change)
{
    const Rows indexes = save.select(QStringLiteral("SELECT name, sql FROM sqlite_master"
                                                    " WHERE type = 'index' AND tbl_name = ?"
                                                    " COLLATE NOCASE AND sql IS NOT NULL"),
                                     {table});
    if (!indexes.ok())
        return false;
    for (int i = 0; i < indexes.size(); ++i) {
        if (!save.exec(QStringLiteral("DROP INDEX ") + Schema::quoteName(indexes.at(i).text(0))))
            return false;
    }
    if (!change() || !save.ok())
        return false;
    for (int i = 0; i < indexes.size(); ++i) {
        if (!save.exec(indexes.at(i).text(1)))
            return false;
    }
    return true;
}

bool addingMany(Save &save, const QString &table, qint64 adding,
                const std::function<bool()> &change)
{
    // A few rows (a bill's deletion) go into the indexes as they come: the
    // schema is left alone, and every statement prepared on it stands.
    constexpr qint64 kMany = 1000;
    if (adding < kMany)
        return change();
    const Scalar held = save.scalar(QStringLiteral("SELECT count(*) FROM ") + Schema::quoteName(table));
    if (!save.ok())
        return false;
    return adding < held.toLongLong() ? change() : withoutIndexes(save, table, change);
}

} // namespace KeptTables
