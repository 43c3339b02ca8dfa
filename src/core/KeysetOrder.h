#pragma once

#include <QList>
#include <QString>

// How a list whose order is an index reads on after a row it has read,
// rather than skipping every row before by OFFSET (a ledger of years, read
// by date and rowid, whose fields its rows carry). `sql` is the list's
// query with one more condition, keeping only the rows after a given one,
// in the same order; its values are the list's, followed by the fields
// `columns` of that row (a column may be named twice where the condition
// asks for its value twice).
struct KeysetOrder
{
    QString sql;
    QList<int> columns;
};
