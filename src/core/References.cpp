#include "core/References.h"

#include "core/DocumentKinds.h"
#include "core/RenameRecord.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

QString quoted(const QString &name)
{
    return Schema::quoteName(name);
}

QString failure()
{
    return QStringLiteral("The uses of the record could not be counted.");
}

} // namespace

std::vector<References::Place> References::places(Schema::Ref kind) const
{
    using Schema::Ref;
    std::vector<Place> result;
    for (const Schema::Table &table : m_tables) {
        const QString tableName = QLatin1String(table.name);
        if (kind == Ref::ItemCategory || kind == Ref::ItemCode) {
            QStringList categories;
            QStringList codes;
            for (const Schema::Column &column : table.columns) {
                if (column.ref == Ref::ItemCategory)
                    categories << QLatin1String(column.name);
                else if (column.ref == Ref::ItemCode)
                    codes << QLatin1String(column.name);
            }
            // The n-th category column pairs with the n-th code column; a
            // code beyond the categories names the code alone.
            for (qsizetype i = 0; i < codes.size(); ++i) {
                const bool paired = i < categories.size();
                if (paired == (kind == Ref::ItemCategory))
                    result.push_back({tableName, paired ? categories.at(i) : QString(),
                                      codes.at(i)});
            }
            continue;
        }
        for (const Schema::Column &column : table.columns) {
            if (column.ref == kind)
                result.push_back({tableName, QLatin1String(column.name), QString()});
        }
    }
    return result;
}

bool References::rename(Save &save, Schema::Ref kind, const QString &from,
                        const QString &to, const QString &recordedAs) const
{
    if (from == to)
        return save.ok();
    // A rename is the master's, not a change of the documents that name it:
    // each file applies it through its record, so none is revised for it.
    const Database::RevisionsAside aside(save.db());
    // A copy of the file taken before now still names the old: the record
    // lets a merge of it read the new.
    if (!RenameRecord::add(save, kind, from, to, recordedAs))
        return false;
    const auto renamed = [&](const Place &place, const QString &rows) {
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?%3")
                                .arg(quoted(place.table), quoted(place.column), rows);
        return save.exec(sql, {to, from});
    };
    for (const Place &place : places(kind)) {
        if (!renamed(place, QString()))
            return false;
    }
    if (kind == Schema::Ref::Account) {
        // The account a bill's payment went into is an account's name on the
        // retail window's bills alone; a wholesale bill's "Cash" or "Credit"
        // stays a word, whatever account bears that name.
        const QString retail =
            QStringLiteral(" AND NOT ")
            + DocumentKinds::of(DocumentKinds::Id::WholesaleBill).where(QString());
        for (const Place &place : places(Schema::Ref::PaidInto)) {
            if (!renamed(place, retail))
                return false;
        }
    }
    return save.ok();
}

bool References::moveAccount(Save &save, const QString &account, const QString &from,
                             const QString &to, const QString &recordedAs)
{
    if (from == to)
        return save.ok();
    const Database::RevisionsAside aside(save.db());
    // A copy taken before the move still files the account's postings under
    // the old group: the record lets a merge of it move them here too.
    return RenameRecord::addGroupMove(save, account, from, to, recordedAs)
        && save.exec(QStringLiteral("UPDATE LedgerGroup SET GroupName = ? WHERE Name = ?"),
                     {to, account})
        && save.exec(QStringLiteral("UPDATE AccountLedger SET AccType = ? WHERE AccName = ?"),
                     {to, account});
}

bool References::renameItem(Save &save, const Item &from, const Item &to, bool codeOnlyToo,
                            const QString &recordedAs) const
{
    if (from.category == to.category && from.code == to.code)
        return save.ok();
    const Database::RevisionsAside aside(save.db());
    if (!RenameRecord::addItem(save, from, to, codeOnlyToo, recordedAs))
        return false;
    for (const Place &place : places(Schema::Ref::ItemCategory)) {
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %2 = ? AND %3 = ?")
                                .arg(quoted(place.table), quoted(place.column),
                                     quoted(place.codeColumn));
        if (!save.exec(sql, {to.category, to.code, from.category, from.code}))
            return false;
    }
    if (codeOnlyToo && from.code != to.code) {
        for (const Place &place : places(Schema::Ref::ItemCode)) {
            const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                                    .arg(quoted(place.table), quoted(place.codeColumn));
            if (!save.exec(sql, {to.code, from.code}))
                return false;
        }
    }
    return save.ok();
}

