/*
 * Shows purchases and sales over a period as a grid or as a chart, each hiding the other. The grid
 * is filled by the base form's run, using the rules in description(); the chart skips that run and
 * reads its points through m_graph. Both take the mode from byOf() and the span from
 * SaleGraph::period(), so equal criteria cover equal dates. The type list is created before the
 * form, because the description places it and the constructor then listens to it.
 */
#include "enquiries/FrmGraph.h"

#include "core/AppState.h"
#include "core/Dates.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/WindowHelpers.h"
#include "enquiries/SaleChart.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QColor kBackground = ClassFlexGrid::fromBgr(0xC0E0FF);

// The option buttons' order: "&Month wise" is choice 0.
constexpr int kByMonth = 0;
// Also the choice the window opens with. These two places are used for hiding pickers as well, so
// they must change together with the order of the captions.
constexpr int kByDay = 1;

// Takes a fractional size, as 14.25 points could not be given through setPointSize().
QFont fontOf(const QString &family, qreal points, bool bold)
{
    QFont made(family);
    made.setPointSizeF(points);
    made.setBold(bold);
    return made;
}

// Sets both roles, since labels draw their text in WindowText and buttons may draw theirs in
// ButtonText.
void textColour(QWidget *widget, const QColor &text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    widget->setPalette(palette);
}

// The option captions bold 12 pt in dark red; the pickers' and the type
// list's captions "Times New Roman" 14.25 pt in dark blue.
void looks(QWidget *widget)
{
    // An option button keeps its own font family and changes size and weight.
    if (qobject_cast<QRadioButton *>(widget)) {
        widget->setFont(fontOf(widget->font().family(), 12, true));
        textColour(widget, ClassFlexGrid::fromBgr(0x0000C0));
    } else if (qobject_cast<QLabel *>(widget) || qobject_cast<QComboBox *>(widget)) {
        widget->setFont(fontOf(QStringLiteral("Times New Roman"), 14.25, false));
        // The type list shares the font of the captions but keeps its own text colour.
        if (qobject_cast<QLabel *>(widget))
            textColour(widget, ClassFlexGrid::fromBgr(0xC00000));
    }
}

QComboBox *chartTypes()
{
    QComboBox *type = Controls::typedCombo("Combo1");
    type->addItems(SaleGraph::chartTypes());
    // A prompt in the edit field, not an entry of the list. It is set before the constructor
    // connects the signals, so it does not reach chartTypeChosen().
    type->setEditText(QStringLiteral("Chart Type"));
    return type;
}

} // namespace

// Delegates so that one pointer to the type list can be given both to the description and to
// m_type.
FrmGraph::FrmGraph(AppState &state, QWidget *parent) : FrmGraph(state, chartTypes(), parent) {}

// The base is built first, when m_type and m_graph do not exist yet. The description therefore
// gets the list as an argument, and merely stores `this` in button callbacks that run on a click.
FrmGraph::FrmGraph(AppState &state, QComboBox *type, QWidget *parent)
    : ReportForm(state, description(this, type), nullptr, parent),
      m_state(state),
      m_graph(state.db()),
      m_type(type)
{
    setAttribute(Qt::WA_DeleteOnClose);
    placeHeading();

    // The chart and the grid share the room under the heading.
    m_chart = new SaleChart;
    // The place is looked up after placeHeading(), which has moved the grid down by one. The
    // form's layout must be a vertical box for this cast, and the stretch of 1 lets the chart take
    // up spare height.
    static_cast<QVBoxLayout *>(layout())->insertWidget(layout()->indexOf(view()) + 1, m_chart, 1);
    // The window opens on the chart's side; the grid appears with showValues().
    view()->hide();
    QFont gridFont = view()->font();
    gridFont.setPointSize(12);
    view()->setFont(gridFont);

    connect(m_type, &QComboBox::currentTextChanged, this, &FrmGraph::chartTypeChosen);
    // Picking the entry already shown changes no text and so is not reported by
    // currentTextChanged. This signal reports it, which lets the user return to that type after
    // showChart() has drawn the first one.
    connect(m_type, &QComboBox::textActivated, this, &FrmGraph::chartTypeChosen);
    setWindowState(windowState() | Qt::WindowMaximized);
}

