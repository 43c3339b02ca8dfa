#pragma once

#include <QWidget>

class QTableWidget;

// What the small master windows (units, taxes, godowns) and the finished
// goods window share beyond the shared window helpers: the back colour, being
// deleted when closed, and their list grids.
class MasterWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MasterWindow(QWidget *parent = nullptr);

protected:
    // A read-only grid of whole rows, picked with the mouse. The window's
    // layout takes it over.
    static QTableWidget *grid(const char *name);
};
