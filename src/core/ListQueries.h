#pragma once

#include <QList>
#include <QString>

// The statements a paged list makes from the one query it is given: its
// pages, its count and totals, and its rows read from the end. The query is
// one SELECT with its own ORDER BY and no LIMIT, its values bound to its ?
// marks in order; each statement made here binds the same values first.
namespace ListQueries {

// The query without trailing blanks and semicolons, so that a LIMIT can
// follow it and an aggregate can wrap it.
QString bare(const QString &sql);

// The page's limit and offset are named: they follow the query's own values
// however it numbers them (?1 ... or bare ?), and the statement as traced
// with its values written in shows each at its place, which a bare ? after a
// numbered one does not.
inline const QString kPageRows = QStringLiteral(":pageRows");
inline const QString kPageOffset = QStringLiteral(":pageOffset");

// The query read a page at a time: two more values, the rows (`kPageRows`)
// and the offset (`kPageOffset`).
QString page(const QString &sql);

// Where the query's own ORDER BY starts (outside brackets, quotes and
// subqueries), or -1 where it has none, ends in a comment, or a LIMIT follows
// it (the order is then part of what the query gives).
int topLevelOrderAt(const QString &sql);

// The query without its own ORDER BY, for the aggregate: the order changes no
// count and no sum, and a count over an order no index gives would sort
// every row first. The order stays where the aggregate could not do without
// it: one that binds a value, or one a LIMIT follows.
QString withoutOrder(const QString &sql);

// The query with each term of its ORDER BY turned round (ascending to
// descending and back), so its last rows come first; empty where its order
// cannot be found or binds a value.
QString reversedOrder(const QString &sql);

// The count of the query's rows and the totals of `totalColumns`, in one
// statement over the query. Its fields are named by position, so columns of
// the same name, or named through an alias, are totalled alike. A text field
// counts as the number it starts with, as the grids add up their cells.
QString aggregate(const QString &sql, int columns, const QList<int> &totalColumns);

// The totalled fields of every row of the query, without its order (as the
// aggregate reads them): stepped through, a slice at a time, to count the
// rows and add up the totals without holding the program up.
QString counting(const QString &sql, int columns, const QList<int> &totalColumns);

} // namespace ListQueries
