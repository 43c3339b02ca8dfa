/*
 * Compares and looks up documents in database files, one connection at a time. A document is
 * reduced to a single text by one prepared statement per file, and two files hold the same
 * document when their texts under its key are equal. Slips are looked up by walking several
 * queries side by side, whose positions in the list slipAt relies on. The remaining functions
 * settle beforehand which tables, kinds and key types there are to work with.
 */
#include "maintenance/MergeWalk.h"

#include "core/Schema.h"
#include "maintenance/DatabaseMerge.h"

#include <algorithm>

namespace MergeWalk {

// Builds one SELECT giving a document's whole content: fields are joined by char(31), rows by
// char(30) and tables by char(29). Rows holding (5, ' x ') and (2, NULL) become "2", 31, "", 30,
// "5", 31, "x". Sorting the rows makes their stored order irrelevant. Every sub-select uses ?1, so
// one bound key serves all the tables.
DocumentText::DocumentText(Database &db, const std::vector<DocumentKinds::Table> &tables)
{
    const QStringList priced{QStringLiteral("Rate"), QStringLiteral("Discount"),
                             QStringLiteral("TotalDis")};
    QStringList texts;
    for (const DocumentKinds::Table &table : tables) {
        const auto stage = std::find_if(
            DatabaseMerge::stages().begin(), DatabaseMerge::stages().end(),
            [&table](const DatabaseMerge::Stage &s) { return s.table == table.name; });
        // In a table whose stage has a pricing, a difference in these three columns alone does not
        // make two documents differ. The key column is left out of every table's text.
        const bool pricedByStage = stage != DatabaseMerge::stages().end()
            && stage->pricing != DatabaseMerge::Pricing::None;
        QStringList values;
        if (const Schema::Table *found = Schema::findTable(table.name)) {
            for (const Schema::Column &column : found->columns) {
                const QString name = QLatin1String(column.name);
                if (name.compare(table.key, Qt::CaseInsensitive) == 0
                    || (pricedByStage && priced.contains(name, Qt::CaseInsensitive)))
                    continue;
                // One NULL would turn the whole joined row into NULL, and group_concat would then
                // skip it; so NULL and blanks both read as empty text.
                values << QStringLiteral("ifnull(trim(%1), '')").arg(Schema::quoteName(name));
            }
        }
        // The outer ifnull does the same for a table with no rows of the document, which would
        // otherwise make the text of all the tables NULL.
        texts << QStringLiteral("ifnull((SELECT group_concat(r, char(30)) FROM (SELECT %1 AS r"
                                " FROM %2 WHERE %3 = ?1 ORDER BY r)), '')")
                     .arg(values.join(QStringLiteral(" || char(31) || ")),
                          Schema::quoteName(table.name), Schema::quoteName(table.key));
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
        // Stays false when the schema has no such header table or its key is not an integer
        // column.
        bool numeric = false;
        if (const Schema::Table *header = Schema::findTable(kind.header().name)) {
            for (const Schema::Column &column : header->columns) {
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
        // A table whose count fails is kept, so that a read error is not taken for an absent
        // table.
        if (!found.ok() || found.toLongLong() > 0)
            held.push_back(table);
    }
    return held;
}

std::optional<bool> sameRows(DocumentText &mine, DocumentText &theirs, const QVariant &key,
                             QString *error)
{
    // Both sides are read before either is tested, so the error can carry the texts of both. No
    // value means the comparison could not be made, which differs from false.
    const std::optional<QString> here = mine.of(key);
    const std::optional<QString> there = theirs.of(key);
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
            if (info.text(1).compare(column, Qt::CaseInsensitive) == 0)
                whole = info.text(2).contains(QLatin1String("INT"), Qt::CaseInsensitive);
        }
        if (!whole)
            return false;
    }
    return true;
}

QStringList slipQueries(bool returns)
{
    // The order is fixed, as slipAt asks for these by index: slip, bill, lines, returns. Sorting
    // by rowid within a slip number gives duplicates a steady order; where only presence counts,
    // DISTINCT leaves one row.
    QStringList queries{
        QStringLiteral("SELECT IssueSlipNo, CName, IDate FROM IssueSlips ORDER BY IssueSlipNo, rowid"),
        QStringLiteral("SELECT IssueSlipNo, BillType, BillNo FROM Sales ORDER BY IssueSlipNo, rowid"),
        QStringLiteral("SELECT DISTINCT IssueSlipNo FROM SaleItems ORDER BY IssueSlipNo")};
    if (returns)
        queries << QStringLiteral("SELECT DISTINCT IssueSlipNo FROM Cust_Replacement ORDER BY IssueSlipNo");
    return queries;
}

// Each part is looked up on its own, so a bill or lines whose slip row is absent still show.
SlipHeld slipAt(KeyWalk &walk, qint64 slip)
{
    SlipHeld held;
    if (walk.at(0, slip)) {
        held.slip = true;
        held.party = walk.row(0).value(1);
        held.day = walk.row(0).value(2);
    }
    if (walk.at(1, slip)) {
        held.bill = true;
        held.billType = walk.row(1).text(1);
        held.billNo = walk.row(1).text(2);
    }
    held.lines = walk.at(2, slip);
    // The count is tested first, since a walk made without the returns query has no index 3; such
    // a walk reports no returns.
    held.returns = walk.tables() > 3 && walk.at(3, slip);
    return held;
}

} // namespace MergeWalk
