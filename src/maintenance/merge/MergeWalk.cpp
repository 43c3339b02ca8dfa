/*
 * Compares documents of two files as text made by SQLite itself, and reads the issue slips of a
 * file in key order. rowText gives the expression for one row, DocumentText joins such rows over a
 * document's tables into one prepared query, and sameRows asks that query of both files for one
 * key. For slips, slipQueries gives the ordered reads, keyRange the two bounds its ranged form
 * takes, and slipAt gathers what the walk holds at one slip. The table indexes in slipAt follow
 * the order of slipQueries, so the two must change together.
 */
#include "maintenance/merge/MergeWalk.h"

#include "core/Schema.h"
#include "maintenance/merge/MergeStage.h"

#include <algorithm>

namespace MergeWalk {

QString rowText(const DocumentKinds::Table &table)
{
    const QStringList priced{QStringLiteral("Rate"), QStringLiteral("Discount"),
                             QStringLiteral("TotalDis")};
    const auto stage = std::find_if(
        MergeStage::all().begin(), MergeStage::all().end(),
        [&table](const DatabaseMerge::Stage &s) { return s.table == table.name; });
    // Where the table's stage has a pricing of its own, the priced columns are left out, so two
    // documents that differ only in them still count as the same.
    const bool pricedByStage = stage != MergeStage::all().end()
        && stage->pricing != DatabaseMerge::Pricing::None;
    QStringList values;
    if (const Schema::Table *found = Schema::findTable(table.name)) {
        for (const Schema::Column &column : found->columns) {
            const QString name = QLatin1String(column.name);
            // What a document says, not the identity it is known by.
            if (name.compare(table.key, Qt::CaseInsensitive) == 0
                || name == Schema::documentIdentity() || name == Schema::documentRevision()
                || (pricedByStage && priced.contains(name, Qt::CaseInsensitive)))
                continue;
            // In SQL, joining with Null gives Null, so without ifnull one empty column would blank
            // the whole row. Null and an empty text therefore read alike.
            values << QStringLiteral("ifnull(trim(%1), '')").arg(Schema::quoteName(name));
        }
    }
    return values.isEmpty() ? QStringLiteral("''") : values.join(QStringLiteral(" || char(31) || "));
}

DocumentText::DocumentText(Database &db, const std::vector<DocumentKinds::Table> &tables)
{
    QStringList texts;
    for (const DocumentKinds::Table &table : tables) {
        // Rows are sorted by their text, so the order they were stored in does not matter, while a
        // row held twice still counts twice. The separators differ by level (31 between columns,
        // 30 between rows, 29 between tables), so a value cannot pass for its neighbour's.
        // group_concat over no rows is Null, hence the outer ifnull. Both files must be given the
        // same tables in the same order for their texts to be comparable.
        texts << QStringLiteral("ifnull((SELECT group_concat(r, char(30)) FROM (SELECT %1 AS r"
                                " FROM %2 WHERE %3 = ?1 ORDER BY r)), '')")
                     .arg(rowText(table), Schema::quoteName(table.name),
                          Schema::quoteName(table.key));
    }
    m_text = db.prepare(QStringLiteral("SELECT ")
                        + texts.join(QStringLiteral(" || char(29) || ")));
}

std::vector<Family> families()
{
    std::vector<Family> all;
    for (const DocumentKinds::Kind &kind : DocumentKinds::kinds()) {
        if (!kind.merged() || kind.slips || kind.posting.returnsOfBill)
            continue;
        bool numeric = false;
        if (const Schema::Table *header = Schema::findTable(kind.header().name)) {
            for (const Schema::Column &column : header->columns) {
                // Whether keys are numeric is taken from the type the schema declares for the
                // header's key, not from the values a file holds; a header the schema lacks stays
                // non-numeric.
                if (kind.header().key.compare(QLatin1String(column.name), Qt::CaseInsensitive) == 0)
                    numeric = column.type == Schema::Type::Integer;
            }
        }
        all.push_back({&kind, numeric});
    }
    return all;
}

std::vector<DocumentKinds::Table> heldBy(Database &db, const std::vector<DocumentKinds::Table> &tables)
{
    std::vector<DocumentKinds::Table> held;
    for (const DocumentKinds::Table &table : tables) {
        const Scalar found = db.scalar(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"
                           " COLLATE NOCASE"),
            {table.name});
        // A table whose check failed is kept: taken for absent, its rows would drop out of the
        // comparison unnoticed.
        if (!found.ok() || found.toLongLong() > 0)
            held.push_back(table);
    }
    return held;
}

std::optional<bool> sameRows(DocumentText &mine, DocumentText &theirs, const QVariant &key,
                             QString *error)
{
    const std::optional<QString> here = mine.of(key);
    const std::optional<QString> there = theirs.of(key);
    // No answer is not the same as "different": the caller gets none, with the errors of both
    // sides joined.
    if (!here || !there) {
        *error = mine.error() + theirs.error();
        return std::nullopt;
    }
    return *here == *there;
}

