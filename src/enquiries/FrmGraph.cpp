#include "enquiries/FrmGraph.h"

#include "core/AppState.h"
#include "core/Dates.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/WindowHelpers.h"
#include "enquiries/SaleChart.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QColor kBackground = ClassFlexGrid::fromBgr(0xC0E0FF);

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

    m_chart = new SaleChart;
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
    m_chart->setPoints(*points, by());
    m_chart->draw(SaleGraph::firstChartType());
}

void FrmGraph::chartTypeChosen(const QString &text)
{
    if (const std::optional<SaleGraph::ChartType> type = SaleGraph::chartTypeOf(text))
        m_chart->draw(*type);
}
