#pragma once

#include "enquiries/SaleGraph.h"

#include <QColor>
#include <QList>
#include <QWidget>

// Purchases and sales drawn with depth, in an oblique view: bars as boxes,
// lines and steps as ribbons, areas as slabs, each series a row of its own
// (the sales behind the purchases) over a floor and a back wall ruled at
// the amounts. It is painted directly, so it draws alike on any screen and
// offscreen, with no graphics driver.
class DepthChart : public QWidget
{
    Q_OBJECT
public:
    explicit DepthChart(QWidget *parent = nullptr);

    // One series: its name, colour and a value per label.
    struct Series
    {
        QString name;
        QColor colour;
        QList<double> values;
    };
    // Draws `purchases` and `sales` over `labels` as `chart` (a bar, line,
    // area, step or combination chart; the combination draws the purchases
    // as bars and the sales as a ribbon). Labels read upwards when
    // `uprightLabels` is false (a month of days).
    void draw(SaleGraph::Chart chart, const QStringList &labels, const Series &purchases,
              const Series &sales, bool uprightLabels);

    // The shades of a series' colour on the faces that show depth: the tops
    // of boxes, ribbons and slabs, and their sides.
    static QColor topShade(const QColor &colour);
    static QColor sideShade(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SaleGraph::Chart m_chart = SaleGraph::Chart::Bar;
    QStringList m_labels;
    Series m_purchases;
    Series m_sales;
    bool m_uprightLabels = true;
};