ReportForm::Description FrmGraph::description(FrmGraph *window, QComboBox *type)
{
    // Read once, so the opening From and To are exactly 30 days apart: with a To of 31 March, From
    // is 1 March.
    const QDate today = QDate::currentDate();
    // Both month pickers start on this day, so on 17 March each of them opens at 1 March.
    const QDate firstOfMonth(today.year(), today.month(), 1);
    Description report;
    report.name = QStringLiteral("FrmGraph");
    report.title = QStringLiteral("-::- Graph -::-");
    report.background = kBackground;
    report.band = Band::Group;
    report.bandName = QStringLiteral("Frame1");
    report.captions = Captions::Beside;
    // Day by day the period is From and To; month by month the pickers of
    // months stand in their places. A new To moves From 30 days before it.
    report.criteria = {
        Criterion::options({QStringLiteral("Option1(0)"), QStringLiteral("Option1(1)")},
                           {QStringLiteral("&Month wise"), QStringLiteral("&Date wise")}, kByDay)
            .looking(looks),
        Criterion::from(QStringLiteral("DTPFrom"), QStringLiteral("&From"), QStringLiteral("Label1"))
            .startingAt(today.addDays(-30))
            .followingTo(30)
            .resetOnChoice()
            .hiddenWhenChosen({kByMonth}, false)
            .looking(looks),
        Criterion::from(QStringLiteral("DTPicker1"), QStringLiteral("&From"))
            .startingAt(firstOfMonth)
            .byMonth()
            .resetOnChoice()
            .hiddenWhenChosen({kByDay}, false)
            .looking(looks),
        Criterion::to(QStringLiteral("DTPTo"), QStringLiteral("&To"), QStringLiteral("Label2"))
            .startingAt(today)
            .resetOnChoice()
            .hiddenWhenChosen({kByMonth}, false)
            .looking(looks),
        Criterion::to(QStringLiteral("DTPicker2"), QStringLiteral("&To"))
            .startingAt(firstOfMonth)
            .byMonth()
            .resetOnChoice()
            .hiddenWhenChosen({kByDay}, false)
            .looking(looks),
        // The type redraws the chart shown; Enter in it moves on.
        Criterion::own(QStringLiteral("Combo1"), QStringLiteral("Chart &Type"),
                       [type] { return type; }, QStringLiteral("Label3"))
            .placedAfterButtons()
            .stretching()
            .looking(looks)};
    // Show Value is the form's run button but has its own action, because the grid must be brought
    // back before the run. Show Chart is an action of the window alone and starts no run of the
    // form.
    report.buttons = {{Action::Run, QStringLiteral("cmdData"), QStringLiteral("Show &Value"), {},
                       false, false, false, [window] { window->showValues(); }},
                      {Action::Own, QStringLiteral("CmdShow"), QStringLiteral("Show &Chart"), {},
                       false, false, false, [window] { window->showChart(); }},
                      {Action::Exit, QStringLiteral("Ext"), QStringLiteral("E&xit")}};
    report.result.shows = Result::Shows::Grid;
    report.result.name = QStringLiteral("Grid");
    report.result.captions = SaleGraph::gridCaptions();
    report.result.widthsTwips = SaleGraph::gridWidths();
    report.result.rowNumberColumn = 0;
    // Columns count from 0, the row number, so the totals stand under the third and fourth
    // columns.
    report.result.totalColumns = {2, 3};
    report.result.totalsRow = PagedListModel::TotalsRow::Captioned;
    // Needs nothing from the window: the statement comes from static functions, and the picker
    // dates pass through the same period() as the chart's.
    report.rules = [](const ReportCriteria &criteria) {
        const SaleGraph::By by = byOf(criteria);
        return SaleGraph::values(by, SaleGraph::period(by, criteria.from, criteria.to));
    };
    return report;
}

SaleGraph::By FrmGraph::byOf(const ReportCriteria &criteria)
{
    // Whatever is not choice 0 counts as day by day.
    return criteria.option == kByMonth ? SaleGraph::By::Month : SaleGraph::By::Day;
}

void FrmGraph::placeHeading()
{
    auto *heading = new QHBoxLayout;
    QLabel *title = Controls::namedLabel("Label4", QStringLiteral("Monthly Sales Chart "));
    title->setFont(fontOf(QStringLiteral("Times New Roman"), 18, true));
    textColour(title, ClassFlexGrid::fromBgr(0xFF00FF));
    m_period = Controls::namedLabel("lblDate");
    m_period->setFont(fontOf(QStringLiteral("Times New Roman"), 12, true));
    textColour(m_period, ClassFlexGrid::fromBgr(0xFF0000));
    heading->addWidget(title);
    heading->addWidget(m_period, 1);
    // Position 1 puts the heading below the first item of the page. The period label has the
    // stretch, so it takes the width the title leaves.
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, heading);

    // The caption of the last graph's period; a missing or empty one leaves
    // it blank.
    const Loaded<QString> caption = m_graph.storedPeriodCaption();
    if (caption.ok())
        m_period->setText(*caption);
}

void FrmGraph::showValues()
{
    // The grid takes the chart's place before its rows take the focus.
    m_chart->hide();
    view()->show();
    run();
}

void FrmGraph::showChart()
{
    // The reverse of showValues(): exactly one of the two is visible afterwards.
    view()->hide();
    m_chart->show();
    // The day pickers' dates, whatever the mode.
    m_period->setText(QStringLiteral("From : ") + Dates::display(dateOf(QStringLiteral("DTPFrom")))
                      + QStringLiteral(" to :") + Dates::display(dateOf(QStringLiteral("DTPTo"))));
    // Read from the controls at the click, as no run of the form supplies them here.
    const ReportCriteria now = criteria();
    const SaleGraph::By by = byOf(now);
    const Loaded<QList<SaleGraph::Point>> points =
        m_graph.points(by, SaleGraph::period(by, now.from, now.to));
    // After a failed read the chart keeps the points it had.
    if (!readOrShow(points))
        return;
    m_chart->setPoints(*points, by);
    // Each new set of points is first drawn in the first type, whatever the type list reads;
    // chartTypeChosen() redraws it in another.
    m_chart->draw(SaleGraph::firstChartType());
}

// Text that names no type, as can happen while one is being typed, leaves the chart as it is. A
// known type redraws the points already set and reads nothing from the database.
void FrmGraph::chartTypeChosen(const QString &text)
{
    if (const std::optional<SaleGraph::ChartType> type = SaleGraph::chartTypeOf(text))
        m_chart->draw(*type);
}
