#include "widgets/Controls.h"
#include "widgets/FigureColumns.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(FigureColumns, TellFiguresFromText)
{
    const struct
    {
        const char *text;
        bool figure;
    } cases[] = {{"5000", true},        {"-12.50", true},     {"13-Dec-2026", true},
                 {"Dec-2026", true},    {"13/12/2026", true}, {"2026-12-13", true},
                 {"BOTTLE 100ML", false}, {"GST 12%", false},  {"R/142", false},
                 {"Total", false},      {"12 tabs", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FigureColumns::isFigure(QString::fromLatin1(c.text)), c.figure);
    }
}

// A grid laid out too narrow for its figures: the figure columns grow to
// their widest value in view, the text column keeps its width.
TEST(FigureColumns, AColumnOfFiguresIsNeverCut)
{
    FigureColumns::install();
    QTableWidget grid(3, 3);
    grid.resize(400, 200);
    for (int c = 0; c < 3; ++c)
        grid.horizontalHeader()->resizeSection(c, 20);
    const QStringList texts[] = {{"BOTTLE OF COUGH SYRUP 100ML", "5000.00", "13-Dec-2026"},
                                 {"STRIP", "12345678.25", "01-Jan-2027"},
                                 {"", "", ""}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid.setItem(r, c, new QTableWidgetItem(texts[r].at(c)));
    const int textWidth = grid.horizontalHeader()->sectionSize(0);
    grid.show();
    QApplication::processEvents();
    QApplication::processEvents();

    const QFontMetrics metrics(grid.font());
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(0), textWidth);
    EXPECT_GE(grid.horizontalHeader()->sectionSize(1), metrics.horizontalAdvance("12345678.25"));
    EXPECT_GE(grid.horizontalHeader()->sectionSize(2), metrics.horizontalAdvance("01-Jan-2027"));

    // A figure written later widens its column again.
    const int before = grid.horizontalHeader()->sectionSize(1);
    grid.item(2, 1)->setText("9999999999.99");
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GT(grid.horizontalHeader()->sectionSize(1), before);
}

// The totals row's label standing over a column of dates leaves it a
// column of figures.
TEST(FigureColumns, ATotalsLabelAmongFiguresKeepsThemWhole)
{
    FigureColumns::install();
    QTableWidget grid(3, 2);
    grid.resize(400, 200);
    const QStringList dates = {"30-Oct-2026", "01-Jan-2027", "Total"};
    for (int r = 0; r < 3; ++r) {
        grid.setItem(r, 0, new QTableWidgetItem(dates.at(r)));
        grid.setItem(r, 1, new QTableWidgetItem(QString::number(r + 1)));
    }
    grid.horizontalHeader()->resizeSection(0, 20);
    grid.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GE(grid.horizontalHeader()->sectionSize(0),
              QFontMetrics(grid.font()).horizontalAdvance("30-Oct-2026"));
}

TEST(FigureColumns, ATreeKeepsItsFiguresWholeToo)
{
    FigureColumns::install();
    QTreeWidget tree;
    tree.setColumnCount(2);
    tree.header()->setStretchLastSection(false);
    tree.header()->resizeSection(0, 15);
    tree.header()->resizeSection(1, 15);
    new QTreeWidgetItem(&tree, {QStringLiteral("RENT"), QStringLiteral("150000.00")});
    const int textWidth = tree.header()->sectionSize(0);
    tree.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(tree.header()->sectionSize(0), textWidth);
    EXPECT_GE(tree.header()->sectionSize(1),
              QFontMetrics(tree.font()).horizontalAdvance("150000.00"));
}

// Columns wider than their view give up room to bring the last one into
// view; where even their captions' widths would not, the list scrolls
// sideways and every text shows whole. A column with nothing in it yet keeps
// its width for what comes.
TEST(FigureColumns, TextIsCutOnlyWhereThatBringsEveryColumnIntoView)
{
    FigureColumns::install();
    const QString longText = QStringLiteral("Dhanvantari Pharma Distributors");
    const auto widths = [&](int columns, int viewWidth) {
        QTableWidget grid(2, columns);
        grid.resize(viewWidth, 200);
        grid.horizontalHeader()->setStretchLastSection(false);
        for (int c = 0; c < columns; ++c) {
            grid.setHorizontalHeaderItem(c, new QTableWidgetItem(QStringLiteral("Name")));
            grid.horizontalHeader()->resizeSection(c, 120);
            if (c < columns - 1)
                grid.setItem(0, c, new QTableWidgetItem(longText));
        }
        grid.show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QList<int> sizes;
        for (int c = 0; c < columns; ++c)
            sizes << grid.horizontalHeader()->sectionSize(c);
        return sizes;
    };
    const int whole = QFontMetrics(QTableWidget().font()).horizontalAdvance(longText);

    const QList<int> fitted = widths(3, 330); // 360 wide: narrowing brings all in
    EXPECT_LT(fitted.at(0), 120);
    EXPECT_LT(fitted.at(0) + fitted.at(1) + fitted.at(2), 330);

    const QList<int> scrolled = widths(30, 700); // 3,600 wide: scrolls anyway
    EXPECT_GE(scrolled.at(0), whole);
    EXPECT_GE(scrolled.at(28), whole);
    EXPECT_EQ(scrolled.at(29), 120) << "the empty column keeps its width";
}

// A number box laid out for seven places still shows, and hands back, a
// stored figure of the widest the program allows.
TEST(NumberBoxes, ShowAStoredFigureWhole)
{
    std::unique_ptr<QLineEdit> box(Controls::numberEdit("TxtOpeningBal", 7));
    for (const char *figure : {"5000000.75", "-999999999.99", "12"}) {
        box->setText(QString::fromLatin1(figure));
        EXPECT_EQ(box->text(), QString::fromLatin1(figure));
    }
}

} // namespace
