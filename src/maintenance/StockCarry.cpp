#include "maintenance/StockCarry.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/KeptTables.h"
#include "core/Schema.h"
#include "maintenance/SaveRows.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"
#include "sales/BillPolicy.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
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
    // Gives the batch of the row's first three columns (item, category and
    // batch) its place among those carried (its number in all()).
    qsizetype add(const Statement &row, double quantity, bool purchased, const QString &document)
    {
        // Most rows spell their batch as an earlier row did: found by its
        // bytes, with no text made for it.
        m_spelt.clear();
        for (int column = 0; column < 3; ++column) {
            const QByteArrayView bytes = row.utf8(column);
            m_spelt.append(bytes.data(), size_t(bytes.size()));
            m_spelt.push_back('\x1f');
        }
        auto spelt = m_bySpelling.find(m_spelt);
        if (spelt == m_bySpelling.end())
            spelt = m_bySpelling.emplace(m_spelt, placeOf(row.text(0), row.text(1), row.text(2)))
                        .first;
        Carried &carried = m_carried[size_t(spelt->second)];
        carried.quantity += quantity;
        carried.purchased = carried.purchased || purchased;
        if (carried.document.isEmpty())
            carried.document = document;
        carried.several = carried.several || carried.document != document;
        return spelt->second;
    }
    const std::vector<Carried> &all() const { return m_carried; }

private:
    qsizetype placeOf(const QString &itemCode, const QString &category, const QString &batchNo)
    {
        // Keys compare as the database compares them.
        const QString key = itemCode.toCaseFolded() + QChar(0x1f) + category.toCaseFolded()
            + QChar(0x1f) + batchNo.toCaseFolded();
        auto found = m_index.constFind(key);
        if (found == m_index.constEnd()) {
            found = m_index.insert(key, qsizetype(m_carried.size()));
            m_carried.push_back({itemCode, category, batchNo, 0, false, {}, false});
        }
        return *found;
    }

    QHash<QString, qsizetype> m_index;
    std::unordered_map<std::string, qsizetype> m_bySpelling;
    std::string m_spelt;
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

// A run of one document's lines, batch by batch, as the table of moves
// keeps it: each batch's place and the quantity, side by side in bytes.
class Moves
{
public:
    void add(qsizetype batch, double quantity)
    {
        for (auto &[place, moved] : m_moves) {
            if (place == batch) {
                moved += quantity;
                return;
            }
        }
        m_moves.emplace_back(batch, quantity);
    }
    bool isEmpty() const { return m_moves.empty(); }
    void clear() { m_moves.clear(); }
    QByteArray bytes() const
    {
        QByteArray bytes;
        bytes.reserve(qsizetype(m_moves.size() * kEach));
        for (const auto &[place, moved] : m_moves) {
            const qint64 at = place;
            bytes.append(reinterpret_cast<const char *>(&at), sizeof at);
            bytes.append(reinterpret_cast<const char *>(&moved), sizeof moved);
        }
        return bytes;
    }
    // Each batch's place and quantity in what bytes() wrote.
    template <typename Each>
    static void forEach(const QByteArray &bytes, Each each)
    {
        for (qsizetype at = 0; at + kEach <= bytes.size(); at += kEach) {
            qint64 place = 0;
            double moved = 0;
            std::memcpy(&place, bytes.constData() + at, sizeof place);
            std::memcpy(&moved, bytes.constData() + at + sizeof place, sizeof moved);
            each(place, moved);
        }
    }

private:
    static constexpr qsizetype kEach = sizeof(qint64) + sizeof(double);
    std::vector<std::pair<qsizetype, double>> m_moves;
};

// The identity of the document of each row read, and its table: a return's
// own; a purchase line's master's, read beside the line by the query itself
// (a look-up of the line's own SELECT costs far less than a statement of its
// own for each run of a document's lines). The bills' lines, the most by
// far, take their slips' from `Slips`.
class DocumentOfRow
{
public:
    DocumentOfRow(DocumentKinds::Id id, const QString &alias)
    {
        const DocumentKinds::Kind &kind = DocumentKinds::of(id);
        m_table = kind.identityTable();
        const QString identity = Schema::documentIdentity();
        if (kind.lines == m_table) {
            m_column = QStringLiteral(", %1.%2").arg(alias, identity);
            return;
        }
        const QString key = Schema::quoteName(kind.header().key);
        m_column = QStringLiteral(", (SELECT d.%1 FROM %2 d WHERE d.%3 = %4.%3 LIMIT 1)")
                       .arg(identity, Schema::quoteName(m_table), key, alias);
    }
    // What the query selects after the row's own columns.
    const QString &column() const { return m_column; }
    const QString &table() const { return m_table; }

private:
    QString m_table;
    QString m_column;
};

