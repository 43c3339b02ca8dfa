#pragma once

#include "maintenance/merge/MergeStage.h"

#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <utility>
#include <vector>

class Database;
class Statement;

// The values of a merge as its planning and its running read, write, find
// and name them.
namespace MergeValues {

using Written = MergeStage::Written;
using Value = MergeStage::Value;

// A column written as stored.
Value stored(const char *column);
// Every column of a table as stored, in the table's order.
std::vector<Value> everyColumnStored(const QString &table);

QString quoted(const QString &column);
// Each value's column put into `pattern`, joined by `separator`.
QString columnList(const std::vector<Value> &values, const QString &pattern,
                   const QString &separator);
// The row's key as the report and a failure show it.
QString keyText(const QVariantList &keys);

// A value of the other file as the stage writes it.
QVariant written(const QVariant &value, Written how);
// A value of the other file read as a number: its leading number, Null and
// a text without one 0.
double numberOf(const QVariant &value);
// The place of `column` among `columns`; -1 when it is none of them.
int positionOf(const std::vector<Value> &columns, const QString &column);

// Whether the prepared look-up `look` gives a row for `values`; a failed
// read (or a look-up that could not be prepared) adds its text to `error`.
// Every look-up of one row the merge asks (a document held or removed
// here, a revision in a file's record, a counted row) goes through it.
bool lookedUp(Statement &look, const QVariantList &values, QString &error);

// A batch as the plan names it: its item code and batch number, trimmed and
// without regard to case.
QString batchKey(const QVariant &item, const QVariant &batch);
// A return's row as one text, its bill's slip (at `slip`) left out: two
// returns of one text on one bill are two returns of the same goods.
QString returnText(const QVariantList &row, int slip);
// A party's name as two files are compared by it.
QString sameText(const QVariant &value);
// A stored day: a time of day, or its absence, does not tell two apart.
QString sameDay(const QVariant &value);
// Two values as one text, and every pair of the first two columns `sql`
// reads in `db` so (none on a failed read, its text in `error`): a record
// read once to be asked of, not looked up a row at a time.
QString pairText(const QVariant &first, const QVariant &second);
std::optional<QSet<QString>> pairsIn(Database &db, const QString &sql, QString *error);
// A numeric key as one text whatever its stored form (5, 5.0, "5").
QString numericKey(const QVariant &value);
// The text before a number's trailing figures, and those figures.
std::pair<QString, qint64> stemAndNumber(const QString &number);

} // namespace MergeValues
