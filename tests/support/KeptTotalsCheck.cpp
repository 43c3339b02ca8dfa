/*
 * Recomputes, from the documents, slips and stock rows, what the kept totals tables ought to hold,
 * and adds a readable text to the caller's list for each disagreement. The comparisons run in SQL
 * and return just the rows that are off. Most work in two directions: source rows grouped by the
 * table's key and joined to the kept rows, then kept rows that no source row explains. The one
 * entry point runs them in sequence over a single connection. A read that fails becomes a fault
 * itself, so an unreadable table can't pass for a balanced one.
 */
#include "support/KeptTotalsCheck.h"

#include "core/AccountGroups.h"
#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/Schema.h"

namespace {

// Kept sums and fresh sums are floating-point totals that may have been added up in another order,
// so they are compared by distance and not for equality. The test is a strict "greater than": a
// kept 100.004 against a posted 100 passes, a kept 100.01 is reported. The batch stock and the
// lines by party and item use this bound for their quantities too, since each of those queries
// binds a single tolerance.
constexpr double KeptAmountTolerance = 0.005;
// Quantities come in shares of a pack (a third of a strip): what may drift
// is far below any of them.
constexpr double KeptQuantityTolerance = 1e-6;

// The postings summed by the totals' key, compared as the triggers compare.
const QString kPostingSums = QStringLiteral(
    "(SELECT ifnull(AccName, '') AS AccName, ifnull(AccType, '') AS AccType,"
    " ifnull(BillType, '') AS BillType, substr(ifnull(BillDate, ''), 1, 7) AS Month,"
    " total(Debit) AS Debit, total(Credit) AS Credit FROM AccountLedger"
    " GROUP BY ifnull(AccName, '') COLLATE NOCASE, ifnull(AccType, '') COLLATE NOCASE,"
    " ifnull(BillType, '') COLLATE NOCASE, substr(ifnull(BillDate, ''), 1, 7))");

// Gives the ON condition that matches a row of alias b to a row of alias a on all four parts of
// the key, with names and types compared without regard to case and the month compared as it
// stands. Plain equality is enough because kPostingSums turns Null into '' in each key column; a
// Null on either side would match nothing. The caller picks the direction by the order of the
// aliases: a is the table on the left of the join.
QString joined(const QString &a, const QString &b)
{
    return QStringLiteral("%2.AccName = %1.AccName COLLATE NOCASE AND %2.AccType = %1.AccType"
                          " COLLATE NOCASE AND %2.BillType = %1.BillType COLLATE NOCASE"
                          " AND %2.Month = %1.Month")
        .arg(a, b);
}

// Turns the rows of one posting comparison into faults. Both queries that feed it must give the
// same eight columns: the four parts of the key, the posted debit and credit, then the kept debit
// and credit. The text in `what` tells which direction of the comparison found the row.
void add(const Rows &rows, const QString &what, QStringList &faults)
{
    // The return leaves just this helper, so after a failed read here keptTotalsFaults still goes
    // on with its next comparison. The reads it makes itself end it instead.
    if (!rows.ok()) {
        faults << QStringLiteral("The kept totals could not be compared: ") + rows.error();
        return;
    }
    // The query has already dropped the rows that agree, so each row left is a fault and an empty
    // result adds nothing.
    for (int i = 0; i < rows.size(); ++i) {
        const Row row = rows.at(i);
        // All nine values go into one arg() call, which fills the places in a single pass. Chained
        // calls would search the text again, and an account name holding something like %5 would
        // then swallow the next value.
        faults << QStringLiteral("Kept totals of %1 / %2 / %3 / %4: %5 (debit %6, credit %7;"
                                 " kept %8, %9)")
                      .arg(row.text(0), row.text(1), row.text(2), row.text(3), what,
                           Numbers::numberText(row.number(4)), Numbers::numberText(row.number(5)),
                           Numbers::numberText(row.number(6)), Numbers::numberText(row.number(7)));
    }
}

// The supplier balance sheet's figures kept by name (SupplierSheet): each
// name of a purchase, a payment or a creditor's account has its row, and
// every row (a name left behind by a rename among them) holds what that
// name's documents and postings give.
void supplierSheetFaults(Database &db, QStringList &faults)
{
    // The order of this list is the numbering of the query's parameters: ?1 is the bill type of
    // the sale returns' postings, ?2 and ?3 are the two creditor groups. Type and number are left
    // empty in the call since only the bill type of the result is used. A value put in between
    // shifts all the later numbers.
    QVariantList values{Postings::saleReturnOf(QString(), QString()).billType,
                        AccountGroups::SundryCreditors, AccountGroups::Supplier};
    using DocumentKinds::Id;
    // These become ?4 to ?7, the voucher kinds whose postings count in the sheet besides the sale
    // returns. Postings of other bill types are left out of the `po` part, because purchases,
    // payments, receipts and sales are summed from their own tables and would otherwise count
    // twice.
    for (const Id id : {Id::Contra, Id::Journal, Id::DebitNote, Id::CreditNote})
        values << DocumentKinds::of(id).posting.documentType().billType;
    // The tolerance comes last, as ?8. Another kind added to the loop above would move it, and
    // both the IN list and the HAVING clause would have to follow.
    values << KeptAmountTolerance;
    // D sums purchases, receipts and posted credits; C sums payments, sales and posted debits. A
    // sale return goes into D alone, as credit less debit: a return crediting 100 adds 100 to D
    // and nothing to C. The names in `n` include those of SupplierSheet itself, so a kept row
    // without documents is compared with zeros and needs no second query. Receipts and sales add
    // no names, so a party known only from them needs no row. A row count other than 1 shows a
    // name that is absent or kept twice.
    const Rows rows = db.select(
        QStringLiteral(
            "WITH pu AS (SELECT SName AS Name, count(*) AS N, total(NetAmount) AS A FROM Purchase"
            " WHERE SName IS NOT NULL GROUP BY SName COLLATE NOCASE),"
            " pa AS (SELECT Supplier AS Name, count(*) AS N, total(PayAmt) AS A FROM Payment"
            " WHERE Supplier IS NOT NULL GROUP BY Supplier COLLATE NOCASE),"
            " re AS (SELECT Customer AS Name, total(PayAmt) AS A FROM Receipt"
            " WHERE Customer IS NOT NULL GROUP BY Customer COLLATE NOCASE),"
            " sa AS (SELECT Party AS Name, total(NetAmount) AS A FROM Sales"
            " WHERE Party IS NOT NULL GROUP BY Party COLLATE NOCASE),"
            " po AS (SELECT ifnull(AccName, '') AS Name,"
            " total(CASE WHEN ifnull(BillType, '') = ?1 COLLATE NOCASE"
            " THEN ifnull(Credit, 0) - ifnull(Debit, 0) ELSE ifnull(Credit, 0) END) AS D,"
            " total(CASE WHEN ifnull(BillType, '') = ?1 COLLATE NOCASE THEN 0"
            " ELSE ifnull(Debit, 0) END) AS C FROM AccountLedger"
            " WHERE ifnull(BillType, '') COLLATE NOCASE IN (?1, ?4, ?5, ?6, ?7)"
            " GROUP BY ifnull(AccName, '') COLLATE NOCASE),"
            " n AS (SELECT Name FROM (SELECT Name FROM pu UNION ALL SELECT Name FROM pa"
            " UNION ALL SELECT Name FROM LedgerGroup WHERE Name IS NOT NULL"
            " AND GroupName COLLATE NOCASE IN (?2, ?3)"
            " UNION ALL SELECT Supplier FROM SupplierSheet) GROUP BY Name COLLATE NOCASE),"
            " e AS (SELECT n.Name AS Name, ifnull(pu.N, 0) + ifnull(pa.N, 0) AS N,"
            " ifnull(pu.A, 0) + ifnull(re.A, 0) + ifnull(po.D, 0) AS D,"
            " ifnull(pa.A, 0) + ifnull(sa.A, 0) + ifnull(po.C, 0) AS C FROM n"
            " LEFT JOIN pu ON pu.Name = n.Name COLLATE NOCASE"
            " LEFT JOIN pa ON pa.Name = n.Name COLLATE NOCASE"
            " LEFT JOIN re ON re.Name = n.Name COLLATE NOCASE"
            " LEFT JOIN sa ON sa.Name = n.Name COLLATE NOCASE"
            " LEFT JOIN po ON po.Name = n.Name COLLATE NOCASE)"
            " SELECT e.Name, e.N, e.D, e.C, count(k.Supplier), total(k.Documents),"
            " total(k.Debit), total(k.Credit) FROM e"
            " LEFT JOIN SupplierSheet k ON k.Supplier = e.Name COLLATE NOCASE GROUP BY e.Name"
            " HAVING count(k.Supplier) <> 1 OR total(k.Documents) <> e.N"
            " OR abs(total(k.Debit) - e.D) > ?8 OR abs(total(k.Credit) - e.C) > ?8"),
        values);
    if (!rows.ok()) {
        faults << QStringLiteral("The kept supplier sheet could not be compared: ") + rows.error();
        return;
    }
    // Column 4 is the number of kept rows and is printed last: 0 means the name has no row, 2 or
    // more that it is kept several times, in which case the kept figures shown are the sums over
    // those rows.
    for (int i = 0; i < rows.size(); ++i) {
        const Row row = rows.at(i);
        faults << QStringLiteral("Kept sheet of the supplier %1: %2 documents, debit %3, credit"
                                 " %4; kept %5, %6, %7 in %8 rows")
                      .arg(row.text(0), row.text(1), Numbers::numberText(row.number(2)),
                           Numbers::numberText(row.number(3)), row.text(5),
                           Numbers::numberText(row.number(6)), Numbers::numberText(row.number(7)),
                           row.text(4));
    }
}

} // namespace

