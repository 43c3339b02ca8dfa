#pragma once

#include <QList>

class QTableView;

// How the lists of the accounts windows show two kinds of column that no
// query gives as such: a row's number in the list, and a place (a state, a
// city) shown once for the rows of one block. Both work on the rows in view
// only, so a long list costs nothing more.
namespace ListColumns {

// Column `column` shows each row's number, counting from 1, in place of the
// value the query leaves there.
void numberRows(QTableView *list, int column);

// In each of `columns` a cell that reads as the cell above it shows empty,
// so neighbouring rows of one state, or of one city, read as one block. The
// top row in view always shows its value.
void showRepeatsOnce(QTableView *list, const QList<int> &columns);

} // namespace ListColumns
