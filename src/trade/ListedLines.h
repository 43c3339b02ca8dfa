#pragma once

#include <QList>
#include <QStringList>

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
