/*
 * Empties a work table and fills it again through the caller's save, by single rows or by a whole
 * select. The constructor quotes the names once and prepares the row insert; both inserts use the
 * same column list, so values and select fields must follow that order. A failure goes to the
 * save, whose state both adding methods ask first.
 */
#include "core/WorkTable.h"

#include "core/Schema.h"

namespace {

QString columnList(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted << Schema::quoteName(column);
    return quoted.join(QStringLiteral(", "));
}

} // namespace

WorkTable::WorkTable(Save &save, const QString &table, const QStringList &columns)
    : m_save(save), m_table(Schema::quoteName(table)), m_columns(columnList(columns))
{
    if (!m_save.exec(QStringLiteral("DELETE FROM %1").arg(m_table)))
        return;
    QStringList marks;
    // One mark for a column: three columns give `?, ?, ?`.
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    m_insert = m_save.db().prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(m_table, m_columns, marks.join(QStringLiteral(", "))));
    if (!m_insert.isValid())
        m_save.fail();
}

bool WorkTable::add(const QVariantList &values)
{
    if (!m_save.ok())
        return false;
    m_insert.reset();
    m_insert.bindAll(values);
    if (!m_insert.exec())
        return m_save.fail(m_insert.error());
    ++m_rows;
    return true;
}

bool WorkTable::addSelected(const QString &select, const QVariantList &values)
{
    if (!m_save.ok()
        || !m_save.exec(QStringLiteral("INSERT INTO %1 (%2) ").arg(m_table, m_columns) + select,
                        values))
        return false;
    m_rows += m_save.changes();
    return true;
}
