#include "books/ReportList.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/Numbers.h"

#include <utility>

namespace {

using Layout = ReportList::Layout;

struct ModeLayout
{
    const QString &mode;
    Layout layout;
};

const std::vector<ModeLayout> &layouts()
{
    static const std::vector<ModeLayout> all = {
        {ReportList::DayBook,
         {{"Sr.", "Transaction", "Date", "Trn No.", "Debit", "Credit"},
          {800, 1200, 1200, 1000, 1000, 1000},
          4,
          5}},
        {ReportList::Payments,
         {{"Sr.", "Date", "Slip No.", "Name", "Amount", "Remarks"},
          {800, 1200, 1200, 2500, 1000, 5000},
          4,
          -1}},
        {ReportList::Receipts,
         {{"Sr.", "Date", "Slip No.", "Name", "Amount", "Remarks"},
          {800, 1200, 1200, 2500, 1000, 5000},
          4,
          -1}},
        {ReportList::PurchaseReturns,
         {{"Sr.", "Supplier", "Rep.Date", "Inv. No.", "Category", "Item Code", "Description",
           "Pack", "Exp. Date", "Qty", "MRP", "Rate", "Dis%", "Discount", "Tax%", "Tax", "Total",
           "Remarks"},
          {500, 1800, 1200, 1200, 1000, 800, 1800, 700, 1000, 800, 800, 800, 800, 800, 800, 800,
           1000, 2000},
          9,
          16}},
        {ReportList::SaleReturns,
         {{"Sr.", "Customer", "Rep.Date", "Inv. No.", "Category", "Item Code", "Description",
           "Pack", "Qty", "MRP", "Dis%", "Discount", "Total"},
          {500, 1800, 1200, 1200, 1000, 1000, 1800, 800, 800, 800, 800, 800, 1000},
          8,
          12}},
        {ReportList::PriceHistory,
         {{"Sr.", "Date", "Category", "Item Code", "Description", "Pack", "MRP", "Rate High"},
          {500, 1200, 1200, 1000, 3000, 800, 1000, 1000},
          -1,
          -1}},
        {ReportList::Expiry,
         {{"Sr.", "P. ID", "P. Date", "Supplier", "Category", "Item Code", "Description", "Pack",
           "Batch No", "MRP", "Exp Date", "Stock Qty", "Stock Value"},
          {500, 800, 1200, 1800, 1000, 1000, 4000, 1000, 2000, 1200, 1200, 1000, 1000},
          11,
          12}},
    };
    return all;
}

QString range(const QString &column)
{
    return Dates::DayRange::where(column);
}

QVariantList periodValues(const ReportCriteria &criteria, int times = 1)
{
    const QVariantList one = Dates::dayRange(criteria.from, criteria.to).values();
    QVariantList values;
    for (int i = 0; i < times; ++i)
        values << one;
    return values;
}

// A statement whose one period is bound once.
// A list over the period whose ORDER BY ends in its rows' own key.
ReportRun overPeriod(const QString &sql, const ReportCriteria &criteria)
{
    ReportRun run;
    run.sql = sql;
    run.values = periodValues(criteria);
    run.wholeOrder = true;
    return run;
}

// One part of the day book: a table's documents of each day of the period
// (the days of Days), counted and summed, a date stored with a time of day
// counted on its day. Each day is a range of the date's index, read in the
// index's order: no document of the period is sorted or grouped, so a year
// costs its documents' reads alone.
QString dayBookPart(int part, const QString &kind, const QString &table, const QString &date,
                    const QString &debit, const QString &credit)
{
    const QString day = QStringLiteral("FROM %1 WHERE %2 >= Day AND %2 < Next").arg(table, date);
    const auto summed = [&day](const QString &sum) {
        return sum == QLatin1String("0") ? sum : QStringLiteral("(SELECT %1 %2)").arg(sum, day);
    };
    return QStringLiteral("SELECT %1 AS Part, '%2' AS Kind, Day,"
                          " (SELECT count(*) %3) AS Transactions, %4 AS Debit, %5 AS Credit"
                          " FROM Days")
        .arg(part)
        .arg(kind, day, summed(debit), summed(credit));
}

} // namespace