// A run of one document's lines as read: its identity, its table and what
// it moved each batch by (Moves::bytes).
struct Run
{
    QString identity;
    QString table;
    QByteArray moves;
};

// Each row read: the batch's share of the carry, and the document's, kept
// as each run of a document's lines ends until the openings are carried and
// each batch's opening row is known. They are held here, packed, rather than
// in a table: written and read back, they took as long as the lines' read.
class Reading
{
public:
    explicit Reading(Batches &batches) : m_batches(batches) {}
    // The row's first columns are its item, category and batch; `identity`
    // names its document in `table`, none (Null) where it has no identity.
    void add(const Statement &row, const QString &identity, const QString &table,
             double quantity, bool purchased)
    {
        const qsizetype batch = m_batches.add(row, quantity, purchased, identity);
        if (identity.isNull())
            return;
        if (identity != m_identity || table != m_table)
            flush();
        m_identity = identity;
        m_table = table;
        m_moves.add(batch, quantity);
    }
    // Keeps the run of lines read last.
    void flush()
    {
        if (m_moves.isEmpty())
            return;
        m_runs.push_back({m_identity, m_table, m_moves.bytes()});
        m_moves.clear();
    }
    const std::vector<Run> &runs() const { return m_runs; }

private:
    Batches &m_batches;
    QString m_identity;
    QString m_table;
    Moves m_moves;
    std::vector<Run> m_runs;
};

// What the read of the bills' lines needs of each slip, read once from the
// bills and the slips in the order they are stored rather than looked up
// for each of millions of lines: the windows that sold its bills, one a
// bill (a line counts once for each bill of its slip, none where it has no
// bill: then as the retail counter sold it), and its identity, its first
// slip row's.
class Slips
{
public:
    struct Slip
    {
        std::vector<const BillPolicy *> sellers;
        QString identity;
        bool identified = false;
    };

    bool read(Save &save, const StockCarry::Chosen &chosen)
    {
        const QString slip = QStringLiteral("IssueSlipNo");
        return SaveRows::forEach(save,
                                 chosenBy(QStringLiteral("SELECT IssueSlipNo, BillType, FormDate"
                                                         " FROM Sales"),
                                          slip, chosen),
                                 chosen.values,
                                 [&](const Statement &row) {
                                     if (!row.isNull(0))
                                         m_slips[keyOf(row, 0)].sellers.push_back(
                                             &BillPolicy::soldBy(row.text(1), row.text(2)));
                                 })
            && SaveRows::forEach(
                   save,
                   chosenBy(QStringLiteral("SELECT IssueSlipNo, %1 FROM %2")
                                .arg(Schema::documentIdentity(), Schema::quoteName(table())),
                            slip, chosen),
                   chosen.values, [&](const Statement &row) {
                       if (row.isNull(0))
                           return;
                       Slip &held = m_slips[keyOf(row, 0)];
                       if (!held.identified)
                           held.identity = row.text(1);
                       held.identified = true;
                   });
    }
    // The slip the row's column names; none for a slip of no bill or row.
    const Slip *of(const Statement &row, int column) const
    {
        if (row.isNull(column))
            return nullptr;
        const auto found = m_slips.find(keyOf(row, column));
        return found == m_slips.end() ? nullptr : &found->second;
    }
    static const QString &table()
    {
        static const QString slips =
            DocumentKinds::of(DocumentKinds::Id::RetailBill).identityTable();
        return slips;
    }

private:
    // A slip's number as its bytes: the three tables keep it as a number,
    // which reads as one text however it was written.
    static std::string keyOf(const Statement &row, int column)
    {
        const QByteArrayView bytes = row.utf8(column);
        return std::string(bytes.data(), size_t(bytes.size()));
    }

    std::unordered_map<std::string, Slip> m_slips;
};