Loaded<qint64> References::count(Database &db, const std::vector<Place> &places,
                                 const QVariantList &values, bool pairs) const
{
    QStringList counts;
    for (const Place &place : places) {
        counts << (pairs ? QStringLiteral("(SELECT count(*) FROM %1 WHERE %2 = ?1 AND %3 = ?2)")
                               .arg(quoted(place.table), quoted(place.column),
                                    quoted(place.codeColumn))
                         : QStringLiteral("(SELECT count(*) FROM %1 WHERE %2 = ?1)")
                               .arg(quoted(place.table), quoted(place.column)));
    }
    if (counts.isEmpty())
        return qint64(0);
    const Scalar total = db.scalar(QStringLiteral("SELECT ") + counts.join(QStringLiteral(" + ")),
                                   values);
    if (!total.ok())
        return Loaded<qint64>::failed(failure(), total.error());
    return total.toLongLong();
}

namespace {

std::vector<References::Place> without(std::vector<References::Place> places,
                                       const QStringList &leaving)
{
    std::erase_if(places, [&](const References::Place &place) {
        return leaving.contains(place.table, Qt::CaseInsensitive);
    });
    return places;
}

} // namespace

Loaded<qint64> References::uses(Database &db, Schema::Ref kind, const QString &value,
                                const QStringList &leaving) const
{
    return count(db, without(places(kind), leaving), {value}, false);
}

Loaded<qint64> References::itemUses(Database &db, const Item &item,
                                    const QStringList &leaving) const
{
    return count(db, without(places(Schema::Ref::ItemCategory), leaving),
                 {item.category, item.code}, true);
}

namespace {

// The kind of document whose rows `table` holds, and the column its
// documents are keyed by there; none for a table of no document.
std::optional<std::pair<const DocumentKinds::Kind *, QString>> documentTable(const QString &table)
{
    for (const DocumentKinds::Kind &kind : DocumentKinds::kinds()) {
        for (const DocumentKinds::Table &own : kind.tables) {
            if (own.name.compare(table, Qt::CaseInsensitive) == 0)
                return std::make_pair(&kind, own.key);
        }
    }
    return std::nullopt;
}

bool isMasterTable(const QString &table)
{
    return std::ranges::any_of(DocumentKinds::masterTables(), [&](const DocumentKinds::Listed &m) {
        return m.name.compare(table, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

Loaded<References::Users> References::users(Database &db, Schema::Ref kind,
                                            const QString &value) const
{
    QStringList masterCounts;
    QStringList documentKeys;
    for (const Place &place : places(kind)) {
        if (const auto document = documentTable(place.table)) {
            // Kinds sharing a header share its keys: the header names them
            // apart from the documents of other tables.
            documentKeys << QStringLiteral("SELECT '%1', %2 FROM %3 WHERE %4 = ?1")
                                .arg(document->first->header().name, quoted(document->second),
                                     quoted(place.table), quoted(place.column));
        } else if (isMasterTable(place.table)) {
            masterCounts << QStringLiteral("(SELECT count(*) FROM %1 WHERE %2 = ?1)")
                                .arg(quoted(place.table), quoted(place.column));
        }
    }
    const QString masters =
        masterCounts.isEmpty() ? QStringLiteral("0") : masterCounts.join(QStringLiteral(" + "));
    const QString documents = documentKeys.isEmpty()
        ? QStringLiteral("0")
        : QStringLiteral("(SELECT count(*) FROM (%1))").arg(documentKeys.join(QStringLiteral(" UNION ")));
    const Rows rows = db.select(QStringLiteral("SELECT %1, %2").arg(masters, documents), {value});
    if (!rows.ok())
        return Loaded<Users>::failed(failure(), rows.error());
    const Row row = rows.first();
    return Users{qint64(row.number(0)), qint64(row.number(1))};
}
