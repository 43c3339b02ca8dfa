#include "maintenance/merge/MergeRenames.h"

#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "maintenance/merge/MergePlanner.h"
#include "maintenance/merge/MergeValues.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"

namespace {

using Schema::Ref;

// A master's own key, which no mark names (its window writes it), and the
// kind of name it is; the address book's entry follows its account.
struct OwnKey
{
    const char *table;
    const char *column;
    Ref kind;
};

constexpr OwnKey kOwnKeys[] = {
    {"LedgerGroup", "Name", Ref::Account},  {"AddressBook", "companyname", Ref::Account},
    {"SupplierInfo", "sname", Ref::Supplier}, {"Location", "Location", Ref::Godown},
    {"AccGroup", "MainGroup", Ref::Group},  {"UnitMaster", "unit", Ref::Unit},
    {"Tax", "description", Ref::Tax},
};

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Where this file gave one category's item a new code while another
// category kept the old one, only that item's batches took the new code
// (the record's CodesToo unset): the other file's batch rows and returns
// naming the old code follow only where their batch is that item's there,
// as the other file's documents tell it. Empty, or what failed.
QString batchesOfNewCodes(Database &db, Database &other, const QSet<QString> &theirs,
                          RenameRecord::Names &names)
{
    // Names read from no rename here: nothing to follow, and no read of the record again.
    if (names.empty())
        return QString();
    const Loaded<std::vector<RenameRecord::Made>> made = RenameRecord::made(db, theirs);
    if (!made.ok())
        return made.message();
    // A file written before the stock corrections were kept has none.
    const bool corrected =
        other.prepare(QStringLiteral("SELECT 1 FROM StockMovement LIMIT 0")).isValid();
    Statement batches;
    for (const RenameRecord::Made &rename : *made) {
        if (rename.kind != Ref::ItemCode || rename.codesToo || rename.from.code == rename.to.code)
            continue;
        if (!batches.isValid()) {
            batches = other.prepare(
                QStringLiteral("SELECT l.ItemCode, l.BatchNo FROM LocationItem l"
                               " WHERE l.ItemCode = ? AND %1 AND %2 = ? COLLATE NOCASE")
                    .arg(GodownRows::isBatchRow(QStringLiteral("l")),
                         BatchCategory::of(QStringLiteral("l"), corrected)));
            if (!batches.isValid())
                return batches.error();
        }
        const QString to = names.item(rename.from).code;
        batches.bindAll({rename.from.code, rename.from.category});
        while (batches.next())
            names.followBatch(batches.text(0), batches.text(1), to);
        const QString error = batches.error();
        batches.reset();
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

} // namespace

MergeRenames::MergeRenames(const QString &table,
                           const std::vector<MergeStage::Value> &columns)
{
    using MergeValues::positionOf;
    const Schema::Table *schema = Schema::findTable(table);
    if (!schema)
        return;
    for (const OwnKey &key : kOwnKeys) {
        if (table.compare(QLatin1String(key.table), Qt::CaseInsensitive) == 0) {
            if (const int at = positionOf(columns, QLatin1String(key.column)); at >= 0)
                m_names.push_back({at, key.kind});
        }
    }
    // The item is the master of its category and code together.
    if (table.compare(QStringLiteral("ItemInfo"), Qt::CaseInsensitive) == 0) {
        const int category = positionOf(columns, QStringLiteral("Category"));
        const int code = positionOf(columns, QStringLiteral("ItemCode"));
        if (category >= 0 && code >= 0)
            m_items.push_back({category, code});
    }
    // The n-th category column pairs with the n-th code column, as
    // References pairs them; a code beyond the categories names the code
    // alone.
    std::vector<int> categories;
    std::vector<int> codes;
    for (const Schema::Column &column : schema->columns) {
        const int at = positionOf(columns, QLatin1String(column.name));
        switch (column.ref) {
        case Ref::ItemCategory:
            categories.push_back(at);
            break;
        case Ref::ItemCode:
            codes.push_back(at);
            break;
        case Ref::PaidInto:
            m_paidInto = at;
            break;
        case Ref::None:
            break;
        default:
            if (at >= 0)
                m_names.push_back({at, column.ref});
        }
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] < 0)
            continue;
        if (i < categories.size()) {
            if (categories[i] >= 0)
                m_items.push_back({categories[i], codes[i]});
        } else {
            m_codes.push_back(codes[i]);
        }
    }
    // A code named alone is told by its batch where an item's new code left
    // another category's batches under the old one.
    if (!m_codes.empty()) {
        m_batch = positionOf(columns, QStringLiteral("BatchNo"));
        if (m_batch < 0)
            m_batch = positionOf(columns, QStringLiteral("Batch"));
    }
    if (m_paidInto >= 0) {
        m_billType = positionOf(columns, QStringLiteral("BillType"));
        m_formDate = positionOf(columns, QStringLiteral("FormDate"));
    }
    // A stock row at a godown is a finished product's, its batch the
    // item's category.
    if (table.compare(QStringLiteral("LocationItem"), Qt::CaseInsensitive) == 0) {
        m_place = positionOf(columns, QStringLiteral("Location"));
        m_batch = positionOf(columns, QStringLiteral("BatchNo"));
    }
}

