#pragma once

#include "widgets/PagedList.h"

#include <QString>
#include <QTest>

// Reading and picking the rows of a window's PagedList in window tests, as
// WindowProbe does for a grid.

// The rows of the list, a totals row aside.
inline int listRows(PagedList *list)
{
    return list->list()->dataRowCount();
}

// What a cell shows as the model gives it.
inline QString cellText(PagedList *list, int row, int column)
{
    return list->model()->index(row, column).data().toString();
}

inline QString captionOf(PagedList *list, int column)
{
    return list->model()->headerData(column, Qt::Horizontal).toString();
}

// The first row whose cell in `column` reads `value`, or -1.
inline int rowOf(PagedList *list, int column, const QString &value)
{
    for (int r = 0; r < listRows(list); ++r) {
        if (cellText(list, r, column) == value)
            return r;
    }
    return -1;
}

// A mouse click on the row, in its first column that shows.
inline void clickRow(PagedList *list, int row)
{
    int column = 0;
    while (list->isColumnHidden(column))
        ++column;
    const QModelIndex cell = list->model()->index(row, column);
    list->scrollTo(cell);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
}
