#pragma once

#include "core/Database.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The stock analysis: the items sold or purchased most or least in a
// period, the items with the most stock, or the items whose stock is zero or
// below, ranked and cut after the first n rows (with every row that ties
// with the n-th). One query ranks what was bought and sold per item and unit
// joined to the items, from the sums the file keeps by item and year of the
// books and by month and from the lines of the days at either end; a period
// of whole years reads a few rows an item, item by item. A page of the list
// reads the ranking alone, and nothing is written.
class StockAnalysis
{
public:
    enum class Criterion { TopSale, TopPurchase, LeastSale, LeastPurchase, NegativeStock, TopStock };

    explicit StockAnalysis(QString businessMode) : m_businessMode(std::move(businessMode)) {}

    // The criteria as the window lists them, in the order of Criterion.
    static QStringList criteria();
    // "Negative Stock" uses neither the period nor the Top.
    static bool usesPeriod(Criterion criterion) { return criterion != Criterion::NegativeStock; }

    struct Query
    {
        QString sql;
        QVariantList values;
    };

    // The search as a report's run without a work: a Top that is not a whole
    // number above 0 is refused with "Please Enter Valid Top Value!";
    // otherwise the ranking's query.
    ReportRun run(Criterion criterion, const QString &top, const QDate &from, const QDate &to);
    // The ranking of the first `top` rows (and those tying with the last) as
    // one query: an empty row number, the category, the code, the
    // description, purchased, sold and the item's stock.
    Query ranking(Criterion criterion, const QDate &from, const QDate &to, int top) const;
    // The Top as a row count; 0 when it is none.
    static int topOf(const QString &text);

    static QStringList captions();
    static QList<int> widths();

private:
    QString m_businessMode;
};
