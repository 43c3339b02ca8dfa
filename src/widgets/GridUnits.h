#pragma once

#include <QColor>
#include <Qt>

class QWidget;

// The measures and colours the windows were drawn in: widths in twips (1440
// to the inch) turned into pixels by the widget's logical resolution, and
// colours written blue-green-red.
namespace ClassFlexGrid {

// Twips to pixels for `widget`'s screen.
int twipsToPixels(const QWidget *widget, double twips, Qt::Orientation = Qt::Horizontal);
// A colour written blue-green-red, as &HFFFF00 (cyan) or 16711680 (blue).
QColor fromBgr(quint32 bgr);

} // namespace ClassFlexGrid