QList<int> ReportList::Layout::totalColumns() const
{
    QList<int> columns;
    for (int column : {dr, cr}) {
        if (column >= 0)
            columns << column;
    }
    return columns;
}

QString ReportList::Layout::totalText(int column, double total) const
{
    if (column < 0 || column >= captions.size())
        return QStringLiteral("0");
    return captions.at(column) + QStringLiteral(" : ") + Numbers::numberText(total);
}

ReportList::Layout ReportList::layout(const QString &mode)
{
    for (const ModeLayout &known : layouts()) {
        if (known.mode == mode)
            return known.layout;
    }
    return {{QStringLiteral("Sr.")}, {800}, -1, -1};
}

ReportList::ReportList(Database &db, QString businessMode)
    : m_db(db), m_businessMode(std::move(businessMode))
{
}

ReportRun ReportList::run(const QString &mode, const ReportCriteria &criteria) const
{
    if (mode == DayBook)
        return dayBook(criteria);
    if (mode == Payments)
        return vouchers(QStringLiteral("Payment"), QStringLiteral("Supplier"), criteria);
    if (mode == Receipts)
        return vouchers(QStringLiteral("Receipt"), QStringLiteral("Customer"), criteria);
    if (mode == PriceHistory)
        return priceHistory(criteria);
    if (mode == SaleReturns)
        return saleReturns(criteria);
    if (mode == PurchaseReturns)
        return purchaseReturns(criteria);
    if (mode == Expiry)
        return expiryWithin(range(QStringLiteral("L.ExpDate")), range(QStringLiteral("L.ExpDate")),
                            periodValues(criteria), periodValues(criteria));
    ReportRun nothing;
    nothing.sql = QStringLiteral("SELECT '' AS Sr WHERE 0");
    return nothing;
}

ReportRun ReportList::expiringBy(const QDate &to) const
{
    // Bounded below as well ('' is below every stored date), a few lines are
    // read from the expiry's index.
    const QString after = Dates::dayRange(to, to).after;
    return expiryWithin(QStringLiteral("L.ExpDate >= ? AND L.ExpDate < ?"),
                        QStringLiteral("L.ExpDate < ?"), {QStringLiteral(""), after}, {after});
}

ReportRun ReportList::expiryWithin(const QString &fewRange, const QString &manyRange,
                                   const QVariantList &fewValues,
                                   const QVariantList &manyValues) const
{
    // Counted through the expiry's covering index, no further than one past
    // the few: a shop whose purchases do not expire within the range pays
    // nothing for walking its items. A count that fails walks them, which is
    // always right; the list's own read then says what failed.
    const Scalar lines = m_db.scalar(
        QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM PurchaseItems L WHERE %1 LIMIT ?)")
            .arg(fewRange),
        QVariantList(fewValues) << kFewExpiredLines + 1);
    if (lines.ok() && lines.hasRow() && lines.toLongLong() <= kFewExpiredLines)
        return expiry(fewRange, fewValues, true);
    return expiry(manyRange, manyValues, false);
}

ReportRun ReportList::dayBook(const ReportCriteria &criteria) const
{
    // A shop that bills over the counter takes its money on the bills; a
    // trader's comes in on receipt vouchers.
    const QString moneyIn = m_businessMode == QLatin1String("RETAIL")
        ? dayBookPart(1, QStringLiteral("Sales"), QStringLiteral("Sales"),
                      QStringLiteral("BillDate"), QStringLiteral("total(Payment)"),
                      QStringLiteral("0"))
        : dayBookPart(1, QStringLiteral("Receipt"), QStringLiteral("Receipt"),
                      QStringLiteral("PayDate"), QStringLiteral("total(PayAmt)"),
                      QStringLiteral("0"));
    // The days From to To (?1 the first, ?2 the day after the last).
    ReportRun run;
    run.sql = QStringLiteral("WITH RECURSIVE Days(Day, Next) AS"
                             " (SELECT date(?1), date(?1, '+1 day') WHERE date(?1) < ?2"
                             " UNION ALL SELECT Next, date(Next, '+1 day') FROM Days"
                             " WHERE Next < ?2)"
                             " SELECT '' AS Sr, Kind, %1 AS TrnDate, Transactions, Debit, Credit"
                             " FROM (%2 UNION ALL %3 UNION ALL %4) WHERE Transactions > 0"
                             " ORDER BY Part, Day")
                  .arg(Dates::displaySql(QStringLiteral("Day")), moneyIn,
                       dayBookPart(2, QStringLiteral("Payment"), QStringLiteral("Payment"),
                                   QStringLiteral("PayDate"), QStringLiteral("0"),
                                   QStringLiteral("total(PayAmt)")),
                       dayBookPart(3, QStringLiteral("Expenses"), QStringLiteral("CashInHand"),
                                   QStringLiteral("sDate"), QStringLiteral("0"),
                                   QStringLiteral("total(Expenses) + total(DR_Exp)")));
    run.values = periodValues(criteria);
    // A part has a row a day.
    run.wholeOrder = true;
    return run;
}