// A sale's return: the item, category, batch, quantity and unit, and the
// bill's type and form date, which tell the window that sold it; then its
// document.
bool sold(Save &save, const QString &sql, const QVariantList &values, double sign,
          const DocumentOfRow &document, Reading &reading)
{
    // A bill's lines come together: the window that sold it is told once.
    QByteArray billType;
    QByteArray formDate;
    const BillPolicy *seller = nullptr;
    return SaveRows::forEach(save, sql, values, [&](const Statement &row) {
        // A return of no line of its bill: the register counts none.
        if (row.isNull(1))
            return;
        if (!seller || row.utf8(5) != billType || row.utf8(6) != formDate) {
            billType = row.utf8(5).toByteArray();
            formDate = row.utf8(6).toByteArray();
            seller = &BillPolicy::soldBy(row.text(5), row.text(6));
        }
        const double stock = seller->stockQuantity(row.number(3), row.text(4));
        reading.add(row, row.text(7), document.table(), sign * stock, false);
    });
}

// The bills' lines of the chosen slips: the item, category, batch, quantity
// and unit, each counted as the window that sold its bill counts it, out of
// stock; read in the order they are stored, their slips' facts beside them.
bool soldLines(Save &save, const StockCarry::Chosen &chosen, Reading &reading)
{
    Slips slips;
    if (!slips.read(save, chosen))
        return false;
    const std::vector<const BillPolicy *> retail{&BillPolicy::soldBy(QString(), QString())};
    return SaveRows::forEach(
        save,
        chosenBy(QStringLiteral("SELECT ItemCode, Category, BatchNo, Quantity, Unit, IssueSlipNo"
                                " FROM SaleItems"),
                 QStringLiteral("IssueSlipNo"), chosen),
        chosen.values, [&](const Statement &row) {
            if (row.isNull(1))
                return;
            const Slips::Slip *slip = slips.of(row, 5);
            const QString identity = slip ? slip->identity : QString();
            const double quantity = row.number(3);
            const QString unit = row.text(4);
            for (const BillPolicy *seller :
                 slip && !slip->sellers.empty() ? slip->sellers : retail)
                reading.add(row, identity, Slips::table(), -seller->stockQuantity(quantity, unit),
                            false);
        });
}

// A line of goods in or out: the item, category, batch and quantity, then
// its document.
bool moved(Save &save, const QString &sql, const QVariantList &values, bool purchased,
           const DocumentOfRow &document, Reading &reading)
{
    return SaveRows::forEach(save, sql, values, [&](const Statement &row) {
        if (!row.isNull(1))
            reading.add(row, row.text(4), document.table(), row.number(3), purchased);
    });
}

bool gather(Save &save, const StockCarry::Gone &gone, Reading &reading)
{
    using DocumentKinds::Id;
    const QString bill = QStringLiteral(" LEFT JOIN Sales s ON s.IssueSlipNo = %1.IssueSlipNo");
    // A bill's lines take stock out; its returns bring it back.
    if (gone.slips && !soldLines(save, *gone.slips, reading))
        return false;
    // A return counts in the category of its bill's line of the batch.
    DocumentOfRow saleReturn(Id::SaleReturn, QStringLiteral("c"));
    const QString returns = QStringLiteral(
        "SELECT c.ItemCode, (SELECT i.Category FROM SaleItems i WHERE i.IssueSlipNo = c.IssueSlipNo"
        " AND i.ItemCode = c.ItemCode AND i.BatchNo = c.BatchNo LIMIT 1), c.BatchNo, c.Quantity,"
        " c.Unit, s.BillType, s.FormDate") + saleReturn.column()
        + QStringLiteral(" FROM Cust_Replacement c") + bill.arg(QLatin1Char('c'));
    for (const std::optional<StockCarry::Chosen> &chosen : {gone.slips, gone.saleReturns}) {
        if (chosen
            && !sold(save, chosenBy(returns, QStringLiteral("c.IssueSlipNo"), *chosen),
                     chosen->values, 1, saleReturn, reading))
            return false;
    }
    if (gone.purchases) {
        DocumentOfRow purchase(Id::Purchase, QStringLiteral("p"));
        if (!moved(save,
                   chosenBy(QStringLiteral("SELECT p.ItemCode, p.Category, p.BatchNo,"
                                           " ifnull(p.Quantity, 0) + ifnull(p.FreeQty, 0)")
                                + purchase.column() + QStringLiteral(" FROM PurchaseItems p"),
                            QStringLiteral("p.PID"), *gone.purchases),
                   gone.purchases->values, true, purchase, reading))
            return false;
    }
    if (!gone.purchaseReturns)
        return true;
    // Goods sent back count in the category the return took them from.
    DocumentOfRow purchaseReturn(Id::PurchaseReturn, QStringLiteral("r"));
    return moved(save,
                 chosenBy(QStringLiteral("SELECT r.ItemCode, %1, r.Batch, -ifnull(r.Quantity, 0)")
                                  .arg(BatchCategory::ofPurchaseReturn(QStringLiteral("r")))
                              + purchaseReturn.column()
                              + QStringLiteral(" FROM Comp_Replacement r"),
                          QStringLiteral("r.rowid"), *gone.purchaseReturns),
                 gone.purchaseReturns->values, false, purchaseReturn, reading);
}

