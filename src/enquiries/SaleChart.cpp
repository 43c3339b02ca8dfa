/*
 * Charts purchases against sales on one of two stacked pages, a Qt Charts view or a DepthChart.
 * setPoints() only stores the points, and draw() then picks the page by the type's depth flag,
 * fills it and brings it to the front. Flat charts are rebuilt from nothing by drawFlat(), which
 * places point i at x = i so that bars, lines and category labels line up. New points therefore
 * need a draw() after them to be seen.
 */
#include "enquiries/SaleChart.h"

#include "enquiries/DepthChart.h"

#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPieSeries>
#include <QStackedLayout>
#include <QValueAxis>

namespace {

const QColor kPurchase(255, 0, 0);
const QColor kSale(0, 153, 0);
// The last count with figures over the bars: twelve months get them, a month of 30 days does not.
constexpr int kLabelledPoints = 16;
const QString kPurchaseName = QStringLiteral("Purchase");
const QString kSaleName = QStringLiteral("Sale");

QFont chartFont(const QString &family, qreal points, bool bold)
{
    QFont made(family);
    made.setPointSizeF(points);
    made.setBold(bold);
    return made;
}

// A line through the points, or the steps between them: each value held up
// to the next category.
QLineSeries *lineOf(const QString &name, const QList<double> &values, bool steps)
{
    // Made without a parent: the caller must add it to a chart or give it an owner.
    auto *line = new QLineSeries;
    line->setName(name);
    // For the values 5 and 8, steps give (-0.5, 5), (0, 5), (0.5, 5), (0.5, 8), (1, 8), (1.5, 8):
    // each value spans its whole category, with the rise on the border between them. Without steps
    // only (0, 5) and (1, 8) remain.
    for (int i = 0; i < values.size(); ++i) {
        if (steps && i > 0)
            line->append(i - 0.5, values.at(i - 1));
        if (steps)
            line->append(i - 0.5, values.at(i));
        line->append(i, values.at(i));
        if (steps && i + 1 == values.size())
            line->append(i + 0.5, values.at(i));
    }
    return line;
}

} // namespace

SaleChart::SaleChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MSChart1"));
    m_flat = new QChartView;
    m_flat->setObjectName(QStringLiteral("FlatChart"));
    m_flat->setRenderHint(QPainter::Antialiasing);
    // The title's look is set once here, since drawFlat() replaces series and axes but leaves the
    // title alone.
    m_flat->chart()->setTitleFont(chartFont(m_flat->font().family(), 14, true));
    m_flat->chart()->setTitleBrush(QColor(255, 0, 255));
    m_depth = new DepthChart;
    m_depth->setObjectName(QStringLiteral("DepthChart"));
    m_depth->setFont(chartFont(QStringLiteral("Times New Roman"), 10, true));
    // The layout makes this widget the parent of both pages. The first one added, the flat chart,
    // is current until draw() chooses.
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(m_flat);
    m_pages->addWidget(m_depth);
}

// The chart stays the same object from draw to draw, but its series are deleted by each flat draw,
// so pointers to them must not be kept.
QChart *SaleChart::flat() const
{
    return m_flat->chart();
}

void SaleChart::setPoints(const QList<SaleGraph::Point> &points, SaleGraph::By by)
{
    m_points = points;
    m_by = by;
}

// Only the page being shown is redrawn; the hidden one keeps its former drawing until a type of
// its kind is drawn.
void SaleChart::draw(const SaleGraph::ChartType &type)
{
    m_type = type;
    if (!type.depth) {
        drawFlat(type.chart);
        m_pages->setCurrentWidget(m_flat);
        return;
    }
    QStringList labels;
    DepthChart::Series purchases{kPurchaseName, kPurchase, {}};
    DepthChart::Series sales{kSaleName, kSale, {}};
    for (const SaleGraph::Point &point : std::as_const(m_points)) {
        labels << point.label;
        purchases.values << point.purchase;
        sales.values << point.sale;
    }
    m_depth->draw(type.chart, labels, purchases, sales, m_by != SaleGraph::By::Day);
    m_pages->setCurrentWidget(m_depth);
}