ReportRun ReportList::vouchers(const QString &table, const QString &party,
                               const ReportCriteria &criteria)
{
    return overPeriod(
        QStringLiteral("SELECT '' AS Sr, %1 AS Dated, ChequeNo, %2, PayAmt, Description"
                       " FROM %3 WHERE %4 ORDER BY PayDate, ChequeNo, rowid")
            .arg(Dates::displaySql(QStringLiteral("PayDate")), party, table,
                 range(QStringLiteral("PayDate"))),
        criteria);
}

ReportRun ReportList::priceHistory(const ReportCriteria &criteria)
{
    // The period picks the items whose price rose within it (an item being
    // its category and code); each is listed with its whole history.
    const QString sql =
        QStringLiteral("SELECT '' AS Sr, %1 AS pDate, R.Category, R.ItemCode,"
                       " I.Description, R.Unit, R.Rate, R.RateHigh"
                       " FROM (SELECT DISTINCT Category, ItemCode FROM PurPriceHistory"
                       " WHERE RateHigh > 0 AND %2) C"
                       " JOIN PurPriceHistory R ON R.ItemCode = C.ItemCode"
                       " AND R.Category = C.Category"
                       " LEFT JOIN ItemInfo I ON I.ItemCode = R.ItemCode"
                       " AND I.Category = R.Category"
                       " ORDER BY I.Description, R.ItemCode, R.Category, R.pDate, R.rowid")
            .arg(Dates::displaySql(QStringLiteral("R.pDate")), range(QStringLiteral("pDate")));
    return overPeriod(sql, criteria);
}

ReportRun ReportList::saleReturns(const ReportCriteria &criteria)
{
    // A return names only the code; its category is that of the bill line it
    // came back from, so a code held by two categories lists it once. Its
    // customer is the bill's party, whom the return credited (the doctor of a
    // retail bill, the buyer of a tax invoice); the patient the return row
    // keeps only where the bill is no longer stored.
    const QString sql =
        QStringLiteral("SELECT '' AS Sr, coalesce((SELECT S.Party FROM Sales S"
                       " WHERE S.IssueSlipNo = R.IssueSlipNo), R.Customer) AS Customer,"
                       " %1 AS Rep_Date, R.IssueSlipNo, R.Category,"
                       " R.ItemCode, (SELECT I.Description FROM ItemInfo I"
                       " WHERE I.ItemCode = R.ItemCode AND I.Category = R.Category) AS Description,"
                       " R.Unit, R.Quantity, R.Rate, R.Discount, R.TotalDis, R.Total"
                       " FROM (SELECT C.*, C.rowid AS Line,"
                       " (SELECT S.Category FROM SaleItems S WHERE S.IssueSlipNo = C.IssueSlipNo"
                       " AND S.ItemCode = C.ItemCode AND S.BatchNo = C.BatchNo LIMIT 1) AS Category"
                       " FROM Cust_Replacement C WHERE %2) R"
                       " ORDER BY R.Rep_Date, R.Line")
            .arg(Dates::displaySql(QStringLiteral("R.Rep_Date")),
                 range(QStringLiteral("C.Rep_Date")));
    return overPeriod(sql, criteria);
}