// Each gone document's share of each batch's carry, recorded against the
// opening row of the batch that took it (DocumentKinds::carriesTable), one
// record a run of its lines; a batch whose carry cancelled out to no row
// (`openings` names none) records nothing, nor does a share of nothing.
bool recordCarries(Save &save, const std::vector<Run> &runs, const std::vector<QString> &openings)
{
    Statement write = save.db().prepare(
        QStringLiteral("INSERT INTO %1 (DocumentIdentity, TableName, Opening, Shares)"
                       " VALUES (?, ?, 'OpeningStock', ?)")
            .arg(DocumentKinds::carriesTable()));
    if (!write.isValid())
        return save.fail(write.error());
    // Written in the order of their documents' identities, which the
    // table's index of them keeps: each record goes in beside the one before
    // it, not into a page of the index at random, so a reset's hundreds of
    // thousands of records touch each of its pages once.
    std::vector<const Run *> inOrder;
    inOrder.reserve(runs.size());
    for (const Run &run : runs)
        inOrder.push_back(&run);
    std::stable_sort(inOrder.begin(), inOrder.end(), [](const Run *a, const Run *b) {
        return a->identity < b->identity;
    });
    std::vector<StockCarry::Share> shares;
    for (const Run *each : inOrder) {
        const Run &run = *each;
        shares.clear();
        Moves::forEach(run.moves, [&](qint64 batch, double quantity) {
            if (batch >= 0 && size_t(batch) < openings.size()
                && !openings[size_t(batch)].isEmpty() && std::abs(quantity) >= 1e-9)
                shares.push_back({openings[size_t(batch)], quantity});
        });
        if (shares.empty())
            continue;
        write.bindAll({run.identity, run.table, StockCarry::packed(shares)});
        const bool written = write.exec();
        const QString error = write.error();
        write.reset();
        if (!written)
            return save.fail(error);
    }
    return true;
}

// The batches carried, kept apart while their opening rows are found, added
// to and made: a statement for them all, not three a batch.
const QString kBatches = QStringLiteral("temp.CarriedBatches");

