#pragma once

#include <QWidget>

class QTableWidget;

// What the small master windows (units, taxes, godowns) and the finished
// goods window share beyond the shared window helpers: the back colour, being
// deleted when closed, and their list grids, whose columns keep their shares
// of the grid's width.
class MasterWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MasterWindow(QWidget *parent = nullptr);

protected:
    // A read-only grid of whole rows, picked with the mouse.
    QTableWidget *grid(const char *name);
    // Keeps the grid's column widths at the given shares of its width.
    void shareColumns(QTableWidget *grid, const QList<double> &shares);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void fitColumns(QTableWidget *grid);
};
