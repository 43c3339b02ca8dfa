#include "maintenance/StockCarry.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "maintenance/SaveRows.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"
#include "sales/BillPolicy.h"

#include <QHash>

#include <cmath>
#include <vector>

namespace {

// What the gone documents moved one batch of one category by.
struct Carried
{
    QString itemCode;
    QString category;
    QString batchNo;
    double quantity = 0;
    bool purchased = false; // a purchase line named it in its category
    // The documents that moved it: where two or more did, each one's share
    // is recorded against the batch's opening row even where they cancel.
    QString document;
    bool several = false;
};

class Batches
{
public:
    void add(const QString &itemCode, const QString &category, const QString &batchNo,
             double quantity, bool purchased, const QString &document)
    {
        // Keys compare as the database compares them.
        const QString key = itemCode.toCaseFolded() + QChar(0x1f) + category.toCaseFolded()
            + QChar(0x1f) + batchNo.toCaseFolded();
        auto found = m_index.constFind(key);
        if (found == m_index.constEnd()) {
            found = m_index.insert(key, m_carried.size());
            m_carried.push_back({itemCode, category, batchNo, 0, false, {}, false});
        }
        Carried &carried = m_carried[*found];
        carried.quantity += quantity;
        carried.purchased = carried.purchased || purchased;
        if (carried.document.isEmpty())
            carried.document = document;
        carried.several = carried.several || carried.document != document;
    }
    const std::vector<Carried> &all() const { return m_carried; }

private:
    QHash<QString, qsizetype> m_index;
    std::vector<Carried> m_carried;
};

// The rows of `from` the chosen keys name, through `column`; every row for
// every document.
QString chosenBy(const QString &from, const QString &column,
                 const StockCarry::Chosen &chosen)
{
    if (chosen.keys.isEmpty())
        return from;
    return from + QStringLiteral(" WHERE %1 IN (%2)").arg(column, chosen.keys);
}

// What each gone document moved each batch by, kept apart (a table of the
// connection's own, which the transaction takes back on a failure) until
// the openings are carried and each batch's opening row is known.
const QString kMoves = QStringLiteral("temp.CarriedMoves");

// Each row read: the batch's share of the carry, and the document's. The
// columns after the row's own are its document's identity and identity
// table.
class Reading
{
public:
    Reading(Save &save, Batches &batches)
        : m_batches(batches),
          m_record(save.db().prepare(
              QStringLiteral("INSERT INTO %1 (Identity, TableName, ItemCode, Category, BatchNo,"
                             " Quantity) VALUES (?, ?, ?, ?, ?, ?)")
                  .arg(kMoves)))
    {
    }
    bool add(const Statement &row, int document, double quantity, bool purchased)
    {
        m_batches.add(row.text(0), row.text(1), row.text(2), quantity, purchased,
                      row.text(document));
        if (row.isNull(document))
            return true;
        m_record.bindAll({row.value(document), row.value(document + 1), row.value(0),
                          row.value(1), row.value(2), quantity});
        const bool written = m_record.exec();
        m_error = m_record.error();
        m_record.reset();
        return written;
    }
    bool valid() const { return m_record.isValid(); }
    // Fails the save with the text of the write that failed.
    bool failed(Save &save) const
    {
        return save.fail(m_error.isEmpty() ? m_record.error() : m_error);
    }

private:
    Batches &m_batches;
    Statement m_record;
    QString m_error;
};

// A sale's line or return: the item, category, batch, quantity and unit, and
// the bill's type and form date, which tell the window that sold it.
bool sold(Save &save, const QString &sql, const QVariantList &values, double sign,
          Reading &reading)
{
    bool written = true;
    const bool read = SaveRows::forEach(save, sql, values, [&](const Statement &row) {
        // A return of no line of its bill: the register counts none.
        if (row.isNull(1) || !written)
            return;
        const double stock = BillPolicy::soldBy(row.text(5), row.text(6))
                                 .stockQuantity(row.number(3), row.text(4));
        written = reading.add(row, 7, sign * stock, false);
    });
    return read && (written || reading.failed(save));
}

bool moved(Save &save, const QString &sql, const QVariantList &values, bool purchased,
           Reading &reading)
{
    bool written = true;
    const bool read = SaveRows::forEach(save, sql, values, [&](const Statement &row) {
        if (!row.isNull(1) && written)
            written = reading.add(row, 4, row.number(3), purchased);
    });
    return read && (written || reading.failed(save));
}

// The identity of the document of a row of `alias`, and its table: a sale
// line's slip, a purchase line's master, a return's own.
QString documentOfRow(DocumentKinds::Id id, const QString &alias)
{
    const DocumentKinds::Kind &kind = DocumentKinds::of(id);
    const QString table = kind.identityTable();
    const QString identity = Schema::documentIdentity();
    if (kind.lines == table)
        return QStringLiteral(", %1.%2, '%3'").arg(alias, identity, table);
    const QString key = Schema::quoteName(kind.header().key);
    return QStringLiteral(", (SELECT x.%1 FROM %2 x WHERE x.%3 = %4.%3 LIMIT 1), '%5'")
        .arg(identity, Schema::quoteName(table), key, alias, table);
}

bool gather(Save &save, const StockCarry::Gone &gone, Reading &reading)
{
    using DocumentKinds::Id;
    const QString bill = QStringLiteral(" LEFT JOIN Sales s ON s.IssueSlipNo = %1.IssueSlipNo");
    if (gone.slips) {
        // A bill's lines take stock out; its returns bring it back.
        if (!sold(save,
                  chosenBy(QStringLiteral("SELECT i.ItemCode, i.Category, i.BatchNo, i.Quantity,"
                                          " i.Unit, s.BillType, s.FormDate")
                               + documentOfRow(Id::RetailBill, QStringLiteral("i"))
                               + QStringLiteral(" FROM SaleItems i") + bill.arg(QLatin1Char('i')),
                           QStringLiteral("i.IssueSlipNo"), *gone.slips),
                  gone.slips->values, -1, reading))
            return false;
    }
    // A return counts in the category of its bill's line of the batch.
    const QString returns = QStringLiteral(
        "SELECT c.ItemCode, (SELECT i.Category FROM SaleItems i WHERE i.IssueSlipNo = c.IssueSlipNo"
        " AND i.ItemCode = c.ItemCode AND i.BatchNo = c.BatchNo LIMIT 1), c.BatchNo, c.Quantity,"
        " c.Unit, s.BillType, s.FormDate") + documentOfRow(Id::SaleReturn, QStringLiteral("c"))
        + QStringLiteral(" FROM Cust_Replacement c") + bill.arg(QLatin1Char('c'));
    for (const std::optional<StockCarry::Chosen> &chosen : {gone.slips, gone.saleReturns}) {
        if (chosen
            && !sold(save, chosenBy(returns, QStringLiteral("c.IssueSlipNo"), *chosen),
                     chosen->values, 1, reading))
            return false;
    }
    if (gone.purchases
        && !moved(save,
                  chosenBy(QStringLiteral("SELECT p.ItemCode, p.Category, p.BatchNo,"
                                          " ifnull(p.Quantity, 0) + ifnull(p.FreeQty, 0)")
                               + documentOfRow(Id::Purchase, QStringLiteral("p"))
                               + QStringLiteral(" FROM PurchaseItems p"),
                           QStringLiteral("p.PID"), *gone.purchases),
                  gone.purchases->values, true, reading))
        return false;
    // Goods sent back count in the category their batch belongs to.
    return !gone.purchaseReturns
        || moved(save,
                 chosenBy(QStringLiteral("SELECT r.ItemCode, (SELECT %1 FROM LocationItem l"
                                         " WHERE l.ItemCode = r.ItemCode AND l.BatchNo = r.Batch"
                                         " AND %2 LIMIT 1), r.Batch, -ifnull(r.Quantity, 0)")
                                  .arg(BatchCategory::of(QStringLiteral("l")),
                                       GodownRows::isBatchRow(QStringLiteral("l")))
                              + documentOfRow(Id::PurchaseReturn, QStringLiteral("r"))
                              + QStringLiteral(" FROM Comp_Replacement r"),
                          QStringLiteral("r.rowid"), *gone.purchaseReturns),
                 gone.purchaseReturns->values, false, reading);
}

// Each gone document's share of each batch's carry, recorded against the
// opening row of the batch that took it (DocumentKinds::carriesTable); a
// batch whose carry cancelled out to no row records nothing. Each batch
// carried has its row (its first) looked up once, not once a document.
bool recordCarries(Save &save)
{
    return save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.CarriedOpenings"))
        && save.exec(QStringLiteral("CREATE TEMP TABLE CarriedOpenings (ItemCode TEXT COLLATE NOCASE,"
                                    " Category TEXT COLLATE NOCASE, BatchNo TEXT COLLATE NOCASE,"
                                    " Opening TEXT, UNIQUE (ItemCode, Category, BatchNo))"))
        && save.exec(QStringLiteral("INSERT INTO temp.CarriedOpenings SELECT b.ItemCode,"
                                    " b.Category, b.BatchNo, (SELECT o.%1 FROM OpeningStock o"
                                    " WHERE o.ItemCode = b.ItemCode AND o.Category = b.Category"
                                    " AND o.BatchNo = b.BatchNo ORDER BY o.rowid LIMIT 1)"
                                    " FROM (SELECT DISTINCT ItemCode, Category, BatchNo FROM %2) b")
                         .arg(Schema::documentIdentity(), kMoves))
        && save.exec(
            QStringLiteral(
                "INSERT INTO %1 (DocumentIdentity, TableName, Opening, OpeningIdentity, Amount)"
                " SELECT c.Identity, c.TableName, 'OpeningStock', o.Opening, total(c.Quantity)"
                " FROM %2 c JOIN temp.CarriedOpenings o ON o.ItemCode = c.ItemCode"
                " AND o.Category = c.Category AND o.BatchNo = c.BatchNo"
                " WHERE o.Opening IS NOT NULL"
                " GROUP BY c.Identity, c.TableName, c.ItemCode, c.Category, c.BatchNo"
                " HAVING abs(total(c.Quantity)) >= 1e-9")
                .arg(DocumentKinds::carriesTable(), kMoves))
        && save.exec(QStringLiteral("DROP TABLE temp.CarriedOpenings"));
}

} // namespace

