/*
 * Tells whether one row of the other file is already here, by its identity first and by its values
 * where that settles nothing. The constructor prepares a look-up for each way, and held() binds a
 * row's values to them by position, so rows must be read with the same column list the constructor
 * was given. A failed look-up leaves its text in m_error, after which isValid() is false.
 */
#include "maintenance/merge/MergeCountedRows.h"

#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "maintenance/merge/MergeValues.h"

namespace {

using namespace MergeValues;

} // namespace

std::vector<MergeStage::Value> MergeCountedRows::columnsOf(const QString &table,
                                                              bool identified)
{
    std::vector<Value> columns = everyColumnStored(table);
    if (!identified) {
        std::erase_if(columns, [](const Value &value) {
            return value.column.compare(Schema::documentIdentity(), Qt::CaseInsensitive) == 0;
        });
    }
    return columns;
}

MergeCountedRows::MergeCountedRows(Database &db, const QString &table,
                                   const std::vector<MergeStage::Value> &columns,
                                   bool sameFile)
    : m_sameFile(sameFile)
{
    const QString identity = Schema::documentIdentity();
    QStringList alike;
    // With columns (identity, A, B), m_identity becomes 0 and m_said {1, 2}; without an identity
    // column m_identity stays -1.
    for (int c = 0; c < int(columns.size()); ++c) {
        if (columns[size_t(c)].column.compare(identity, Qt::CaseInsensitive) == 0) {
            m_identity = c;
            continue;
        }
        m_said.push_back(c);
        // IS matches NULL with NULL, where = would never find a row with an empty column.
        alike << QStringLiteral("%1 IS ?").arg(quoted(columns[size_t(c)].column));
    }
    // ?1 stands in both halves, so one bound identity asks for rows held and rows removed alike.
    m_byIdentity = db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1 UNION ALL"
                                             " SELECT 1 FROM %3 WHERE %2 = ?1 LIMIT 1")
                                  .arg(quoted(table), identity, DocumentKinds::removedTable()));
    m_alike = db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                             .arg(quoted(table), alike.join(QStringLiteral(" AND "))));
    m_error = m_byIdentity.error() + m_alike.error();
    if (m_error.isEmpty() && (!m_byIdentity.isValid() || !m_alike.isValid()))
        m_error = QStringLiteral("the look-up of %1 could not be prepared").arg(table);
}

bool MergeCountedRows::alikeInBoth(Database &mine, Database &theirs, const QString &table,
                                   const std::vector<MergeStage::Value> &columns)
{
    const QString sql = QStringLiteral("SELECT rowsdigest(%1) FROM %2")
                            .arg(columnList(columns, QStringLiteral("%1"), QStringLiteral(", ")),
                                 quoted(table));
    const Scalar here = mine.scalar(sql);
    const Scalar there = theirs.scalar(sql);
    return here.ok() && there.ok() && here.value() == there.value();
}

std::optional<bool> MergeCountedRows::held(const QVariantList &values, const QVariant &derived)
{
    if (m_allHeld)
        return true;
    QString error;
    QString identity = m_identity < 0 ? QString() : values.value(m_identity).toString();
    // A stored identity goes before the derived one, which serves only where the row's own is
    // null, empty or not among the columns.
    if (identity.isEmpty())
        identity = derived.toString();
    if (!identity.isEmpty() && !DocumentKinds::identityFromContent(identity)) {
        const bool here = lookedUp(m_byIdentity, {identity}, error);
        if (!error.isEmpty()) {
            m_error = error;
            return std::nullopt;
        }
        // An identity found settles it, as does a miss on one not derived; only a derived one not
        // found goes on to the values.
        if (here || !DocumentKinds::identityDerived(identity))
            return here;
    }
    if (!m_sameFile)
        return false;
    QVariantList said;
    for (const int c : m_said)
        said << values.value(c);
    // This asks only for existence: two equal rows there are both held by a single one here.
    const bool alike = lookedUp(m_alike, said, error);
    if (!error.isEmpty()) {
        m_error = error;
        return std::nullopt;
    }
    return alike;
}