std::vector<std::pair<QString, QString>> MergeRenames::ownKeys(Schema::Ref kind)
{
    std::vector<std::pair<QString, QString>> keys;
    for (const OwnKey &key : kOwnKeys) {
        if (key.kind == kind)
            keys.push_back({QLatin1String(key.table), QLatin1String(key.column)});
    }
    return keys;
}

bool MergeRenames::reaches() const
{
    return !m_names.empty() || !m_items.empty() || !m_codes.empty() || m_paidInto >= 0;
}

bool MergeRenames::rename(const RenameRecord::Names &names, const QSet<QString> &godowns,
                          Database &db, QVariantList &row, QString &error)
{
    if (names.empty())
        return true;
    const auto renamed = [&row](int at, const QString &name) {
        if (name != textOf(row[at]))
            row[at] = name;
    };
    const auto renameItem = [&](int category, int code) {
        if (row[code].isNull())
            return;
        const References::Item item =
            names.item({textOf(row[category]), textOf(row[code])});
        renamed(category, item.category);
        renamed(code, item.code);
    };
    const bool godownRow = m_place >= 0 && m_batch >= 0
        && godowns.contains(textOf(row[m_place]).trimmed().toCaseFolded());
    for (const int code : m_codes) {
        if (godownRow)
            renameItem(m_batch, code);
        else if (!row[code].isNull())
            renamed(code, m_batch < 0 ? names.code(textOf(row[code]))
                                      : names.code(textOf(row[code]), textOf(row[m_batch])));
    }
    for (const auto &[category, code] : m_items)
        renameItem(category, code);
    for (const auto &[at, kind] : m_names) {
        if (!row[at].isNull())
            renamed(at, names.name(kind, textOf(row[at])));
    }
    if (m_paidInto < 0 || row[m_paidInto].isNull()
        || !names.renames(Ref::Account, textOf(row[m_paidInto])))
        return true;
    // A wholesale bill keeps the words "Cash" or "Credit" there, whatever
    // account bears such a name.
    if (!m_retail.isValid()) {
        m_retail = db.prepare(
            QStringLiteral("SELECT NOT %1 FROM (SELECT ? AS BillType, ? AS FormDate) r")
                .arg(DocumentKinds::of(DocumentKinds::Id::WholesaleBill).where(QStringLiteral("r"))));
        if (!m_retail.isValid()) {
            error = m_retail.error();
            return false;
        }
    }
    m_retail.bindAll({m_billType < 0 ? QVariant() : row[m_billType],
                      m_formDate < 0 ? QVariant() : row[m_formDate]});
    const bool retail = m_retail.next() && m_retail.integer(0) != 0;
    error = m_retail.error();
    m_retail.reset();
    if (!error.isEmpty())
        return false;
    if (retail)
        renamed(m_paidInto, names.name(Ref::Account, textOf(row[m_paidInto])));
    return true;
}

// A rename the other file holds too was made before it was copied: its
// names are this file's already.
bool MergePlanner::beginRenames()
{
    const QString what = QStringLiteral("the names renamed here");
    // A file not yet brought up to date gains the record first.
    for (const QString &statement : RenameRecord::statements()) {
        if (!context.save.exec(statement))
            return failed(what, context.save.error());
    }
    const Loaded<QSet<QString>> theirs = RenameRecord::Names::identities(context.other);
    if (!theirs.ok())
        return failed(what, theirs.message());
    const Loaded<RenameRecord::Names> mine = RenameRecord::Names::read(context.db, *theirs);
    if (!mine.ok())
        return failed(what, mine.message());
    plan.renames = *mine;
    if (const QString error = batchesOfNewCodes(context.db, context.other, *theirs, plan.renames);
        !error.isEmpty())
        return failed(what, error);
    // A godown row written under a godown's name here is one all the same.
    for (const QString &godown : QSet<QString>(plan.godowns))
        plan.godowns.insert(plan.renames.name(Schema::Ref::Godown, godown).trimmed().toCaseFolded());
    return true;
}
