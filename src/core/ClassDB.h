#pragma once

#include "core/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The database look-ups and list data that the windows share, and only the
// windows: it tells its failures in message boxes itself, so a rule class
// reads through Database and hands its failures back instead. The widget side
// (widgets/ClassDBWidgets.h) puts the lists into combo boxes and list
// views.
//
// Every value reaches a statement as a bound parameter: `values` holds one
// value for each ? of `sql`, in order. A table or column name handed in is
// checked against the schema before it is put into a statement. Each call runs
// the statement it is given and keeps nothing for the next call.
//
// Failures: the list fillers, DataIsExistByQuery and getDataByQry show the
// database's description in a box with the program's title (through
// Messages) and give an empty result; getMaximumNo hands its failure to the
// caller.
class ClassDB
{
public:
    explicit ClassDB(Database &db) : m_db(db) {}

    // Each non-empty value of `column` in `table` once, in ascending order
    // (empty texts and Nulls are left out). nullopt, after the failure box,
    // when the names are not in the schema or the statement fails.
    std::optional<QStringList> DistinctRecord(const QString &column, const QString &table);

    // The field at `fieldIndex` (0 = the first) of every row of `sql`; `sql`
    // may also be the name of a table, whose rows are then listed. A Null
    // field is left out; a `fieldIndex` beyond the fields gives an empty list.
    // nullopt for a blank statement (no box) and for a failure (after the
    // box): the caller then leaves its combo box untouched.
    std::optional<QStringList> addAnyCategoryInCombo(int fieldIndex, const QString &sql,
                                                     const QVariantList &values = {});

    // Whether `sql` finds at least one row. A statement that returns no set of
    // rows (an action statement) is run as a save of its own and answers true.
    // A failing or blank statement answers false; a failing one shows its box
    // first.
    bool DataIsExistByQuery(const QString &sql, const QVariantList &values = {});

    // The next number of a numbered table: the number at the start of the
    // text of max(`column`) plus 1, rounded half to even; 1 when the table is
    // empty, the maximum is Null, or its text does not start with a number.
    // A text column is compared as text, so of "9" and "10" the maximum is
    // "9". Fails when the names are not in the schema or the statement
    // fails; no box is shown.
    Loaded<qint64> getMaximumNo(const QString &column, const QString &table);

    // The rows of `sql` for a list view. nullopt for a blank statement (no
    // box) and for a failure (after the box).
    std::optional<Rows> ShowInAListView(const QString &sql, const QVariantList &values = {});

    // The text of the first field of the first row of `sql`; "" when there is
    // no row, the field is Null or it holds the text "Null". A failure shows
    // the description, a line break and the statement, and gives "".
    QString getDataByQry(const QString &sql, const QVariantList &values = {});

    // A field as the lists show it: numbers without fixed decimals ("12.5"),
    // texts as stored, Null as the empty text.
    static QString valueText(const QVariant &value);

private:
    // A table and one of its columns as a statement names them.
    struct QuotedNames
    {
        QString table;
        QString column;
    };
    // The schema's own spelling of `table` and `column`, quoted; a failure
    // when either is not in the schema.
    static Loaded<QuotedNames> checkNames(const QString &column, const QString &table);

    Database &m_db;
};
