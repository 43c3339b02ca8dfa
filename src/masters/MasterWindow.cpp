#include "masters/MasterWindow.h"

#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/WindowHelpers.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>

namespace {

// The shares of the grid's width its columns take.
constexpr const char *kColumnShares = "_masterColumnShares";

} // namespace

MasterWindow::MasterWindow(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    paintBackground(this);
}

QTableWidget *MasterWindow::grid(const char *name)
{
    auto *table = new QTableWidget(this);
    table->setObjectName(QLatin1String(name));
    ClassFlexGrid::setPickList(table);
    table->horizontalHeader()->setHighlightSections(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid keeps the plain colours of a list, not the window's.
    table->setPalette(QApplication::palette(table));
    return table;
}

void MasterWindow::shareColumns(QTableWidget *grid, const QList<double> &shares)
{
    grid->setProperty(kColumnShares, QVariant::fromValue(shares));
    grid->viewport()->installEventFilter(this);
    fitColumns(grid);
}

void MasterWindow::fitColumns(QTableWidget *grid)
{
    const QList<double> shares = grid->property(kColumnShares).value<QList<double>>();
    const int width = grid->viewport()->width();
    for (int c = 0; c < shares.size() && c < grid->columnCount(); ++c)
        grid->setColumnWidth(c, qRound(width * shares.at(c)));
}

bool MasterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (auto *table = qobject_cast<QTableWidget *>(watched->parent()))
            fitColumns(table);
    }
    return QWidget::eventFilter(watched, event);
}
