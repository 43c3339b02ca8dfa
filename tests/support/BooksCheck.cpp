#include "support/BooksCheck.h"
#include "support/KeptTotalsCheck.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Amounts are stored to the paisa and quantities to a fraction of a pack;
// a difference below these is the arithmetic of doubles, not a fault.
constexpr double AmountTolerance = 0.005;
constexpr double QuantityTolerance = 0.0001;

// One fault for each row a check's query found, or the failed read as one;
// false when it failed.
bool rowFaults(const Rows &rows, const QString &what, QStringList &faults,
               const std::function<QString(const Row &)> &fault)
{
    if (!rows.ok()) {
        faults << QStringLiteral("The %1 could not be read: ").arg(what) + rows.error();
        return false;
    }
    for (int i = 0; i < rows.size(); ++i)
        faults << fault(rows.at(i));
    return true;
}

// False when the postings could not be read at all.
bool postingFaults(Database &db, QStringList &faults)
{
    const Rows documents = db.select(
        QStringLiteral("SELECT Type, BillType, BillNo, count(*), total(Debit), total(Credit)"
                       " FROM AccountLedger GROUP BY Type, BillType, BillNo"
                       " HAVING count(*) <> 2 OR abs(total(Debit) - total(Credit)) > ?"
                       " ORDER BY Type, BillType, BillNo"),
        {AmountTolerance});
    return rowFaults(documents, QStringLiteral("postings"), faults, [](const Row &row) {
        return QStringLiteral("Document %1 / %2 / %3: %4 posting rows, debit %5, credit %6")
            .arg(row.text(0), row.text(1), row.text(2), row.text(3),
                 Numbers::numberText(row.number(4)), Numbers::numberText(row.number(5)));
    });
}

// Every posting names a stored document of a kind of the register.
void orphanFaults(Database &db, QStringList &faults)
{
    QVariantList values;
    const Rows orphans = db.select(
        DocumentKinds::unheldPostingsSql(values) + QStringLiteral(" ORDER BY 1, 2, 3"), values);
    rowFaults(orphans, QStringLiteral("postings' documents"), faults, [](const Row &row) {
        return QStringLiteral("Document %1 / %2 / %3: posted, but no such document is stored")
            .arg(row.text(0), row.text(1), row.text(2));
    });
}

void returnFaults(Database &db, QStringList &faults)
{
    // Each bill with returns has its own returns' pair: the bill's party
    // credited with the sum of that bill's returns, never another bill's.
    const QString key = Postings::saleReturnNumberSql(QStringLiteral("s.BillType"),
                                                      QStringLiteral("s.BillNo"));
    const Rows bills = db.select(
        QStringLiteral("SELECT s.BillType, s.BillNo, s.Party, r.Returned, p.Credited, p.Credit"
                       " FROM Sales s"
                       " JOIN (SELECT IssueSlipNo, total(Total) AS Returned FROM Cust_Replacement"
                       "       GROUP BY IssueSlipNo) r ON r.IssueSlipNo = s.IssueSlipNo"
                       " LEFT JOIN (SELECT BillNo, group_concat(AccName, ', ') AS Credited,"
                       "            total(Credit) AS Credit FROM AccountLedger"
                       "            WHERE Type = 'Sale' AND BillType = 'Sale Return' AND Credit > 0"
                       "            GROUP BY BillNo) p ON p.BillNo = %1"
                       " WHERE p.Credited IS NOT s.Party OR abs(p.Credit - r.Returned) > ?"
                       " ORDER BY s.IssueSlipNo")
            .arg(key),
        {AmountTolerance});
    const Rows strays = db.select(
        QStringLiteral("SELECT BillNo FROM AccountLedger WHERE Type = 'Sale'"
                       " AND BillType = 'Sale Return'"
                       " EXCEPT SELECT %1 FROM Sales s WHERE EXISTS"
                       " (SELECT 1 FROM Cust_Replacement c WHERE c.IssueSlipNo = s.IssueSlipNo)")
            .arg(key));
    if (!bills.ok() || !strays.ok()) {
        faults << QStringLiteral("The returns could not be read: ") + bills.error() + strays.error();
        return;
    }
    for (int i = 0; i < bills.size(); ++i) {
        const Row row = bills.at(i);
        faults << QStringLiteral("Bill %1 %2 of %3: returns of %4, its returns' pair credits %5 with %6")
                      .arg(row.text(0), row.text(1), row.text(2), Numbers::numberText(row.number(3)),
                           row.isNull(4) ? QStringLiteral("nobody") : row.text(4),
                           Numbers::numberText(row.number(5)));
    }
    for (int i = 0; i < strays.size(); ++i)
        faults << QStringLiteral("Returns' pair %1 belongs to no bill with returns")
                      .arg(strays.at(i).text(0));
}

void stockFaults(Database &db, QStringList &faults)
{
    // One pass over both tables: the item's stock and its batches' stock side
    // by side under each code, whichever of the two is missing.
    const Rows codes = db.select(
        QStringLiteral("SELECT ItemCode, total(Stock), total(Batches) FROM"
                       " (SELECT ItemCode, Quantity AS Stock, 0 AS Batches FROM ItemInfo"
                       "  UNION ALL"
                       "  SELECT ItemCode, 0, Quantity FROM LocationItem WHERE %1)"
                       " GROUP BY ItemCode HAVING abs(total(Stock) - total(Batches)) > ?"
                       " ORDER BY ItemCode")
            .arg(GodownRows::isBatchRow()),
        {QuantityTolerance});
    rowFaults(codes, QStringLiteral("stock"), faults, [](const Row &row) {
        return QStringLiteral("Item %1: ItemInfo stock %2, batch stock %3")
            .arg(row.text(0), Numbers::numberText(row.number(1)),
                 Numbers::numberText(row.number(2)));
    });
}

