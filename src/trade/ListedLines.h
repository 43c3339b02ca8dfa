#pragma once

#include "core/Numbers.h"

#include <QList>
#include <QStringList>

#include <initializer_list>
#include <vector>

// Figures of a grid's totals row from `column` on, one a column: each the
// total of its column over the lines read (AmountRules::columnTotal), never
// of the grid's cells.
struct TotalsAt
{
    int column = 0;
    QList<double> figures;
};

// Lines as their grid lists them: the lines read, the cells of their rows
// (numbered from 1) and, beside them, the figures of the totals row.
template<typename Line>
struct ListedLines
{
    std::vector<Line> lines;
    QList<QStringList> cells;
    QList<TotalsAt> totals;
};

// The rows of `lines` as a grid lists them: each numbered from 1, then the
// cells `cellsOf` gives its line.
template<typename Lines, typename CellsOf>
QList<QStringList> numberedRows(const Lines &lines, CellsOf cellsOf)
{
    QList<QStringList> rows;
    rows.reserve(qsizetype(lines.size()));
    int serial = 0;
    for (const auto &line : lines)
        rows << (QStringList{QString::number(++serial)} + cellsOf(line));
    return rows;
}

// Figures as a grid's cells show them (Numbers::numberText).
inline QStringList figureCells(std::initializer_list<double> figures)
{
    QStringList cells;
    for (double figure : figures)
        cells << Numbers::numberText(figure);
    return cells;
}
