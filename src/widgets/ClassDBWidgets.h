#pragma once

#include "core/Database.h"

#include <QString>
#include <QVariantList>

class QComboBox;
class QTreeWidget;
class QWidget;

// ClassDB's lists put into the windows' combo boxes and list views. Values
// reach the statements as bound parameters (`values`, one for each ?); a
// failure shows the database's description in a box with the program's
// title. See core/ClassDB.h for the rules of each list.
namespace ClassDBWidgets {

// Fills the list of `combo` with each non-empty value of `column` of `table`
// once, in ascending order. The list is emptied first, so after a failure it
// is empty.
void DistinctRecord(Database &db, const QString &column, const QString &table, QComboBox *combo);

// Empties the text and the list of `combo` and fills the list with the field
// at `fieldIndex` of each row of `sql` (or of a table named by `sql`). A blank
// statement or a failing one leaves the combo box as it was.
void addAnyCategoryInCombo(Database &db, int fieldIndex, const QString &sql, QComboBox *combo,
                           const QVariantList &values = {});

// Empties `list` and fills it from `sql`: one item per row, its first column
// the running number from 1, then the fields in order in the columns that
// follow (fields beyond the list's columns are not shown; a Null is an empty
// cell). A column is right-aligned when the last row's field in it is a
// number or a text that reads as one, left-aligned otherwise. A blank
// statement leaves the list empty; a failing one shows its box and leaves the
// list as it was.
void ShowInAListView(Database &db, const QString &sql, QTreeWidget *list,
                     const QVariantList &values = {});
// The same from rows the window has already read; rows whose read failed
// leave the list as it was.
void ShowInAListView(const Rows &rows, QTreeWidget *list);

} // namespace ClassDBWidgets