// Appends to `faults` and leaves what the caller already put there. Most reads below end the
// function when they fail, with the reason as the last fault, so the checks after that point have
// not run and a short list is then no sign that the rest agrees. Several results are fetched early
// and written out further down, so the order of the faults is not the order of the queries.
void keptTotalsFaults(Database &db, QStringList &faults)
{
    // A failed read in here ends only the supplier sheet's own check; the comparisons below still
    // run.
    supplierSheetFaults(db, faults);
    // From the postings to the kept totals. The left join keeps a posted key that has no kept row,
    // and total() gives 0 for it where sum() would give Null, so the comparisons still work. The
    // count is tested apart from the amounts: a key whose debit and credit are both 0 must still
    // have its one row, and two kept rows that together add up to the right sum are reported as
    // well.
    add(db.select(QStringLiteral("SELECT p.AccName, p.AccType, p.BillType, p.Month, p.Debit,"
                                 " p.Credit, total(t.Debit), total(t.Credit) FROM %1 p"
                                 " LEFT JOIN PostingTotals t ON %2"
                                 " GROUP BY p.AccName, p.AccType, p.BillType, p.Month"
                                 " HAVING count(t.Month) <> 1 OR abs(p.Debit - total(t.Debit)) > ?1"
                                 " OR abs(p.Credit - total(t.Credit)) > ?1")
                      .arg(kPostingSums, joined(QStringLiteral("p"), QStringLiteral("t"))),
                  {KeptAmountTolerance}),
        QStringLiteral("not kept as posted"), faults);
    // The other way round: kept rows whose key has no posting. The Month of the posting sums is at
    // least '', so a Null there can only come from the join finding nothing. A kept row left at 0
    // after its postings were deleted is accepted; one still holding a debit of 250 is reported.
    // The two literal zeros stand where add() expects the posted debit and credit.
    add(db.select(QStringLiteral("SELECT t.AccName, t.AccType, t.BillType, t.Month, 0, 0,"
                                 " t.Debit, t.Credit FROM PostingTotals t LEFT JOIN %1 p ON %2"
                                 " WHERE p.Month IS NULL AND (abs(t.Debit) > ?1"
                                 " OR abs(t.Credit) > ?1)")
                      .arg(kPostingSums, joined(QStringLiteral("t"), QStringLiteral("p"))),
                  {KeptAmountTolerance}),
        QStringLiteral("kept without postings"), faults);
    // Each account's totals over every posting.
    const Rows accounts = db.select(
        QStringLiteral("WITH p AS (SELECT ifnull(AccName, '') AS AccName, total(Debit) AS Debit,"
                       " total(Credit) AS Credit FROM AccountLedger"
                       " GROUP BY ifnull(AccName, '') COLLATE NOCASE)"
                       " SELECT p.AccName, p.Debit, p.Credit, total(t.Debit), total(t.Credit),"
                       " count(t.AccName) FROM p LEFT JOIN AccountTotals t"
                       " ON t.AccName = p.AccName COLLATE NOCASE GROUP BY p.AccName"
                       " HAVING count(t.AccName) <> 1 OR abs(p.Debit - total(t.Debit)) > ?1"
                       " OR abs(p.Credit - total(t.Credit)) > ?1"
                       " UNION ALL SELECT t.AccName, 0, 0, t.Debit, t.Credit, 1 FROM AccountTotals t"
                       " WHERE (abs(t.Debit) > ?1 OR abs(t.Credit) > ?1) AND NOT EXISTS"
                       " (SELECT 1 FROM p WHERE p.AccName = t.AccName COLLATE NOCASE)"),
        {KeptAmountTolerance});
    // From here on a failed read ends the whole function and not just its own comparison.
    if (!accounts.ok()) {
        faults << QStringLiteral("The kept account totals could not be compared: ")
                + accounts.error();
        return;
    }
    // Both halves of the union give the same columns: name, posted debit and credit, kept debit
    // and credit, number of kept rows. A kept account without postings therefore shows up as
    // posted 0 and 0 in 1 row.
    for (int i = 0; i < accounts.size(); ++i) {
        const Row row = accounts.at(i);
        faults << QStringLiteral("Kept totals of the account %1: posted debit %2, credit %3;"
                                 " kept %4, %5 in %6 rows")
                      .arg(row.text(0), Numbers::numberText(row.number(1)),
                           Numbers::numberText(row.number(2)), Numbers::numberText(row.number(3)),
                           Numbers::numberText(row.number(4)), row.text(5));
    }
    // The payments the bills took, by account.
    const Rows takings = db.select(
        QStringLiteral("SELECT p.Account, p.Payment, total(t.Payment), count(t.Account) FROM"
                       " (SELECT ifnull(\"Transaction\", '') AS Account, total(Payment) AS Payment"
                       " FROM Sales GROUP BY ifnull(\"Transaction\", '') COLLATE NOCASE) p"
                       " LEFT JOIN SaleTakings t ON t.Account = p.Account COLLATE NOCASE"
                       " GROUP BY p.Account HAVING count(t.Account) <> 1"
                       " OR abs(p.Payment - total(t.Payment)) > ?1"
                       " UNION ALL SELECT t.Account, 0, t.Payment, 1 FROM SaleTakings t"
                       " WHERE abs(t.Payment) > ?1 AND NOT EXISTS (SELECT 1 FROM Sales S"
                       " WHERE ifnull(S.\"Transaction\", '') = t.Account)"),
        {KeptAmountTolerance});
    // Only the failure is handled here; the differing accounts are written near the end of the
    // function. "Transaction" is quoted in the query because it is a keyword of SQL, and bills
    // without one are summed under ''.
    if (!takings.ok()) {
        faults << QStringLiteral("The kept takings could not be compared: ") + takings.error();
        return;
    }
    // The bills' sums by month.
    const Rows months = db.select(
        QStringLiteral("SELECT p.Month, p.B, p.G, p.N, total(t.BillAmount), total(t.GrNo),"
                       " total(t.NetAmount), count(t.Month) FROM"
                       " (SELECT substr(ifnull(BillDate, ''), 1, 7) AS Month, total(BillAmount) AS B,"
                       " total(GrNo) AS G, total(NetAmount) AS N FROM Sales GROUP BY 1) p"
                       " LEFT JOIN SaleMonths t ON t.Month = p.Month GROUP BY p.Month"
                       " HAVING count(t.Month) <> 1 OR abs(p.B - total(t.BillAmount)) > ?1"
                       " OR abs(p.G - total(t.GrNo)) > ?1 OR abs(p.N - total(t.NetAmount)) > ?1"
                       " UNION ALL SELECT t.Month, 0, 0, 0, t.BillAmount, t.GrNo, t.NetAmount, 1"
                       " FROM SaleMonths t WHERE (abs(t.BillAmount) > ?1 OR abs(t.GrNo) > ?1"
                       " OR abs(t.NetAmount) > ?1) AND NOT EXISTS (SELECT 1 FROM Sales S"
                       " WHERE substr(ifnull(S.BillDate, ''), 1, 7) = t.Month)"),
        {KeptAmountTolerance});
    // The month is the first seven characters of the bill's date: 2024-05-17 counts under 2024-05,
    // and a bill without a date under ''. The three sums are compared one by one, so two errors
    // that cancel each other between columns still show. The differing months are written further
    // down.
    if (!months.ok()) {
        faults << QStringLiteral("The kept sale months could not be compared: ") + months.error();
        return;
    }
    // The bills' count and sum by day.
    const Rows days = db.select(
        QStringLiteral("SELECT p.Day, p.B, p.N, total(t.Bills), total(t.NetAmount), count(t.Day)"
                       " FROM (SELECT substr(ifnull(BillDate, ''), 1, 10) AS Day, count(*) AS B,"
                       " total(NetAmount) AS N FROM Sales GROUP BY 1) p"
                       " LEFT JOIN SaleDays t ON t.Day = p.Day GROUP BY p.Day"
                       " HAVING count(t.Day) <> 1 OR p.B <> total(t.Bills)"
                       " OR abs(p.N - total(t.NetAmount)) > ?1"
                       " UNION ALL SELECT t.Day, 0, 0, t.Bills, t.NetAmount, 1 FROM SaleDays t"
                       " WHERE (t.Bills <> 0 OR abs(t.NetAmount) > ?1) AND NOT EXISTS"
                       " (SELECT 1 FROM Sales S WHERE substr(ifnull(S.BillDate, ''), 1, 10) = t.Day)"),
        {KeptAmountTolerance});
    // The day is the first ten characters of the date, which cuts off a time of day if one
    // follows. The number of bills must match exactly, while the sum may differ by the tolerance.
    if (!days.ok()) {
        faults << QStringLiteral("The kept sale days could not be compared: ") + days.error();
        return;
    }
    for (int i = 0; i < days.size(); ++i) {
        const Row row = days.at(i);
        faults << QStringLiteral("Kept sales of the day %1: %2 bills hold %3; kept %4, %5 in %6 rows")
                      .arg(row.text(0), row.text(1), Numbers::numberText(row.number(2)),
                           row.text(3), Numbers::numberText(row.number(4)), row.text(5));
    }
    // The bills' lines by day, month and year and item and by item over
    // the whole history; the purchases' lines by day and year and item and
    // by item.
    // A table over the whole history has no period column: its period is
    // '' for every row.
    const QString billDate = QStringLiteral("S.BillDate");
    // The prefix S is the alias that the query in the loop below gives to the header table,
    // whether that is Sales or Purchase. Both date expressions have to use it.
    const QString purchaseDate = QStringLiteral("S.PDate");
    // This is a quoted SQL literal that takes the place of a date expression. It puts all lines of
    // an item into one period, and the same literal stands in for the kept table's period column,
    // so the comparison of periods holds for each row.
    const QString whole = QStringLiteral("''");
    // One entry for each kept table of item lines, so that a single query text serves them all.
    // `period` is computed on the header row and must give the same text as the kept table's own
    // period column, otherwise each kept row would look like a stray and each group of lines like
    // one not kept.
    const struct
    {
        // `column` is a whole SQL expression with the alias t of the kept table, not a bare name,
        // because the tables without a period put a literal here.
        const char *table, *column;
        QString period;
        // `key` must be the name of the joining column in both the header and the lines table, as
        // the query uses it on either side of the join.
        const char *header, *lines, *key;
    } itemPeriods[] = {
        {"SaleItemMonths", "t.Month", QStringLiteral("substr(ifnull(S.BillDate, ''), 1, 7)"),
         "Sales", "SaleItems", "IssueSlipNo"},
        {"SaleItemDays", "t.Day", QStringLiteral("substr(ifnull(S.BillDate, ''), 1, 10)"),
         "Sales", "SaleItems", "IssueSlipNo"},
        {"SaleItemYears", "t.Year", Schema::bookYear(billDate), "Sales", "SaleItems", "IssueSlipNo"},
        {"SaleItemTotals", "''", whole, "Sales", "SaleItems", "IssueSlipNo"},
        {"PurchaseItemYears", "t.Year", Schema::bookYear(purchaseDate), "Purchase", "PurchaseItems",
         "PID"},
        {"PurchaseItemDays", "t.Day", QStringLiteral("substr(ifnull(S.PDate, ''), 1, 10)"),
         "Purchase", "PurchaseItems", "PID"},
        {"PurchaseItemTotals", "''", whole, "Purchase", "PurchaseItems", "PID"},
    };
    // Each pass joins the lines to their headers, groups them by period, category, code and unit,
    // and compares count and quantity. Lines of 2 and 3 strips of one item on one day give a count
    // of 2 and a quantity of 5. Lines without a header fall out of the join, and a slip shared by
    // two bills of the same period counts its lines once for each bill: 3 lines give 6. The count
    // must match exactly, the quantity within the finer tolerance for shares of a pack.
    for (const auto &kept : itemPeriods) {
        const Rows rows = db.select(
            QStringLiteral("WITH p AS (SELECT %1 AS Period,"
                           " ifnull(L.Category, '') AS Category, ifnull(L.ItemCode, '') AS ItemCode,"
                           " ifnull(L.Unit, '') AS Unit, count(*) AS N, total(L.Quantity) AS Q"
                           " FROM %3 S JOIN %4 L ON L.%5 = S.%5"
                           " GROUP BY %1,"
                           " ifnull(L.Category, '') COLLATE NOCASE, ifnull(L.ItemCode, '') COLLATE NOCASE,"
                           " ifnull(L.Unit, '') COLLATE NOCASE)"
                           " SELECT p.Period, p.Category, p.ItemCode, p.Unit, p.N, p.Q, total(t.Lines),"
                           " total(t.Quantity), count(t.Category) FROM p LEFT JOIN %2 t"
                           " ON %6 = p.Period AND t.Category = p.Category AND t.ItemCode = p.ItemCode"
                           " AND t.Unit = p.Unit GROUP BY p.Period, p.Category, p.ItemCode, p.Unit"
                           " HAVING count(t.Category) <> 1 OR p.N <> total(t.Lines)"
                           " OR abs(p.Q - total(t.Quantity)) > ?1"
                           " UNION ALL SELECT %6, t.Category, t.ItemCode, t.Unit, 0, 0, t.Lines,"
                           " t.Quantity, 1 FROM %2 t"
                           " WHERE (t.Lines <> 0 OR abs(t.Quantity) > ?1) AND NOT EXISTS"
                           " (SELECT 1 FROM p WHERE %6 = p.Period AND t.Category = p.Category"
                           " AND t.ItemCode = p.ItemCode AND t.Unit = p.Unit)")
                .arg(kept.period, QLatin1String(kept.table), QLatin1String(kept.header),
                     QLatin1String(kept.lines), QLatin1String(kept.key), QLatin1String(kept.column)),
            {KeptQuantityTolerance});
        // The table is named in the text because seven tables pass through this one query. The
        // tables after it are not compared any more.
        if (!rows.ok()) {
            faults << QStringLiteral("The kept lines of %1 could not be compared: ")
                          .arg(QLatin1String(kept.table))
                          + rows.error();
            return;
        }
        for (int i = 0; i < rows.size(); ++i) {
            const Row row = rows.at(i);
            // The first arg() call fills %1 to %9 and leaves %10, which the second call then fills
            // with the table's name as the lowest place still open.
            faults << QStringLiteral("Kept %10 of %1 / %2 / %3 in %4: %5 lines hold %6;"
                                     " kept %7, %8 in %9 rows")
                          .arg(row.text(1), row.text(2), row.text(3), row.text(0), row.text(4),
                               Numbers::numberText(row.number(5)), row.text(6),
                               Numbers::numberText(row.number(7)), row.text(8))
                          .arg(QLatin1String(kept.table));
        }
    }
    // Each supplier's purchases and payments, and how many there are.
    const Rows suppliers = db.select(
        QStringLiteral("WITH p AS (SELECT Supplier, total(P) AS P, total(Pay) AS Pay,"
                       " count(*) AS N FROM"
                       " (SELECT ifnull(SName, '') AS Supplier, NetAmount AS P, 0 AS Pay FROM Purchase"
                       " UNION ALL SELECT ifnull(Supplier, ''), 0, PayAmt FROM Payment)"
                       " GROUP BY Supplier COLLATE NOCASE)"
                       " SELECT p.Supplier, p.P, p.Pay, p.N, total(t.Purchases), total(t.Payments),"
                       " total(t.Documents), count(t.Supplier) FROM p"
                       " LEFT JOIN SupplierTotals t ON t.Supplier = p.Supplier COLLATE NOCASE"
                       " GROUP BY p.Supplier HAVING count(t.Supplier) <> 1"
                       " OR abs(p.P - total(t.Purchases)) > ?1 OR abs(p.Pay - total(t.Payments)) > ?1"
                       " OR p.N <> total(t.Documents)"
                       " UNION ALL SELECT t.Supplier, 0, 0, 0, t.Purchases, t.Payments, t.Documents, 1"
                       " FROM SupplierTotals t WHERE (abs(t.Purchases) > ?1 OR abs(t.Payments) > ?1"
                       " OR t.Documents <> 0) AND t.Supplier NOT IN (SELECT Supplier FROM p)"),
        {KeptAmountTolerance});
    // Purchases and payments are laid under each other, each with 0 in the other's column, and
    // then summed by supplier: purchases of 100 and 50 and a payment of 30 give 150, 30 and 3
    // documents. The NOT IN for stray kept rows relies on ifnull in the inner query: a single Null
    // among the names would make it true for no row and hide them all. The differences are written
    // further down.
    if (!suppliers.ok()) {
        faults << QStringLiteral("The kept supplier totals could not be compared: ")
                      + suppliers.error();
        return;
    }
    // The bills' tax by day and name: the headers', and the lines' joined to
    // their bills by slip.
    const Rows taxDays = db.select(
        QStringLiteral("WITH p AS (SELECT Day, TaxType, total(B) AS B, total(L) AS L FROM"
                       " (SELECT substr(ifnull(BillDate, ''), 1, 10) AS Day, TaxType, TotalTax AS B,"
                       " 0 AS L FROM Sales WHERE TaxType IS NOT NULL"
                       " UNION ALL SELECT substr(ifnull(S.BillDate, ''), 1, 10), L.TaxType, 0,"
                       " L.TotalTax FROM Sales S JOIN SaleItems L ON L.IssueSlipNo = S.IssueSlipNo"
                       " WHERE L.TaxType IS NOT NULL) GROUP BY Day, TaxType COLLATE NOCASE)"
                       " SELECT p.Day, p.TaxType, p.B, p.L, total(t.BillTax), total(t.LineTax),"
                       " count(t.Day) FROM p LEFT JOIN SaleTaxDays t ON t.Day = p.Day"
                       " AND t.TaxType = p.TaxType COLLATE NOCASE GROUP BY p.Day, p.TaxType"
                       " HAVING count(t.Day) <> 1 OR abs(p.B - total(t.BillTax)) > ?1"
                       " OR abs(p.L - total(t.LineTax)) > ?1"
                       " UNION ALL SELECT t.Day, t.TaxType, 0, 0, t.BillTax, t.LineTax, 1"
                       " FROM SaleTaxDays t WHERE (abs(t.BillTax) > ?1 OR abs(t.LineTax) > ?1)"
                       " AND NOT EXISTS (SELECT 1 FROM p WHERE p.Day = t.Day"
                       " AND p.TaxType = t.TaxType COLLATE NOCASE)"),
        {KeptAmountTolerance});
    // Each tax name of a day has two sums, one from the bills' headers and one from their lines.
    // Each is compared with its own kept column and not with the other, so a bill whose header and
    // lines disagree is no fault here as long as both are kept as stored. Headers and lines
    // without a tax name are left out.
    if (!taxDays.ok()) {
        faults << QStringLiteral("The kept tax by day could not be compared: ") + taxDays.error();
        return;
    }
    // The C-form bills of each client name, as the bills join their slips.
    const Rows cFormCustomers = db.select(
        QStringLiteral("WITH p AS (SELECT I.CName AS CName, count(*) AS N FROM Sales S"
                       " JOIN IssueSlips I ON I.IssueSlipNo = S.IssueSlipNo"
                       " WHERE I.CName IS NOT NULL AND %1 GROUP BY I.CName)"
                       " SELECT p.CName, p.N, total(t.Bills), count(t.CName) FROM p"
                       " LEFT JOIN CFormCustomers t ON t.CName = p.CName GROUP BY p.CName"
                       " HAVING count(t.CName) <> 1 OR p.N <> total(t.Bills)"
                       " UNION ALL SELECT t.CName, 0, t.Bills, 1 FROM CFormCustomers t"
                       " WHERE t.Bills <> 0 AND t.CName NOT IN (SELECT CName FROM p)")
            .arg(Schema::cFormBill(QStringLiteral("S"))));
    // The query leaves out Null client names, which also keeps its NOT IN able to find stray kept
    // names. Only counts are compared, so no tolerance is bound. Schema::cFormBill supplies the
    // condition for the alias S, the same one the slip query below uses.
    if (!cFormCustomers.ok()) {
        faults << QStringLiteral("The kept C-form customers could not be compared: ")
                      + cFormCustomers.error();
        return;
    }
    for (int i = 0; i < cFormCustomers.size(); ++i) {
        const Row row = cFormCustomers.at(i);
        faults << QStringLiteral("Kept C-form bills of %1: the slips join %2; kept %3 in %4 rows")
                      .arg(row.text(0), row.text(1), row.text(2), row.text(3));
    }
    // The slips kept as holding an uncovered C-form bill, against the bills
    // and forms; and every slip without a bill among the unbilled slips'
    // candidates (which may hold more).
    const Rows slipSets = db.select(
        QStringLiteral("WITH w AS (SELECT DISTINCT S.IssueSlipNo AS N FROM Sales S"
                       " WHERE S.IssueSlipNo IS NOT NULL AND %1 AND NOT EXISTS (SELECT 1"
                       " FROM CForms F WHERE F.BillType = S.BillType AND F.BillNo = S.BillNo))"
                       " SELECT 'has an uncovered C-form bill, not kept so', N FROM w"
                       " WHERE N NOT IN (SELECT IssueSlipNo FROM UncoveredCFormSlips)"
                       " UNION ALL SELECT 'kept as holding an uncovered C-form bill, holds none',"
                       " IssueSlipNo FROM UncoveredCFormSlips WHERE IssueSlipNo NOT IN"
                       " (SELECT N FROM w) AND IssueSlipNo <> ?1"
                       " UNION ALL SELECT 'has no bill, not among the unbilled slips', I.IssueSlipNo"
                       " FROM IssueSlips I WHERE I.IssueSlipNo IS NOT NULL AND NOT EXISTS"
                       " (SELECT 1 FROM Sales S WHERE S.IssueSlipNo = I.IssueSlipNo)"
                       " AND NOT EXISTS (SELECT 1 FROM UnbilledSlips U"
                       " WHERE U.IssueSlipNo = I.IssueSlipNo)")
            .arg(Schema::cFormBill(QStringLiteral("S"))),
        {Schema::kMarkerSlip});
    // The three parts of this query give the same two columns, a text and a slip number. The
    // uncovered slips are checked in both directions, with the marker slip left out since it
    // stands for no real slip. The unbilled slips are checked in one direction only: a slip
    // without a bill must be among them, but a billed slip found there is no fault.
    if (!slipSets.ok()) {
        faults << QStringLiteral("The kept slips could not be compared: ") + slipSets.error();
        return;
    }
    // The slip's number is the second column but comes first in the sentence, as in "Slip 12 has
    // no bill, not among the unbilled slips".
    for (int i = 0; i < slipSets.size(); ++i)
        faults << QStringLiteral("Slip %1 %2").arg(slipSets.at(i).text(1), slipSets.at(i).text(0));
    // A table that marks itself holds its marker once: without it the next
    // open fills the table again, and a path that empties it whole and
    // leaves it so is found here.
    for (const Schema::Kept &kept : Schema::kept()) {
        // A table with no marker condition has no marker row to count.
        if (kept.markedBy.isEmpty())
            continue;
        // `markedBy` is an SQL condition that picks out the marker row, so it goes into the WHERE
        // clause as it is. Exactly one row must meet it: 0 and 2 are both reported.
        const Scalar markers = db.scalar(
            QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(kept.table, kept.markedBy));
        // A failed read is noted and the loop goes on with the next table, because each marker is
        // read on its own.
        if (!markers.ok())
            faults << QStringLiteral("The marker of %1 could not be read: %2")
                          .arg(kept.table, markers.error());
        else if (markers.toInt() != 1)
            faults << QStringLiteral("%1 holds its marker %2 times").arg(kept.table).arg(markers.toInt());
    }
    // The tax rows fetched earlier are written here, then the suppliers and the months, once the
    // marker checks are done.
    for (int i = 0; i < taxDays.size(); ++i) {
        const Row row = taxDays.at(i);
        faults << QStringLiteral("Kept tax of %1 under %2: the bills hold %3 and their lines %4;"
                                 " kept %5, %6 in %7 rows")
                      .arg(row.text(0), row.text(1), Numbers::numberText(row.number(2)),
                           Numbers::numberText(row.number(3)), Numbers::numberText(row.number(4)),
                           Numbers::numberText(row.number(5)), row.text(6));
    }
    for (int i = 0; i < suppliers.size(); ++i) {
        const Row row = suppliers.at(i);
        faults << QStringLiteral("Kept totals of the supplier %1: bought %2, paid %3 in %4"
                                 " documents; kept %5, %6, %7 in %8 rows")
                      .arg(row.text(0), Numbers::numberText(row.number(1)),
                           Numbers::numberText(row.number(2)), row.text(3),
                           Numbers::numberText(row.number(4)), Numbers::numberText(row.number(5)),
                           Numbers::numberText(row.number(6)), row.text(7));
    }
    // The three figures stand in the same order on both sides: BillAmount, GrNo, NetAmount.
    for (int i = 0; i < months.size(); ++i) {
        const Row row = months.at(i);
        faults << QStringLiteral("Kept sales of the month %1: the bills hold %2, %3, %4;"
                                 " kept %5, %6, %7 in %8 rows")
                      .arg(row.text(0), Numbers::numberText(row.number(1)),
                           Numbers::numberText(row.number(2)), Numbers::numberText(row.number(3)),
                           Numbers::numberText(row.number(4)), Numbers::numberText(row.number(5)),
                           Numbers::numberText(row.number(6)), row.text(7));
    }
    // The bills by party and month, joined to their slips.
    const Rows parties = db.select(
        QStringLiteral("WITH p AS (SELECT ifnull(I.CName, '') AS CName,"
                       " substr(ifnull(S.BillDate, ''), 1, 7) AS Month, count(*) AS N,"
                       " total(S.NetAmount) AS Net, total(S.Payment) AS Paid"
                       " FROM IssueSlips I JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo"
                       " GROUP BY ifnull(I.CName, '') COLLATE NOCASE,"
                       " substr(ifnull(S.BillDate, ''), 1, 7))"
                       " SELECT p.CName, p.Month, p.N, p.Net, p.Paid, total(t.Bills),"
                       " total(t.NetAmount), total(t.Payment), count(t.Month) FROM p"
                       " LEFT JOIN PartySaleMonths t ON t.CName = p.CName COLLATE NOCASE"
                       " AND t.Month = p.Month GROUP BY p.CName, p.Month"
                       " HAVING count(t.Month) <> 1 OR p.N <> total(t.Bills)"
                       " OR abs(p.Net - total(t.NetAmount)) > ?1"
                       " OR abs(p.Paid - total(t.Payment)) > ?1"
                       " UNION ALL SELECT t.CName, t.Month, 0, 0, 0, t.Bills, t.NetAmount,"
                       " t.Payment, 1 FROM PartySaleMonths t"
                       " WHERE (t.Bills <> 0 OR abs(t.NetAmount) > ?1 OR abs(t.Payment) > ?1)"
                       " AND NOT EXISTS (SELECT 1 FROM p WHERE p.CName = t.CName COLLATE NOCASE"
                       " AND p.Month = t.Month)"),
        {KeptAmountTolerance});
    // The party's name comes from the slip and the month and amounts from the bill, so a bill
    // whose slip doesn't exist counts for no party. A slip without a name counts under ''. Count,
    // net amount and payment are each compared, and a kept row with nothing behind it is accepted
    // only when all three are zero.
    if (!parties.ok()) {
        faults << QStringLiteral("The kept sales by party could not be compared: ")
                      + parties.error();
        return;
    }
    for (int i = 0; i < parties.size(); ++i) {
        const Row row = parties.at(i);
        faults << QStringLiteral("Kept sales of the party %1 in the month %2: %3 bills hold %4,"
                                 " paid %5; kept %6, %7, %8 in %9 rows")
                      .arg(row.text(0), row.text(1), row.text(2),
                           Numbers::numberText(row.number(3)), Numbers::numberText(row.number(4)),
                           row.text(5), Numbers::numberText(row.number(6)),
                           Numbers::numberText(row.number(7)), row.text(8));
    }
    // The bills by party, day and slip, joined to their slips.
    const Rows partyDays = db.select(QStringLiteral(
        "WITH p AS (SELECT ifnull(I.CName, '') AS CName,"
        " substr(ifnull(S.BillDate, ''), 1, 10) AS Day, S.IssueSlipNo AS Slip, count(*) AS N"
        " FROM IssueSlips I JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo"
        " GROUP BY ifnull(I.CName, '') COLLATE NOCASE, 2, 3)"
        " SELECT p.CName, p.Day, p.Slip, p.N, total(t.Bills), count(t.Day) FROM p"
        " LEFT JOIN PartyBillDays t ON t.CName = p.CName COLLATE NOCASE AND t.Day = p.Day"
        " AND t.IssueSlipNo = p.Slip GROUP BY p.CName, p.Day, p.Slip"
        " HAVING count(t.Day) <> 1 OR p.N <> total(t.Bills)"
        " UNION ALL SELECT t.CName, t.Day, t.IssueSlipNo, 0, t.Bills, 1 FROM PartyBillDays t"
        " WHERE t.Bills <> 0 AND NOT EXISTS (SELECT 1 FROM p WHERE p.CName = t.CName COLLATE"
        " NOCASE AND p.Day = t.Day AND p.Slip = t.IssueSlipNo)"));
    // The same join as by month, but with the slip in the key: two bills of one slip on the same
    // day make one row with a count of 2. With counts alone there is nothing to round, so no
    // tolerance is bound. The 2 and 3 in GROUP BY mean the second and third result columns, the
    // day and the slip.
    if (!partyDays.ok()) {
        faults << QStringLiteral("The kept bills by party and day could not be compared: ")
                      + partyDays.error();
        return;
    }
    for (int i = 0; i < partyDays.size(); ++i) {
        const Row row = partyDays.at(i);
        faults << QStringLiteral("Kept bills of the party %1 on %2, slip %3: %4 bills; kept %5"
                                 " in %6 rows")
                      .arg(row.text(0), row.text(1), row.text(2), row.text(3), row.text(4),
                           row.text(5));
    }
    // Each party's lines by item, slip date and slip, joined to their slips.
    const Rows partyItems = db.select(QStringLiteral(
        "WITH p AS (SELECT I.CName AS CName, ifnull(L.Category, '') AS Category,"
        " ifnull(L.ItemCode, '') AS ItemCode, ifnull(I.IDate, '') AS IDate,"
        " I.IssueSlipNo AS Slip, count(*) AS N, total(L.Quantity) AS Q, total(L.TotalDis) AS D,"
        " total(L.Total) + total(L.TotalDis) AS A,"
        " (SELECT group_concat(E, '+') FROM (SELECT E.Quantity AS E FROM SaleItems E"
        " WHERE E.IssueSlipNo = I.IssueSlipNo"
        " AND ifnull(E.Category, '') = ifnull(L.Category, '') COLLATE NOCASE"
        " AND ifnull(E.ItemCode, '') = ifnull(L.ItemCode, '') COLLATE NOCASE ORDER BY E.rowid)) AS T"
        " FROM IssueSlips I JOIN SaleItems L ON L.IssueSlipNo = I.IssueSlipNo"
        " WHERE I.CName <> '' GROUP BY I.CName COLLATE NOCASE, 2 COLLATE NOCASE,"
        " 3 COLLATE NOCASE, 4, 5)"
        " SELECT p.CName, p.Category, p.ItemCode, p.IDate, p.Slip, p.N, p.Q, p.D, p.T,"
        " total(t.Lines), total(t.Quantity), total(t.Discount), max(t.Quantities),"
        " count(t.Lines), p.A, total(t.Amount) FROM p LEFT JOIN PartyItemSlips t ON t.CName = p.CName"
        " AND t.Category = p.Category AND t.ItemCode = p.ItemCode AND t.IDate = p.IDate"
        " AND t.IssueSlipNo = p.Slip GROUP BY p.CName, p.Category, p.ItemCode, p.IDate, p.Slip"
        " HAVING count(t.Lines) <> 1 OR p.N <> total(t.Lines) OR abs(p.Q - total(t.Quantity)) > ?1"
        " OR abs(p.D - total(t.Discount)) > ?1 OR p.T IS NOT max(t.Quantities)"
        " OR abs(p.A - total(t.Amount)) > ?1"
        " UNION ALL SELECT t.CName, t.Category, t.ItemCode, t.IDate, t.IssueSlipNo, 0, 0, 0, '',"
        " t.Lines, t.Quantity, t.Discount, t.Quantities, 1, 0, t.Amount"
        " FROM PartyItemSlips t WHERE NOT EXISTS (SELECT 1 FROM p"
        " WHERE t.CName = p.CName AND t.Category = p.Category AND t.ItemCode = p.ItemCode"
        " AND t.IDate = p.IDate AND t.IssueSlipNo = p.Slip)"),
        {KeptAmountTolerance});
    // Besides the sums, the single quantities are compared as text, joined by '+' in rowid order:
    // 10 then 5 gives 10+5, and a kept 5+10 is a fault although the sum is the same. IS NOT lets
    // two Nulls agree, as when no line has a quantity. The amount adds the discount back: a line
    // of 90 with 10 off counts as 100. Unlike most other comparisons, a kept row without lines is
    // a fault even when it holds zeros. Slips without a client name are left out.
    if (!partyItems.ok()) {
        faults << QStringLiteral("The kept lines by party and item could not be compared: ")
                      + partyItems.error();
        return;
    }
    for (int i = 0; i < partyItems.size(); ++i) {
        const Row row = partyItems.at(i);
        // The text has more places than the first arg() call has values: that call fills %1 to %9
        // and the second one %10 to %14. The billed and kept amounts are a text of their own added
        // at the end, so their places start again at %1. The columns are not printed in the order
        // they are read, because the amounts were put last in the query.
        faults << QStringLiteral("Kept lines of the party %1 of %2 %3 on %4, slip %5: %6 lines"
                                 " of %7 (%8), discount %9; kept %10 of %11 (%12), discount %13"
                                 " in %14 rows")
                      .arg(row.text(0), row.text(1), row.text(2), row.text(3), row.text(4),
                           row.text(5), Numbers::numberText(row.number(6)), row.text(8),
                           Numbers::numberText(row.number(7)))
                      .arg(row.text(9), Numbers::numberText(row.number(10)), row.text(12),
                           Numbers::numberText(row.number(11)), row.text(13))
                  + QStringLiteral("; billed %1, kept %2")
                        .arg(Numbers::numberText(row.number(14)),
                             Numbers::numberText(row.number(15)));
    }
    // The bills by patient, age, mobile number and address, with their dues.
    const Rows patients = db.select(
        QStringLiteral(
            "WITH p AS (SELECT Patient, CForm, MobileNo, BillTo, count(*) AS N, total(PnF) AS D"
            " FROM Sales GROUP BY Patient, CForm, MobileNo, BillTo)"
            " SELECT p.Patient, p.CForm, p.MobileNo, p.BillTo, p.N, p.D, total(t.Bills),"
            " total(t.Due), count(t.Bills) FROM p LEFT JOIN PatientDues t"
            " ON t.Patient IS p.Patient AND t.CForm IS p.CForm AND t.MobileNo IS p.MobileNo"
            " AND t.BillTo IS p.BillTo GROUP BY p.Patient, p.CForm, p.MobileNo, p.BillTo"
            " HAVING count(t.Bills) <> 1 OR p.N <> total(t.Bills) OR abs(p.D - total(t.Due)) > ?1"
            " UNION ALL SELECT t.Patient, t.CForm, t.MobileNo, t.BillTo, 0, 0, t.Bills, t.Due, 1"
            " FROM PatientDues t WHERE (t.Bills <> 0 OR abs(t.Due) > ?1) AND NOT EXISTS"
            " (SELECT 1 FROM p WHERE p.Patient IS t.Patient AND p.CForm IS t.CForm"
            " AND p.MobileNo IS t.MobileNo AND p.BillTo IS t.BillTo)"),
        {KeptAmountTolerance});
    // The four key columns are compared with IS, not with =, because they are grouped with their
    // Nulls as they stand and = would match no Null. A bill without a mobile number thus still
    // finds its kept row. For the same reason the kept rows are counted by Bills: counting a key
    // column would give 0 for a row that matched on a Null.
    if (!patients.ok()) {
        faults << QStringLiteral("The kept patients' dues could not be compared: ")
                      + patients.error();
        return;
    }
    for (int i = 0; i < patients.size(); ++i) {
        const Row row = patients.at(i);
        faults << QStringLiteral("Kept dues of the patient %1 (%2, %3, %4): %5 bills due %6;"
                                 " kept %7, %8 in %9 rows")
                      .arg(row.text(0), row.text(1), row.text(2), row.text(3), row.text(4),
                           Numbers::numberText(row.number(5)), row.text(6),
                           Numbers::numberText(row.number(7)), row.text(8));
    }
    // The takings read near the start of the function are written here.
    for (int i = 0; i < takings.size(); ++i) {
        const Row row = takings.at(i);
        faults << QStringLiteral("Kept takings of %1: the bills took %2, kept %3 in %4 rows")
                      .arg(row.text(0), Numbers::numberText(row.number(1)),
                           Numbers::numberText(row.number(2)), row.text(3));
    }
    // Each batch's kept stock against its stock rows; a kept batch without
    // rows holds nothing.
    const Rows batches = db.select(
        QStringLiteral(
            "WITH s AS (SELECT ItemCode, BatchNo, total(Quantity) AS Qty FROM LocationItem"
            " WHERE ItemCode IS NOT NULL AND BatchNo IS NOT NULL GROUP BY ItemCode, BatchNo)"
            " SELECT s.ItemCode, s.BatchNo, s.Qty, total(t.StockQty), count(t.ItemCode) FROM s"
            " LEFT JOIN BatchStock t ON t.ItemCode = s.ItemCode AND t.BatchNo = s.BatchNo"
            " GROUP BY s.ItemCode, s.BatchNo"
            " HAVING count(t.ItemCode) <> 1 OR abs(s.Qty - total(t.StockQty)) > ?1"
            " UNION ALL SELECT t.ItemCode, t.BatchNo, 0, t.StockQty, 1 FROM BatchStock t"
            " WHERE abs(t.StockQty) > ?1 AND NOT EXISTS (SELECT 1 FROM s"
            " WHERE s.ItemCode = t.ItemCode AND s.BatchNo = t.BatchNo)"),
        {KeptAmountTolerance});
    // The stock of a batch is the sum over its rows: 30 in one godown and 12 in another must be
    // kept as 42. Rows without an item code or a batch number belong to no batch and are left out.
    // A batch that has rows needs its kept row even when they add up to 0, while a kept batch
    // without rows passes as long as it holds 0.
    if (!batches.ok()) {
        faults << QStringLiteral("The kept batch stock could not be compared: ") + batches.error();
        return;
    }
    for (int i = 0; i < batches.size(); ++i) {
        const Row row = batches.at(i);
        // The query gives the item code first and the batch second; the sentence names the batch
        // first, so the two are swapped here.
        faults << QStringLiteral("Kept stock of the batch %1 of %2: the godowns hold %3; kept %4"
                                 " in %5 rows")
                      .arg(row.text(1), row.text(0), Numbers::numberText(row.number(2)),
                           Numbers::numberText(row.number(3)), row.text(4));
    }
}
