#include "core/Schema.h"

#include "core/AmountRules.h"
#include "core/DocumentKinds.h"
#include "core/SchemaGroups.h"

namespace Schema {

namespace {

using T = Type;

std::vector<Table> allTables()
{
    std::vector<Table> result;
    for (auto group : {Groups::administrationTables(), Groups::stockTables(),
                       Groups::partyTables(), Groups::tradeTables(), Groups::accountTables(),
                       Groups::workTables()}) {
        result.insert(result.end(), std::make_move_iterator(group.begin()),
                      std::make_move_iterator(group.end()));
    }
    return result;
}

QString sqlType(Type type)
{
    switch (type) {
    case T::Text:
        return QStringLiteral("TEXT COLLATE NOCASE");
    case T::Number:
        return QStringLiteral("REAL");
    case T::Integer:
        return QStringLiteral("INTEGER");
    case T::Date:
        return QStringLiteral("TEXT");
    case T::AutoNumber:
        return QStringLiteral("INTEGER PRIMARY KEY");
    }
    return QString();
}

} // namespace

QStringList Table::columnNames() const
{
    QStringList names;
    for (const Column &c : columns)
        names << QString::fromLatin1(c.name);
    return names;
}

int Table::indexOf(const QString &column) const
{
    for (size_t i = 0; i < columns.size(); ++i) {
        if (column.compare(QLatin1String(columns[i].name), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

const std::vector<Table> &tables()
{
    static const std::vector<Table> all = allTables();
    return all;
}

const std::vector<View> &views()
{
    static const std::vector<View> all = Groups::savedQueries();
    return all;
}

const std::vector<Unmarked> &unmarkedColumns()
{
    static const std::vector<Unmarked> all = [] {
        std::vector<Unmarked> result;
        for (auto group : {Groups::unmarkedStockColumns(), Groups::unmarkedPartyColumns(),
                           Groups::unmarkedTradeColumns(), Groups::unmarkedWorkTables()})
            result.insert(result.end(), group.begin(), group.end());
        return result;
    }();
    return all;
}

QStringList indexStatements()
{
    return Groups::indexStatements();
}

QStringList retiredIndexes()
{
    return Groups::retiredIndexes();
}

namespace {

QString supplierTotalsFill()
{
    // Grouped as the triggers find their rows: without regard to case.
    return QStringLiteral(
        "INSERT INTO SupplierTotals SELECT Supplier, total(P), total(Pay), count(*) FROM"
        " (SELECT ifnull(SName, '') AS Supplier, NetAmount AS P, 0 AS Pay FROM Purchase"
        " UNION ALL SELECT ifnull(Supplier, ''), 0, PayAmt FROM Payment)"
        " GROUP BY Supplier COLLATE NOCASE");
}

} // namespace

namespace {

// PartyItemSlips's rows of the slips and lines `where` selects (I the slip,
// L the line), written again from the lines that stand; a key of one line
// (most of them) takes its quantity without looking for others.
QString partyItemSlipsWhere(const QString &where)
{
    return QStringLiteral(
               "INSERT OR REPLACE INTO PartyItemSlips SELECT I.CName, ifnull(L.Category, ''),"
               " ifnull(L.ItemCode, ''), ifnull(I.IDate, ''), I.IssueSlipNo, count(*),"
               " total(L.Quantity), total(L.TotalDis), CASE WHEN count(*) = 1"
               " THEN CAST(L.Quantity AS TEXT) ELSE (SELECT group_concat(Q, '+') FROM"
               " (SELECT E.Quantity AS Q FROM SaleItems E WHERE E.IssueSlipNo = I.IssueSlipNo"
               " AND ifnull(E.Category, '') = ifnull(L.Category, '') COLLATE NOCASE"
               " AND ifnull(E.ItemCode, '') = ifnull(L.ItemCode, '') COLLATE NOCASE"
               " ORDER BY E.rowid)) END, %2 FROM IssueSlips I"
               " JOIN SaleItems L ON L.IssueSlipNo = I.IssueSlipNo WHERE I.CName <> '' AND %1"
               " GROUP BY I.CName COLLATE NOCASE, ifnull(L.Category, '') COLLATE NOCASE,"
               " ifnull(L.ItemCode, '') COLLATE NOCASE, ifnull(I.IDate, ''), I.IssueSlipNo;")
        .arg(where, AmountRules::billedBeforeDiscountSql(QStringLiteral("L")));
}

} // namespace

QString partyItemSlipsOf(const QString &slips)
{
    return partyItemSlipsWhere(QStringLiteral("I.IssueSlipNo IN (%1)").arg(slips)).chopped(1);
}

const std::vector<Kept> &kept()
{
    static const std::vector<Kept> all = [] {
        // The looks that say a kept table cannot rightly stand empty: the
        // first row of what it follows, or the first entry of an index of
        // that table whose rows meet the look (a partial index where its own
        // do not), any other table the look joins probed by its index. A row
        // is found however far back it stands, and the look reads the same
        // few pages however many rows the table holds.
        const auto anyRowOf = [](const char *table) {
            return QStringLiteral("SELECT 1 FROM %1").arg(QLatin1String(table));
        };
        // A table that may rightly stand empty where no index tells it from
        // one emptied (Schema.h): its fill writes the marker, the row of
        // `values` in `columns` that alone meets `markedBy`, and it has no
        // look.
        const auto marked = [](Kept kept, const QString &columns, const QString &values,
                               const QString &markedBy) {
            kept.marker = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE NOT EXISTS"
                                         " (SELECT 1 FROM %1 WHERE %4)")
                              .arg(kept.table, columns, values, markedBy);
            kept.markedBy = markedBy;
            return kept;
        };
        const QString markerSlip = QString::number(kMarkerSlip);
        const QString slipMarked = QStringLiteral("IssueSlipNo = ") + markerSlip;
        // A bill whose slip stands: the bills walked by their slips' index,
        // each slip probed by its own (what comes before the first is a bill
        // without a slip).
        const QString billOfASlip = QStringLiteral(
            "SELECT 1 FROM Sales S WHERE EXISTS (SELECT 1 FROM IssueSlips I"
            " WHERE I.IssueSlipNo = S.IssueSlipNo)");
        // A slip made a candidate: %1 the row (NEW or OLD), %2 what more it
        // must meet.
        const QString candidate = QStringLiteral(
            "INSERT INTO UnbilledSlips SELECT %1.IssueSlipNo WHERE %1.IssueSlipNo IS NOT NULL"
            " AND NOT EXISTS (SELECT 1 FROM UnbilledSlips WHERE IssueSlipNo = %1.IssueSlipNo)%2;");
        // A bill removed with its slip (a deletion, the reset) leaves nothing
        // behind: its slip is a candidate only while it stands, and a slip
        // removed takes its candidate with it.
        const QString standing = QStringLiteral(
            " AND EXISTS (SELECT 1 FROM IssueSlips WHERE IssueSlipNo = OLD.IssueSlipNo)");
        const QString gone = QStringLiteral(
            "DELETE FROM UnbilledSlips WHERE IssueSlipNo = OLD.IssueSlipNo AND NOT EXISTS"
            " (SELECT 1 FROM IssueSlips WHERE IssueSlipNo = OLD.IssueSlipNo);");
        const QString billed =
            QStringLiteral("DELETE FROM UnbilledSlips WHERE IssueSlipNo = NEW.IssueSlipNo;");
        const QString trigger =
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 BEGIN %3 END");
        const QString nw = QStringLiteral("NEW"), old = QStringLiteral("OLD");
        // What a bill's payment adds to the account it was taken into.
        const QString takingAdded = QStringLiteral(
            "INSERT INTO SaleTakings SELECT ifnull(NEW.\"Transaction\", ''), 0 WHERE NOT EXISTS"
            " (SELECT 1 FROM SaleTakings WHERE Account = ifnull(NEW.\"Transaction\", ''));"
            " UPDATE SaleTakings SET Payment = Payment + ifnull(NEW.Payment, 0)"
            " WHERE Account = ifnull(NEW.\"Transaction\", '');");
        const QString takingRemoved = QStringLiteral(
            "UPDATE SaleTakings SET Payment = Payment - ifnull(OLD.Payment, 0)"
            " WHERE Account = ifnull(OLD.\"Transaction\", '');");
        // PatientDues: for each patient, age, mobile number and bill-to
        // address the bills name (grouped as the patient search groups them:
        // without regard to case, a field of none apart from an empty one),
        // the number of bills and the sum of their amounts due (PnF, as
        // total() adds it up), kept as bills are written, changed and
        // removed: the patient search reads a row per patient, not every bill
        // of a name that years of counter sales share (the empty name). A key
        // whose bills are all gone (0 bills) stands for none. The sum is
        // kept to six places, so an amount added and taken off again leaves
        // no trace below a paisa.
        const QString patientKey = QStringLiteral(
            "Patient IS %1.Patient AND CForm IS %1.CForm AND MobileNo IS %1.MobileNo"
            " AND BillTo IS %1.BillTo");
        const QString patientAdded =
            QStringLiteral(
                "INSERT INTO PatientDues SELECT NEW.Patient, NEW.CForm, NEW.MobileNo, NEW.BillTo,"
                " 0, 0 WHERE NOT EXISTS (SELECT 1 FROM PatientDues WHERE %1);"
                " UPDATE PatientDues SET Bills = Bills + 1,"
                " Due = round(Due + ifnull(NEW.PnF, 0), 6) WHERE %1;")
                .arg(patientKey.arg(nw));
        const QString patientRemoved =
            QStringLiteral("UPDATE PatientDues SET Bills = Bills - 1,"
                           " Due = round(Due - ifnull(OLD.PnF, 0), 6) WHERE %1;")
                .arg(patientKey.arg(old));
        // SaleMonths: for each month ("yyyy-MM" of Sales.BillDate, '' where it
        // has none), the sums of the bills' BillAmount, GrNo (the discount
        // amount) and NetAmount, kept as bills are written, changed and
        // removed: the profit and loss's sales and the sale graph's months
        // read a row a month. What a bill adds to the sums of its month:
        const QString monthOf = QStringLiteral("substr(ifnull(%1.BillDate, ''), 1, 7)");
        const QString monthAdded =
            QStringLiteral(
                "INSERT INTO SaleMonths SELECT %1, 0, 0, 0 WHERE NOT EXISTS"
                " (SELECT 1 FROM SaleMonths WHERE Month = %1);"
                " UPDATE SaleMonths SET BillAmount = BillAmount + ifnull(NEW.BillAmount, 0),"
                " GrNo = GrNo + ifnull(NEW.GrNo, 0), NetAmount = NetAmount + ifnull(NEW.NetAmount, 0)"
                " WHERE Month = %1;")
                .arg(monthOf.arg(nw));
        const QString monthRemoved =
            QStringLiteral(
                "UPDATE SaleMonths SET BillAmount = BillAmount - ifnull(OLD.BillAmount, 0),"
                " GrNo = GrNo - ifnull(OLD.GrNo, 0), NetAmount = NetAmount - ifnull(OLD.NetAmount, 0)"
                " WHERE Month = %1;")
                .arg(monthOf.arg(old));
        // SaleDays: for each day ("yyyy-MM-dd" of Sales.BillDate, '' where it
        // has none) the number of bills and the sum of their NetAmount, kept
        // as SaleMonths is: the sale graph's days and months read a row a
        // day, a day whose bills are all gone (0 bills) none. The table is
        // its own index on the day (without rowid).
        const QString dayOf = QStringLiteral("substr(ifnull(%1.BillDate, ''), 1, 10)");
        const QString dayAdded =
            QStringLiteral("INSERT INTO SaleDays SELECT %1, 0, 0 WHERE NOT EXISTS"
                           " (SELECT 1 FROM SaleDays WHERE Day = %1);"
                           " UPDATE SaleDays SET Bills = Bills + 1,"
                           " NetAmount = NetAmount + ifnull(NEW.NetAmount, 0) WHERE Day = %1;")
                .arg(dayOf.arg(nw));
        const QString dayRemoved =
            QStringLiteral("UPDATE SaleDays SET Bills = Bills - 1,"
                           " NetAmount = NetAmount - ifnull(OLD.NetAmount, 0) WHERE Day = %1;")
                .arg(dayOf.arg(old));
        // SupplierTotals: for each name a purchase was bought from or a
        // payment voucher paid (Purchase.SName, Payment.Supplier; '' where
        // none is named), the sum of the purchases' NetAmount, of the
        // payments' PayAmt and the count of both, kept as they are written,
        // changed (a renamed account among them) and removed: a supplier's
        // balance reads a row, not every purchase and payment of the years.
        const auto supplierOf = [](const QString &row, const char *column) {
            return QStringLiteral("ifnull(%1.%2, '')").arg(row, QLatin1String(column));
        };
        const auto supplierAdded = [&](const char *column, const char *sum, const char *amount) {
            const QString name = supplierOf(nw, column);
            return QStringLiteral(
                       "INSERT INTO SupplierTotals SELECT %1, 0, 0, 0 WHERE NOT EXISTS"
                       " (SELECT 1 FROM SupplierTotals WHERE Supplier = %1);"
                       " UPDATE SupplierTotals SET %2 = %2 + ifnull(NEW.%3, 0),"
                       " Documents = Documents + 1 WHERE Supplier = %1;")
                .arg(name, QLatin1String(sum), QLatin1String(amount));
        };
        const auto supplierRemoved = [&](const char *column, const char *sum, const char *amount) {
            return QStringLiteral("UPDATE SupplierTotals SET %2 = %2 - ifnull(OLD.%3, 0),"
                                  " Documents = Documents - 1 WHERE Supplier = %1;")
                .arg(supplierOf(old, column), QLatin1String(sum), QLatin1String(amount));
        };
        // The three triggers that keep one table's documents in the sums:
        // a document written, removed, and changed (its name or amount).
        const auto supplierKeptBy = [&](const char *table, const char *column, const char *sum,
                                        const char *amount) {
            const QString on = QLatin1String(table);
            const QString name = QStringLiteral("trSupplierTotals") + on;
            return QStringList{
                trigger.arg(name, QStringLiteral("INSERT ON ") + on,
                            supplierAdded(column, sum, amount)),
                trigger.arg(name + QStringLiteral("Gone"), QStringLiteral("DELETE ON ") + on,
                            supplierRemoved(column, sum, amount)),
                trigger.arg(name + QStringLiteral("Changed"),
                            QStringLiteral("UPDATE OF %1, %2 ON %3")
                                .arg(QLatin1String(column), QLatin1String(amount), on),
                            supplierRemoved(column, sum, amount) + QLatin1Char(' ')
                                + supplierAdded(column, sum, amount))};
        };
        // The three triggers that keep a table of sums over the rows of `on`
        // (the bills, their lines): a row written, removed, and changed in
        // `columns`.
        const auto keptOn = [&](const QString &on, const QString &name, const QString &columns,
                                const QString &added, const QString &removed) {
            return QStringList{
                trigger.arg(name + QStringLiteral("Insert"), QStringLiteral("INSERT ON ") + on,
                            added),
                trigger.arg(name + QStringLiteral("Delete"), QStringLiteral("DELETE ON ") + on,
                            removed),
                trigger.arg(name + QStringLiteral("Update"),
                            QStringLiteral("UPDATE OF %1 ON %2").arg(columns, on),
                            removed + QLatin1Char(' ') + added)};
        };
        const auto keptOnSales = [&](const QString &name, const QString &columns,
                                     const QString &added, const QString &removed) {
            return keptOn(QStringLiteral("Sales"), name, columns, added, removed);
        };
        // SaleItemMonths: for each month (of the bill's BillDate, as
        // SaleMonths) and each category, item code and unit a bill line
        // names ('' where none), the number of lines and the sum of their
        // Quantity, as the bills join their lines by IssueSlipNo: a line
        // counts once for every bill of its slip (none while its slip has no
        // bill). Kept as bills and lines are written, changed and removed, in
        // whichever order, so the stock analysis reads a row per item and
        // month, not every line of the years; a key whose lines are all gone
        // (0 lines) stands for none. Returns are not lines and change
        // nothing, as in SaleMonths. The table is its own index on that key
        // (without rowid), the keys compared without regard to case as the
        // lines group; each change writes the new figures of every key it
        // touches in one statement, read by the key (a key not yet kept
        // counts from 0). No write of the bills or their lines names a
        // conflict policy of its own, which would stand in for the REPLACE.
        const QString lineKey = QStringLiteral(
            "ifnull(%1.Category, ''), ifnull(%1.ItemCode, ''), ifnull(%1.Unit, '')");
        const QString billMonth = QStringLiteral("substr(ifnull(S.BillDate, ''), 1, 7)");
        const QString plus = QStringLiteral("+"), minus = QStringLiteral("-");
        // The same kept for any documents whose lines name an item
        // (SaleItemMonths and the like): `table` keyed by `column`, the
        // period `period` gives a date of the header (%1 the date as a
        // column of a row), and by the line's category, item code and unit;
        // the header `header` holds `date` and joins its lines `lines` by
        // `key`. Its triggers are named from `name`. A table without a
        // `column` keeps the whole history by item: a line counts there
        // whatever its header's date.
        struct ItemPeriods
        {
            QString table, column, period, name, header, key, date, lines;
        };
        const auto itemPeriods = [&](const ItemPeriods &p, const QString &create) {
            const bool byPeriod = !p.column.isEmpty();
            // The period of a header as a leading key ("<period>, "), and
            // as a leading term of a kept row's match.
            const auto leading = [&](const QString &period) {
                return byPeriod ? period + QStringLiteral(", ") : QString();
            };
            const QString kept = QStringLiteral(
                "ifnull((SELECT K.%3 FROM %4 K WHERE %1"
                "K.Category = ifnull(%2.Category, '') AND K.ItemCode = ifnull(%2.ItemCode, '')"
                " AND K.Unit = ifnull(%2.Unit, '')), 0)");
            const auto keptOf = [&](const QString &period, const QString &row, const char *figure) {
                const QString matched = byPeriod
                    ? QStringLiteral("K.%1 = %2 AND ").arg(p.column, period)
                    : QString();
                return kept.arg(matched, row, QLatin1String(figure), p.table);
            };
            const QString headerPeriod =
                byPeriod ? p.period.arg(QStringLiteral("S.") + p.date) : QString();
            const QString l = QStringLiteral("L");
            // A header's lines, to or from its period: `row` the header, `sign` + or -.
            const auto headerLines = [&](const QString &row, const QString &sign) {
                const QString period =
                    byPeriod ? p.period.arg(row + QLatin1Char('.') + p.date) : QString();
                return QStringLiteral(
                           "INSERT OR REPLACE INTO %7 SELECT %1%2, %3 %4 count(*),"
                           " %5 %4 total(L.Quantity) FROM %8 L"
                           " WHERE L.%9 = %6.%9"
                           " GROUP BY ifnull(L.Category, '') COLLATE NOCASE,"
                           " ifnull(L.ItemCode, '') COLLATE NOCASE, ifnull(L.Unit, '') COLLATE NOCASE;")
                    .arg(leading(period), lineKey.arg(l), keptOf(period, l, "Lines"), sign,
                         keptOf(period, l, "Quantity"), row, p.table, p.lines, p.key);
            };
            // A line to or from the periods of its headers (the whole
            // history once for each of its headers, none while it has none).
            const auto lineOfHeaders = [&](const QString &row, const QString &sign) {
                return QStringLiteral("INSERT OR REPLACE INTO %7 SELECT %1%2, %3 %4"
                                      " count(*), %5 %4 ifnull(%6.Quantity, 0) * count(*) FROM %8 S"
                                      " WHERE S.%9 = %6.%9 %10;")
                    .arg(leading(headerPeriod), lineKey.arg(row),
                         keptOf(headerPeriod, row, "Lines"), sign,
                         keptOf(headerPeriod, row, "Quantity"), row, p.table, p.header, p.key)
                    .arg(QStringLiteral("GROUP BY ")
                         + (byPeriod ? headerPeriod : QStringLiteral("S.") + p.key));
            };
            return Kept{
                p.table,
                QStringList{create}
                    + keptOn(p.header, p.name,
                             byPeriod ? p.date + QStringLiteral(", ") + p.key : p.key,
                             headerLines(nw, plus), headerLines(old, minus))
                    + keptOn(p.lines, p.name + QStringLiteral("Line"),
                             p.key + QStringLiteral(", Category, ItemCode, Unit, Quantity"),
                             lineOfHeaders(nw, plus), lineOfHeaders(old, minus)),
                QStringLiteral("INSERT INTO %3 SELECT %1%2, count(*), total(L.Quantity)"
                               " FROM %4 S JOIN %5 L ON L.%6 = S.%6"
                               " GROUP BY %1ifnull(L.Category, '') COLLATE NOCASE,"
                               " ifnull(L.ItemCode, '') COLLATE NOCASE,"
                               " ifnull(L.Unit, '') COLLATE NOCASE")
                    .arg(leading(headerPeriod), lineKey.arg(l), p.table, p.header, p.lines, p.key),
                // A header with a line: the headers walked by their key's
                // index, each probed among the lines by theirs (what comes
                // before the first is a header without lines).
                QStringLiteral("SELECT 1 FROM %1 S WHERE EXISTS (SELECT 1 FROM %2 L"
                               " WHERE L.%3 = S.%3)")
                    .arg(p.header, p.lines, p.key)};
        };
        // A whole year reads a row per item where its months are twelve.
        const QString yearOf = bookYear(QStringLiteral("%1"));
        const auto itemYearsTable = [](const char *table) {
            return QStringLiteral(
                       "CREATE TABLE IF NOT EXISTS %1 (Year TEXT, Category TEXT COLLATE NOCASE,"
                       " ItemCode TEXT COLLATE NOCASE, Unit TEXT COLLATE NOCASE, Lines INTEGER,"
                       " Quantity REAL, PRIMARY KEY (Category, ItemCode, Unit, Year)) WITHOUT ROWID")
                .arg(QLatin1String(table));
        };
        const QString itemDayOf = QStringLiteral("substr(ifnull(%1, ''), 1, 10)");
        const auto itemDaysTable = [](const char *table) {
            return QStringLiteral(
                       "CREATE TABLE IF NOT EXISTS %1 (Day TEXT, Category TEXT COLLATE NOCASE,"
                       " ItemCode TEXT COLLATE NOCASE, Unit TEXT COLLATE NOCASE, Lines INTEGER,"
                       " Quantity REAL, PRIMARY KEY (Day, Category, ItemCode, Unit)) WITHOUT ROWID")
                .arg(QLatin1String(table));
        };
        const auto itemTotalsTable = [](const char *table) {
            return QStringLiteral(
                       "CREATE TABLE IF NOT EXISTS %1 (Category TEXT COLLATE NOCASE,"
                       " ItemCode TEXT COLLATE NOCASE, Unit TEXT COLLATE NOCASE, Lines INTEGER,"
                       " Quantity REAL, PRIMARY KEY (Category, ItemCode, Unit)) WITHOUT ROWID")
                .arg(QLatin1String(table));
        };
        // Over the whole history, filled by adding up each item's years (its
        // table by year comes first, filled or worked out again just
        // before), not every line of the years again.
        const auto itemTotals = [&](const ItemPeriods &p, const char *years) {
            Kept kept = itemPeriods(p, itemTotalsTable(p.table.toLatin1().constData()));
            kept.fill = QStringLiteral("INSERT INTO %1 SELECT Category, ItemCode, Unit, sum(Lines),"
                                       " total(Quantity) FROM %2 GROUP BY Category, ItemCode, Unit")
                            .arg(p.table, QLatin1String(years));
            return kept;
        };
        // SaleTaxDays: for each day (the first ten characters of
        // Sales.BillDate) and tax name, the tax on the headers of that day's
        // bills and on those bills' lines (a line counts on each bill of its
        // slip, as joined by slip), kept as bills and lines are written,
        // changed and removed: the GST report of a year reads a row a day and
        // name, not every line of the year. A tax name is matched without
        // regard to case; a row without one is counted under no name.
        const QString taxDayMade = QStringLiteral(
            "INSERT INTO SaleTaxDays SELECT DISTINCT %1, %2, 0, 0 FROM %3 WHERE %4"
            " AND %2 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM SaleTaxDays K"
            " WHERE K.Day = %1 AND K.TaxType = %2);");
        // A bill's header tax and its lines' tax, added or taken away.
        const auto billTax = [&](const QString &row, bool adding) {
            const QString day = dayOf.arg(row);
            const QString slip = QStringLiteral("L.IssueSlipNo = %1.IssueSlipNo").arg(row);
            const QString made = adding
                ? taxDayMade.arg(day, row + QStringLiteral(".TaxType"), QStringLiteral("(SELECT 1)"),
                                 QStringLiteral("1"))
                    + QLatin1Char(' ')
                    + taxDayMade.arg(day, QStringLiteral("L.TaxType"), QStringLiteral("SaleItems L"),
                                     slip)
                    + QLatin1Char(' ')
                : QString();
            return made
                + QStringLiteral(
                      "UPDATE SaleTaxDays SET BillTax = BillTax %3 ifnull(%1.TotalTax, 0)"
                      " WHERE Day = %2 AND TaxType = %1.TaxType;"
                      " UPDATE SaleTaxDays SET LineTax = LineTax %3 (SELECT total(L.TotalTax)"
                      " FROM SaleItems L WHERE %4 AND L.TaxType = SaleTaxDays.TaxType)"
                      " WHERE Day = %2 AND TaxType IN (SELECT L.TaxType FROM SaleItems L WHERE %4);")
                      .arg(row, day, QLatin1String(adding ? "+" : "-"), slip);
        };
        // A line's tax, added or taken away on the day of each bill of its
        // slip.
        const auto lineTax = [&](const QString &row, bool adding) {
            const QString day = dayOf.arg(QStringLiteral("S"));
            const QString slip = QStringLiteral("S.IssueSlipNo = %1.IssueSlipNo").arg(row);
            const QString made = adding
                ? taxDayMade.arg(day, row + QStringLiteral(".TaxType"), QStringLiteral("Sales S"),
                                 slip)
                    + QLatin1Char(' ')
                : QString();
            return made
                + QStringLiteral(
                      "UPDATE SaleTaxDays SET LineTax = LineTax %2 ifnull(%1.TotalTax, 0)"
                      " * (SELECT count(*) FROM Sales S WHERE %3 AND %4 = SaleTaxDays.Day)"
                      " WHERE TaxType = %1.TaxType AND Day IN (SELECT %4 FROM Sales S WHERE %3);")
                      .arg(row, QLatin1String(adding ? "+" : "-"), slip, day);
        };
        // CFormCustomers: for each client name a slip carries, the number of
        // C-form bills joined to its slips (a bill counts once for every
        // slip row of its number, as the bills join their slips), kept as
        // bills and slips are written, changed and removed, in either order:
        // the C-form window lists its customers from a few hundred rows, not
        // from every bill of the years. A name whose count falls to 0 is
        // listed no more; a slip without a name counts nowhere.
        const QString cFormName = QStringLiteral(
            "INSERT INTO CFormCustomers SELECT %1, 0 WHERE %1 IS NOT NULL AND NOT EXISTS"
            " (SELECT 1 FROM CFormCustomers K WHERE K.CName = %1)");
        // A bill to or from the names of its slips.
        const auto cFormBillOf = [&](const QString &row, const QString &sign) {
            const QString isCForm = cFormBill(row);
            return QStringLiteral(
                       "INSERT INTO CFormCustomers SELECT I.CName, 0 FROM IssueSlips I"
                       " WHERE I.IssueSlipNo = %1.IssueSlipNo AND I.CName IS NOT NULL AND %2"
                       " AND NOT EXISTS (SELECT 1 FROM CFormCustomers K WHERE K.CName = I.CName)"
                       " GROUP BY I.CName;"
                       " UPDATE CFormCustomers SET Bills = Bills %3 (SELECT count(*) FROM"
                       " IssueSlips I WHERE I.IssueSlipNo = %1.IssueSlipNo"
                       " AND I.CName = CFormCustomers.CName) WHERE %2 AND CName IN"
                       " (SELECT I.CName FROM IssueSlips I WHERE I.IssueSlipNo = %1.IssueSlipNo);")
                .arg(row, isCForm, sign);
        };
        // A slip to or from its name, with the C-form bills of its number.
        const auto cFormSlip = [&](const QString &row, const QString &sign) {
            const QString bills = QStringLiteral(
                "(SELECT count(*) FROM Sales S WHERE S.IssueSlipNo = %1.IssueSlipNo AND %2)")
                .arg(row, cFormBill(QStringLiteral("S")));
            return (sign == QLatin1String("+")
                        ? cFormName.arg(row + QStringLiteral(".CName"))
                            + QStringLiteral(" AND %1 > 0; ").arg(bills)
                        : QString())
                + QStringLiteral("UPDATE CFormCustomers SET Bills = Bills %1 %2 WHERE CName = %3.CName;")
                      .arg(sign, bills, row);
        };
        // UncoveredCFormSlips: the slip numbers with a C-form bill no form
        // in CForms covers yet (a form covers every bill of its type and
        // number). Kept exactly as bills and forms are written, changed and
        // removed: a slip is put in as one of its bills becomes such a bill,
        // and taken out once none of its bills is, so the C-form window finds
        // a client's pending bills among the shop's few uncovered ones rather
        // than among every C-form bill of the years. The slips' names play no
        // part: the window joins them as it reads.
        const QString uncovered = QStringLiteral(
            "NOT EXISTS (SELECT 1 FROM CForms F WHERE F.BillType = %1.BillType"
            " AND F.BillNo = %1.BillNo)");
        const auto waiting = [&](const QString &row) {
            return cFormBill(row) + QStringLiteral(" AND ") + uncovered.arg(row);
        };
        // The slip `row` names put in, where the bill is such a bill.
        const QString slipWaits = QStringLiteral(
            "INSERT INTO UncoveredCFormSlips SELECT %1.IssueSlipNo WHERE %1.IssueSlipNo IS NOT NULL"
            " AND %2 AND NOT EXISTS (SELECT 1 FROM UncoveredCFormSlips WHERE IssueSlipNo = %1.IssueSlipNo);");
        // The slips `slips` selects taken out where no bill of theirs waits.
        const QString slipsSettled = QStringLiteral(
            "DELETE FROM UncoveredCFormSlips WHERE IssueSlipNo IN (%1) AND NOT EXISTS"
            " (SELECT 1 FROM Sales S WHERE S.IssueSlipNo = UncoveredCFormSlips.IssueSlipNo AND %2);")
            .arg(QStringLiteral("%1"), waiting(QStringLiteral("S")));
        // The bills a form of `row` names (by type and number, as it covers
        // them).
        const QString formBills = QStringLiteral(
            "FROM Sales S WHERE S.BillType = %1.BillType AND S.BillNo = %1.BillNo");
        const QString formCovers =
            slipsSettled.arg(QStringLiteral("SELECT S.IssueSlipNo ") + formBills.arg(nw));
        const QString formUncovers = QStringLiteral(
            "INSERT INTO UncoveredCFormSlips SELECT DISTINCT S.IssueSlipNo %1 AND"
            " S.IssueSlipNo IS NOT NULL AND %2 AND NOT EXISTS (SELECT 1 FROM UncoveredCFormSlips U"
            " WHERE U.IssueSlipNo = S.IssueSlipNo);")
            .arg(formBills.arg(old), waiting(QStringLiteral("S")));
        // A stock row's quantity to or from its batch's kept stock.
        const auto batchStock = [&](const QString &row, const QString &sign) {
            return QStringLiteral(
                       "INSERT INTO BatchStock SELECT %1.ItemCode, %1.BatchNo, 0"
                       " WHERE %1.ItemCode IS NOT NULL AND %1.BatchNo IS NOT NULL AND NOT EXISTS"
                       " (SELECT 1 FROM BatchStock WHERE ItemCode = %1.ItemCode"
                       " AND BatchNo = %1.BatchNo);"
                       " UPDATE BatchStock SET StockQty = round(StockQty %2 ifnull(%1.Quantity, 0), 6)"
                       " WHERE ItemCode = %1.ItemCode AND BatchNo = %1.BatchNo;")
                .arg(row, sign);
        };
        // PartySaleMonths: for each party (the CName of a bill's slip, ''
        // where none) and month (of the bill's BillDate, as SaleMonths), the
        // number of bills and the sums of their NetAmount (what each posted
        // to the party) and Payment (paid when it was billed), as the bills
        // join their slips by IssueSlipNo: a bill counts once for every slip
        // of its number. Kept as bills and slips are written, changed (a slip
        // given to another party, a bill moved or repriced) and removed, in
        // whichever order, so the client ledger's opening reads a row a month
        // of the party's years, not every bill. A key whose bills are all
        // gone (0 bills) stands for none. The table is its own index on
        // (party, month), the party compared without regard to case as the
        // slips are; each change writes the new figures of every key it
        // touches in one statement, read by the key (a key not yet kept
        // counts from 0).
        const QString partyKept = QStringLiteral(
            "ifnull((SELECT K.%3 FROM PartySaleMonths K WHERE K.CName = %1 AND K.Month = %2), 0)");
        // A bill to or from its slips' parties: `row` the bill, `sign` + or -.
        const auto billOfParties = [&](const QString &row, const QString &sign) {
            const QString party = QStringLiteral("ifnull(I.CName, '')");
            const QString month = monthOf.arg(row);
            return QStringLiteral(
                       "INSERT OR REPLACE INTO PartySaleMonths SELECT %1, %2,"
                       " %3 %6 count(*), %4 %6 count(*) * ifnull(%7.NetAmount, 0),"
                       " %5 %6 count(*) * ifnull(%7.Payment, 0) FROM IssueSlips I"
                       " WHERE I.IssueSlipNo = %7.IssueSlipNo"
                       " GROUP BY ifnull(I.CName, '') COLLATE NOCASE;")
                .arg(party, month, partyKept.arg(party, month, QStringLiteral("Bills")),
                     partyKept.arg(party, month, QStringLiteral("NetAmount")),
                     partyKept.arg(party, month, QStringLiteral("Payment")), sign, row);
        };
        // A slip's bills to or from its party, by the bills' months.
        const auto slipBills = [&](const QString &row, const QString &sign) {
            const QString party = QStringLiteral("ifnull(%1.CName, '')").arg(row);
            const QString month = monthOf.arg(QStringLiteral("S"));
            return QStringLiteral(
                       "INSERT OR REPLACE INTO PartySaleMonths SELECT %1, %2,"
                       " %3 %6 count(*), %4 %6 total(S.NetAmount), %5 %6 total(S.Payment)"
                       " FROM Sales S WHERE S.IssueSlipNo = %7.IssueSlipNo GROUP BY %2;")
                .arg(party, month, partyKept.arg(party, month, QStringLiteral("Bills")),
                     partyKept.arg(party, month, QStringLiteral("NetAmount")),
                     partyKept.arg(party, month, QStringLiteral("Payment")), sign, row);
        };
        // PartyBillDays: for each party (the CName of a bill's slip, ''
        // where none), day (the first ten characters of the bill's BillDate)
        // and slip number, the number of bills of that slip and day times
        // the party's slips of that number, as the bills join their slips:
        // the client ledger finds a period's bills of the party by the key's
        // range, not by every slip of his years. Kept as PartySaleMonths is,
        // a key whose bills are all gone (0) standing for none.
        const QString billDayKept = QStringLiteral(
            "ifnull((SELECT K.Bills FROM PartyBillDays K WHERE K.CName = %1 AND K.Day = %2"
            " AND K.IssueSlipNo = %3), 0)");
        // A bill to or from its slips' parties: `row` the bill, `sign` + or -.
        const auto billOfPartyDays = [&](const QString &row, const QString &sign) {
            const QString party = QStringLiteral("ifnull(I.CName, '')");
            const QString day = dayOf.arg(row);
            const QString slip = row + QStringLiteral(".IssueSlipNo");
            return QStringLiteral("INSERT OR REPLACE INTO PartyBillDays SELECT %1, %2, %3,"
                                  " %4 %5 count(*) FROM IssueSlips I WHERE I.IssueSlipNo = %3"
                                  " GROUP BY ifnull(I.CName, '') COLLATE NOCASE;")
                .arg(party, day, slip, billDayKept.arg(party, day, slip), sign);
        };
        // A slip's bills to or from its party, by the bills' days.
        const auto slipBillDays = [&](const QString &row, const QString &sign) {
            const QString party = QStringLiteral("ifnull(%1.CName, '')").arg(row);
            const QString day = dayOf.arg(QStringLiteral("S"));
            const QString slip = row + QStringLiteral(".IssueSlipNo");
            return QStringLiteral("INSERT OR REPLACE INTO PartyBillDays SELECT %1, %2, %3,"
                                  " %4 %5 count(*) FROM Sales S WHERE S.IssueSlipNo = %3"
                                  " GROUP BY %2;")
                .arg(party, day, slip, billDayKept.arg(party, day, slip), sign);
        };
        // PartyItemSlips: for each party (the slip's CName; a slip that
        // names nobody is no party's), item (category and code, '' where
        // none), slip date (IDate whole, as the slips' index orders it) and
        // slip number, that item's lines on the party's slips of that
        // number, as the lines join their slips: how many, their Quantity
        // and TotalDis summed, their quantities joined by "+" as stored and
        // what they were billed before discount (billedBeforeDiscountSql)
        // (the goods report finds whether an item came before in the
        // period, and an item's figures over the period, by the key's range
        // rather than through every slip and line of the party's years).
        // A change of a line or a slip writes its keys again from the lines
        // that stand, a key left without lines going.
        const auto partyItemRows = [](const QString &where) { return partyItemSlipsWhere(where); };
        // The keys of the line `row` written again from the lines of its
        // slip and item.
        const auto lineItemRows = [&](const QString &row) {
            return partyItemRows(
                QStringLiteral("I.IssueSlipNo = %1.IssueSlipNo"
                               " AND ifnull(L.Category, '') = ifnull(%1.Category, '') COLLATE NOCASE"
                               " AND ifnull(L.ItemCode, '') = ifnull(%1.ItemCode, '') COLLATE NOCASE")
                    .arg(row));
        };
        // The keys of the line `row` gone (before they are written again).
        const auto lineItemGone = [](const QString &row) {
            return QStringLiteral(
                       "DELETE FROM PartyItemSlips WHERE CName IN (SELECT I.CName FROM IssueSlips I"
                       " WHERE I.IssueSlipNo = %1.IssueSlipNo) AND Category = ifnull(%1.Category, '')"
                       " AND ItemCode = ifnull(%1.ItemCode, '') AND IDate IN (SELECT ifnull(I.IDate, '')"
                       " FROM IssueSlips I WHERE I.IssueSlipNo = %1.IssueSlipNo)"
                       " AND IssueSlipNo = %1.IssueSlipNo;")
                .arg(row);
        };
        // The keys of the slip `row` gone, and its number's written again.
        const auto slipItemsGone = [](const QString &row) {
            return QStringLiteral(
                       "DELETE FROM PartyItemSlips WHERE CName = %1.CName AND Category IN"
                       " (SELECT ifnull(L.Category, '') FROM SaleItems L WHERE L.IssueSlipNo = %1.IssueSlipNo)"
                       " AND ItemCode IN (SELECT ifnull(L.ItemCode, '') FROM SaleItems L"
                       " WHERE L.IssueSlipNo = %1.IssueSlipNo) AND IDate = ifnull(%1.IDate, '')"
                       " AND IssueSlipNo = %1.IssueSlipNo;")
                .arg(row);
        };
        const auto slipItemRows = [&](const QString &row) {
            return partyItemRows(QStringLiteral("I.IssueSlipNo = %1.IssueSlipNo").arg(row));
        };
        return std::vector<Kept>{
            {QStringLiteral("PostingTotals"), keptTotalsStatements(), keptTotalsFill(),
             anyRowOf("AccountLedger")},
            // Filled from the months' totals, which come just before it.
            {QStringLiteral("AccountTotals"), accountTotalsStatements(),
             QStringLiteral("INSERT INTO AccountTotals SELECT AccName, total(Debit), total(Credit)"
                            " FROM PostingTotals GROUP BY AccName"),
             anyRowOf("AccountLedger")},
            {QStringLiteral("SupplierTotals"),
             QStringList{QStringLiteral(
                 "CREATE TABLE IF NOT EXISTS SupplierTotals (Supplier TEXT COLLATE"
                 " NOCASE, Purchases REAL, Payments REAL, Documents INTEGER)")}
                 + supplierKeptBy("Purchase", "SName", "Purchases", "NetAmount")
                 + supplierKeptBy("Payment", "Supplier", "Payments", "PayAmt"),
             supplierTotalsFill(),
             anyRowOf("Purchase") + QStringLiteral(" UNION ALL ") + anyRowOf("Payment")},
            // After the postings' totals, which it reads as a name's row is made.
            Groups::supplierSheet(),
            {QStringLiteral("SaleMonths"),
             QStringList{QStringLiteral("CREATE TABLE IF NOT EXISTS SaleMonths (Month TEXT,"
                                        " BillAmount REAL, GrNo REAL, NetAmount REAL)")}
                 + keptOnSales(QStringLiteral("trSaleMonths"),
                               QStringLiteral("BillDate, BillAmount, GrNo, NetAmount"), monthAdded,
                               monthRemoved),
             QStringLiteral("INSERT INTO SaleMonths SELECT substr(ifnull(BillDate, ''), 1, 7),"
                            " total(BillAmount), total(GrNo), total(NetAmount) FROM Sales"
                            " GROUP BY substr(ifnull(BillDate, ''), 1, 7)"),
             anyRowOf("Sales")},
            {QStringLiteral("SaleDays"),
             QStringList{QStringLiteral("CREATE TABLE IF NOT EXISTS SaleDays (Day TEXT PRIMARY"
                                        " KEY, Bills INTEGER, NetAmount REAL) WITHOUT ROWID")}
                 + keptOnSales(QStringLiteral("trSaleDays"), QStringLiteral("BillDate, NetAmount"),
                               dayAdded, dayRemoved),
             QStringLiteral("INSERT INTO SaleDays SELECT substr(ifnull(BillDate, ''), 1, 10),"
                            " count(*), total(NetAmount) FROM Sales"
                            " GROUP BY substr(ifnull(BillDate, ''), 1, 10)"),
             anyRowOf("Sales")},
            itemPeriods({QStringLiteral("SaleItemMonths"), QStringLiteral("Month"),
                         QStringLiteral("substr(ifnull(%1, ''), 1, 7)"),
                         QStringLiteral("trSaleItemMonths"), QStringLiteral("Sales"),
                         QStringLiteral("IssueSlipNo"), QStringLiteral("BillDate"),
                         QStringLiteral("SaleItems")},
                        QStringLiteral(
                            "CREATE TABLE IF NOT EXISTS SaleItemMonths (Month TEXT, Category TEXT"
                            " COLLATE NOCASE, ItemCode TEXT COLLATE NOCASE, Unit TEXT COLLATE"
                            " NOCASE, Lines INTEGER, Quantity REAL,"
                            " PRIMARY KEY (Month, Category, ItemCode, Unit)) WITHOUT ROWID")),
            // The same by day: the stock analysis reads the days at the edges
            // of a period that cuts a month (or a year of purchases) a row
            // per item and day, in the day's order, not each line through
            // its bill.
            itemPeriods({QStringLiteral("SaleItemDays"), QStringLiteral("Day"), itemDayOf,
                         QStringLiteral("trSaleItemDays"), QStringLiteral("Sales"),
                         QStringLiteral("IssueSlipNo"), QStringLiteral("BillDate"),
                         QStringLiteral("SaleItems")},
                        itemDaysTable("SaleItemDays")),
            itemPeriods({QStringLiteral("PurchaseItemDays"), QStringLiteral("Day"), itemDayOf,
                         QStringLiteral("trPurchaseItemDays"), QStringLiteral("Purchase"),
                         QStringLiteral("PID"), QStringLiteral("PDate"),
                         QStringLiteral("PurchaseItems")},
                        itemDaysTable("PurchaseItemDays")),
            // The same by item and year, item first: a year of a shop's sales
            // or purchases ranked by item reads a row per item and unit.
            itemPeriods({QStringLiteral("SaleItemYears"), QStringLiteral("Year"), yearOf,
                         QStringLiteral("trSaleItemYears"), QStringLiteral("Sales"),
                         QStringLiteral("IssueSlipNo"), QStringLiteral("BillDate"),
                         QStringLiteral("SaleItems")},
                        itemYearsTable("SaleItemYears")),
            itemPeriods({QStringLiteral("PurchaseItemYears"), QStringLiteral("Year"), yearOf,
                         QStringLiteral("trPurchaseItemYears"), QStringLiteral("Purchase"),
                         QStringLiteral("PID"), QStringLiteral("PDate"),
                         QStringLiteral("PurchaseItems")},
                        itemYearsTable("PurchaseItemYears")),
            // And over the whole history by item: every year there has been
            // reads a row per item and unit, however many years there are.
            itemTotals({QStringLiteral("SaleItemTotals"), QString(), QString(),
                        QStringLiteral("trSaleItemTotals"), QStringLiteral("Sales"),
                        QStringLiteral("IssueSlipNo"), QStringLiteral("BillDate"),
                        QStringLiteral("SaleItems")},
                       "SaleItemYears"),
            itemTotals({QStringLiteral("PurchaseItemTotals"), QString(), QString(),
                        QStringLiteral("trPurchaseItemTotals"), QStringLiteral("Purchase"),
                        QStringLiteral("PID"), QStringLiteral("PDate"),
                        QStringLiteral("PurchaseItems")},
                       "PurchaseItemYears"),
            {QStringLiteral("PartySaleMonths"),
             QStringList{QStringLiteral(
                 "CREATE TABLE IF NOT EXISTS PartySaleMonths (CName TEXT COLLATE NOCASE,"
                 " Month TEXT, Bills INTEGER, NetAmount REAL, Payment REAL,"
                 " PRIMARY KEY (CName, Month)) WITHOUT ROWID")}
                 + keptOnSales(QStringLiteral("trPartySaleMonths"),
                               QStringLiteral("IssueSlipNo, BillDate, NetAmount, Payment"),
                               billOfParties(nw, plus), billOfParties(old, minus))
                 + keptOn(QStringLiteral("IssueSlips"), QStringLiteral("trPartySaleMonthsSlip"),
                          QStringLiteral("IssueSlipNo, CName"), slipBills(nw, plus),
                          slipBills(old, minus)),
             QStringLiteral("INSERT INTO PartySaleMonths SELECT ifnull(I.CName, ''), %1,"
                            " count(*), total(S.NetAmount), total(S.Payment)"
                            " FROM IssueSlips I JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo"
                            " GROUP BY ifnull(I.CName, '') COLLATE NOCASE, %1")
                 .arg(billMonth),
             billOfASlip},
            {QStringLiteral("PartyBillDays"),
             QStringList{QStringLiteral(
                 "CREATE TABLE IF NOT EXISTS PartyBillDays (CName TEXT COLLATE NOCASE,"
                 " Day TEXT, IssueSlipNo INTEGER, Bills INTEGER,"
                 " PRIMARY KEY (CName, Day, IssueSlipNo)) WITHOUT ROWID")}
                 + keptOnSales(QStringLiteral("trPartyBillDays"),
                               QStringLiteral("IssueSlipNo, BillDate"), billOfPartyDays(nw, plus),
                               billOfPartyDays(old, minus))
                 + keptOn(QStringLiteral("IssueSlips"), QStringLiteral("trPartyBillDaysSlip"),
                          QStringLiteral("IssueSlipNo, CName"), slipBillDays(nw, plus),
                          slipBillDays(old, minus)),
             QStringLiteral("INSERT INTO PartyBillDays SELECT ifnull(I.CName, ''),"
                            " substr(ifnull(S.BillDate, ''), 1, 10), S.IssueSlipNo, count(*)"
                            " FROM IssueSlips I JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo"
                            " GROUP BY ifnull(I.CName, '') COLLATE NOCASE, 2, 3"),
             billOfASlip},
            {QStringLiteral("PartyItemSlips"),
             {QStringLiteral(
                  "CREATE TABLE IF NOT EXISTS PartyItemSlips (CName TEXT COLLATE NOCASE,"
                  " Category TEXT COLLATE NOCASE, ItemCode TEXT COLLATE NOCASE, IDate TEXT,"
                  " IssueSlipNo INTEGER, Lines INTEGER, Quantity REAL, Discount REAL,"
                  " Quantities TEXT, Amount REAL,"
                  " PRIMARY KEY (CName, Category, ItemCode, IDate, IssueSlipNo))"
                  " WITHOUT ROWID"),
              trigger.arg(QStringLiteral("trPartyItemSlipsLineInsert"),
                          QStringLiteral("INSERT ON SaleItems"), lineItemRows(nw)),
              trigger.arg(QStringLiteral("trPartyItemSlipsLineDelete"),
                          QStringLiteral("DELETE ON SaleItems"),
                          lineItemGone(old) + QLatin1Char(' ') + lineItemRows(old)),
              trigger.arg(QStringLiteral("trPartyItemSlipsLineUpdate"),
                          QStringLiteral("UPDATE OF IssueSlipNo, Category, ItemCode, Quantity,"
                                         " TotalDis, Total ON SaleItems"),
                          lineItemGone(old) + QLatin1Char(' ') + lineItemRows(old) + QLatin1Char(' ')
                              + lineItemRows(nw)),
              trigger.arg(QStringLiteral("trPartyItemSlipsInsert"),
                          QStringLiteral("INSERT ON IssueSlips"), slipItemRows(nw)),
              trigger.arg(QStringLiteral("trPartyItemSlipsDelete"),
                          QStringLiteral("DELETE ON IssueSlips"),
                          slipItemsGone(old) + QLatin1Char(' ') + slipItemRows(old)),
              trigger.arg(QStringLiteral("trPartyItemSlipsUpdate"),
                          QStringLiteral("UPDATE OF IssueSlipNo, CName, IDate ON IssueSlips"),
                          slipItemsGone(old) + QLatin1Char(' ') + slipItemRows(old) + QLatin1Char(' ')
                              + slipItemRows(nw))},
             partyItemRows(QStringLiteral("1")).chopped(1),
             // A slip that names somebody, with a line: the names from the
             // first on the slips' index of names (a text other than '' is
             // greater than ''), each slip probed among the lines.
             QStringLiteral("SELECT 1 FROM IssueSlips I WHERE I.CName > '' AND EXISTS"
                            " (SELECT 1 FROM SaleItems L WHERE L.IssueSlipNo = I.IssueSlipNo)")},
            {QStringLiteral("SaleTakings"),
             QStringList{QStringLiteral("CREATE TABLE IF NOT EXISTS SaleTakings (Account TEXT"
                                        " COLLATE NOCASE, Payment REAL)")}
                 + keptOnSales(QStringLiteral("trSaleTakings"),
                               QStringLiteral("\"Transaction\", Payment"), takingAdded,
                               takingRemoved),
             QStringLiteral("INSERT INTO SaleTakings SELECT ifnull(\"Transaction\", ''),"
                            " total(Payment) FROM Sales"
                            " GROUP BY ifnull(\"Transaction\", '') COLLATE NOCASE"),
             anyRowOf("Sales")},
            {QStringLiteral("PatientDues"),
             QStringList{QStringLiteral(
                 "CREATE TABLE IF NOT EXISTS PatientDues (Patient TEXT COLLATE NOCASE,"
                 " CForm TEXT COLLATE NOCASE, MobileNo TEXT COLLATE NOCASE,"
                 " BillTo TEXT COLLATE NOCASE, Bills INTEGER, Due REAL)")}
                 + keptOnSales(QStringLiteral("trPatientDues"),
                               QStringLiteral("Patient, CForm, MobileNo, BillTo, PnF"),
                               patientAdded, patientRemoved),
             QStringLiteral("INSERT INTO PatientDues SELECT Patient, CForm, MobileNo, BillTo,"
                            " count(*), round(total(PnF), 6) FROM Sales"
                            " GROUP BY Patient, CForm, MobileNo, BillTo"),
             anyRowOf("Sales")},
            marked({QStringLiteral("SaleTaxDays"),
             QStringList{QStringLiteral("CREATE TABLE IF NOT EXISTS SaleTaxDays (Day TEXT,"
                                        " TaxType TEXT COLLATE NOCASE, BillTax REAL,"
                                        " LineTax REAL)")}
                 + keptOnSales(QStringLiteral("trSaleTaxDays"),
                               QStringLiteral("IssueSlipNo, BillDate, TaxType, TotalTax"),
                               billTax(nw, true), billTax(old, false))
                 + QStringList{
                     trigger.arg(QStringLiteral("trSaleTaxDaysLineInsert"),
                                 QStringLiteral("INSERT ON SaleItems"), lineTax(nw, true)),
                     trigger.arg(QStringLiteral("trSaleTaxDaysLineDelete"),
                                 QStringLiteral("DELETE ON SaleItems"), lineTax(old, false)),
                     trigger.arg(QStringLiteral("trSaleTaxDaysLineUpdate"),
                                 QStringLiteral("UPDATE OF IssueSlipNo, TaxType, TotalTax ON SaleItems"),
                                 lineTax(old, false) + QLatin1Char(' ') + lineTax(nw, true))},
             QStringLiteral(
                 "INSERT INTO SaleTaxDays SELECT Day, TaxType, total(B), total(L) FROM"
                 " (SELECT substr(ifnull(BillDate, ''), 1, 10) AS Day, TaxType, TotalTax AS B,"
                 " 0 AS L FROM Sales WHERE TaxType IS NOT NULL"
                 " UNION ALL SELECT substr(ifnull(S.BillDate, ''), 1, 10), L.TaxType, 0, L.TotalTax"
                 " FROM Sales S JOIN SaleItems L ON L.IssueSlipNo = S.IssueSlipNo"
                 " WHERE L.TaxType IS NOT NULL)"
                 " GROUP BY Day, TaxType COLLATE NOCASE"),
                    // Marked, a row of no day: the rows a look would need
                    // are a line that names a tax where no bill names one
                    // (an older program's bills), and an index of those
                    // lines would hold nearly every line of the years.
                    QString()},
                   QStringLiteral("Day, TaxType, BillTax, LineTax"),
                   QStringLiteral("NULL, NULL, 0, 0"), QStringLiteral("Day IS NULL")),
            {QStringLiteral("CFormCustomers"),
             QStringList{QStringLiteral("CREATE TABLE IF NOT EXISTS CFormCustomers (CName TEXT"
                                        " COLLATE NOCASE PRIMARY KEY, Bills INTEGER) WITHOUT ROWID")}
                 + keptOnSales(QStringLiteral("trCFormCustomers"),
                               QStringLiteral("IssueSlipNo, CForm, BillType, FormDate"),
                               cFormBillOf(nw, plus), cFormBillOf(old, minus))
                 + keptOn(QStringLiteral("IssueSlips"), QStringLiteral("trCFormCustomersSlip"),
                          QStringLiteral("IssueSlipNo, CName"), cFormSlip(nw, plus),
                          cFormSlip(old, minus)),
             QStringLiteral("INSERT INTO CFormCustomers SELECT I.CName, count(*) FROM Sales S"
                            " JOIN IssueSlips I ON I.IssueSlipNo = S.IssueSlipNo"
                            " WHERE I.CName IS NOT NULL AND %1 GROUP BY I.CName")
                 .arg(cFormBill(QStringLiteral("S"))),
             // A C-form bill of a slip that names somebody: there may be
             // none. The first on the index of the C-form bills alone (what
             // comes before it is a C-form bill of a slip naming nobody).
             QStringLiteral("SELECT 1 FROM Sales S WHERE %1 AND EXISTS (SELECT 1 FROM IssueSlips I"
                            " WHERE I.IssueSlipNo = S.IssueSlipNo AND I.CName IS NOT NULL)")
                 .arg(cFormBill(QStringLiteral("S")))},
            marked({QStringLiteral("UnbilledSlips"),
                    {QStringLiteral("CREATE TABLE IF NOT EXISTS UnbilledSlips (IssueSlipNo INTEGER)"),
                     trigger.arg(QStringLiteral("trUnbilledSlipsNew"),
                                 QStringLiteral("INSERT ON IssueSlips"), candidate.arg(nw, QString())),
                     trigger.arg(QStringLiteral("trUnbilledSlipsRenumbered"),
                                 QStringLiteral("UPDATE OF IssueSlipNo ON IssueSlips"),
                                 candidate.arg(nw, QString()) + QLatin1Char(' ') + gone),
                     trigger.arg(QStringLiteral("trUnbilledSlipsGone"),
                                 QStringLiteral("DELETE ON IssueSlips"), gone),
                     trigger.arg(QStringLiteral("trUnbilledSlipsBilled"),
                                 QStringLiteral("INSERT ON Sales"), billed),
                     trigger.arg(QStringLiteral("trUnbilledSlipsUnbilled"),
                                 QStringLiteral("DELETE ON Sales"), candidate.arg(old, standing)),
                     trigger.arg(QStringLiteral("trUnbilledSlipsRebilled"),
                                 QStringLiteral("UPDATE OF IssueSlipNo ON Sales"),
                                 candidate.arg(old, standing) + QLatin1Char(' ') + billed)},
                    QStringLiteral("INSERT INTO UnbilledSlips SELECT IssueSlipNo FROM IssueSlips"
                                   " WHERE IssueSlipNo IS NOT NULL EXCEPT SELECT IssueSlipNo FROM Sales"),
                    // Marked: a shop that bills every slip has none, and no
                    // index holds a slip's want of a bill.
                    QString()},
                   QStringLiteral("IssueSlipNo"), markerSlip, slipMarked),
            marked({QStringLiteral("UncoveredCFormSlips"),
                    QStringList{QStringLiteral("CREATE TABLE IF NOT EXISTS UncoveredCFormSlips"
                                               " (IssueSlipNo INTEGER PRIMARY KEY) WITHOUT ROWID")}
                        + keptOnSales(QStringLiteral("trUncoveredCFormSlips"),
                                      QStringLiteral("IssueSlipNo, BillType, BillNo, CForm, FormDate"),
                                      slipWaits.arg(nw, waiting(nw)),
                                      slipsSettled.arg(QStringLiteral("OLD.IssueSlipNo")))
                        + keptOn(QStringLiteral("CForms"),
                                 QStringLiteral("trUncoveredCFormSlipsForm"),
                                 QStringLiteral("BillType, BillNo"), formCovers, formUncovers),
                    QStringLiteral("INSERT INTO UncoveredCFormSlips SELECT DISTINCT S.IssueSlipNo"
                                   " FROM Sales S WHERE S.IssueSlipNo IS NOT NULL AND %1")
                        .arg(waiting(QStringLiteral("S"))),
                    // Marked: a shop whose every form has come in has none,
                    // and no index holds a bill's want of a form.
                    QString()},
                   QStringLiteral("IssueSlipNo"), markerSlip, slipMarked),
            // BatchStock: each batch's stock (an item code and batch number's
            // rows of LocationItem added up, every godown together, as the
            // batch lists and VW_ItemDetails add them), kept to six places as
            // stock rows are written, changed and removed: the expiry list
            // finds a purchase line's stock by the key rather than adding up
            // the batch's rows for every line it passes. A row of no code or
            // no batch belongs to none; a batch whose stock falls to 0 keeps
            // its row. Compared without regard to case, as the stock rows.
            {QStringLiteral("BatchStock"),
             QStringList{QStringLiteral(
                 "CREATE TABLE IF NOT EXISTS BatchStock (ItemCode TEXT COLLATE NOCASE,"
                 " BatchNo TEXT COLLATE NOCASE, StockQty REAL,"
                 " PRIMARY KEY (ItemCode, BatchNo)) WITHOUT ROWID")}
                 + keptOn(QStringLiteral("LocationItem"), QStringLiteral("trBatchStock"),
                          QStringLiteral("ItemCode, BatchNo, Quantity"),
                          batchStock(nw, plus), batchStock(old, minus)),
             QStringLiteral("INSERT INTO BatchStock SELECT ItemCode, BatchNo,"
                            " round(total(Quantity), 6) FROM LocationItem"
                            " WHERE ItemCode IS NOT NULL AND BatchNo IS NOT NULL"
                            " GROUP BY ItemCode, BatchNo"),
             // A stock row of a code and batch: the first on the index of
             // such rows alone.
             QStringLiteral("SELECT 1 FROM LocationItem B WHERE B.ItemCode IS NOT NULL"
                            " AND B.BatchNo IS NOT NULL")},
        };
    }();
    return all;
}

QString bookYear(const QString &date)
{
    return QStringLiteral("ifnull(substr(date(substr(%1, 1, 10), '-3 months'), 1, 4), '')")
        .arg(date);
}

QString cFormBill(const QString &alias)
{
    const QString row = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return row + QStringLiteral("CForm = '1' AND ")
        + DocumentKinds::of(DocumentKinds::Id::WholesaleBill).where(alias);
}

std::vector<SeedRow> seedRows(const QDate &today)
{
    std::vector<SeedRow> rows;
    for (auto group : {Groups::administrationSeedRows(today), Groups::partySeedRows(),
                       Groups::workSeedRows(today)}) {
        rows.insert(rows.end(), group.begin(), group.end());
    }
    return rows;
}

std::vector<SeedRow> startingRows()
{
    // The account as the ledger window would save it, its address and city
    // "NA" as the company profile's empty fields are.
    const QString na = QStringLiteral("NA");
    std::vector<SeedRow> rows{
        {QStringLiteral("LedgerGroup"),
         {QStringLiteral("Cash"), QString(), QStringLiteral("Cash-in-hand"), 0, na, na, QString(),
          QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
          QString(), 0, 0}}};
    for (const int rate : {0, 5, 12, 18, 28})
        rows.push_back({QStringLiteral("Tax"), {QStringLiteral("GST %1").arg(rate), rate}});
    return rows;
}

const Table *findTable(const QString &name)
{
    for (const Table &t : tables()) {
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

bool hasColumn(const QString &table, const QString &column)
{
    const Table *t = findTable(table);
    return t && t->indexOf(column) >= 0;
}

QString createStatement(const Table &table)
{
    QStringList columns;
    for (const Column &c : table.columns)
        columns << quoteName(QString::fromLatin1(c.name)) + QLatin1Char(' ') + sqlType(c.type);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(quoteName(QString::fromLatin1(table.name)), columns.join(QStringLiteral(", ")));
}

QStringList addedColumnStatements(const Table &table, const QStringList &present)
{
    std::size_t held = 0;
    while (held < table.columns.size()
           && present.contains(QString::fromLatin1(table.columns[held].name), Qt::CaseInsensitive))
        ++held;
    QStringList statements;
    for (std::size_t i = held; i < table.columns.size(); ++i) {
        const Column &c = table.columns[i];
        if (present.contains(QString::fromLatin1(c.name), Qt::CaseInsensitive)
            || c.type == Type::AutoNumber)
            return {};
        statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                          .arg(quoteName(QString::fromLatin1(table.name)),
                               quoteName(QString::fromLatin1(c.name)), sqlType(c.type));
    }
    return statements;
}

QString documentIdentity()
{
    return QStringLiteral("DocumentIdentity");
}

QString documentRevision()
{
    return QStringLiteral("DocumentRevision");
}

QString insertStatement(const Table &table)
{
    QStringList columns;
    QStringList marks;
    for (const Column &c : table.columns) {
        if (documentIdentity() == QLatin1String(c.name)
            || documentRevision() == QLatin1String(c.name))
            continue;
        columns << quoteName(QString::fromLatin1(c.name));
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoteName(QString::fromLatin1(table.name)), columns.join(QStringLiteral(", ")),
             marks.join(QStringLiteral(", ")));
}

QString insertStatement(const QString &table)
{
    const Table *found = findTable(table);
    Q_ASSERT_X(found, "Schema::insertStatement", qPrintable(table));
    // A name the file does not know fails as the statement runs, naming it.
    return found ? insertStatement(*found) : QStringLiteral("INSERT INTO ") + quoteName(table);
}

QString updateStatement(const QString &table, const QString &key)
{
    const Table *found = findTable(table);
    Q_ASSERT_X(found, "Schema::updateStatement", qPrintable(table));
    QStringList columns;
    for (const Column &c : found ? found->columns : std::vector<Column>()) {
        if (documentIdentity() == QLatin1String(c.name)
            || documentRevision() == QLatin1String(c.name))
            continue;
        columns << quoteName(QString::fromLatin1(c.name)) + QStringLiteral(" = ?");
    }
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
        .arg(quoteName(table), columns.join(QStringLiteral(", ")), quoteName(key));
}

const QStringList &reservedNames()
{
    // Names that clash with SQLite's keywords. `Transaction` of `Sales` does
    // not parse bare; the others are quoted for safety. Every column of the
    // schema either parses bare or is listed here.
    static const QStringList names = {
        QStringLiteral("Transaction"), QStringLiteral("Group"),  QStringLiteral("Order"),
        QStringLiteral("Index"),       QStringLiteral("Values"), QStringLiteral("Check"),
        QStringLiteral("Default"),     QStringLiteral("Limit"),  QStringLiteral("Table"),
        QStringLiteral("Key"),         QStringLiteral("Action"), QStringLiteral("Date"),
    };
    return names;
}

QString quoteName(const QString &name)
{
    if (reservedNames().contains(name, Qt::CaseInsensitive))
        return QLatin1Char('"') + name + QLatin1Char('"');
    return name;
}

} // namespace Schema