namespace StockCarry {

bool intoOpenings(Save &save, const Gone &gone)
{
    Batches batches;
    if (!save.exec(QStringLiteral("DROP TABLE IF EXISTS ") + kMoves)
        || !save.exec(QStringLiteral("CREATE TEMP TABLE CarriedMoves (Identity TEXT, TableName TEXT,"
                                     " ItemCode TEXT COLLATE NOCASE, Category TEXT COLLATE NOCASE,"
                                     " BatchNo TEXT COLLATE NOCASE, Quantity REAL)")))
        return false;
    {
        Reading reading(save, batches);
        if (!reading.valid())
            return reading.failed(save);
        if (!gather(save, gone, reading))
            return false;
    }
    const QString add = QStringLiteral(
        "UPDATE OpeningStock SET Quantity = ifnull(Quantity, 0) + ?4 WHERE rowid ="
        " (SELECT min(rowid) FROM OpeningStock WHERE ItemCode = ?1 AND Category = ?2"
        " AND BatchNo = ?3)");
    // A batch new to the opening stock takes the rate and expiry it was
    // bought with; an item no longer kept takes nothing.
    const QString made = QStringLiteral(
        "INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
        " SELECT ?3, ?2, ?1, ?4,"
        " coalesce((SELECT p.Rate FROM PurchaseItems p WHERE p.ItemCode = ?1 AND p.BatchNo = ?3"
        " AND p.Category = ?2 ORDER BY p.rowid DESC LIMIT 1), i.PurchaseRate),"
        " coalesce((SELECT max(l.Location) FROM LocationItem l WHERE l.ItemCode = ?1"
        " AND l.BatchNo = ?3 AND %1), (SELECT p.ExpDate FROM PurchaseItems p"
        " WHERE p.ItemCode = ?1 AND p.BatchNo = ?3 ORDER BY p.rowid DESC LIMIT 1))"
        " FROM ItemInfo i WHERE i.ItemCode = ?1 AND i.Category = ?2 LIMIT 1")
                             .arg(GodownRows::isBatchRow(QStringLiteral("l")));
    for (const Carried &carried : batches.all()) {
        // What cancels out is no movement: only the noise of the sums is
        // settled. Documents of several that cancel keep a row of nothing,
        // which their shares are recorded against: a merge may hold some of
        // them and not the others.
        const double quantity = std::abs(carried.quantity) < 1e-9 ? 0 : carried.quantity;
        if (quantity == 0 && !carried.purchased && !carried.several)
            continue;
        const QVariantList values{carried.itemCode, carried.category, carried.batchNo, quantity};
        if (!save.exec(add, values))
            return false;
        if (save.changes() == 0 && !save.exec(made, values))
            return false;
    }
    return recordCarries(save) && save.exec(QStringLiteral("DROP TABLE ") + kMoves);
}

Chosen purchaseReturnsOf(const Chosen &purchases)
{
    return {QStringLiteral("SELECT r.rowid FROM Comp_Replacement r WHERE EXISTS (SELECT 1"
                           " FROM Purchase p WHERE p.SName = r.Supplier"
                           " AND p.InvNo = r.IssueSlipNo%1)")
                .arg(purchases.keys.isEmpty()
                         ? QString()
                         : QStringLiteral(" AND p.PID IN (%1)").arg(purchases.keys)),
            purchases.values};
}

bool purchasesWithTheirReturns(Save &save, const Chosen &purchases)
{
    const Chosen returns = purchaseReturnsOf(purchases);
    Gone gone;
    gone.purchases = purchases;
    gone.purchaseReturns = returns;
    return intoOpenings(save, gone)
        && save.exec(QStringLiteral("DELETE FROM Comp_Replacement WHERE rowid IN (%1)")
                         .arg(returns.keys),
                     returns.values);
}

} // namespace StockCarry
