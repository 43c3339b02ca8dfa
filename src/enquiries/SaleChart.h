#pragma once

#include "enquiries/SaleGraph.h"

#include <QWidget>

class DepthChart;
class QChart;
class QChartView;
class QStackedLayout;

// The chart of purchases against sales, "MSChart1": the points of a period
// drawn as a chart type, flat through Qt Charts, or with depth (the 3D
// types) painted by DepthChart. A window that charts the sale graph's
// points holds one.
class SaleChart : public QWidget
{
    Q_OBJECT
public:
    explicit SaleChart(QWidget *parent = nullptr);

    // The points to draw, day by day or month by month; drawn by draw().
    void setPoints(const QList<SaleGraph::Point> &points, SaleGraph::By by);
    void draw(const SaleGraph::ChartType &type);
    const SaleGraph::ChartType &type() const { return m_type; }

    // The flat chart and the chart with depth; one of them is shown.
    QChart *flat() const;
    DepthChart *withDepth() const { return m_depth; }

private:
    void drawFlat(SaleGraph::Chart kind);

    QStackedLayout *m_pages;
    QChartView *m_flat;
    DepthChart *m_depth;
    QList<SaleGraph::Point> m_points;
    SaleGraph::By m_by = SaleGraph::By::Day;
    SaleGraph::ChartType m_type = SaleGraph::firstChartType();
};
