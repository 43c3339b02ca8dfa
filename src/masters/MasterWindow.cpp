#include "masters/MasterWindow.h"

#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

MasterWindow::MasterWindow(const QString &name, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    paintBackground(this);
}

QTableWidget *MasterWindow::grid(const char *name)
{
    // Made without a parent, the grid joins the window's focus chain where
    // the layout places it, after the fields: the first of the chain is the
    // field a new window gives the focus to, and typing into a grid is lost.
    auto *table = new QTableWidget;
    table->setObjectName(QLatin1String(name));
    ClassFlexGrid::setPickList(table);
    table->horizontalHeader()->setHighlightSections(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid keeps the plain colours of a list, not the window's.
    table->setPalette(QApplication::palette(table));
    return table;
}

void MasterWindow::layOut(QWidget *top, const QList<QWidget *> &fields,
                          const QList<QPushButton *> &buttons, QTableWidget *grid,
                          const std::function<void(int row)> &picked)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layOutUnder(layout, fields, buttons, grid, picked);
}

void MasterWindow::layOut(QLayout *top, const QList<QWidget *> &fields,
                          const QList<QPushButton *> &buttons, QTableWidget *grid,
                          const std::function<void(int row)> &picked)
{
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layOutUnder(layout, fields, buttons, grid, picked);
}

// The fields are placed first: the widgets join the window's focus chain in
// the order the layout takes them, and a new window gives the focus to the
// first of the chain.
void MasterWindow::layOutUnder(QVBoxLayout *layout, const QList<QWidget *> &fields,
                               const QList<QPushButton *> &buttons, QTableWidget *grid,
                               const std::function<void(int row)> &picked)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *push : buttons)
        row->addWidget(push);
    layout->addLayout(row);
    layout->addWidget(grid, 1);

    QList<QWidget *> order = fields;
    for (QPushButton *push : buttons)
        order << push;
    order << grid;
    Controls::tabOrder(order);

    QPushButton *exit = buttons.last();
    setCancelButton(this, exit);
    connect(exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(grid, &QTableWidget::cellClicked, this, [grid, picked](int row, int) {
        if (row >= 0 && row < grid->rowCount())
            picked(row);
    });
}
