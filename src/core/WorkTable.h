#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/Database.h"

// A work table that a report fills: emptied and written again inside the
// caller's Save, so a report that fails half-way leaves the rows of the last
// one that succeeded, and a cancel rolls back with the save. Rows worked out
// in C++ go in through one prepared insert; rows the database can work out
// itself go in through one bound INSERT ... SELECT.
//
//     Save save(db, "The back-log could not be filled.");
//     WorkTable backLog(save, "BackLog", {"PONo", "Category", ...});
//     for (...)
//         if (!backLog.add({...}))
//             return save.failed();
//     return save.commit();
class WorkTable
{
public:
    // Empties `table`; a failure is held by the save, and every add after it
    // does nothing and gives false.
    WorkTable(Save &save, const QString &table, const QStringList &columns);
    WorkTable(const WorkTable &) = delete;
    WorkTable &operator=(const WorkTable &) = delete;

    // One row, its values in the order of the columns.
    bool add(const QVariantList &values);
    // The rows of `select` (its fields in the order of the columns, its
    // values bound), in one statement.
    bool addSelected(const QString &select, const QVariantList &values = {});

    // Rows written so far.
    qint64 rows() const { return m_rows; }

private:
    Save &m_save;
    QString m_table;
    QString m_columns;
    Statement m_insert;
    qint64 m_rows = 0;
};
