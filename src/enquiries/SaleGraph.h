#pragma once

#include "core/Database.h"
#include "core/Loaded.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// Purchases set against sales, day by day or month by month, from the
// account details' 'PURCHASE' rows (their Debit) and 'SALE' rows (their
// Credit): as a grid of values with a totals row, or as the points of a
// chart.
class SaleGraph
{
public:
    enum class By { Day, Month };

    explicit SaleGraph(Database &db) : m_db(db) {}

    // The days a period covers: day by day From to To; month by month the
    // first day of From's month to the last day of To's month.
    struct Period
    {
        QDate from;
        QDate to;
    };
    static Period period(By by, const QDate &from, const QDate &to);

    // The value grid's query: an empty serial number, the day
    // ("01-Apr-2026") or the month ("4-2026"), the purchases and the sales,
    // in date order.
    struct Query
    {
        QString sql;
        QVariantList values;
    };
    static Query grid(By by, const Period &period);
    // The value grid as a report's run (its query alone).
    static ReportRun values(By by, const Period &period);
    static QStringList gridCaptions();
    static QList<int> gridWidths();

    // One point of the chart: its label ("01-Apr-2026", or "Apr-2026" by
    // month), the purchases and the sales.
    struct Point
    {
        QString label;
        double purchase = 0;
        double sale = 0;
    };
    Loaded<QList<Point>> points(By by, const Period &period);

    // The period caption of the last graph: gDate's first row as
    // "01-Apr-2026 To 30-Apr-2026"; empty when the table has no row or a
    // date is empty.
    Loaded<QString> storedPeriodCaption();

    // The kinds of chart the type list offers.
    enum class Chart { Bar, Line, Area, Step, Combination, Pie };
    // A chart type: its kind, whether it is drawn with depth, and the number
    // the chart type list gives it (3D Bar 0, 2D Bar 1, 3D Line 2, 2D Line 3,
    // 3D Area 4, 2D Area 5, 3D Step 6, 2D Step 7, 3D Combination 8,
    // 2D Combination 9, 2D Pie 14).
    struct ChartType
    {
        Chart chart = Chart::Bar;
        bool depth = false;
        int number = 1;

        bool operator==(const ChartType &) const = default;
    };
    // The type "Show &Chart" draws: 2D Bar.
    static ChartType firstChartType() { return {Chart::Bar, false, 1}; }
    // The type a typed or chosen text names ("2D Bar", "3D Line", ... and
    // the typed "2D Pie"); none for any other text.
    static std::optional<ChartType> chartTypeOf(const QString &text);
    static QStringList chartTypes();

private:
    Database &m_db;
};