void SaleChart::drawFlat(SaleGraph::Chart kind)
{
    QChart *chart = m_flat->chart();
    // Deletes the former series, which would otherwise stay beside the new ones.
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);

    // Filled in step, so one index reads the same point in all three lists.
    QStringList labels;
    QList<double> purchases;
    QList<double> sales;
    for (const SaleGraph::Point &point : std::as_const(m_points)) {
        labels << point.label;
        purchases << point.purchase;
        sales << point.sale;
    }
    const QString &purchaseName = kPurchaseName;
    const QString &saleName = kSaleName;

    // A pie has no periods: points of (10, 4) and (20, 6) give slices of 30 and 10. It returns
    // before any axes are made.
    if (kind == SaleGraph::Chart::Pie) {
        double purchased = 0;
        double sold = 0;
        for (int i = 0; i < purchases.size(); ++i) {
            purchased += purchases.at(i);
            sold += sales.at(i);
        }
        auto *pie = new QPieSeries;
        pie->append(purchaseName, purchased)->setColor(kPurchase);
        pie->append(saleName, sold)->setColor(kSale);
        pie->setLabelsVisible(true);
        chart->addSeries(pie);
        return;
    }

    // Category i is centred on x = i and reaches half a unit to each side, which is what lineOf()
    // counts on. The axis drops a label it already holds, so labels must be distinct to stay in
    // step with the points.
    auto *categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setLabelsFont(chartFont(QStringLiteral("Times New Roman"), 10, true));
    categories->setLabelsColor(kSale);
    if (m_by == SaleGraph::By::Day)
        categories->setLabelsAngle(-90);
    auto *amounts = new QValueAxis;
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
    // The order matters: an axis can be attached only to a series already in the chart. Adding
    // also hands the series to the chart to own.
    const auto attach = [&](QAbstractSeries *series) {
        chart->addSeries(series);
        series->attachAxis(categories);
        series->attachAxis(amounts);
    };
    const auto bars = [&](bool withSales) {
        auto *series = new QBarSeries;
        auto *purchased = new QBarSet(purchaseName);
        purchased->append(purchases);
        purchased->setColor(kPurchase);
        purchased->setLabelColor(kPurchase);
        series->append(purchased);
        if (withSales) {
            auto *sold = new QBarSet(saleName);
            sold->append(sales);
            sold->setColor(kSale);
            series->append(sold);
        }
        // The purchases' figures stand over their bars while they can be
        // read; a month of days leaves them to the axis.
        series->setLabelsVisible(m_points.size() <= kLabelledPoints);
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        // With the default of six digits, 1234567 would read 1.23457e+06.
        series->setLabelsPrecision(15);
        attach(series);
    };
    const auto line = [&](const QString &name, const QList<double> &values, const QColor &colour,
                          bool steps) {
        QLineSeries *series = lineOf(name, values, steps);
        series->setColor(colour);
        attach(series);
        return series;
    };
    switch (kind) {
    case SaleGraph::Chart::Bar:
        bars(true);
        break;
    case SaleGraph::Chart::Line:
    case SaleGraph::Chart::Step: {
        const bool steps = kind == SaleGraph::Chart::Step;
        line(purchaseName, purchases, kPurchase, steps);
        line(saleName, sales, kSale, steps);
        break;
    }
    case SaleGraph::Chart::Area:
        for (const auto &[name, values, colour] :
             {std::tuple{purchaseName, purchases, kPurchase}, std::tuple{saleName, sales, kSale}}) {
            QLineSeries *upper = lineOf(name, values, false);
            auto *area = new QAreaSeries(upper);
            // Only the area is added to the chart, so its upper line is parented to it and goes
            // when the area is deleted.
            upper->setParent(area);
            area->setName(name);
            QColor fill = colour;
            // Half transparent, so the purchases still show through the sales drawn over them.
            fill.setAlpha(120);
            area->setColor(fill);
            area->setBorderColor(colour);
            attach(area);
        }
        break;
    case SaleGraph::Chart::Combination:
        // Purchases alone get bars here; each bar is then centred on its category, where the sales
        // line has its point.
        bars(false);
        line(saleName, sales, kSale, false);
        break;
    // Already drawn and returned from above; named here to keep the switch complete.
    case SaleGraph::Chart::Pie:
        break;
    }
    double top = 0;
    for (int i = 0; i < purchases.size(); ++i)
        top = std::max({top, purchases.at(i), sales.at(i)});
    // A tenth of headroom over the highest value: 200 gives an axis to 220, whose five ticks fall
    // at 0, 55, 110, 165 and 220.
    amounts->setRange(0, top > 0 ? top * 1.1 : 1);
    // Nothing to chart: the axis reads 0 and 1 once each.
    amounts->setTickCount(top > 0 ? 5 : 2);
}
