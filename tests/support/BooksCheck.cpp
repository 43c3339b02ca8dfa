#include "support/BooksCheck.h"

#include "core/Database.h"
#include "core/Numbers.h"
#include "masters/GodownRows.h"

#include <gtest/gtest.h>

namespace {

// Amounts are stored to the paisa and quantities to a fraction of a pack;
// a difference below these is the arithmetic of doubles, not a fault.
constexpr double AmountTolerance = 0.005;
constexpr double QuantityTolerance = 0.0001;

void postingFaults(Database &db, QStringList &faults)
{
    const Rows documents = db.select(
        QStringLiteral("SELECT Type, BillType, BillNo, count(*), total(Debit), total(Credit)"
                       " FROM AccountLedger GROUP BY Type, BillType, BillNo"
                       " HAVING count(*) <> 2 OR abs(total(Debit) - total(Credit)) > ?"
                       " ORDER BY Type, BillType, BillNo"),
        {AmountTolerance});
    if (!documents.ok()) {
        faults << QStringLiteral("The postings could not be read: ") + documents.error();
        return;
    }
    for (int i = 0; i < documents.size(); ++i) {
        const Row row = documents.at(i);
        faults << QStringLiteral("Document %1 / %2 / %3: %4 posting rows, debit %5, credit %6")
                      .arg(row.text(0), row.text(1), row.text(2), row.text(3),
                           Numbers::numberText(row.number(4)), Numbers::numberText(row.number(5)));
    }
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
    if (!codes.ok()) {
        faults << QStringLiteral("The stock could not be read: ") + codes.error();
        return;
    }
    for (int i = 0; i < codes.size(); ++i) {
        const Row row = codes.at(i);
        faults << QStringLiteral("Item %1: ItemInfo stock %2, batch stock %3")
                      .arg(row.text(0), Numbers::numberText(row.number(1)),
                           Numbers::numberText(row.number(2)));
    }
}

} // namespace

QStringList booksFaults(Database &db)
{
    QStringList faults;
    postingFaults(db, faults);
    stockFaults(db, faults);
    return faults;
}

void expectBooksBalance(Database &db)
{
    const QStringList faults = booksFaults(db);
    EXPECT_TRUE(faults.isEmpty()) << "The books are off:\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
}
