#include "masters/MasterWindow.h"

#include "widgets/ClassFlexGrid.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

MasterWindow::MasterWindow(QWidget *parent) : QWidget(parent)
{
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
