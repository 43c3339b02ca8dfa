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

// What each gone document moved each batch by, kept apart (a table of the
// connection's own, which the transaction takes back on a failure) until
// the openings are carried and each batch's opening row is known: a row a
// run of the document's lines, each batch named by its place among those
// carried (`Batches`), packed with its quantity (`Moves`).
const QString kMoves = QStringLiteral("temp.CarriedMoves");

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
// own; a sale line's slip's, a purchase line's master's, read beside the
// line by the query itself (a look-up of the line's own SELECT costs far
// less than a statement of its own for each run of a document's lines).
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

// Each row read: the batch's share of the carry, and the document's,
// written to the table of moves as each run of a document's lines ends.
class Reading
{
public:
    Reading(Save &save, Batches &batches)
        : m_batches(batches),
          m_record(save.db().prepare(
              QStringLiteral("INSERT INTO %1 (Identity, TableName, Moves) VALUES (?, ?, ?)")
                  .arg(kMoves)))
    {
    }
    // The row's first columns are its item, category and batch; `document`
    // reads its document from the column at `at`.
    bool add(const Statement &row, DocumentOfRow &document, int at, double quantity,
             bool purchased)
    {
        const QString read = row.text(at);
        const qsizetype batch = m_batches.add(row, quantity, purchased, read);
        if (row.isNull(at))
            return true;
        if ((read != m_identity || document.table() != m_table) && !flush())
            return false;
        m_identity = read;
        m_table = document.table();
        m_moves.add(batch, quantity);
        return true;
    }
    // Writes the run of lines read last.
    bool flush()
    {
        if (m_moves.isEmpty())
            return true;
        m_record.bindAll({m_identity, m_table, m_moves.bytes()});
        const bool written = m_record.exec();
        ++m_runs;
        m_error = m_record.error();
        m_record.reset();
        m_moves.clear();
        return written;
    }
    bool valid() const { return m_record.isValid(); }
    // The runs of lines written, a record of carries each at most.
    qint64 runs() const { return m_runs; }
    // Fails the save with the text of the step that failed.
    bool failed(Save &save) const
    {
        return save.fail(m_error.isEmpty() ? m_record.error() : m_error);
    }

private:
    Batches &m_batches;
    Statement m_record;
    QString m_error;
    QString m_identity;
    QString m_table;
    Moves m_moves;
    qint64 m_runs = 0;
};

// A sale's line or return: the item, category, batch, quantity and unit, and
// the bill's type and form date, which tell the window that sold it; then
// its document.
bool sold(Save &save, const QString &sql, const QVariantList &values, double sign,
          DocumentOfRow &document, Reading &reading)
{
    bool written = true;
    // A bill's lines come together: the window that sold it is told once.
    QByteArray billType;
    QByteArray formDate;
    const BillPolicy *seller = nullptr;
    const bool read = SaveRows::forEach(save, sql, values, [&](const Statement &row) {
        // A return of no line of its bill: the register counts none.
        if (row.isNull(1) || !written)
            return;
        if (!seller || row.utf8(5) != billType || row.utf8(6) != formDate) {
            billType = row.utf8(5).toByteArray();
            formDate = row.utf8(6).toByteArray();
            seller = &BillPolicy::soldBy(row.text(5), row.text(6));
        }
        const double stock = seller->stockQuantity(row.number(3), row.text(4));
        written = reading.add(row, document, 7, sign * stock, false);
    });
    return read && (written || reading.failed(save));
}

// A line of goods in or out: the item, category, batch and quantity, then
// its document.
bool moved(Save &save, const QString &sql, const QVariantList &values, bool purchased,
           DocumentOfRow &document, Reading &reading)
{
    bool written = true;
    const bool read = SaveRows::forEach(save, sql, values, [&](const Statement &row) {
        if (!row.isNull(1) && written)
            written = reading.add(row, document, 4, row.number(3), purchased);
    });
    return read && (written || reading.failed(save));
}

bool gather(Save &save, const StockCarry::Gone &gone, Reading &reading)
{
    using DocumentKinds::Id;
    const QString bill = QStringLiteral(" LEFT JOIN Sales s ON s.IssueSlipNo = %1.IssueSlipNo");
    if (gone.slips) {
        // A bill's lines take stock out; its returns bring it back.
        DocumentOfRow slip(Id::RetailBill, QStringLiteral("i"));
        if (!sold(save,
                  chosenBy(QStringLiteral("SELECT i.ItemCode, i.Category, i.BatchNo, i.Quantity,"
                                          " i.Unit, s.BillType, s.FormDate")
                               + slip.column() + QStringLiteral(" FROM SaleItems i")
                               + bill.arg(QLatin1Char('i')),
                           QStringLiteral("i.IssueSlipNo"), *gone.slips),
                  gone.slips->values, -1, slip, reading))
            return false;
    }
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
bool recordCarries(Save &save, const std::vector<QString> &openings)
{
    Statement write = save.db().prepare(
        QStringLiteral("INSERT INTO %1 (DocumentIdentity, TableName, Opening, Shares)"
                       " VALUES (?, ?, 'OpeningStock', ?)")
            .arg(DocumentKinds::carriesTable()));
    if (!write.isValid())
        return save.fail(write.error());
    QString error;
    std::vector<StockCarry::Share> shares;
    const bool read = SaveRows::forEach(
        save, QStringLiteral("SELECT Identity, TableName, Moves FROM ") + kMoves, {},
        [&](const Statement &row) {
            if (!error.isEmpty())
                return;
            shares.clear();
            Moves::forEach(row.value(2).toByteArray(), [&](qint64 batch, double quantity) {
                if (batch >= 0 && size_t(batch) < openings.size()
                    && !openings[size_t(batch)].isEmpty() && std::abs(quantity) >= 1e-9)
                    shares.push_back({openings[size_t(batch)], quantity});
            });
            if (shares.empty())
                return;
            write.bindAll({row.value(0), row.value(1), StockCarry::packed(shares)});
            if (!write.exec())
                error = write.error();
            write.reset();
        });
    return read && (error.isEmpty() || save.fail(error));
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
    if (!save.exec(QStringLiteral("DROP TABLE IF EXISTS ") + kMoves)
        || !save.exec(QStringLiteral("CREATE TEMP TABLE CarriedMoves (Identity TEXT,"
                                     " TableName TEXT, Moves BLOB)")))
        return false;
    qint64 runs = 0;
    {
        Reading reading(save, batches);
        if (!reading.valid())
            return reading.failed(save);
        if (!gather(save, gone, reading))
            return false;
        if (!reading.flush())
            return reading.failed(save);
        runs = reading.runs();
    }
    std::vector<QString> openings(batches.all().size());
    if (!intoOpeningRows(save, batches.all(), openings))
        return false;
    // A reset's records are most of the table's: its indexes are made again
    // after them rather than kept up record by record.
    return KeptTables::addingMany(save, DocumentKinds::carriesTable(), runs,
                                  [&] { return recordCarries(save, openings); })
        && save.exec(QStringLiteral("DROP TABLE ") + kMoves);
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
