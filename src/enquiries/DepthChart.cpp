#include "enquiries/DepthChart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// A round step of the amount axis for about five rulings up to `top`.
double rulingStep(double top)
{
    if (top <= 0)
        return 1;
    const double rough = top / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * power >= rough)
            return factor * power;
    return 10 * power;
}

QString amountText(double amount)
{
    return QString::number(amount, 'f', 0);
}

// The oblique view: a point of the front plane at (x, y) set back `depth`
// rows moves right and up.
struct View
{
    QRectF front;  // the front plane's plot area
    double top = 1; // the amount at the top of the plot
    QPointF perRow; // how far one row back moves a point
    int across = 1; // categories across

    double xAt(double slot) const { return front.left() + slot * front.width() / across; }
    double yAt(double amount) const
    {
        return front.bottom() - std::max(0.0, amount) / top * front.height();
    }
    QPointF at(double x, double y, double row) const { return QPointF(x, y) + perRow * row; }
};

QPolygonF quad(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d)
{
    return QPolygonF({a, b, c, d});
}

void face(QPainter &painter, const QPolygonF &polygon, const QColor &fill, const QColor &edge)
{
    painter.setBrush(fill);
    painter.setPen(QPen(edge, 1));
    painter.drawPolygon(polygon);
}

// A box from `x0` to `x1` up to `amount`, between rows `row` and `row` +
// `deep`.
void box(QPainter &painter, const View &view, double x0, double x1, double amount, double row,
         double deep, const QColor &colour)
{
    const double bottom = view.yAt(0);
    const double top = view.yAt(amount);
    const QColor edge = colour.darker(200);
    face(painter,
         quad(view.at(x1, bottom, row), view.at(x1, bottom, row + deep),
              view.at(x1, top, row + deep), view.at(x1, top, row)),
         DepthChart::sideShade(colour), edge);
    face(painter,
         quad(view.at(x0, top, row), view.at(x1, top, row), view.at(x1, top, row + deep),
              view.at(x0, top, row + deep)),
         DepthChart::topShade(colour), edge);
    face(painter, QPolygonF(QRectF(view.at(x0, top, row), view.at(x1, bottom, row))), colour,
         edge);
}

// The points a line or step series passes through, on the front plane. A
// line of one point is held across its category, as a step is, so it shows.
QList<QPointF> pathOf(const View &view, const QList<double> &values, bool steps)
{
    QList<QPointF> points;
    for (int i = 0; i < values.size(); ++i) {
        const double y = view.yAt(values.at(i));
        if (steps || values.size() == 1) {
            // Each value held across its own category.
            points << QPointF(view.xAt(i), y) << QPointF(view.xAt(i + 1), y);
        } else {
            points << QPointF(view.xAt(i + 0.5), y);
        }
    }
    return points;
}

// A ribbon along `points`, `deep` rows deep from `row`: the faces turned up
// in the top shade, those turned to the front (a step's risers) in the side
// shade, and the front edge in the series' colour.
void ribbon(QPainter &painter, const View &view, const QList<QPointF> &points, double row,
            double deep, const QColor &colour)
{
    const QColor edge = colour.darker(200);
    for (int i = 0; i + 1 < points.size(); ++i) {
        const QPointF &a = points.at(i);
        const QPointF &b = points.at(i + 1);
        const bool riser = qFuzzyCompare(a.x(), b.x());
        face(painter,
             quad(view.at(a.x(), a.y(), row), view.at(b.x(), b.y(), row),
                  view.at(b.x(), b.y(), row + deep), view.at(a.x(), a.y(), row + deep)),
             riser ? DepthChart::sideShade(colour) : DepthChart::topShade(colour), edge);
    }
    painter.setPen(QPen(colour, 2));
    for (int i = 0; i + 1 < points.size(); ++i)
        painter.drawLine(view.at(points.at(i).x(), points.at(i).y(), row),
                         view.at(points.at(i + 1).x(), points.at(i + 1).y(), row));
}

// A slab: the area under `points` on the front, its top as a ribbon and its
// right end in the side shade.
void slab(QPainter &painter, const View &view, const QList<QPointF> &points, double row,
          double deep, const QColor &colour)
{
    if (points.isEmpty())
        return;
    const double bottom = view.yAt(0);
    const QPointF last = points.last();
    face(painter,
         quad(view.at(last.x(), bottom, row), view.at(last.x(), bottom, row + deep),
              view.at(last.x(), last.y(), row + deep), view.at(last.x(), last.y(), row)),
         DepthChart::sideShade(colour), colour.darker(200));
    ribbon(painter, view, points, row, deep, colour);
    QPolygonF area;
    area << view.at(points.first().x(), bottom, row);
    for (const QPointF &point : points)
        area << view.at(point.x(), point.y(), row);
    area << view.at(last.x(), bottom, row);
    face(painter, area, colour, colour.darker(200));
}

} // namespace

