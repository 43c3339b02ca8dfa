#pragma once

// What the grid fill and the spreadsheet export both need of a grid: the
// font a cell shows in, and the wait cursor over a long fill or export.
// Internal to the grid helpers.

#include <QApplication>
#include <QFont>
#include <QTableWidget>

namespace ClassFlexGrid::Cells {

class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

inline QFont cellFont(const QTableWidget *grid, const QTableWidgetItem *item)
{
    if (item) {
        const QVariant font = item->data(Qt::FontRole);
        if (font.isValid())
            return font.value<QFont>();
    }
    return grid->font();
}

} // namespace ClassFlexGrid::Cells
