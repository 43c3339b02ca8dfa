#pragma once

#include "core/Database.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The stock analysis: the items sold or purchased most or least in a
// period, the items with the most stock, or the items whose stock is zero or
// below, ranked and cut after the first n rows (with every row that ties
// with the n-th), written into a table of the connection keyed by place.
// What a period bought and sold is read per item and unit from the sums the
// file keeps by item and year of the books and by month, and from the lines
// of the days at either end (most of a year read as the year less the rest
// of it, a long period as the whole history less what lies outside it, every
// year there has been as the sums kept over the whole history), by a
// statement for purchases and one for sales that neither group nor sort
// them; the program reads the items in one pass over ItemInfo, adds the
// rows up by item and unit as they are read, ranks the items and writes
// only the rows listed. The list's pages read that table by
// its key, so the ranking is worked out once a search however the list is
// paged, printed or exported; nothing of the shop's file is written.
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

    struct Query
    {
        QString sql;
        QVariantList values;
    };

    // The search as a report's run: a Top that is not a whole number above 0
    // is refused with "Please Enter Valid Top Value!"; otherwise the work
    // fills the ranking (fill) and the query lists it: an empty row number,
    // the category, the code, the description, purchased, sold and the
    // item's stock.
    ReportRun run(Criterion criterion, const QString &top, const QDate &from, const QDate &to);
    // The ranking written anew, cut after the first `top` rows and those
    // tying with the last of them, in one transaction.
    ActionResult fill(Criterion criterion, const QDate &from, const QDate &to, int top);
    // The Top as a row count; 0 when it is none.
    static int topOf(const QString &text);

    static QStringList captions();
    static QList<int> widths();

private:
    Database &m_db;
    QString m_businessMode;
};
