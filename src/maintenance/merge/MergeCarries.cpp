#include "maintenance/merge/MergePlanner.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "maintenance/OpeningCarry.h"
#include "maintenance/StockCarry.h"
#include "maintenance/merge/DatabaseMerge.h"

#include <cmath>
#include <map>

// What the other file's resets and deletions carried into its openings,
// document by document (DocumentKinds::carriesTable). A document this file
// holds, or removed itself, stands here as it is: what the other file
// carried of it does not come in again. A document this file never knew
// (made there and removed there) comes in as its carry alone: the opening
// row of the other file it went into adds it here, and so does each
// account's opening balance; the record of it comes along, and the record
// of the removed (carryRemoved) makes a second merge of the file find it
// known.
//
// An opening row new here comes in less what documents known here carried
// into it (none of it, where that is all it holds); one held here gains what
// the unknown documents carried into it. An account, customer or supplier
// held here gains what the unknown documents carried into it; one new here
// comes in less what the known ones carried. A file that keeps no record of
// its carries is merged as its rows say.

namespace {

using namespace MergeValues;

// The other file's records, read in one walk, a document's together; a
// document's shares of the batches packed (Shares), or, as a file written
// before they were kept so has them, a record for each batch. Invalid where
// the file keeps no record at all.
Statement recordsOf(Database &other)
{
    const QString table = DocumentKinds::carriesTable();
    bool packed = false;
    Statement columns = other.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (columns.next())
        packed = packed || columns.text(1).compare(QLatin1String("Shares"), Qt::CaseInsensitive) == 0;
    return other.prepare(QStringLiteral("SELECT DocumentIdentity, TableName, Opening,"
                                        " OpeningIdentity, Account, Supplier, Amount, %1"
                                        " FROM %2 ORDER BY DocumentIdentity")
                             .arg(packed ? QStringLiteral("Shares") : QStringLiteral("NULL"),
                                  table));
}

// The openings a record may name, each with its table of opening balances.
bool isBalance(const QString &opening)
{
    return opening == QLatin1String("LedgerGroup") || opening == QLatin1String("Customers")
        || opening == QLatin1String("SupplierInfo");
}

// Whether this file holds or removed the documents the other file's
// records name: one look-up per identity table, and one of the removed.
struct CarriedDocuments
{
    explicit CarriedDocuments(Database &db)
        : m_db(db),
          m_removed(db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                   .arg(DocumentKinds::removedTable(),
                                        Schema::documentIdentity())))
    {
        m_error = m_removed.error();
    }

    // Whether the document is known here; none on a failed read (error()).
    // A table this program keeps no identities in knows none. The records
    // of one document come together: it is looked up once.
    std::optional<bool> known(const QVariant &identity, const QString &table)
    {
        const QString asked = identity.toString() + QChar(0x1f) + table;
        if (asked == m_last)
            return m_lastKnown;
        m_last = asked;
        m_lastKnown = false;
        if (!DocumentKinds::identityTables().contains(table, Qt::CaseInsensitive))
            return false;
        auto look = m_held.find(table.toCaseFolded());
        if (look == m_held.end())
            look = m_held
                       .emplace(table.toCaseFolded(),
                                m_db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                                 .arg(quoted(table), Schema::documentIdentity())))
                       .first;
        // Most a file records it removed itself, long ago.
        m_lastKnown = found(m_removed, identity) || found(look->second, identity);
        if (!m_error.isEmpty())
            return std::nullopt;
        return m_lastKnown;
    }
    const QString &error() const { return m_error; }

private:
    bool found(Statement &look, const QVariant &value)
    {
        QString error;
        const bool there = lookedUp(look, {value}, error);
        if (!error.isEmpty())
            m_error = error;
        return there;
    }

    Database &m_db;
    std::map<QString, Statement> m_held;
    Statement m_removed;
    QString m_error;
    QString m_last;
    bool m_lastKnown = false;
};

} // namespace


bool MergePlanner::carries()
{
    const QString what = QStringLiteral("what the other file carried into its openings");
    Statement records = recordsOf(context.other);
    // A file of an older program keeps no such record.
    if (!records.isValid())
        return true;
    CarriedDocuments documents(context.db);
    // Per table and name (as this file names it), the balances' shares.
    struct Balance
    {
        QString table;
        QString name;
        Carried carried;
    };
    QHash<QString, Balance> balances;
    while (records.next()) {
        const QString opening = records.text(2);
        const bool stock = opening == QLatin1String("OpeningStock");
        if (records.isNull(0) || (!stock && !isBalance(opening)))
            continue;
        const std::optional<bool> known = documents.known(records.value(0), records.text(1));
        if (!known)
            return failed(what, documents.error());
        const double amount = records.number(6);
        if (stock && !records.isNull(7)) {
            const std::optional<std::vector<StockCarry::Share>> shares =
                StockCarry::unpacked(records.text(7));
            if (!shares)
                return failed(what, QStringLiteral("the record of document %1 cannot be read")
                                        .arg(records.text(0)));
            for (const StockCarry::Share &share : *shares) {
                Carried &carried = carriedStock[share.opening];
                (*known ? carried.known : carried.unknown) += share.quantity;
            }
            continue;
        }
        if (stock) {
            Carried &carried = carriedStock[records.text(3)];
            (*known ? carried.known : carried.unknown) += amount;
            continue;
        }
        const bool supplier = opening == QLatin1String("SupplierInfo");
        const QString name = plan.renames.name(supplier ? Schema::Ref::Supplier
                                                        : Schema::Ref::Account,
                                               records.text(supplier ? 5 : 4).trimmed());
        Balance &balance = balances[opening + QChar(0x1f) + name.toCaseFolded()];
        balance.table = opening;
        balance.name = name;
        (*known ? balance.carried.known : balance.carried.unknown) += amount;
    }
    if (!records.error().isEmpty())
        return failed(what, records.error());
    // Whether each name stands here before anything comes in.
    std::map<QString, Statement> held;
    for (const Balance &balance : std::as_const(balances)) {
        auto look = held.find(balance.table);
        if (look == held.end()) {
            look = held.emplace(balance.table,
                                context.db.prepare(
                                    QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                        .arg(balance.table,
                                             OpeningCarry::nameColumnOf(balance.table))))
                       .first;
        }
        Statement &row = look->second;
        if (!row.isValid())
            return failed(what, row.error());
        row.bindAll({balance.name});
        const bool here = row.next();
        const QString error = row.error();
        row.reset();
        if (!error.isEmpty())
            return failed(what, error);
        const double gain = here || plan.openingHeldHere(balance.table, balance.name)
            ? balance.carried.unknown
            : -balance.carried.known;
        if (std::abs(gain) >= 1e-9)
            plan.balanceGains[balance.table][balance.name] += gain;
    }
    return true;
}

