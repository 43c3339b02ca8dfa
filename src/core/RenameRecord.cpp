/*
 * Keeps a log of renames and group moves in the Renames table and works out from it what an old
 * name is called now. The add functions go through one insert inside the caller's save; reading
 * goes through one select in insertion order, handed out as a plain list or folded into the lookup
 * maps of Names. Both directions share the texts of the Kind column, so those must stay as stored.
 * Lookups compare trimmed, case-folded names, and a name without an entry comes back unchanged.
 */
#include "core/RenameRecord.h"

#include "core/Database.h"

namespace {

// The key form of a name: " Cash " and "CASH" both give "cash". Only keys are folded; the new
// names held as values keep their spelling, so a change of letter case alone still reaches the
// reader.
QString folded(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

// The kind a move of an account to another group is recorded under.
const QString kGroupMove = QStringLiteral("AccountGroup");

// The separator keeps the two halves apart: "AB" with "C" and "A" with "BC" would otherwise make
// the same key.
QString itemKey(const QString &category, const QString &code)
{
    return folded(category) + QLatin1Char('\x1f') + folded(code);
}

// Whether the file keeps the record: a file of an older program opened
// read-only (a file to merge) does not.
Loaded<bool> keepsRecord(Database &db)
{
    // SQLite takes table names in any letter case but stores them as text, so the comparison has
    // to ignore case as well.
    const Scalar held = db.scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"
                       " COLLATE NOCASE"),
        {RenameRecord::table()});
    if (!held.ok())
        return Loaded<bool>::failed(QStringLiteral("The record of renames could not be read."),
                                    held.error());
    return held.toLongLong() > 0;
}

// Each name a rename of `renames` started from, taken through that rename
// and every later one in order: its last name.
template <typename Value, typename Key>
QHash<QString, Value> lastNames(const std::vector<std::pair<QString, Value>> &renames, Key key)
{
    // Order decides the outcome. With A to B, C to A, then A to D: A starts at B, which no later
    // rename takes up, and ends as B; C becomes A and then D.
    QHash<QString, Value> last;
    for (size_t first = 0; first < renames.size(); ++first) {
        const QString &start = renames[first].first;
        // The first rename of a name wins. A later one from the same name concerns whatever took
        // that name over afterwards, and is reached only through the chain of a name that led
        // there.
        if (last.contains(start))
            continue;
        Value current = renames[first].second;
        for (size_t later = first + 1; later < renames.size(); ++later) {
            // The value is folded before the comparison, as the starting names already are. Only
            // renames after the current one are looked at, so renaming A to B and back ends at A
            // instead of looping.
            if (renames[later].first == key(current))
                current = renames[later].second;
        }
        last.insert(start, current);
    }
    return last;
}

} // namespace

