#include "statements/frmBalanceSheet.h"

#include "core/AppState.h"
#include "core/Dates.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/RowOpening.h"
#include "core/widgets/WindowHelpers.h"
#include "statements/SupplierBalances.h"
#include "vouchers/PartyStatement.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

constexpr int kChartMargin = 100; // twips inside the window

const QColor kBand = ClassFlexGrid::fromBgr(0xC0E0FF);

QTableWidget *statementGrid(const char *name, QWidget *parent)
{
    auto *grid = new QTableWidget(0, 0, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

QFont labelFont(const QString &family, qreal points, bool bold, bool italic = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace

frmBalanceSheet::frmBalanceSheet(AppState &state, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_opener(state.db(), SupplierBalances::documentLinks())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBalanceSheet"));
    setWindowTitle(QStringLiteral("Balance Sheet"));
    paintBackground(this, kBand);

    auto *heading = Controls::frame("Frame2");
    m_heading = Controls::namedLabel("Label1", QStringLiteral("Supplier Balance Sheet"));
    m_heading->setFont(labelFont(QStringLiteral("MS Sans Serif"), 12, true));
    m_heading->setAlignment(Qt::AlignCenter);
    auto *atTheEnd = Controls::namedLabel("Label2", QStringLiteral("At the End of"));
    atTheEnd->setFont(labelFont(QStringLiteral("Times"), 12, true));
    auto *date = Controls::namedLabel("lblDate", Dates::display(QDate::currentDate()));
    date->setFont(labelFont(QStringLiteral("Times"), 12, true));
    m_payFrom = Controls::namedLabel("lblPayFrom");
    m_payFrom->setFont(labelFont(QStringLiteral("Imprint MT Shadow"), 9.75, false, true));
    m_payFrom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *headingLayout = new QGridLayout(heading);
    headingLayout->addWidget(m_heading, 0, 0, 1, 2);
    headingLayout->addWidget(atTheEnd, 1, 0, Qt::AlignRight);
    headingLayout->addWidget(date, 1, 1, Qt::AlignLeft);
    headingLayout->addWidget(m_payFrom, 0, 2, 2, 1);
    headingLayout->setColumnStretch(2, 1);

    // The statement lies exactly over the sheet: both fill one cell.
    auto *grids = new QWidget(this);
    m_sheet = statementGrid("FlexGrid1", grids);
    m_details = statementGrid("GridDetails", grids);
    m_details->hide();
    auto *gridsLayout = new QGridLayout(grids);
    gridsLayout->setContentsMargins(0, 0, 0, 0);
    gridsLayout->addWidget(m_sheet, 0, 0);
    gridsLayout->addWidget(m_details, 0, 0);

    auto *buttons = Controls::frame("Frame1");
    m_graph = Controls::button("CmdGraph", QStringLiteral("&Graph"));
    m_exit = Controls::button("CmdExit", QStringLiteral("E&xit"));
    for (QPushButton *button : {m_graph, m_exit})
        button->setFont(labelFont(QStringLiteral("Arial"), 9, true));
    auto *buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->addWidget(m_graph);
    buttonsLayout->addStretch(1);
    buttonsLayout->addWidget(m_exit);
    setCancelButton(this, m_exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(grids, 1);
    layout->addWidget(buttons);

    // The chart lies over the whole window, out of the layout.
    m_chart = new QChartView(this);
    m_chart->setObjectName(QStringLiteral("MSChart1"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->hide();

    connect(RowOpening::of(m_sheet), &RowOpening::opened, this,
            [this](const QModelIndex &index) { openStatementAt(index.row()); });
    connect(RowOpening::of(m_details), &RowOpening::opened, this,
            [this](const QModelIndex &index) { openPurchaseAt(index.row()); });
    // Seen before the row opens on Enter.
    m_sheet->installEventFilter(this);
    connect(m_graph, &QPushButton::clicked, this, &frmBalanceSheet::drawGraph);
    connect(m_exit, &QPushButton::clicked, this, &frmBalanceSheet::stepBack);

    supplierBalance();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmBalanceSheet::supplierBalance()
{
    ClassFlexGrid::AdjustFLEXColumns(m_sheet, SupplierBalances::sheetCaptions(),
                                     SupplierBalances::sheetWidths(), true, 8, Qt::black);
    ClassFlexGrid::ShowInAFlexGrid(m_sheet, m_state.db(), SupplierBalances::sheetSql(),
                                   SupplierBalances::sheetValues());
    ClassFlexGrid::CalTotalOfFlexGrid(m_sheet, 2, 4, true);
    m_payFrom->clear();
    const Loaded<QStringList> lines = SupplierBalances::paymentLines(m_state.db());
    if (readOrShow(lines))
        m_payFrom->setText(lines->join(QLatin1Char('\n')));
}

bool frmBalanceSheet::openStatementAt(int row)
{
    // The last row holds the totals; a sheet that failed to read has none.
    if (row < 0 || row >= m_sheet->rowCount() - 1)
        return false;
    const QString supplier = ClassFlexGrid::cellText(m_sheet, row, 1);
    m_heading->setText(QStringLiteral("Details of ") + supplier);
    m_details->show();
    m_details->raise();
    m_details->setFocus();
    NewLedger(supplier);
    return true;
}

void frmBalanceSheet::NewLedger(const QString &supplier)
{
    ClassFlexGrid::AdjustFLEXColumns(m_details, SupplierBalances::statementCaptions(),
                                     SupplierBalances::statementWidths(), true, 8, Qt::black);
    if (supplier.trimmed().isEmpty())
        return;
    const Loaded<StatementFigures> figures =
        PartyStatement(m_state.db(), PartyStatement::Party::Supplier,
                       PartyStatement::Order::ByDateThenInvoice)
            .rebuild(supplier);
    if (!readOrShow(figures))
        return;
    ClassFlexGrid::ShowInAFlexGrid(m_details, m_state.db(), SupplierBalances::statementSql());
    ClassFlexGrid::CalTotalOfFlexGrid(m_details, 4, 5, true);
    m_documents = figures->documents;
}

void frmBalanceSheet::openPurchaseAt(int row)
{
    if (row < 0 || row >= m_documents.size() || row >= m_details->rowCount() - 1)
        return;
    const std::optional<LinkedDocument> purchase = SupplierBalances::purchaseOf(
        ClassFlexGrid::cellText(m_details, row, 2), m_documents.at(row));
    if (purchase)
        m_opener.open(*purchase);
}

void frmBalanceSheet::drawGraph()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    QList<std::pair<QString, QString>> suppliers;
    for (int r = 0; r + 1 < m_sheet->rowCount(); ++r)
        suppliers.append({ClassFlexGrid::cellText(m_sheet, r, 1),
                          ClassFlexGrid::cellText(m_sheet, r, 4)});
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
    double lowest = 0;
    for (const SupplierBalances::ChartPoint &point : points) {
        highest = std::max(highest, point.value);
        lowest = std::min(lowest, point.value);
    }
    if (highest > 0 || lowest < 0)
        values->setRange(lowest * 1.15, highest * 1.15);

    QChart *old = m_chart->chart();
    m_chart->setChart(chart);
    delete old;
    placeChart();
    m_chart->show();
    m_chart->raise();
}

void frmBalanceSheet::stepBack()
{
    if (m_chart->isVisible()) {
        m_chart->hide();
    } else if (m_details->isVisible()) {
        m_details->hide();
        m_sheet->setFocus();
    } else {
        closeWindow(this);
    }
}

void frmBalanceSheet::placeChart()
{
    const int margin = ClassFlexGrid::twipsToPixels(this, kChartMargin);
    m_chart->setGeometry(rect().adjusted(margin, margin, -margin, -margin));
}

void frmBalanceSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChart();
}

bool frmBalanceSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sheet && event->type() == QEvent::KeyPress) {
        // Whatever the key, the sheet is picked a whole row at a time after it.
        m_sheet->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    return QWidget::eventFilter(watched, event);
}
