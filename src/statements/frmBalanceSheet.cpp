/*
 * Shows the supplier sheet, one supplier's statement and a bar chart, largely by describing the
 * first two to ReportForm. The description's rules give the sheet's run and its drill-down gives
 * the statement's run for the chosen row, while the code here adds the heading, the payment lines
 * and the chart. The statement's run fills a shared list of document numbers, which the opening
 * handler reads by line, so list and rows must come from the same run. The description is made
 * while the window is still under construction, so its lambdas keep the window's pointer for later
 * use.
 */
#include "statements/frmBalanceSheet.h"

#include "core/AppState.h"
#include "core/Dates.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/PagedList.h"
#include "widgets/PagedListModel.h"
#include "widgets/WindowHelpers.h"
#include "statements/SupplierBalances.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kChartMargin = 100; // twips inside the window

const QColor kBand = ClassFlexGrid::fromBgr(0xC0E0FF);

QFont labelFont(const QString &family, qreal points, bool bold, bool italic = false)
{
    QFont f(family);
    // The fractional setter is needed because one label uses 9.75 points.
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace

// Makes the opener and the document list up front, because the base class needs both before the
// members of this class exist. The private constructor then takes them over.
frmBalanceSheet::frmBalanceSheet(AppState &state, QWidget *parent)
    : frmBalanceSheet(state,
                      std::make_unique<DocumentOpener>(state.db(),
                                                       SupplierBalances::documentLinks()),
                      std::make_shared<QList<QVariant>>(), parent)
{
}

// The base is initialised before the members, so it gets the raw opener pointer and a copy of the
// list's pointer first, and the moves into the members come after. Moving the unique_ptr does not
// move the opener itself, so the base's pointer stays good as long as m_opener lives.
frmBalanceSheet::frmBalanceSheet(AppState &state, std::unique_ptr<DocumentOpener> opener,
                                 std::shared_ptr<QList<QVariant>> documents, QWidget *parent)
    : ReportForm(state, description(state, this, documents), opener.get(), parent),
      m_state(state),
      m_opener(std::move(opener)),
      m_documents(std::move(documents))
{
    // Qt deletes the window once a close is accepted, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    placeHeading();

    // The chart lies over the whole window, out of the layout.
    m_chart = new QChartView(this);
    m_chart->setObjectName(QStringLiteral("MSChart1"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    // Hidden until drawGraph fills it, as stepBack takes a visible chart for the topmost view.
    // resizeEvent uses m_chart too, so it has to exist before the window is first sized.
    m_chart->hide();

    // The payment lines are read again whenever ReportForm signals a run.
    connect(this, &ReportForm::ran, this, &frmBalanceSheet::showPayments);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Runs before this class's members are set, so nothing here may use the window directly; it goes
// into lambdas that are called later.
ReportForm::Description frmBalanceSheet::description(AppState &state, frmBalanceSheet *window,
                                                     std::shared_ptr<QList<QVariant>> documents)
{
    Description report;
    report.name = QStringLiteral("frmBalanceSheet");
    report.title = QStringLiteral("Balance Sheet");
    report.background = kBand;
    report.bandName = QStringLiteral("Frame1");
    report.bandBelow = true;
    report.buttons = {{Action::Own, QStringLiteral("CmdGraph"), QStringLiteral("&Graph"), {}, false,
                       true, false, [window] { window->drawGraph(); }},
                      {Action::Exit, QStringLiteral("CmdExit"), QStringLiteral("E&xit"), {}, false,
                       true}};
    report.result.name = QStringLiteral("FlexGrid1");
    report.result.captions = SupplierBalances::sheetCaptions();
    report.result.widthsTwips = SupplierBalances::sheetWidths();
    report.result.rowNumberColumn = 0;
    // Debit, credit and balance, counted with the row number as column 0 and the supplier as
    // column 1.
    report.result.totalColumns = {2, 3, 4};
    report.result.totalsRow = PagedListModel::TotalsRow::Captioned;
    // The sheet depends on no criteria, which is why it can run as soon as the window opens.
    report.rules = [](const ReportCriteria &) { return SupplierBalances::sheet(); };
    report.runsOnOpen = true;

    DrillDown drill;
    drill.name = QStringLiteral("GridDetails");
    drill.listing = [&state, window, documents](int row, int) -> std::optional<Listing> {
        const QString supplier = window->rows()->value(row, 1).toString();
        window->m_heading->setText(QStringLiteral("Details of ") + supplier);
        // A row without a supplier name has no statement, so no listing is given for it.
        if (supplier.trimmed().isEmpty())
            return std::nullopt;
        Listing listing;
        listing.run = SupplierBalances::statement(state.db(), supplier, documents);
        listing.captions = SupplierBalances::statementCaptions();
        listing.widthsTwips = SupplierBalances::statementWidths();
        listing.rowNumberColumn = 0;
        // Debit and credit of the statement; its last column is left out of the totals.
        listing.totalColumns = {4, 5};
        listing.opens = [window, documents](int line) {
            if (line >= documents->size())
                return;
            // Column 2 holds the Particulars, and their text decides whether the line stands for a
            // purchase; for other lines nothing happens.
            const std::optional<LinkedDocument> purchase = SupplierBalances::purchaseOf(
                window->level()->list()->value(line, 2).toString(), documents->at(line));
            if (purchase)
                window->m_opener->open(*purchase);
        };
        return listing;
    };
    report.drillDown = drill;
    return report;
}

void frmBalanceSheet::placeHeading()
{
    auto *heading = Controls::frame("Frame2");
    m_heading = Controls::namedLabel("Label1", QStringLiteral("Supplier Balance Sheet"));
    m_heading->setFont(labelFont(QStringLiteral("MS Sans Serif"), 12, true));
    m_heading->setAlignment(Qt::AlignCenter);
    auto *atTheEnd = Controls::namedLabel("Label2", QStringLiteral("At the End of"));
    atTheEnd->setFont(labelFont(QStringLiteral("Times"), 12, true));
    // Today's date as the window is built; the sheet's query does not depend on it.
    auto *date = Controls::namedLabel("lblDate", Dates::display(QDate::currentDate()));
    date->setFont(labelFont(QStringLiteral("Times"), 12, true));
    m_payFrom = Controls::namedLabel("lblPayFrom");
    m_payFrom->setFont(labelFont(QStringLiteral("Imprint MT Shadow"), 9.75, false, true));
    m_payFrom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *headingLayout = new QGridLayout(heading);
    headingLayout->addWidget(m_heading, 0, 0, 1, 2);
    headingLayout->addWidget(atTheEnd, 1, 0, Qt::AlignRight);
    headingLayout->addWidget(date, 1, 1, Qt::AlignLeft);
    // The payments span both heading rows in column 2, whose stretch gives them the width the
    // title and date leave over.
    headingLayout->addWidget(m_payFrom, 0, 2, 2, 1);
    headingLayout->setColumnStretch(2, 1);
    // Relies on ReportForm having set a QVBoxLayout, since a static_cast does not test the type.
    // Index 0 puts the heading above what the base class laid out.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, heading);
}

void frmBalanceSheet::showPayments()
{
    // Cleared first, so a failed read does not leave the lines of an earlier run standing.
    m_payFrom->clear();
    const Loaded<QStringList> lines = SupplierBalances::paymentLines(m_state.db());
    if (readOrShow(lines))
        m_payFrom->setText(lines->join(QLatin1Char('\n')));
}

void frmBalanceSheet::drawGraph()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    // The bars of the rows the sheet's rules give, not of the cells shown.
    const Loaded<QList<QVariantList>> rows = SupplierBalances::sheet().readRows(
        m_state.db(), QStringLiteral("The supplier balances could not be read."));
    if (!readOrShow(rows))
        return;
    // Column 0 is the empty number column, 1 the supplier and 4 the balance. The totals row
    // belongs to the grid and not to the query, so it gets no bar.
    QList<std::pair<QString, QString>> suppliers;
    for (const QVariantList &row : *rows)
        suppliers.append({row.value(1).toString(), row.value(4).toString()});
    const QList<SupplierBalances::ChartPoint> points = SupplierBalances::chartPoints(suppliers);

    const QColor red(255, 0, 0);
    auto *bars = new QBarSet(QStringLiteral("Balance"));
    bars->setColor(red);
    bars->setBorderColor(red);
    bars->setLabelColor(red);
    // The category axis keeps one category per distinct text, so suppliers
    // whose names start with one word ("Medi Care", "Medi Distributors") would
    // share a bar; a label seen before gets invisible zero-width spaces.
    QStringList labels;
    QHash<QString, int> seen;
    for (const SupplierBalances::ChartPoint &point : points) {
        bars->append(point.value);
        // The count before the increment is used, and an unseen label starts at 0. Three suppliers
        // labelled "Medi" thus get 0, 1 and 2 extra characters, which makes three categories that
        // look alike.
        const int earlier = seen[point.label]++;
        labels << point.label + QString(earlier, QChar(0x200B));
    }
    auto *series = new QBarSeries;
    series->append(bars);
    series->setLabelsVisible(true);
    // Red figures on red bars would not be read: each stands past its bar's end.
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);

    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("BALANCE GRAPH"));
    chart->legend()->hide();
    // The series and each axis must belong to the chart before attachAxis can join them, so the
    // add calls come first. The chart then owns them, as the series owns its bar set.
    chart->addSeries(series);
    auto *categories = new QBarCategoryAxis;
    categories->append(labels);
    QFont categoryFont(QStringLiteral("Times New Roman"));
    categoryFont.setPointSize(10);
    categoryFont.setBold(true);
    categories->setLabelsFont(categoryFont);
    categories->setLabelsColor(QColor(0, 153, 0));
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto *values = new QValueAxis;
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    // Room past the longest bars for their figures.
    double highest = 0;
    // Both limits start at 0, so the axis includes the zero line even when all balances lie on one
    // side of it.
    double lowest = 0;
    for (const SupplierBalances::ChartPoint &point : points) {
        highest = std::max(highest, point.value);
        lowest = std::min(lowest, point.value);
    }
    // Balances from -200 to 1000 give an axis from -230 to 1150. With no rows or only zeros the
    // range would have no height, so the axis is left as Qt sets it up.
    if (highest > 0 || lowest < 0)
        values->setRange(lowest * 1.15, highest * 1.15);

    // setChart takes ownership of the new chart and releases the former one to the caller, so the
    // old chart is deleted here, once the view no longer uses it.
    QChart *old = m_chart->chart();
    m_chart->setChart(chart);
    delete old;
    placeChart();
    m_chart->show();
    // Raised above the sheet and an open statement, to match stepBack, which takes the chart away
    // first.
    m_chart->raise();
}

void frmBalanceSheet::stepBack()
{
    // The chart is hidden and not deleted; the next drawGraph replaces its contents. Without a
    // visible chart the base class decides what closes.
    if (m_chart->isVisible())
        m_chart->hide();
    else
        ReportForm::stepBack();
}

void frmBalanceSheet::placeChart()
{
    // Worked out at each call from twips to this window's pixels. The negative right and bottom
    // offsets move those edges inward, so the margin is equal on four sides.
    const int margin = ClassFlexGrid::twipsToPixels(this, kChartMargin);
    m_chart->setGeometry(rect().adjusted(margin, margin, -margin, -margin));
}

void frmBalanceSheet::resizeEvent(QResizeEvent *event)
{
    // No layout holds the chart, so it has to be fitted to the window by hand at each resize, also
    // while it is hidden.
    QWidget::resizeEvent(event);
    placeChart();
}