namespace RenameRecord {

QString table()
{
    return QStringLiteral("Renames");
}

QStringList statements()
{
    const Schema::Table *record = Schema::findTable(table());
    Q_ASSERT(record);
    QString create = Schema::createStatement(*record);
    // Lets the statement run on a file that already has the table, leaving its rows alone.
    create.replace(QStringLiteral("CREATE TABLE "), QStringLiteral("CREATE TABLE IF NOT EXISTS "));
    return {create};
}

// Kinds that share a text share their renames: the account a payment went into follows the renames
// of accounts, and both item kinds are one. The text is stored in each row, so changing one here
// would leave the rows already written unrecognised by kindOf.
QString kindName(Schema::Ref kind)
{
    using Schema::Ref;
    switch (kind) {
    case Ref::Account:
    case Ref::PaidInto:
        return QStringLiteral("Account");
    case Ref::Supplier:
        return QStringLiteral("Supplier");
    case Ref::Godown:
        return QStringLiteral("Godown");
    case Ref::Group:
        return QStringLiteral("Group");
    case Ref::Unit:
        return QStringLiteral("Unit");
    case Ref::Tax:
        return QStringLiteral("Tax");
    case Ref::ItemCategory:
    case Ref::ItemCode:
        return QStringLiteral("Item");
    case Ref::None:
        break;
    }
    return QString();
}

namespace {

bool write(Save &save, const QString &kind, const References::Item &from,
           const References::Item &to, bool codesToo, const QString &identity)
{
    // An empty identity is bound as NULL, so coalesce falls through to 16 random bytes written as
    // 32 hex digits; a given identity is kept as it is. A null category is stored as NULL, while
    // an empty one that is not null stays an empty text.
    return save.exec(QStringLiteral("INSERT INTO %1 (RenameIdentity, Kind, OldCategory, OldName,"
                                    " NewCategory, NewName, CodesToo, Renamed)"
                                    " VALUES (coalesce(?, lower(hex(randomblob(16)))), ?, ?, ?,"
                                    " ?, ?, ?, date('now', 'localtime'))")
                         .arg(table()),
                     {identity.isEmpty() ? QVariant() : QVariant(identity), kind,
                      from.category.isNull() ? QVariant() : QVariant(from.category),
                      from.code, to.category.isNull() ? QVariant() : QVariant(to.category),
                      to.code, codesToo ? 1 : 0});
}

} // namespace

bool add(Save &save, Schema::Ref kind, const QString &from, const QString &to,
         const QString &identity)
{
    return write(save, kindName(kind), {QString(), from}, {QString(), to}, false, identity);
}

bool addItem(Save &save, const References::Item &from, const References::Item &to,
             bool codesToo, const QString &identity)
{
    return write(save, kindName(Schema::Ref::ItemCode), from, to, codesToo, identity);
}

bool addGroupMove(Save &save, const QString &account, const QString &from, const QString &to,
                  const QString &identity)
{
    // A move reuses the item columns: the groups go in as the old and new category, and the
    // account stands as both old and new name.
    return write(save, kGroupMove, {from, account}, {to, account}, false, identity);
}

// Tries one kind for each stored text, so "Account" reads back as Account, never PaidInto, and
// "Item" as ItemCode, never ItemCategory. A group move's text matches none and gives None.
Schema::Ref kindOf(const QString &kindName)
{
    using Schema::Ref;
    for (const Ref kind : {Ref::Account, Ref::Supplier, Ref::Godown, Ref::Group, Ref::Unit,
                           Ref::Tax, Ref::ItemCode}) {
        if (RenameRecord::kindName(kind) == kindName)
            return kind;
    }
    return Ref::None;
}

namespace {

// The renames of a file that keeps the record, in order, less `known`.
Loaded<std::vector<Made>> recorded(Database &db, const QSet<QString> &known)
{
    std::vector<Made> record;
    // The rowid order stands for the order the renames were made in, which lastNames depends on.
    const Rows rows = db.select(QStringLiteral("SELECT RenameIdentity, Kind, OldCategory, OldName,"
                                               " NewCategory, NewName, CodesToo FROM %1"
                                               " ORDER BY rowid")
                                    .arg(table()));
    if (!rows.ok())
        return Loaded<std::vector<Made>>::failed(
            QStringLiteral("The record of renames could not be read."), rows.error());
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        if (known.contains(row.text(0)))
            continue;
        // The last field marks a group move, the one way to tell it from a row of an unknown kind,
        // as both have the kind None.
        record.push_back({row.text(0),
                          kindOf(row.text(1)),
                          {row.text(2), row.text(3)},
                          {row.text(4), row.text(5)},
                          row.number(6) != 0,
                          row.text(1) == kGroupMove});
    }
    return record;
}

} // namespace

Loaded<std::vector<Made>> made(Database &db, const QSet<QString> &known)
{
    const Loaded<bool> kept = keepsRecord(db);
    if (!kept.ok())
        return kept.failure<std::vector<Made>>();
    // A file without the table has no renames to tell, which is an empty list and not a failure.
    if (!*kept)
        return std::vector<Made>();
    return recorded(db, known);
}

