#include "maintenance/merge/MergeMasters.h"

#include "core/DocumentKinds.h"
#include "maintenance/merge/MergePlan.h"
#include "maintenance/merge/MergeRenames.h"
#include "maintenance/merge/MergeValues.h"

#include <QStringList>

namespace {

using namespace MergeValues;

// A character a trimmed text has not at either end: what QChar::isSpace()
// calls a space (the separators, the controls from tab to carriage return
// and the next-line mark), `code` being the SQL of its code point.
QString spaceAt(const QString &code)
{
    return QStringLiteral("(%1 BETWEEN 9 AND 13 OR %1 BETWEEN 8192 AND 8202"
                          " OR %1 IN (32, 133, 160, 5760, 8232, 8233, 8239, 8287, 12288))")
        .arg(code);
}

// The SQL, over a row of the other file, of whether the stage writes a
// value of it otherwise than it stands; empty where every column is written
// as stored.
QString writtenOtherwise(const std::vector<Value> &columns, const std::vector<Value> &keys)
{
    QStringList odd;
    const auto add = [&odd](const Value &value) {
        const QString column = quoted(value.column);
        if (value.written == Written::Number)
            odd << QStringLiteral("typeof(%1) NOT IN ('integer', 'real')").arg(column);
        else if (value.written == Written::Trimmed)
            odd << QStringLiteral("(typeof(%1) = 'text' AND (%2 OR %3))")
                       .arg(column, spaceAt(QStringLiteral("unicode(%1)").arg(column)),
                            spaceAt(QStringLiteral("unicode(substr(%1, -1))").arg(column)));
    };
    for (const Value &value : columns)
        add(value);
    for (const Value &value : keys)
        add(value);
    odd.removeDuplicates();
    return odd.join(QStringLiteral(" OR "));
}

} // namespace

bool MergeMasters::alikeInBoth(Database &mine, Database &theirs, const QString &table,
                               const std::vector<DatabaseMerge::Value> &columns,
                               const std::vector<DatabaseMerge::Value> &keys)
{
    const QString list = columnList(columns, QStringLiteral("%1"), QStringLiteral(", "));
    const QString odd = writtenOtherwise(columns, keys);
    const Rows there = theirs.select(QStringLiteral("SELECT rowsdigest(%1), count(*), %2 FROM %3")
                                         .arg(list, odd.isEmpty() ? QStringLiteral("0")
                                                                  : QStringLiteral("total(%1)").arg(odd),
                                              quoted(table)));
    if (!there.ok() || there.size() != 1 || there.at(0).value(2).toDouble() != 0)
        return false;
    const Rows here = mine.select(
        QStringLiteral("SELECT rowsdigest(%1), count(*), (SELECT count(*) FROM (SELECT DISTINCT %2"
                       " FROM %3)) FROM %3")
            .arg(list, columnList(keys, QStringLiteral("%1"), QStringLiteral(", ")), quoted(table)));
    if (!here.ok() || here.size() != 1)
        return false;
    const qint64 rows = here.at(0).value(1).toLongLong();
    return here.at(0).value(0) == there.at(0).value(0)
        && rows == there.at(0).value(1).toLongLong() && here.at(0).value(2).toLongLong() == rows;
}

// A master stage passes over its rows, all counted equal, where nothing of
// what the walk would do to a row could change it: no rename here reaches
// the table, nothing renumbered names it, no stock comes in to a batch, and
// both files hold its rows alike (MergeMasters::alikeInBoth). The stages of
// documents and of counted rows have passes of their own.
bool DatabaseMerge::mastersAlike(const Stage &stage) const
{
    if (m_plan->tables.contains(stage.table) || stage.heldAlikeOnlyByTheSameFile
        || DocumentKinds::identityTables().contains(stage.table)
        || DocumentKinds::rowIdentityTables().contains(stage.table)
        || stage.pricing != Pricing::None)
        return false;
    if (!m_plan->renames.empty() && MergeRenames(stage.table, stage.columns).reaches())
        return false;
    for (const Stage::Naming &naming : stage.naming) {
        if (naming.item.isEmpty() ? m_plan->documents.contains(naming.family)
                                  : !m_plan->productBatches.isEmpty())
            return false;
    }
    // A batch of both files takes on top of its stock what comes in to it
    // (Plan::addedTo): nothing where nothing comes in to any.
    if (stage.addsUp
        && !(m_plan->batches.isEmpty() && m_plan->madeItems.isEmpty() && m_plan->moved.isEmpty()))
        return false;
    return MergeMasters::alikeInBoth(m_db, m_other, stage.table, stage.columns, stage.keys);
}
