/*
 * Turns twips into pixels and blue-green-red numbers into QColor.
 */
#include "widgets/GridUnits.h"

#include <QWidget>

namespace ClassFlexGrid {

int twipsToPixels(const QWidget *widget, double twips, Qt::Orientation orientation)
{
    const int dpi = orientation == Qt::Horizontal ? widget->logicalDpiX() : widget->logicalDpiY();
    // At 96 dpi, 100 twips give 6.67, rounded to 7.
    return qRound(twips * dpi / 1440.0);
}

QColor fromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace ClassFlexGrid
