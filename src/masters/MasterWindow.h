#pragma once

#include <QColor>
#include <QWidget>

class QPushButton;
class QTableWidget;

// What the small master windows (units, taxes, godowns) share: their back
// colour, closing (also from a sub-window of the main window), showing the
// result of a save or delete, and their list grid.
class MasterWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MasterWindow(QWidget *parent = nullptr);

    // &H00C0E0FF&, the colour of the window and its buttons.
    static QColor backColour();

    // Closes the window, or the sub-window that holds it.
    void closeWindow();

protected:
    // A push button with its object name and caption.
    QPushButton *button(const char *name, const QString &caption);
    // A read-only grid of whole rows, picked with the mouse.
    QTableWidget *grid(const char *name);
    // Keeps the grid's column widths at the given shares of its width.
    void shareColumns(QTableWidget *grid, const QList<double> &shares);
    // Gives the window a fixed size of `width` x `height` twips.
    void setTwipsSize(int width, int height);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void fitColumns(QTableWidget *grid);
};