Loaded<QSet<QString>> Names::identities(Database &db)
{
    const Loaded<bool> kept = keepsRecord(db);
    if (!kept.ok())
        return kept.failure<QSet<QString>>();
    QSet<QString> found;
    if (!*kept)
        return found;
    const Loaded<QStringList> read =
        db.readColumn(QStringLiteral("The record of renames could not be read."),
                      QStringLiteral("SELECT RenameIdentity FROM %1 WHERE RenameIdentity IS NOT NULL")
                          .arg(table()));
    if (!read.ok())
        return read.failure<QSet<QString>>();
    for (const QString &identity : *read)
        found.insert(identity);
    return found;
}

Loaded<Names> Names::read(Database &db, const QSet<QString> &known)
{
    Names names;
    const Loaded<std::vector<Made>> read = recorded(db, known);
    if (!read.ok())
        return read.failure<Names>();
    const std::vector<Made> &record = *read;
    // Taken before the kinds are sorted out, so a record holding nothing but group moves does not
    // count as empty.
    names.m_empty = record.empty();
    QHash<QString, std::vector<std::pair<QString, QString>>> byKind;
    std::vector<std::pair<QString, References::Item>> items;
    std::vector<std::pair<QString, QString>> codes;
    for (const Made &rename : record) {
        // Group moves change no name, and an unknown kind has no columns to apply to; kept, they
        // would be filed under the empty kind name.
        if (rename.kind == Schema::Ref::None)
            continue;
        if (rename.kind != Schema::Ref::ItemCode) {
            byKind[kindName(rename.kind)].push_back({folded(rename.from.code), rename.to.code});
            continue;
        }
        // The whole new item is kept as the value, since the next step of a chain is found by its
        // category and code together.
        items.push_back({itemKey(rename.from.category, rename.from.code), rename.to});
        // A code a batch row names alone follows only where the rename took
        // the batch rows along.
        if (rename.codesToo && rename.from.code != rename.to.code)
            codes.push_back({folded(rename.from.code), rename.to.code});
    }
    for (auto kind = byKind.cbegin(); kind != byKind.cend(); ++kind)
        names.m_names.insert(kind.key(), lastNames(*kind, folded));
    names.m_items =
        lastNames(items, [](const References::Item &i) { return itemKey(i.category, i.code); });
    names.m_codes = lastNames(codes, folded);
    return names;
}

// The map is keyed by the kind's text, so a lookup for PaidInto finds the renames of accounts.
QString Names::name(Schema::Ref kind, const QString &name) const
{
    const auto names = m_names.constFind(kindName(kind));
    if (names == m_names.constEnd() || name.isEmpty())
        return name;
    return names->value(folded(name), name);
}

bool Names::renames(Schema::Ref kind, const QString &name) const
{
    const auto names = m_names.constFind(kindName(kind));
    return names != m_names.constEnd() && names->contains(folded(name));
}

References::Item Names::item(const References::Item &item) const
{
    if (m_items.isEmpty() || item.code.isEmpty())
        return item;
    // Category and code must both match, and both are replaced together.
    return m_items.value(itemKey(item.category, item.code), item);
}

QString Names::code(const QString &code) const
{
    if (m_codes.isEmpty() || code.isEmpty())
        return code;
    return m_codes.value(folded(code), code);
}

QString Names::code(const QString &code, const QString &batch) const
{
    // A code set for this very batch goes before the general renames of codes, and is returned as
    // given, without being taken through them.
    if (!m_batchCodes.isEmpty() && !code.isEmpty()) {
        const auto followed = m_batchCodes.constFind(itemKey(code, batch));
        if (followed != m_batchCodes.constEnd())
            return *followed;
    }
    return Names::code(code);
}

// Must be called before the batch's code is looked up. A second call for the same code and batch
// replaces the first.
void Names::followBatch(const QString &code, const QString &batch, const QString &to)
{
    m_batchCodes.insert(itemKey(code, batch), to);
}

} // namespace RenameRecord