DepthChart::DepthChart(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

QColor DepthChart::topShade(const QColor &colour)
{
    return colour.lighter(150);
}

QColor DepthChart::sideShade(const QColor &colour)
{
    return colour.darker(160);
}

void DepthChart::draw(SaleGraph::Chart chart, const QStringList &labels, const Series &purchases,
                      const Series &sales, bool uprightLabels)
{
    m_chart = chart;
    m_labels = labels;
    m_purchases = purchases;
    m_sales = sales;
    m_uprightLabels = uprightLabels;
    update();
}

void DepthChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());

    double most = 0;
    for (const Series *series : {&m_purchases, &m_sales})
        for (const double value : series->values)
            most = std::max(most, value);
    const double step = rulingStep(most * 1.1);
    View view;
    view.top = std::max(step, std::ceil(most * 1.1 / step) * step);
    view.across = std::max<int>(1, int(m_labels.size()));

    // Room for the amounts on the left, the labels below, the legend above
    // and the two rows of depth to the right and up.
    int labelRoom = 0;
    for (const QString &label : std::as_const(m_labels))
        labelRoom = std::max(labelRoom, metrics.horizontalAdvance(label));
    const int below = m_uprightLabels ? metrics.height() + 12 : labelRoom + 12;
    const int left = metrics.horizontalAdvance(amountText(view.top)) + 16;
    const QRectF room = QRectF(rect()).adjusted(left, metrics.height() * 2 + 8, -12, -below);
    const double depth = std::clamp(std::min(room.width(), room.height()) * 0.09, 8.0, 40.0);
    view.perRow = QPointF(depth * 0.8, -depth * 0.6);
    view.front = room.adjusted(0, -2 * view.perRow.y(), -2 * view.perRow.x(), 0);
    if (view.front.width() < 20 || view.front.height() < 20)
        return;

    // The floor and the back wall, ruled at the amounts.
    const double bottom = view.yAt(0);
    const QColor wall(236, 236, 236);
    const QColor ruling(190, 190, 190);
    face(painter,
         quad(view.at(view.front.left(), bottom, 0), view.at(view.front.right(), bottom, 0),
              view.at(view.front.right(), bottom, 2), view.at(view.front.left(), bottom, 2)),
         wall.darker(110), ruling);
    face(painter,
         QPolygonF(QRectF(view.at(view.front.left(), view.front.top(), 2),
                          view.at(view.front.right(), bottom, 2))),
         wall, ruling);
    painter.setPen(QPen(ruling, 1));
    for (double amount = step; amount <= view.top + step / 2; amount += step) {
        const double y = view.yAt(amount);
        painter.drawLine(view.at(view.front.left(), y, 0), view.at(view.front.left(), y, 2));
        painter.drawLine(view.at(view.front.left(), y, 2), view.at(view.front.right(), y, 2));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    for (double amount = 0; amount <= view.top + step / 2; amount += step) {
        const double y = view.yAt(amount);
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, left - 6, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, amountText(amount));
    }

    // The labels, as many as fit side by side.
    const double slotWidth = view.front.width() / view.across;
    const int every = m_uprightLabels
        ? std::max(1, int(std::ceil((labelRoom + 8) / std::max(1.0, slotWidth))))
        : std::max(1, int(std::ceil((metrics.height() + 2) / std::max(1.0, slotWidth))));
    painter.setPen(QColor(0, 153, 0));
    for (int i = 0; i < m_labels.size(); i += every) {
        const double x = view.xAt(i + 0.5);
        if (m_uprightLabels) {
            painter.drawText(QRectF(x - slotWidth * every / 2.0, bottom + 4, slotWidth * every,
                                    metrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop, m_labels.at(i));
        } else {
            painter.save();
            painter.translate(x + metrics.height() / 3.0, bottom + 6);
            painter.rotate(-90);
            painter.drawText(QRectF(-labelRoom, -metrics.height(), labelRoom, metrics.height()),
                             Qt::AlignRight | Qt::AlignVCenter, m_labels.at(i));
            painter.restore();
        }
    }

    // The legend.
    double legendX = view.front.left();
    for (const Series *series : {&m_purchases, &m_sales}) {
        painter.setBrush(series->colour);
        painter.setPen(Qt::NoPen);
        painter.drawRect(QRectF(legendX, 6, metrics.height() - 4, metrics.height() - 4));
        painter.setPen(palette().color(QPalette::WindowText));
        legendX += metrics.height();
        painter.drawText(QPointF(legendX, 4 + metrics.ascent()), series->name);
        legendX += metrics.horizontalAdvance(series->name) + 16;
    }

    // Each series a row: the sales at the back, drawn first, the purchases in
    // front; left to right, so a box covers the side of the one before it.
    constexpr double deep = 0.8;
    const auto drawSeries = [&](const Series &series, double row, SaleGraph::Chart as) {
        switch (as) {
        case SaleGraph::Chart::Bar:
        case SaleGraph::Chart::Pie:
            for (int i = 0; i < series.values.size(); ++i)
                box(painter, view, view.xAt(i + 0.2), view.xAt(i + 0.8), series.values.at(i), row,
                    deep, series.colour);
            break;
        case SaleGraph::Chart::Line:
        case SaleGraph::Chart::Step:
            ribbon(painter, view, pathOf(view, series.values, as == SaleGraph::Chart::Step), row,
                   deep, series.colour);
            break;
        case SaleGraph::Chart::Area:
            slab(painter, view, pathOf(view, series.values, false), row, deep, series.colour);
            break;
        case SaleGraph::Chart::Combination:
            break;
        }
    };
    if (m_chart == SaleGraph::Chart::Combination) {
        drawSeries(m_sales, 1.1, SaleGraph::Chart::Line);
        drawSeries(m_purchases, 0.1, SaleGraph::Chart::Bar);
    } else {
        drawSeries(m_sales, 1.1, m_chart);
        drawSeries(m_purchases, 0.1, m_chart);
    }
}