// Adds each carried batch to its opening row of the category, making the row
// where there is none (at the rate and expiry it was bought with; an item no
// longer kept takes nothing), and names in `openings`, by each batch's place,
// the identity of the row that took it.
bool intoOpeningRows(Save &save, const std::vector<Carried> &carriedBatches,
                     std::vector<QString> &openings)
{
    if (!save.exec(QStringLiteral("DROP TABLE IF EXISTS ") + kBatches)
        || !save.exec(QStringLiteral("CREATE TEMP TABLE CarriedBatches (Place INTEGER PRIMARY KEY,"
                                     " ItemCode TEXT, Category TEXT, BatchNo TEXT,"
                                     " Quantity REAL, Opening INTEGER)")))
        return false;
    Statement keep = save.db().prepare(
        QStringLiteral("INSERT INTO %1 (Place, ItemCode, Category, BatchNo, Quantity)"
                       " VALUES (?, ?, ?, ?, ?)")
            .arg(kBatches));
    if (!keep.isValid())
        return save.fail(keep.error());
    for (size_t batch = 0; batch < carriedBatches.size(); ++batch) {
        const Carried &carried = carriedBatches[batch];
        // What cancels out is no movement: only the noise of the sums is
        // settled. Documents of several that cancel keep a row of nothing,
        // which their shares are recorded against: a merge may hold some of
        // them and not the others.
        const double quantity = std::abs(carried.quantity) < 1e-9 ? 0 : carried.quantity;
        if (quantity == 0 && !carried.purchased && !carried.several)
            continue;
        keep.bindAll({qint64(batch), carried.itemCode, carried.category, carried.batchNo,
                      quantity});
        const bool kept = keep.exec();
        const QString error = keep.error();
        keep.reset();
        if (!kept)
            return save.fail(error);
    }
    // The row that takes a batch is its first; the opening row's columns
    // compare first, so its own collation decides.
    const QString firstRow = QStringLiteral(
        "UPDATE %1 SET Opening = (SELECT min(o.rowid) FROM OpeningStock o"
        " WHERE o.ItemCode = %1.ItemCode AND o.Category = %1.Category"
        " AND o.BatchNo = %1.BatchNo) WHERE Opening IS NULL").arg(kBatches);
    const QString made = QStringLiteral(
        "INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
        " SELECT c.BatchNo, c.Category, c.ItemCode, c.Quantity,"
        " coalesce((SELECT p.Rate FROM PurchaseItems p WHERE p.ItemCode = c.ItemCode"
        " AND p.BatchNo = c.BatchNo AND p.Category = c.Category ORDER BY p.rowid DESC LIMIT 1),"
        " i.PurchaseRate),"
        " coalesce((SELECT max(l.Location) FROM LocationItem l WHERE l.ItemCode = c.ItemCode"
        " AND l.BatchNo = c.BatchNo AND %2), (SELECT p.ExpDate FROM PurchaseItems p"
        " WHERE p.ItemCode = c.ItemCode AND p.BatchNo = c.BatchNo ORDER BY p.rowid DESC"
        " LIMIT 1))"
        " FROM %1 c CROSS JOIN ItemInfo i WHERE c.Opening IS NULL AND i.rowid ="
        " (SELECT min(k.rowid) FROM ItemInfo k WHERE k.ItemCode = c.ItemCode"
        " AND k.Category = c.Category) ORDER BY c.Place")
                             .arg(kBatches, GodownRows::isBatchRow(QStringLiteral("l")));
    if (!save.exec(QStringLiteral("CREATE INDEX temp.ixCarriedBatchesOpening ON CarriedBatches"
                                  " (Opening)"))
        || !save.exec(firstRow)
        || !save.exec(QStringLiteral("UPDATE OpeningStock SET Quantity = ifnull(Quantity, 0)"
                                     " + (SELECT total(c.Quantity) FROM %1 c WHERE c.Opening ="
                                     " OpeningStock.rowid) WHERE rowid IN (SELECT Opening FROM %1)")
                          .arg(kBatches))
        || !save.exec(made) || !save.exec(firstRow))
        return false;
    return SaveRows::forEach(
               save,
               QStringLiteral("SELECT c.Place, o.%1 FROM %2 c JOIN OpeningStock o"
                              " ON o.rowid = c.Opening")
                   .arg(Schema::documentIdentity(), kBatches),
               {},
               [&](const Statement &row) {
                   const qint64 place = row.integer(0);
                   if (place >= 0 && size_t(place) < openings.size())
                       openings[size_t(place)] = row.text(1);
               })
        && save.exec(QStringLiteral("DROP TABLE ") + kBatches);
}

} // namespace

namespace StockCarry {

bool intoOpenings(Save &save, const Gone &gone)
{
    Batches batches;
    Reading reading(batches);
    if (!gather(save, gone, reading))
        return false;
    reading.flush();
    std::vector<QString> openings(batches.all().size());
    if (!intoOpeningRows(save, batches.all(), openings))
        return false;
    // A reset's records are most of the table's: its indexes are made again
    // after them rather than kept up record by record.
    return KeptTables::addingMany(save, DocumentKinds::carriesTable(),
                                  qint64(reading.runs().size()),
                                  [&] { return recordCarries(save, reading.runs(), openings); });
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

QString packed(const std::vector<Share> &shares)
{
    QString text;
    for (const Share &share : shares) {
        text += QString::number(share.opening.size()) + QLatin1Char(':') + share.opening
            + QString::number(share.quantity, 'g', 17) + QLatin1Char(';');
    }
    return text;
}

std::optional<std::vector<Share>> unpacked(const QString &text)
{
    std::vector<Share> shares;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'), at);
        bool whole = false;
        const qsizetype length = colon < 0 ? -1 : text.mid(at, colon - at).toLongLong(&whole);
        if (!whole || length < 0 || colon + 1 + length > text.size())
            return std::nullopt;
        const qsizetype number = colon + 1 + length;
        const qsizetype end = text.indexOf(QLatin1Char(';'), number);
        bool read = false;
        const double quantity = end < 0 ? 0 : text.mid(number, end - number).toDouble(&read);
        if (!read)
            return std::nullopt;
        shares.push_back({text.mid(colon + 1, length), quantity});
        at = end + 1;
    }
    return shares;
}

} // namespace StockCarry
