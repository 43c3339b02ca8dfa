#pragma once

#include <QWidget>

class QPushButton;
class QTableWidget;

// What the small master windows (units, taxes, godowns) share beyond the
// shared window helpers: the back colour, being deleted when closed, and
// their buttons and list grid.
class MasterWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MasterWindow(QWidget *parent = nullptr);

protected:
    // A push button with its object name and caption.
    QPushButton *button(const char *name, const QString &caption);
    // A read-only grid of whole rows, picked with the mouse.
    QTableWidget *grid(const char *name);
    // Keeps the grid's column widths at the given shares of its width.
    void shareColumns(QTableWidget *grid, const QList<double> &shares);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void fitColumns(QTableWidget *grid);
};
