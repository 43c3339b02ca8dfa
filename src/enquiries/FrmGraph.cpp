#include "enquiries/FrmGraph.h"

#include "core/AppState.h"
#include "core/Dates.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/WindowHelpers.h"

#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

const QColor kBackground = ClassFlexGrid::fromBgr(0xC0E0FF);
const QColor kPurchase(255, 0, 0);
const QColor kSale(0, 153, 0);
constexpr int kLabelledPoints = 16;

QFont fontOf(const QString &family, qreal points, bool bold)
{
    QFont made(family);
    made.setPointSizeF(points);
    made.setBold(bold);
    return made;
}

void colour(QWidget *widget, const QColor &text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    widget->setPalette(palette);
}

QLabel *pickerCaption(const char *name, const QString &text, QWidget *buddy)
{
    QLabel *label = Controls::namedLabel(name, text);
    label->setFont(fontOf(QStringLiteral("Times New Roman"), 14.25, false));
    colour(label, ClassFlexGrid::fromBgr(0xC00000));
    label->setBuddy(buddy);
    return label;
}

// A line through the points, or the steps between them: each value held up
// to the next category.
QLineSeries *lineOf(const QString &name, const QList<double> &values, bool steps)
{
    auto *line = new QLineSeries;
    line->setName(name);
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

FrmGraph::FrmGraph(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_graph(state.db())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmGraph"));
    setWindowTitle(QStringLiteral("-::- Graph -::-"));
    paintBackground(this, kBackground);

    QGroupBox *tools = Controls::frame("Frame1");
    m_byMonth = new QRadioButton(QStringLiteral("&Month wise"));
    m_byMonth->setObjectName(QStringLiteral("Option1(0)"));
    m_byDay = new QRadioButton(QStringLiteral("&Date wise"));
    m_byDay->setObjectName(QStringLiteral("Option1(1)"));
    m_byDay->setChecked(true);
    for (QRadioButton *option : {m_byMonth, m_byDay}) {
        option->setFont(fontOf(option->font().family(), 12, true));
        colour(option, ClassFlexGrid::fromBgr(0x0000C0));
    }
    const QDate today = QDate::currentDate();
    m_from = Controls::dateBox("DTPFrom", today.addDays(-30));
    m_to = Controls::dateBox("DTPTo", today);
    const QDate firstOfMonth(today.year(), today.month(), 1);
    m_fromMonth = Controls::monthBox("DTPicker1", firstOfMonth);
    m_toMonth = Controls::monthBox("DTPicker2", firstOfMonth);
    m_fromMonth->hide();
    m_toMonth->hide();
    QPushButton *values = Controls::button("cmdData", QStringLiteral("Show &Value"));
    QPushButton *chart = Controls::button("CmdShow", QStringLiteral("Show &Chart"));
    m_type = Controls::typedCombo("Combo1");
    m_type->addItems(SaleGraph::chartTypes());
    m_type->setEditText(QStringLiteral("Chart Type"));
    m_type->setFont(fontOf(QStringLiteral("Times New Roman"), 14.25, false));
    QPushButton *exit = closeButton(this, "Ext", QStringLiteral("E&xit"));

    auto *toolsLayout = new QHBoxLayout(tools);
    toolsLayout->addWidget(m_byMonth);
    toolsLayout->addWidget(m_byDay);
    toolsLayout->addWidget(pickerCaption("Label1", QStringLiteral("&From"), m_from));
    toolsLayout->addWidget(m_from);
    toolsLayout->addWidget(m_fromMonth);
    toolsLayout->addWidget(pickerCaption("Label2", QStringLiteral("&To"), m_to));
    toolsLayout->addWidget(m_to);
    toolsLayout->addWidget(m_toMonth);
    toolsLayout->addWidget(values);
    toolsLayout->addWidget(chart);
    toolsLayout->addWidget(pickerCaption("Label3", QStringLiteral("Chart &Type"), m_type));
    toolsLayout->addWidget(m_type, 1);
    toolsLayout->addWidget(exit);

    auto *heading = new QHBoxLayout;
    QLabel *title = Controls::namedLabel("Label4", QStringLiteral("Monthly Sales Chart "));
    title->setFont(fontOf(QStringLiteral("Times New Roman"), 18, true));
    colour(title, ClassFlexGrid::fromBgr(0xFF00FF));
    m_period = Controls::namedLabel("lblDate");
    m_period->setFont(fontOf(QStringLiteral("Times New Roman"), 12, true));
    colour(m_period, ClassFlexGrid::fromBgr(0xFF0000));
    heading->addWidget(title);
    heading->addWidget(m_period, 1);

    m_chart = new QChartView;
    m_chart->setObjectName(QStringLiteral("MSChart1"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->chart()->setTitleFont(fontOf(m_chart->font().family(), 14, true));
    m_chart->chart()->setTitleBrush(QColor(255, 0, 255));
    m_grid = new QTableWidget(0, 0);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addLayout(heading);
    layout->addWidget(m_chart, 1);
    layout->addWidget(m_grid, 1);

    // The caption of the last graph's period; a missing or empty one leaves
    // it blank.
    const Loaded<QString> caption = m_graph.storedPeriodCaption();
    if (caption.ok())
        m_period->setText(*caption);

    connect(m_byMonth, &QRadioButton::clicked, this, &FrmGraph::modeChosen);
    connect(m_byDay, &QRadioButton::clicked, this, &FrmGraph::modeChosen);
    connect(m_to, &QDateEdit::dateChanged, this,
            [this](const QDate &to) { m_from->setDate(to.addDays(-30)); });
    connect(values, &QPushButton::clicked, this, &FrmGraph::showValues);
    connect(chart, &QPushButton::clicked, this, &FrmGraph::showChart);
    connect(m_type, &QComboBox::currentTextChanged, this, &FrmGraph::chartTypeChosen);
    connect(m_type, &QComboBox::textActivated, this, &FrmGraph::chartTypeChosen);
    setWindowState(windowState() | Qt::WindowMaximized);
}

SaleGraph::By FrmGraph::by() const
{
    return m_byMonth->isChecked() ? SaleGraph::By::Month : SaleGraph::By::Day;
}

SaleGraph::Period FrmGraph::period() const
{
    return by() == SaleGraph::By::Month
        ? SaleGraph::period(SaleGraph::By::Month, m_fromMonth->date(), m_toMonth->date())
        : SaleGraph::period(SaleGraph::By::Day, m_from->date(), m_to->date());
}

void FrmGraph::modeChosen()
{
    const bool byMonth = m_byMonth->isChecked();
    m_from->setVisible(!byMonth);
    m_to->setVisible(!byMonth);
    m_fromMonth->setVisible(byMonth);
    m_toMonth->setVisible(byMonth);
    const QDate today = QDate::currentDate();
    if (byMonth) {
        const QDate first(today.year(), today.month(), 1);
        m_fromMonth->setDate(first);
        m_toMonth->setDate(first);
    } else {
        m_to->setDate(today);
        m_from->setDate(today.addDays(-30));
    }
}

void FrmGraph::showValues()
{
    m_chart->hide();
    m_grid->show();
    ClassFlexGrid::AdjustFLEXColumns(m_grid, SaleGraph::gridCaptions(), SaleGraph::gridWidths(),
                                     false, 8, Qt::black);
    const SaleGraph::Query values = SaleGraph::grid(by(), period());
    ClassFlexGrid::ShowInAFlexGrid(m_grid, m_state.db(), values.sql, values.values);
    ClassFlexGrid::CalTotalOfFlexGrid(m_grid, 2, 3, true, 0);
    QFont gridFont = m_grid->font();
    gridFont.setPointSize(12);
    m_grid->setFont(gridFont);
}

void FrmGraph::showChart()
{
    m_grid->hide();
    m_chart->show();
    m_period->setText(QStringLiteral("From : ") + Dates::display(m_from->date())
                      + QStringLiteral(" to :") + Dates::display(m_to->date()));
    const Loaded<QList<SaleGraph::Point>> points = m_graph.points(by(), period());
    if (!readOrShow(points))
        return;
    m_points = *points;
    m_pointsBy = by();
    draw(SaleGraph::Chart::Bar);
}

void FrmGraph::chartTypeChosen(const QString &text)
{
    if (const std::optional<SaleGraph::Chart> chart = SaleGraph::chartOf(text))
        draw(*chart);
}

void FrmGraph::draw(SaleGraph::Chart kind)
{
    QChart *chart = m_chart->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);

    QStringList labels;
    QList<double> purchases;
    QList<double> sales;
    for (const SaleGraph::Point &point : std::as_const(m_points)) {
        labels << point.label;
        purchases << point.purchase;
        sales << point.sale;
    }
    const QString purchaseName = QStringLiteral("Purchase");
    const QString saleName = QStringLiteral("Sale");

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

    auto *categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setLabelsFont(fontOf(QStringLiteral("Times New Roman"), 10, true));
    categories->setLabelsColor(kSale);
    if (m_pointsBy == SaleGraph::By::Day)
        categories->setLabelsAngle(-90);
    auto *amounts = new QValueAxis;
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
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
            upper->setParent(area);
            area->setName(name);
            QColor fill = colour;
            fill.setAlpha(120);
            area->setColor(fill);
            area->setBorderColor(colour);
            attach(area);
        }
        break;
    case SaleGraph::Chart::Combination:
        bars(false);
        line(saleName, sales, kSale, false);
        break;
    case SaleGraph::Chart::Pie:
        break;
    }
    double top = 0;
    for (int i = 0; i < purchases.size(); ++i)
        top = std::max({top, purchases.at(i), sales.at(i)});
    amounts->setRange(0, top > 0 ? top * 1.1 : 1);
}
