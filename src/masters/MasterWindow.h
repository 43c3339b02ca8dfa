#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QLayout;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

// What the small master windows (units, taxes, godowns) and the finished
// goods window share beyond the shared window helpers: the object name and
// caption given as they are made, the back colour, being deleted when closed,
// their list grids and their layout.
class MasterWindow : public QWidget
{
    Q_OBJECT
public:
    MasterWindow(const QString &name, const QString &title, QWidget *parent = nullptr);

protected:
    // A read-only grid of whole rows, picked with the mouse. The window's
    // layout takes it over.
    static QTableWidget *grid(const char *name);

    // Lays the window out as the small masters are: its fields (`top`, a
    // frame or a layout), a row of `buttons` under them and the list grid
    // below, taking the rest of the height. The focus goes along `fields`,
    // the buttons and the grid in that order; the last button is Exit, which
    // Esc presses too, and a click on a row of the grid hands it to `picked`.
    void layOut(QWidget *top, const QList<QWidget *> &fields,
                const QList<QPushButton *> &buttons, QTableWidget *grid,
                const std::function<void(int row)> &picked);
    void layOut(QLayout *top, const QList<QWidget *> &fields,
                const QList<QPushButton *> &buttons, QTableWidget *grid,
                const std::function<void(int row)> &picked);

private:
    void layOutUnder(QVBoxLayout *layout, const QList<QWidget *> &fields,
                     const QList<QPushButton *> &buttons, QTableWidget *grid,
                     const std::function<void(int row)> &picked);
};
