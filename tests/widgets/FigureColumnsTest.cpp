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
