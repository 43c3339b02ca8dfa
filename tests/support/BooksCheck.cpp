#include "support/BooksCheck.h"
#include "support/KeptTotalsCheck.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/Schema.h"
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

// A sale or purchase line counts its goods in its own category's register,
// and its batch row's stock counts in the category the batch belongs to:
// the two are one, or the register of each category misses what the other
// holds (a sale merged in from a batch whose purchase was removed here,
// its batch fallen to the other category sharing the code). A code one
// category holds can count nowhere else; a line of a category no longer
// kept has no register.
void lineCategoryFaults(Database &db, QStringList &faults)
{
    const struct
    {
        const char *table;
        const char *key;
    } lineTables[] = {{"SaleItems", "IssueSlipNo"}, {"PurchaseItems", "PID"}};
    for (const auto &lines : lineTables) {
        const Rows rows = db.select(
            QStringLiteral("SELECT t.%2, t.Category, t.ItemCode, t.BatchNo, %3 FROM %1 t"
                           " JOIN LocationItem l ON l.ItemCode = t.ItemCode"
                           " AND l.BatchNo = t.BatchNo AND %4"
                           " WHERE EXISTS (SELECT 1 FROM ItemInfo o WHERE o.ItemCode = t.ItemCode"
                           " AND o.Category <> t.Category)"
                           " AND EXISTS (SELECT 1 FROM ItemInfo i WHERE i.ItemCode = t.ItemCode"
                           " AND i.Category = t.Category)"
                           " AND %3 IS NOT t.Category COLLATE NOCASE ORDER BY t.%2, t.rowid")
                .arg(QLatin1String(lines.table), QLatin1String(lines.key),
                     BatchCategory::of(QStringLiteral("l")),
                     GodownRows::isBatchRow(QStringLiteral("l"))));
        rowFaults(rows, QString::fromLatin1(lines.table), faults, [&lines](const Row &row) {
            return QStringLiteral("%1 %2: a line of %3 / %4 from batch \"%5\", which counts"
                                  " under %6")
                .arg(QLatin1String(lines.table), row.text(0), row.text(1), row.text(2),
                     row.text(3), row.text(4));
        });
    }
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

// The amount a kind's own row holds for its pair, where pairFaults does not
// compare it: a voucher is one row holding its amount. Empty for the others.
QString amountColumn(const DocumentKinds::Kind &kind)
{
    if (kind.tables.size() == 1 && kind.lines.isEmpty())
        return QStringLiteral("PayAmt");
    return QString();
}

// The rows of one document agree: where a kind names its party and its day
// on a row of its own (Kind::named: the slip of a bill, the header of a
// purchase, the voucher), the row its pair stands on shares them, and its
// pair is dated that day, names that party and carries the header's amount.
void documentFaults(Database &db, QStringList &faults)
{
    for (const DocumentKinds::Kind &kind : DocumentKinds::kinds()) {
        const DocumentKinds::Posting &posting = kind.posting;
        if (!posting.posts() || posting.returnsOfBill || kind.named.table.isEmpty())
            continue;
        const auto keyOf = [&kind](const QString &table) {
            for (const DocumentKinds::Table &t : kind.tables) {
                if (t.name == table)
                    return t.key;
            }
            return QString();
        };
        const QString postedKey = keyOf(posting.table);
        const QString namedKey = keyOf(kind.named.table);
        if (postedKey.isEmpty() || namedKey.isEmpty())
            continue;
        QVariantList values{posting.type, AmountTolerance};
        QString billType = QStringLiteral("h.") + posting.billTypeColumn;
        if (!posting.billType.isEmpty()) {
            billType = QStringLiteral("?3");
            values << posting.billType;
        }
        const QString party = kind.named.party.isEmpty()
            ? QStringLiteral("NULL")
            : QStringLiteral("trim(n.%1)").arg(kind.named.party);
        const QString amount = amountColumn(kind);
        const QString sql =
            QStringLiteral(
                "SELECT h.%1, n.%2, %3, a.FirstDay, a.LastDay, a.Names, a.Amount, %4"
                " FROM %5 h JOIN %6 n ON n.%7 = h.%8"
                " JOIN (SELECT BillType, BillNo, min(date(BillDate)) AS FirstDay,"
                "  max(date(BillDate)) AS LastDay, group_concat(AccName, ', ') AS Names,"
                "  '|' || lower(group_concat(trim(AccName), '|')) || '|' AS Named,"
                "  total(Debit) AS Amount FROM AccountLedger WHERE Type = ?1"
                "  GROUP BY BillType, BillNo) a ON a.BillType = %9 AND a.BillNo = h.%1"
                " WHERE %10 AND (a.FirstDay IS NOT date(n.%2) OR a.LastDay IS NOT date(n.%2)"
                " OR (%3 IS NOT NULL AND instr(a.Named, '|' || lower(%3) || '|') = 0)"
                " OR abs(a.Amount - ifnull(%4, 0)) > ?2)"
                " ORDER BY h.%8")
                .arg(posting.billNoColumn, kind.named.date, party,
                     amount.isEmpty() ? QStringLiteral("a.Amount") : QStringLiteral("h.") + amount,
                     posting.table, kind.named.table, namedKey, postedKey, billType,
                     kind.where(QStringLiteral("h")));
        const Rows rows = db.select(sql, values);
        rowFaults(rows, kind.name + QStringLiteral("s' rows"), faults, [&kind](const Row &row) {
            return QStringLiteral("The %1 %2 of %3 on %4: its pair names %5 on %6 to %7 for %8,"
                                  " its header %9")
                .arg(kind.name, row.text(0), row.text(2), row.text(1), row.text(5), row.text(3),
                     row.text(4), Numbers::numberText(row.number(6)),
                     Numbers::numberText(row.number(7)));
        });
    }
}

// A purchase with lines stands in the books with its header, its totals row
// naming the header's supplier and day, and its pair; one without lines
// posts nothing. A supplier's invoice is one purchase, and each purchase
// return of a batch bought names its purchase.
void purchaseFaults(Database &db, QStringList &faults)
{
    const Rows purchases = db.select(QStringLiteral(
        "SELECT m.PID, m.SName, m.PDate, p.SName, p.PDate, p.PID IS NULL,"
        " EXISTS (SELECT 1 FROM PurchaseItems i WHERE i.PID = m.PID),"
        " EXISTS (SELECT 1 FROM AccountLedger a WHERE a.Type = 'Purchase'"
        "  AND a.BillType = 'Purchase' AND a.BillNo = m.PID)"
        " FROM PurchaseMaster m LEFT JOIN Purchase p ON p.PID = m.PID"
        " WHERE p.PID IS NULL AND EXISTS (SELECT 1 FROM PurchaseItems i WHERE i.PID = m.PID)"
        " OR p.PID IS NOT NULL AND (p.SName IS NOT m.SName COLLATE NOCASE"
        "  OR date(p.PDate) IS NOT date(m.PDate)"
        "  OR NOT EXISTS (SELECT 1 FROM PurchaseItems i WHERE i.PID = m.PID)"
        "  OR NOT EXISTS (SELECT 1 FROM AccountLedger a WHERE a.Type = 'Purchase'"
        "   AND a.BillType = 'Purchase' AND a.BillNo = m.PID))"
        " ORDER BY m.PID"));
    rowFaults(purchases, QStringLiteral("purchases"), faults, [](const Row &row) {
        if (row.number(5) != 0)
            return QStringLiteral("Purchase %1 of %2 holds lines but no totals row")
                .arg(row.text(0), row.text(1));
        return QStringLiteral("Purchase %1: header %2 on %3, totals row %4 on %5, %6 lines, %7 pair")
            .arg(row.text(0), row.text(1), row.text(2), row.text(3), row.text(4),
                 row.number(6) != 0 ? QStringLiteral("with") : QStringLiteral("no"),
                 row.number(7) != 0 ? QStringLiteral("with its") : QStringLiteral("no"));
    });
    // A supplier's invoice is one purchase, but for the purchases a merge
    // brought in beside it and named (SharedInvoices, as they stand).
    const Rows invoices = db.select(QStringLiteral(
        "SELECT p.SName, p.InvNo, group_concat(p.PID, ', ') FROM Purchase p"
        " WHERE trim(ifnull(p.InvNo, '')) <> ''"
        " GROUP BY p.SName COLLATE NOCASE, p.InvNo COLLATE NOCASE"
        " HAVING count(*) - sum(EXISTS (SELECT 1 FROM SharedInvoices s WHERE s.PID = p.PID"
        "  AND s.SName = p.SName AND s.InvNo = p.InvNo)) > 1 ORDER BY 1, 2"));
    rowFaults(invoices, QStringLiteral("suppliers' invoices"), faults, [](const Row &row) {
        return QStringLiteral("Invoice %1 of %2 is held by purchases %3")
            .arg(row.text(1), row.text(0), row.text(2));
    });
    // A purchase return of a batch bought names the purchase it came from by
    // the supplier and his invoice. (A return of goods no purchase holds, as
    // an older file may keep, has nothing to be named by.)
    const Rows returns = db.select(QStringLiteral(
        "SELECT R.SR, R.ItemCode, R.Batch, R.Supplier, R.IssueSlipNo FROM Comp_Replacement R"
        " WHERE EXISTS (SELECT 1 FROM PurchaseItems I WHERE I.ItemCode = R.ItemCode"
        " AND I.BatchNo = R.Batch)"
        " AND NOT EXISTS (SELECT 1 FROM Purchase P JOIN PurchaseItems I ON I.PID = P.PID"
        " WHERE P.SName = R.Supplier AND ifnull(P.InvNo, '') = ifnull(R.IssueSlipNo, '')"
        " AND I.ItemCode = R.ItemCode AND I.BatchNo = R.Batch)"
        " ORDER BY R.SR, R.rowid"));
    rowFaults(returns, QStringLiteral("purchase returns"), faults, [](const Row &row) {
        return QStringLiteral("Purchase return slip %1 of %2 / %3 names invoice \"%5\" of %4,"
                              " which no purchase of %4 holds")
            .arg(row.text(0), row.text(1), row.text(2), row.text(3), row.text(4));
    });
}

// Every line of a document that moved stock names a batch row of its item
// code, so the item's stock and its batches moved together. An item whose
// every row is gone (the reset that deletes the items keeps the documents
// naming them) holds no stock either way.
void lineBatchFaults(Database &db, QStringList &faults)
{
    const struct
    {
        const char *table;
        const char *key;
        const char *batch;
    } lineTables[] = {{"SaleItems", "IssueSlipNo", "BatchNo"},
                      {"PurchaseItems", "PID", "BatchNo"},
                      {"Cust_Replacement", "IssueSlipNo", "BatchNo"},
                      {"Comp_Replacement", "SR", "Batch"}};
    for (const auto &lines : lineTables) {
        const Rows rows = db.select(
            QStringLiteral("SELECT %2, ItemCode, %3 FROM %1 t WHERE NOT EXISTS"
                           " (SELECT 1 FROM LocationItem l WHERE l.ItemCode = t.ItemCode"
                           " AND l.BatchNo = t.%3 AND %4)"
                           " AND (EXISTS (SELECT 1 FROM ItemInfo i WHERE i.ItemCode = t.ItemCode)"
                           " OR EXISTS (SELECT 1 FROM LocationItem l WHERE l.ItemCode = t.ItemCode))"
                           " ORDER BY %2")
                .arg(QLatin1String(lines.table), QLatin1String(lines.key),
                     QLatin1String(lines.batch), GodownRows::isBatchRow(QStringLiteral("l"))));
        rowFaults(rows, QString::fromLatin1(lines.table), faults, [&lines](const Row &row) {
            return QStringLiteral("%1 %2: item %3 sold or bought from batch \"%4\", which no batch"
                                  " row holds")
                .arg(QLatin1String(lines.table), row.text(0), row.text(1), row.text(2));
        });
    }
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

// A record of what a document carried into the openings names a document
// removed: one that stands still counts twice, its lines and its carry, the
// moment a merge reads the record.
void carryRecordFaults(Database &db, QStringList &faults)
{
    for (const QString &table : DocumentKinds::identityTables()) {
        const Rows rows = db.select(
            QStringLiteral("SELECT DISTINCT c.DocumentIdentity FROM %1 c WHERE c.TableName = ?"
                           " AND EXISTS (SELECT 1 FROM %2 t WHERE t.%3 = c.DocumentIdentity)")
                .arg(DocumentKinds::carriesTable(), Schema::quoteName(table),
                     Schema::documentIdentity()),
            {table});
        rowFaults(rows, DocumentKinds::carriesTable(), faults, [&table](const Row &row) {
            return QStringLiteral("The carry into the openings is recorded of %1 %2, which"
                                  " still stands")
                .arg(table, row.text(0));
        });
    }
}

QStringList booksFaults(Database &db)
{
    QStringList faults;
    // The returns are checked against the postings, which must be readable.
    if (postingFaults(db, faults)) {
        orphanFaults(db, faults);
        returnFaults(db, faults);
        pairFaults(db, faults);
        documentFaults(db, faults);
        purchaseFaults(db, faults);
        keptTotalsFaults(db, faults);
    }
    stockFaults(db, faults);
    categoryStockFaults(db, faults);
    lineCategoryFaults(db, faults);
    productionFaults(db, faults);
    lineBatchFaults(db, faults);
    carryRecordFaults(db, faults);
    return faults;
}

void expectBooksBalance(Database &db)
{
    const QStringList faults = booksFaults(db);
    EXPECT_TRUE(faults.isEmpty()) << "The books are off:\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
}
