#include "StockFixture.h"

#include "core/widgets/InputFilter.h"
#include "enquiries/FrmGraph.h"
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
    QChart *chart() { return child<QChartView>(window(), "MSChart1")->chart(); }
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
    EXPECT_EQ(gridRows(window(), "Grid"),
              QStringList({"1|3-2026|0|7", "2|4-2026|1120|112", "|Total|1120|119"}));

    date("DTPicker1")->setDate(QDate(2027, 1, 1));
    date("DTPicker2")->setDate(QDate(2027, 1, 1));
    click(window(), "cmdData");
    EXPECT_EQ(gridRows(window(), "Grid"), QStringList({"|Total|0|0"}));
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

// "Show &Chart" draws bars, whatever type was chosen before; a type chosen
// after draws as its kind in two dimensions, a text outside the list changes
// nothing, and an empty period draws an empty chart.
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
    type->setEditText("3D Line");
    EXPECT_EQ(drawn(), QList<T>({T::SeriesTypeLine, T::SeriesTypeLine}));
    type->setEditText("Foo");
    EXPECT_EQ(drawn(), QList<T>({T::SeriesTypeLine, T::SeriesTypeLine}));
    type->setEditText("2D Pie");
    EXPECT_EQ(drawn(), QList<T>({T::SeriesTypePie}));
    type->setEditText("3D Combination");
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