ReportRun ReportList::purchaseReturns(const ReportCriteria &criteria)
{
    ReportRun run;
    run.values = periodValues(criteria);
    QString supplier;
    if (criteria.isTicked(PartyTick)) {
        // Ticked with an empty box: no supplier is named, so none is listed.
        supplier = QStringLiteral(" AND C.Supplier = ? AND C.Supplier <> ''");
        run.values << criteria.party;
    }
    // A return's category is that of the latest purchase of its item and
    // batch (a batch bought twice lists the return once); its expiry is its
    // own.
    run.sql = QStringLiteral(
                  "SELECT '' AS Sr, R.Supplier, %1 AS Rep_Date, R.IssueSlipNo, R.Category,"
                  " R.ItemCode, (SELECT I.Description FROM ItemInfo I"
                  " WHERE I.ItemCode = R.ItemCode AND I.Category = R.Category) AS Description,"
                  " R.Unit, %2 AS Exp, R.Quantity, R.MRP, R.Rate, R.Discount, R.TotalDis,"
                  " R.TaxType, R.TaxAmt, R.Total, R.Remarks"
                  " FROM (SELECT C.*, C.rowid AS Line,"
                  " (SELECT PI.Category FROM PurchaseItems PI WHERE PI.ItemCode = C.ItemCode"
                  " AND PI.BatchNo = C.Batch ORDER BY PI.PID DESC, PI.rowid DESC LIMIT 1)"
                  " AS Category"
                  " FROM Comp_Replacement C WHERE %3%4) R"
                  " ORDER BY R.Rep_Date, R.Supplier, R.Line")
                  .arg(Dates::displaySql(QStringLiteral("R.Rep_Date")),
                       Dates::displayMonthSql(QStringLiteral("R.Exp")),
                       range(QStringLiteral("C.Rep_Date")), supplier);
    run.wholeOrder = true;
    return run;
}

ReportRun ReportList::expiry(const QString &range, const QVariantList &values, bool fromExpiry)
{
    // A purchase line with its item, the stock its batch holds now (kept by
    // batch: no godown row is added up) and its purchase. Walked by the
    // items' names, the list's order comes from their index and only an
    // item's own lines are sorted; a line of an item's expiry range is
    // found by its item's expiry index.
    const QString lines = fromExpiry
        ? QStringLiteral("PurchaseItems L INDEXED BY ixPurchaseItemsExpiryDate"
                         " CROSS JOIN ItemInfo I ON I.ItemCode = L.ItemCode"
                         " AND I.Category = L.Category")
        : QStringLiteral("ItemInfo I INDEXED BY ixItemInfoDescription"
                         " CROSS JOIN PurchaseItems L INDEXED BY ixPurchaseItemsExpiry"
                         " ON L.ItemCode = I.ItemCode AND L.Category = I.Category");
    ReportRun run;
    run.sql = QStringLiteral(
                  "SELECT DISTINCT '' AS Sr, L.PID, %1 AS PDate, P.SName, L.Category, L.ItemCode,"
                  " I.Description, L.Unit AS unit, L.BatchNo, L.MRP, %2 AS ExpDate,"
                  " stockfigure(B.StockQty) AS StockQty, %3 AS StockValue"
                  " FROM %4 CROSS JOIN BatchStock B ON B.ItemCode = L.ItemCode"
                  " AND B.BatchNo = L.BatchNo CROSS JOIN Purchase P ON P.PID = L.PID"
                  " WHERE B.StockQty > 0 AND %5"
                  " ORDER BY I.Description, L.ExpDate, L.PID, L.ItemCode, L.BatchNo, L.Category")
                  .arg(Dates::displaySql(QStringLiteral("P.PDate")),
                       Dates::displaySql(QStringLiteral("L.ExpDate")),
                       AmountRules::stockValueSql(QStringLiteral("L.MRP"),
                                                  QStringLiteral("B.StockQty")),
                       lines, range);
    run.values = values;
    // The order ends in a purchase line's key (its purchase, code, batch and
    // category): each batch bought has its own place, the last pages read
    // from the end.
    run.wholeOrder = true;
    return run;
}

Loaded<QStringList> ReportList::suppliers() const
{
    return AccountGroups::accountNames(m_db, AccountGroups::suppliers());
}

QString ReportList::heading(const QString &mode, const QDate &from, const QDate &to)
{
    return QStringLiteral("%1 From %2 to %3").arg(mode, Dates::display(from), Dates::display(to));
}
