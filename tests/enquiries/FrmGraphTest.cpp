#include "StockFixture.h"

#include "widgets/InputFilter.h"
#include "enquiries/DepthChart.h"
#include "enquiries/FrmGraph.h"
#include "enquiries/SaleChart.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLineSeries>
#include <QPieSeries>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

class FrmGraphTest : public StockFixture, public ::testing::Test
{
protected:
    FrmGraphTest()
    {
        InputFilter::install();
        m_window = std::make_unique<FrmGraph>(m_state);
        m_window->show();
        settle();
    }
    QWidget *window() { return m_window.get(); }
    QDateEdit *date(const char *name) { return child<QDateEdit>(window(), name); }
    SaleChart *saleChart() { return child<SaleChart>(window(), "MSChart1"); }
    QChart *chart() { return saleChart()->flat(); }
    // The kind of every series the chart draws.
    QList<QAbstractSeries::SeriesType> drawn()
    {
        QList<QAbstractSeries::SeriesType> kinds;
        for (QAbstractSeries *series : chart()->series())
            kinds << series->type();
        return kinds;
    }
    void addApril()
    {
        buy(1, "2026-04-01", "TAB", "P1", 1, "10", 0, 1120);
        sell(1, "2026-04-01 09:30:00", "TAB", "P1", 1, "10", 52);
        sell(2, "2026-04-03", "TAB", "P1", 1, "10", 60);
        sell(3, "2026-03-10", "TAB", "P1", 1, "10", 7);
    }

    ScriptedMessages m_messages;
    std::unique_ptr<FrmGraph> m_window;
};

} // namespace

// Day by day from 30 days before today; a new To moves From 30 days before
// it, a new From moves nothing.
TEST_F(FrmGraphTest, OpensDayByDayOverTheLastThirtyDays)
{
    EXPECT_EQ(window()->windowTitle(), "-::- Graph -::-");
    EXPECT_TRUE(child<QRadioButton>(window(), "Option1(1)")->isChecked());
    EXPECT_EQ(date("DTPTo")->date(), QDate::currentDate());
    EXPECT_EQ(date("DTPFrom")->date(), QDate::currentDate().addDays(-30));
    EXPECT_FALSE(shown(window(), "Grid"));
    EXPECT_FALSE(shown(window(), "DTPicker1"));
    EXPECT_TRUE(drawn().isEmpty());
    date("DTPTo")->setDate(QDate(2026, 4, 30));
    EXPECT_EQ(date("DTPFrom")->date(), QDate(2026, 3, 31));
    date("DTPFrom")->setDate(QDate(2026, 4, 1));
    EXPECT_EQ(date("DTPTo")->date(), QDate(2026, 4, 30));
}