bool wholeNumberKeys(Database &db, const std::vector<std::pair<QString, QString>> &columns)
{
    for (const auto &[table, column] : columns) {
        Statement info = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(Schema::quoteName(table)));
        bool whole = false;
        while (info.next()) {
            // Columns 1 and 2 of table_info are the name and the declared type, and SQLite gives
            // integer affinity to a type with INT in it. A table or column the file lacks yields
            // no match, so the answer is false.
            if (info.text(1).compare(column, Qt::CaseInsensitive) == 0)
                whole = info.text(2).contains(QLatin1String("INT"), Qt::CaseInsensitive);
        }
        if (!whole)
            return false;
    }
    return true;
}

QStringList slipQueries(bool mine)
{
    const DocumentKinds::Kind &bill = DocumentKinds::of(DocumentKinds::Id::RetailBill);
    const auto textOf = [&bill](const char *table) {
        for (const DocumentKinds::Table &held : bill.tables) {
            if (held.name == QLatin1String(table))
                return rowText(held);
        }
        // An empty literal keeps the column count, so the positions slipAt reads by stay right.
        return QStringLiteral("''");
    };
    // Only this file's queries carry the range, so only they take the two bounds; the other file's
    // are read whole.
    const QString range = mine ? QStringLiteral(" WHERE IssueSlipNo BETWEEN ?1 AND ?2") : QString();
    QStringList queries{
        QStringLiteral("SELECT IssueSlipNo, CName, IDate, %1 FROM IssueSlips%2"
                       " ORDER BY IssueSlipNo, rowid")
            .arg(textOf("IssueSlips"), range),
        QStringLiteral("SELECT IssueSlipNo, BillType, BillNo, %1 FROM Sales%2"
                       " ORDER BY IssueSlipNo, rowid")
            .arg(textOf("Sales"), range),
        QStringLiteral("SELECT IssueSlipNo, %1 FROM SaleItems%2 ORDER BY IssueSlipNo")
            .arg(textOf("SaleItems"), range)};
    // Returns are asked of this file alone, as a fourth query, and DISTINCT leaves one row a slip.
    if (mine)
        queries << QStringLiteral("SELECT DISTINCT IssueSlipNo FROM Cust_Replacement%1"
                                  " ORDER BY IssueSlipNo")
                       .arg(range);
    return queries;
}

std::optional<QVariantList> keyRange(Database &db,
                                     const std::vector<std::pair<QString, QString>> &columns)
{
    QStringList ends;
    // The bounds on each column leave out Null and, in an integer column, text that is not a
    // number, which SQLite sorts after every number and which max would otherwise pick.
    for (const auto &[table, column] : columns)
        ends << QStringLiteral("SELECT min(%1) AS low, max(%1) AS high FROM %2"
                               " WHERE %1 BETWEEN -9223372036854775807 AND 9223372036854775807")
                    .arg(Schema::quoteName(column), Schema::quoteName(table));
    // Tables holding 3 to 40 and 12 to 55 give 3 and 55; an empty table gives Null, which min and
    // max pass over. With no keys at all the range is 1 to 0, which BETWEEN matches to nothing.
    const Loaded<Rows> read = db.read(QString(), QStringLiteral("SELECT ifnull(min(low), 1),"
                                                               " ifnull(max(high), 0) FROM (%1)")
                                                    .arg(ends.join(QStringLiteral(" UNION ALL "))));
    if (!read.ok() || read->isEmpty())
        return std::nullopt;
    return QVariantList{read->first().value(0), read->first().value(1)};
}

std::vector<std::pair<QString, QString>> slipColumns()
{
    std::vector<std::pair<QString, QString>> columns;
    for (const char *table : {"IssueSlips", "Sales", "SaleItems", "Cust_Replacement"})
        columns.push_back({QLatin1String(table), QStringLiteral("IssueSlipNo")});
    return columns;
}

SlipHeld slipAt(KeyWalk &walk, qint64 slip)
{
    SlipHeld held;
    if (walk.at(0, slip)) {
        held.slip = true;
        // Places 1 and 2 are CName and IDate here, and BillType and BillNo in the next table, as
        // slipQueries selects them after the slip number.
        held.party = walk.row(0).value(1);
        held.day = walk.row(0).value(2);
    }
    if (walk.at(1, slip)) {
        held.bill = true;
        held.billType = walk.row(1).text(1);
        held.billNo = walk.row(1).text(2);
    }
    held.lines = walk.at(2, slip);
    // A walk over the other file's three queries has no table 3, so the count is tested first and
    // the slip reads as having no returns.
    held.returns = walk.tables() > 3 && walk.at(3, slip);
    return held;
}

} // namespace MergeWalk
