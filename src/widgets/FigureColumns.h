#pragma once

#include <QObject>

class QAbstractItemView;

// No figure is ever shown cut: a number or a date cut short is a wrong
// figure ("500" for 5000, "13-Dec-2…"). Every list and grid of the program
// widens a column of figures to its widest value among the rows in view; where
// the columns then pass the view's right edge, its text columns give up room
// first (down to their captions' width, the list scrolling sideways only
// beyond that), and a text cell too narrow for its text shows the whole text
// as its tool tip. Only the rows in view are
// measured, so a list of years of bills costs what its screenful costs.
class FigureColumns : public QObject
{
    Q_OBJECT
public:
    // Watches every list and grid the program shows (once; later calls do
    // nothing).
    static void install();

    // Keeps the figures of one view whole from now on; install() does this
    // for each view as it is first shown.
    static void keepWhole(QAbstractItemView *view);

    // Whether a cell's text is a figure: a number, or a date as the program
    // shows one ("13-Dec-2026", "Dec-2026", "13/12/2026", "2026-12-13").
    static bool isFigure(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FigureColumns(QObject *parent) : QObject(parent) {}
};