// The values day by day and month by month, with their totals row.
TEST_F(FrmGraphTest, ShowsTheValuesWithTheirTotals)
{
    addApril();
    date("DTPTo")->setDate(QDate(2026, 4, 30));
    date("DTPFrom")->setDate(QDate(2026, 4, 1));
    click(window(), "cmdData");
    ASSERT_TRUE(finishRun(window()));
    EXPECT_TRUE(shown(window(), "Grid"));
    EXPECT_FALSE(shown(window(), "MSChart1"));
    EXPECT_EQ(gridRows(window(), "Grid"),
              QStringList({"1|01-Apr-2026|1120|52", "2|03-Apr-2026|0|60", "|Total|1120|112"}));

    child<QRadioButton>(window(), "Option1(0)")->click();
    EXPECT_TRUE(shown(window(), "DTPicker1"));
    EXPECT_FALSE(shown(window(), "DTPFrom"));
    date("DTPicker1")->setDate(QDate(2026, 3, 1));
    date("DTPicker2")->setDate(QDate(2026, 4, 1));
    click(window(), "cmdData");
    ASSERT_TRUE(finishRun(window()));
    EXPECT_EQ(gridRows(window(), "Grid"),
              QStringList({"1|3-2026|0|7", "2|4-2026|1120|112", "|Total|1120|119"}));

    date("DTPicker1")->setDate(QDate(2027, 1, 1));
    date("DTPicker2")->setDate(QDate(2027, 1, 1));
    click(window(), "cmdData");
    ASSERT_TRUE(finishRun(window()));
    EXPECT_EQ(gridRows(window(), "Grid"), QStringList({"|Total|0|0"}));
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

// "Show &Chart" draws bars, whatever type was chosen before; a 2D type chosen
// after draws as its kind, a text outside the list changes nothing, and an
// empty period draws an empty chart.
TEST_F(FrmGraphTest, ChartTypesRedrawTheLastChart)
{
    addApril();
    child<QRadioButton>(window(), "Option1(0)")->click();
    date("DTPicker1")->setDate(QDate(2026, 3, 1));
    date("DTPicker2")->setDate(QDate(2026, 4, 1));
    auto *type = child<QComboBox>(window(), "Combo1");
    type->setEditText("3D Line");
    click(window(), "CmdShow");
    EXPECT_TRUE(shown(window(), "MSChart1"));
    using T = QAbstractSeries::SeriesType;
    EXPECT_EQ(drawn(), QList<T>({T::SeriesTypeBar}));
    auto *categories = qobject_cast<QBarCategoryAxis *>(chart()->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->categories(), QStringList({"Mar-2026", "Apr-2026"}));

    type->setEditText("2D Bar");
    type->setEditText("2D Line");
    EXPECT_EQ(drawn(), QList<T>({T::SeriesTypeLine, T::SeriesTypeLine}));
    type->setEditText("Foo");
    EXPECT_EQ(drawn(), QList<T>({T::SeriesTypeLine, T::SeriesTypeLine}));
    type->setEditText("2D Pie");
    EXPECT_EQ(drawn(), QList<T>({T::SeriesTypePie}));
    type->setEditText("2D Combination");
    EXPECT_EQ(drawn(), QList<T>({T::SeriesTypeBar, T::SeriesTypeLine}));
    type->setEditText("2D Area");
    EXPECT_EQ(drawn(), QList<T>({T::SeriesTypeArea, T::SeriesTypeArea}));

    date("DTPicker1")->setDate(QDate(2027, 1, 1));
    date("DTPicker2")->setDate(QDate(2027, 1, 1));
    click(window(), "CmdShow");
    EXPECT_EQ(drawn(), QList<T>({T::SeriesTypeBar}));
    type->setEditText("2D Step");
    EXPECT_EQ(drawn(), QList<T>({T::SeriesTypeLine, T::SeriesTypeLine}));
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

// Each 3D type draws with depth: its picture differs from its 2D type's and
// holds the shaded tops and sides of boxes, ribbons and slabs in the colours
// of both series, which no flat chart paints; the chart type number follows
// the type chosen, and "Show &Chart" goes back to 2D Bar.
TEST_F(FrmGraphTest, ThreeDimensionalTypesDrawWithDepth)
{
    addApril();
    buy(2, "2026-03-12", "TAB", "P1", 1, "10", 0, 300);
    window()->resize(1200, 700);
    child<QRadioButton>(window(), "Option1(0)")->click();
    date("DTPicker1")->setDate(QDate(2026, 3, 1));
    date("DTPicker2")->setDate(QDate(2026, 4, 1));
    click(window(), "CmdShow");
    auto *type = child<QComboBox>(window(), "Combo1");
    const auto picture = [&](const QString &text) {
        type->setEditText(text);
        settle();
        EXPECT_EQ(saleChart()->type(), *SaleGraph::chartTypeOf(text)) << text.toStdString();
        return saleChart()->grab().toImage();
    };
    const auto pixelsOf = [](const QImage &image, const QColor &colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y).rgb() == colour.rgb();
        return count;
    };
    const QColor purchase(255, 0, 0);
    const QColor sale(0, 153, 0);
    for (const char *kind : {"Bar", "Line", "Area", "Step", "Combination"}) {
        SCOPED_TRACE(kind);
        const QImage flat = picture(QStringLiteral("2D ") + kind);
        const QImage deep = picture(QStringLiteral("3D ") + kind);
        EXPECT_TRUE(shown(window(), "DepthChart"));
        EXPECT_FALSE(shown(window(), "FlatChart"));
        EXPECT_NE(flat, deep);
        for (const QColor &colour : {purchase, sale}) {
            // A top or a riser: a face turned away from the front.
            const auto shaded = [&](const QImage &image) {
                return pixelsOf(image, DepthChart::topShade(colour))
                    + pixelsOf(image, DepthChart::sideShade(colour));
            };
            // (A flat chart's smoothed edges may hold a few such pixels.)
            EXPECT_GT(shaded(deep), shaded(flat) + 200) << colour.name().toStdString();
        }
    }
    EXPECT_EQ(saleChart()->type().number, 8);
    click(window(), "CmdShow");
    EXPECT_EQ(saleChart()->type().number, 1);
    EXPECT_TRUE(shown(window(), "FlatChart"));
    EXPECT_TRUE(m_messages.shown().isEmpty());
}