bool DatabaseMerge::carriedHere()
{
    const auto failed = [this](const QString &error) {
        return stop(QStringLiteral("Bringing in what the other file carried into its openings: ")
                    + error);
    };
    for (auto gain = m_plan->openingGains.cbegin(); gain != m_plan->openingGains.cend(); ++gain) {
        if (!m_save->exec(QStringLiteral("UPDATE OpeningStock SET Quantity = ifnull(Quantity, 0)"
                                         " + ? WHERE %1 = ?")
                              .arg(Schema::documentIdentity()),
                          {gain.value(), gain.key()}))
            return failed(m_save->error());
    }
    for (const Plan::OpeningMade &made : std::as_const(m_plan->openingsMade)) {
        if (!m_save->exec(QStringLiteral("INSERT INTO OpeningStock (ItemCode, Category, BatchNo,"
                                         " Quantity, Rate, Exp) VALUES (?, ?, ?, ?, ?, ?)"),
                          {made.itemCode, made.category, made.batchNo, made.quantity, made.rate,
                           made.expiry}))
            return failed(m_save->error());
    }
    for (auto table = m_plan->balanceGains.cbegin(); table != m_plan->balanceGains.cend();
         ++table) {
        if (!OpeningCarry::addToOpenings(*m_save, table.key(), table.value()))
            return failed(m_save->error());
    }
    // The records of the documents this file never knew come along, so that
    // a file this one is merged into later counts them once too.
    Statement records = recordsOf(m_other);
    if (!records.isValid())
        return true;
    CarriedDocuments documents(m_db);
    Statement write = m_db.prepare(
        QStringLiteral("INSERT INTO %1 (DocumentIdentity, TableName, Opening, OpeningIdentity,"
                       " Account, Supplier, Amount, Shares) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(DocumentKinds::carriesTable()));
    if (!write.isValid())
        return failed(write.error());
    while (records.next()) {
        if (records.isNull(0))
            continue;
        const std::optional<bool> known = documents.known(records.value(0), records.text(1));
        if (!known)
            return failed(documents.error());
        if (*known)
            continue;
        const auto renamed = [&](int column, Schema::Ref kind) {
            return records.isNull(column) ? QVariant()
                                          : QVariant(m_plan->renames.name(
                                                kind, records.text(column).trimmed()));
        };
        write.bindAll({records.value(0), records.value(1), records.value(2), records.value(3),
                       renamed(4, Schema::Ref::Account), renamed(5, Schema::Ref::Supplier),
                       records.value(6), records.value(7)});
        const bool written = write.exec();
        const QString error = write.error();
        write.reset();
        if (!written)
            return failed(error);
    }
    if (!records.error().isEmpty())
        return failed(records.error());
    return true;
}

bool DatabaseMerge::lessCarried(const Stage &stage, QVariantList &values)
{
    if (m_plan->openingKept.isEmpty() && m_plan->openingLess.isEmpty())
        return true;
    const std::vector<Value> &columns = stage.columns;
    const int identity = positionOf(columns, Schema::documentIdentity());
    const int quantity = positionOf(columns, QStringLiteral("Quantity"));
    if (identity < 0 || quantity < 0
        || stage.table.compare(QLatin1String("OpeningStock"), Qt::CaseInsensitive) != 0)
        return true;
    const QString row = values.value(identity).toString();
    if (m_plan->openingKept.contains(row))
        return false;
    if (const auto less = m_plan->openingLess.constFind(row); less != m_plan->openingLess.cend())
        values[quantity] = numberOf(values[quantity]) - *less;
    return true;
}

void DatabaseMerge::openingAsHeldHere(const Stage &stage, QVariantList &values) const
{
    if (m_plan->openingsHeldHere.isEmpty() || !isBalance(stage.table))
        return;
    const int name = positionOf(stage.columns, OpeningCarry::nameColumnOf(stage.table));
    const int opening = positionOf(stage.columns, QStringLiteral("openingBal"));
    if (name >= 0 && opening >= 0
        && m_plan->openingHeldHere(stage.table, values.value(name).toString()))
        values[opening] = 0;
}
