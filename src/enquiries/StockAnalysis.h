#pragma once

#include "core/Database.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The stock analysis: the items sold or purchased most or least in a
// period, the items with the most stock, or the items whose stock is zero or
// below, ranked and cut after the first n rows (with every row that ties
// with the n-th). Each search rewrites the work table StockPosition with
// what was bought and sold per item and unit, then ranks it joined to the
// items.
class StockAnalysis
{
public:
    enum class Criterion { TopSale, TopPurchase, LeastSale, LeastPurchase, NegativeStock, TopStock };

    StockAnalysis(Database &db, QString businessMode)
        : m_db(db), m_businessMode(std::move(businessMode))
    {
    }

    // The criteria as the window lists them, in the order of Criterion.
    static QStringList criteria();
    // "Negative Stock" uses neither the period nor the Top.
    static bool usesPeriod(Criterion criterion) { return criterion != Criterion::NegativeStock; }

    // The search as a report's run: a Top that is not a whole number above 0
    // is refused with "Please Enter Valid Top Value!" before anything is
    // gathered; otherwise the work refills StockPosition and the query ranks
    // it: an empty row number, the category, the code, the description,
    // purchased, sold and the item's stock.
    ReportRun run(Criterion criterion, const QString &top, const QDate &from, const QDate &to);
    // The refill alone, in one Save.
    ActionResult gather(Criterion criterion, const QDate &from, const QDate &to);
    // The ranking of what StockPosition holds: the query and its values.
    static QString rankingSql(Criterion criterion);
    static QVariantList rankingValues(int top) { return {top - 1}; }
    // The Top as a row count; 0 when it is none.
    static int topOf(const QString &text);

    static QStringList captions();
    static QList<int> widths();

private:
    Database &m_db;
    QString m_businessMode;
};