void categoryStockFaults(Database &db, QStringList &faults)
{
    // Per category: the item's stock beside the batches that belong to it. A
    // code no ItemInfo row holds is the code-level check's to report.
    const Rows items = db.select(
        QStringLiteral("SELECT Category, ItemCode, total(Stock), total(Batches) FROM"
                       " (SELECT Category, ItemCode, Quantity AS Stock, 0 AS Batches FROM ItemInfo"
                       "  UNION ALL"
                       "  SELECT %1, l.ItemCode, 0, l.Quantity FROM LocationItem l WHERE %2)"
                       " WHERE Category IS NOT NULL"
                       " GROUP BY Category COLLATE NOCASE, ItemCode COLLATE NOCASE"
                       " HAVING abs(total(Stock) - total(Batches)) > ?"
                       " ORDER BY ItemCode COLLATE NOCASE, Category COLLATE NOCASE")
            .arg(BatchCategory::of(QStringLiteral("l")), GodownRows::isBatchRow(QStringLiteral("l"))),
        {QuantityTolerance});
    rowFaults(items, QStringLiteral("stock by category"), faults, [](const Row &row) {
        return QStringLiteral("Item %1 / %2: ItemInfo stock %3, its category's batches %4")
            .arg(row.text(0), row.text(1), Numbers::numberText(row.number(2)),
                 Numbers::numberText(row.number(3)));
    });
}

// A posted sale bill's pair is its header's net payable, the bill's own party
// debited; a posted purchase's pair is its Purchase row's net amount.
void pairFaults(Database &db, QStringList &faults)
{
    const Rows bills = db.select(
        QStringLiteral("SELECT s.BillType, s.BillNo, s.NetAmount, s.Party, p.Debit, p.Debited"
                       " FROM Sales s JOIN"
                       " (SELECT BillType, BillNo, total(Debit) AS Debit,"
                       "  group_concat(CASE WHEN Debit > 0 THEN AccName END, ', ') AS Debited"
                       "  FROM AccountLedger WHERE Type = 'Sale' AND BillType <> 'Sale Return'"
                       "  GROUP BY BillType, BillNo) p"
                       " ON p.BillType = s.BillType AND p.BillNo = s.BillNo"
                       " WHERE abs(p.Debit - ifnull(s.NetAmount, 0)) > ?"
                       " OR p.Debited IS NOT s.Party COLLATE NOCASE"
                       " ORDER BY s.IssueSlipNo"),
        {AmountTolerance});
    rowFaults(bills, QStringLiteral("sale bills' pairs"), faults, [](const Row &row) {
        return QStringLiteral("Bill %1 %2: header net %3 of %4, its pair %5 debiting %6")
            .arg(row.text(0), row.text(1), Numbers::numberText(row.number(2)), row.text(3),
                 Numbers::numberText(row.number(4)),
                 row.isNull(5) ? QStringLiteral("nobody") : row.text(5));
    });
    const Rows purchases = db.select(
        QStringLiteral("SELECT h.PID, h.NetAmount, p.Debit FROM Purchase h JOIN"
                       " (SELECT BillNo, total(Debit) AS Debit FROM AccountLedger"
                       "  WHERE Type = 'Purchase' AND BillType = 'Purchase' GROUP BY BillNo) p"
                       " ON p.BillNo = h.PID"
                       " WHERE abs(p.Debit - ifnull(h.NetAmount, 0)) > ? ORDER BY h.PID"),
        {AmountTolerance});
    rowFaults(purchases, QStringLiteral("purchases' pairs"), faults, [](const Row &row) {
        return QStringLiteral("Purchase %1: net amount %2, its pair %3")
            .arg(row.text(0), Numbers::numberText(row.number(1)),
                 Numbers::numberText(row.number(2)));
    });
}

} // namespace

// What a production voucher line is recorded to have taken belongs to a
// stored line, so its reversal finds it and nothing else does.
void productionFaults(Database &db, QStringList &faults)
{
    const Rows strays = db.select(QStringLiteral(
        "SELECT PCode, Category, ItemCode FROM ProductionMaterials m WHERE NOT EXISTS"
        " (SELECT 1 FROM ProductionDetails d WHERE d.PCode = m.PCode"
        " AND d.ItemCode = m.ItemCode AND d.Category = m.Category)"
        " GROUP BY PCode, Category, ItemCode ORDER BY PCode"));
    rowFaults(strays, QStringLiteral("production's takings"), faults, [](const Row &row) {
        return QStringLiteral("Production %1 of %2 / %3: its takings are kept, its line is not")
            .arg(row.text(0), row.text(1), row.text(2));
    });
}

QStringList booksFaults(Database &db)
{
    QStringList faults;
    // The returns are checked against the postings, which must be readable.
    if (postingFaults(db, faults)) {
        orphanFaults(db, faults);
        returnFaults(db, faults);
        pairFaults(db, faults);
        keptTotalsFaults(db, faults);
    }
    stockFaults(db, faults);
    categoryStockFaults(db, faults);
    productionFaults(db, faults);
    return faults;
}

void expectBooksBalance(Database &db)
{
    const QStringList faults = booksFaults(db);
    EXPECT_TRUE(faults.isEmpty()) << "The books are off:\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
}
