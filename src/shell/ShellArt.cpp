/*
 * Paints the shell's pictures with QPainter at run time instead of loading image files. Icons go
 * through drawIcon, which hands a scaled painter to a drawing function; drawNamed picks the side
 * bar's drawing by name and builds it from small helpers such as sheet, lines, rupee and arrow.
 * Those helpers leave their pen or brush set on the painter, so a drawing sets its own again
 * before it goes on. The background and the login picture are painted directly in pixels, without
 * that scaling.
 */
#include "shell/ShellArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>
#include <functional>

namespace ShellArt {

namespace {

// The palette of the side-bar icons. Lighter and darker shades are derived from these colours, so
// changing one shifts the drawings that use it.
const QColor kInk(0x24, 0x35, 0x47);
const QColor kPaper(0xfb, 0xfb, 0xf7);
const QColor kBlue(0x2f, 0x7f, 0xc1);
const QColor kGreen(0x2e, 0x9d, 0x5b);
const QColor kRed(0xd2, 0x4b, 0x3e);
const QColor kAmber(0xe8, 0xa3, 0x2a);
const QColor kBrown(0xb7, 0x7b, 0x3f);
const QColor kTeal(0x1f, 0x8a, 0x8a);

// Draws on a 48 x 48 canvas, scaled to the pixmap.
QPixmap drawIcon(int size, const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(size, size);
    // A new pixmap's pixels are undefined, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 24 the factor is 0.5, so canvas point 40 lands on pixel 20. Pen widths and font
    // sizes shrink by the same factor.
    p.scale(size / 48.0, size / 48.0);
    draw(p);
    return pixmap;
}

// Fills the whole picture from `top` at its top edge to `bottom` at its
// bottom edge.
void fillTopToBottom(QPainter &p, const QColor &top, const QColor &bottom)
{
    // The viewport is in device pixels, so the fill matches the picture only on an unscaled
    // painter; neither caller scales its own.
    const QRect area = p.viewport();
    QLinearGradient fill(0, 0, 0, area.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillRect(area, fill);
}

// The width is in canvas units, so the default of 2 is one pixel in an icon of size 24.
QPen outline(qreal width = 2.0)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void sheet(QPainter &p, const QRectF &r)
{
    p.setPen(outline());
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 3, 3);
}

// Suggests text with `count` strokes lying `step` apart: top 16 with 4 lines gives y = 16, 22, 28
// and 34.
void lines(QPainter &p, qreal left, qreal top, qreal width, int count, qreal step = 6)
{
    p.setPen(QPen(kInk.lighter(180), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * step), QPointF(left + width, top + i * step));
}

// A coin with the rupee sign, U+20B9. The sign takes 62 percent of the coin's height, cut to a
// whole number: a coin 18 high gets size 11.
void rupee(QPainter &p, const QRectF &r, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(r);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(r.height() * 0.62));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, QString(QChar(0x20B9)));
}

// The note ends at y 36, which leaves room below it for the arrow that its callers draw at y 42.
void banknote(QPainter &p, const QColor &colour)
{
    p.setPen(outline());
    p.setBrush(colour.lighter(150));
    p.drawRoundedRect(QRectF(4, 14, 40, 22), 3, 3);
    p.setBrush(colour);
    p.drawEllipse(QPointF(24, 25), 6, 6);
}

// `from` and `to` must differ, because the direction is divided by the distance between them.
void arrow(QPainter &p, const QPointF &from, const QPointF &to, const QColor &colour)
{
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    // u points along the shaft and n across it; each stroke of the head runs from the tip 6 back
    // and 5 sideways. From (30, 42) to (44, 42), u is (1, 0) and n is (0, 1), so the strokes end
    // at (38, 47) and (38, 37).
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    p.drawLine(to, to - u * 6 + n * 5);
    p.drawLine(to, to - u * 6 - n * 5);
}

// Names are compared exactly, including case. Within a branch the order of drawing matters, since
// later shapes cover earlier ones.
void drawNamed(QPainter &p, const QString &name)
{
    if (name == QLatin1String("user")) {
        p.setPen(outline());
        p.setBrush(kBlue.lighter(130));
        p.drawEllipse(QPointF(24, 15), 9, 9);
        QPainterPath body;
        body.moveTo(7, 44);
        // The control points at y 28 pull the curve up to y 32 at its middle, which forms the
        // shoulders; closing the path draws the flat base at y 44.
        body.cubicTo(7, 28, 41, 28, 41, 44);
        body.closeSubpath();
        p.setBrush(kBlue);
        p.drawPath(body);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(37, 8), QPointF(37, 18));
        p.drawLine(QPointF(32, 13), QPointF(42, 13));
    } else if (name == QLatin1String("backup")) {
        p.setPen(outline());
        p.setBrush(kTeal.lighter(140));
        p.drawRect(QRectF(8, 12, 26, 26));
        p.drawEllipse(QRectF(8, 6, 26, 10));
        // Angles are in sixteenths of a degree. Starting at 180 degrees and sweeping 180
        // counter-clockwise gives the lower half of the ellipse, so the bands seem to wrap around
        // the cylinder.
        p.drawArc(QRectF(8, 19, 26, 10), 180 * 16, 180 * 16);
        p.drawArc(QRectF(8, 29, 26, 10), 180 * 16, 180 * 16);
        arrow(p, QPointF(38, 20), QPointF(38, 42), kGreen.darker(110));
    } else if (name == QLatin1String("items")) {
        p.setPen(outline());
        p.setBrush(kBrown.lighter(130));
        // The three faces meet at (24, 22); the lightest shade on top and the darkest at the right
        // give the box its depth.
        p.drawPolygon(QPolygonF({{24, 6}, {42, 14}, {24, 22}, {6, 14}}));
        p.setBrush(kBrown);
        p.drawPolygon(QPolygonF({{6, 14}, {24, 22}, {24, 43}, {6, 34}}));
        p.setBrush(kBrown.darker(120));
        p.drawPolygon(QPolygonF({{42, 14}, {24, 22}, {24, 43}, {42, 34}}));
    } else if (name == QLatin1String("ledger")) {
        p.setPen(outline());
        p.setBrush(kGreen);
        p.drawRoundedRect(QRectF(8, 5, 32, 38), 3, 3);
        p.setBrush(kPaper);
        p.drawRect(QRectF(13, 10, 22, 28));
        lines(p, 16, 16, 16, 4);
    } else if (name == QLatin1String("purchase")) {
        p.setPen(outline(2.5));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{3, 9}, {10, 9}, {15, 32}, {38, 32}}));
        p.setBrush(kAmber);
        p.drawPolygon(QPolygonF({{11, 14}, {43, 14}, {39, 27}, {14, 27}}));
        p.setBrush(kInk);
        p.drawEllipse(QPointF(18, 39), 3.5, 3.5);
        p.drawEllipse(QPointF(35, 39), 3.5, 3.5);
    } else if (name == QLatin1String("sale")) {
        QPainterPath slip;
        slip.moveTo(9, 4);
        slip.lineTo(39, 4);
        slip.lineTo(39, 44);
        // Runs the torn lower edge from right to left, each pass one tooth of 6 units: the first
        // goes through (36, 41) to (33, 44), the last through (12, 41) to (9, 44).
        for (int i = 0; i < 5; ++i) {
            slip.lineTo(36 - i * 6, 41);
            slip.lineTo(33 - i * 6, 44);
        }
        slip.lineTo(9, 44);
        slip.closeSubpath();
        p.setPen(outline());
        p.setBrush(kPaper);
        p.drawPath(slip);
        lines(p, 14, 11, 20, 2);
        rupee(p, QRectF(15, 21, 18, 18), kBlue);
    } else if (name == QLatin1String("payment")) {
        // This icon and the receipt share the banknote; the colour and the arrow's direction,
        // right here and left there, tell them apart.
        banknote(p, kRed);
        arrow(p, QPointF(30, 42), QPointF(44, 42), kRed);
    } else if (name == QLatin1String("receipt")) {
        banknote(p, kGreen);
        arrow(p, QPointF(44, 42), QPointF(30, 42), kGreen);
    } else if (name == QLatin1String("cash")) {
        p.setPen(outline());
        // Coins are painted from the bottom up, 7 apart though each is 9 high, so each new one
        // overlaps the one below: their tops are at 34, 27, 20 and 13.
        for (int i = 0; i < 4; ++i) {
            p.setBrush(kAmber);
            p.drawEllipse(QRectF(6, 34 - i * 7, 24, 9));
        }
        rupee(p, QRectF(26, 8, 18, 18), kGreen);
    } else if (name == QLatin1String("enquiry")) {
        sheet(p, QRectF(5, 4, 28, 36));
        lines(p, 10, 11, 18, 4);
        p.setPen(QPen(kInk, 5, Qt::SolidLine, Qt::RoundCap));
        // The handle starts about 8.5 from the lens centre, just inside its radius of 9, so the
        // rim drawn afterwards hides the joint.
        p.drawLine(QPointF(35, 35), QPointF(44, 44));
        p.setPen(outline(2.5));
        // Partly transparent, so the text lines of the page stay visible through the lens.
        p.setBrush(QColor(255, 255, 255, 180));
        p.drawEllipse(QPointF(29, 29), 9, 9);
    } else if (name == QLatin1String("dayBook")) {
        p.setPen(outline());
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(5, 8, 38, 35), 3, 3);
        p.setBrush(kRed);
        p.drawRoundedRect(QRectF(5, 8, 38, 10), 3, 3);
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 4), QPointF(14, 12));
        p.drawLine(QPointF(34, 4), QPointF(34, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk.lighter(160));
        // The last cell starts at (34, 36) and ends at (39, 40), inside the page, whose right and
        // lower edges are both at 43.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(10 + col * 8, 22 + row * 7, 5, 4));
    } else if (name == QLatin1String("purchaseReport") || name == QLatin1String("saleReport")) {
        // Both reports share this page; the badge at its lower right tells them apart and must be
        // drawn after it to lie on top.
        sheet(p, QRectF(7, 4, 30, 40));
        lines(p, 12, 11, 20, 3);
        if (name == QLatin1String("saleReport")) {
            rupee(p, QRectF(24, 26, 20, 20), kBlue);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(kAmber);
            p.drawEllipse(QRectF(24, 26, 20, 20));
            p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(QPolygonF({{28, 31}, {31, 31}, {33, 39}, {40, 39}}));
            p.drawLine(QPointF(32, 34), QPointF(41, 34));
        }
    } else if (name == QLatin1String("chart")) {
        p.setPen(outline());
        p.drawLine(QPointF(6, 6), QPointF(6, 42));
        p.drawLine(QPointF(6, 42), QPointF(44, 42));
        const QColor colours[] = {kBlue, kGreen, kAmber, kRed};
        const qreal heights[] = {14, 24, 18, 30};
        // Bars stand on the axis at y 42, so a height of 30 starts at y 12. The loop count must
        // match the length of both arrays.
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            p.drawRect(QRectF(10 + i * 8.5, 42 - heights[i], 6, heights[i]));
        }
    } else {
        sheet(p, QRectF(8, 8, 32, 32));
    }
}

} // namespace

QIcon programIcon()
{
    QIcon icon;
    // Each size is drawn afresh rather than shrunk from one bitmap, which keeps the edges smooth;
    // QIcon then picks the pixmap that suits the size asked for.
    for (int size : {16, 24, 32, 48, 64}) {
        icon.addPixmap(drawIcon(size, [](QPainter &p) {
            QLinearGradient fill(0, 0, 48, 48);
            fill.setColorAt(0, QColor(0x2a, 0x6f, 0x97));
            fill.setColorAt(1, QColor(0x17, 0x3f, 0x5f));
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(2, 2, 44, 44), 9, 9);
            // A small tessellation of triangles.
            p.setBrush(QColor(255, 255, 255, 230));
            p.drawPolygon(QPolygonF({{10, 34}, {24, 10}, {38, 34}}));
            p.setBrush(QColor(0x2a, 0x6f, 0x97));
            // The corners are the midpoints of the pale triangle's sides, so three smaller pale
            // triangles remain around this one.
            p.drawPolygon(QPolygonF({{17, 22}, {31, 22}, {24, 34}}));
        }));
    }
    return icon;
}

QIcon sideBarIcon(const QString &name)
{
    QIcon icon;
    // Capturing the name by reference works because drawIcon calls the function before it returns.
    for (int size : {32, 40, 48})
        icon.addPixmap(drawIcon(size, [&](QPainter &p) { drawNamed(p, name); }));
    return icon;
}

QImage backgroundPicture()
{
    const QSize size(1343, 677);
    // The image starts with undefined pixels; the sky must come first because it covers them all.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    fillTopToBottom(p, QColor(0x1d, 0x4e, 0x6e), QColor(0x0f, 0x2a, 0x3d)); // the sky

    // A faint field of triangles.
    const qreal side = 64;
    // The height of an equilateral triangle: about 55.4 for a side of 64.
    const qreal h = side * std::sqrt(3.0) / 2;
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    for (int row = 0; row * h < size.height() + h; ++row) {
        // Odd rows are shifted right by half a side, so counting starts at -1: there x is -32,
        // which leaves no gap at the left edge.
        for (int col = -1; col * side < size.width() + side; ++col) {
            const qreal x = col * side + (row % 2 ? side / 2 : 0);
            const qreal y = row * h;
            const QPolygonF up({{x, y + h}, {x + side / 2, y}, {x + side, y + h}});
            // Every fifth triangle of a row is faintly filled, such as columns 0 and 5 of row 0
            // and columns 1 and 6 of row 1; the others show just their outline.
            p.setBrush(QColor(255, 255, 255, (row * 7 + col * 3) % 5 == 0 ? 10 : 0));
            p.drawPolygon(up);
        }
    }

    // The glow fades out at a radius of about 604 pixels; beyond that the last, fully transparent
    // colour continues and changes nothing.
    QRadialGradient glow(size.width() / 2.0, size.height() * 0.45, size.width() * 0.45);
    glow.setColorAt(0, QColor(255, 255, 255, 40));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);

    QFont title(QStringLiteral("Liberation Serif"));
    title.setPixelSize(96);
    title.setBold(true);
    title.setItalic(true);
    p.setFont(title);
    const QRectF titleBox(0, size.height() * 0.30, size.width(), 120);
    // The shadow goes first, 3 right and 4 down, so that the title covers it.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(titleBox.translated(3, 4), Qt::AlignCenter, QStringLiteral("Quorry Tesselin"));
    p.setPen(QColor(0xf4, 0xf1, 0xe6));
    p.drawText(titleBox, Qt::AlignCenter, QStringLiteral("Quorry Tesselin"));

    // The rule and the subtitle are placed from the bottom of the title's box and move with it:
    // the bottom is at 323.1, the rule at 331.1 and the subtitle's box starts at 345.1.
    p.setPen(QPen(QColor(0xe8, 0xa3, 0x2a), 3));
    p.drawLine(QPointF(size.width() / 2.0 - 220, titleBox.bottom() + 8),
               QPointF(size.width() / 2.0 + 220, titleBox.bottom() + 8));

    QFont subtitle(QStringLiteral("Liberation Sans"));
    subtitle.setPixelSize(30);
    subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(subtitle);
    p.setPen(QColor(0xd6, 0xe4, 0xee));
    p.drawText(QRectF(0, titleBox.bottom() + 22, size.width(), 50), Qt::AlignCenter,
               QStringLiteral("Billing, Stock and Accounts for the Shop Counter"));
    return image;
}

QPixmap loginSidePicture(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    fillTopToBottom(p, QColor(0x2a, 0x6f, 0x97), QColor(0x17, 0x3f, 0x5f));

    // A padlock.
    const qreal cx = size.width() / 2.0;
    // The padlock has a fixed pixel size around this point, whatever `size` is: its body reaches
    // 32 to either side and 42 below.
    const qreal cy = size.height() / 2.0 + 6;
    p.setPen(QPen(QColor(0xf4, 0xf1, 0xe6), 7, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The upper half of the ellipse ends at cy - 22, where the two straight legs take over; the
    // body, painted later, covers their lower ends.
    p.drawArc(QRectF(cx - 20, cy - 44, 40, 44), 0, 180 * 16);
    p.drawLine(QPointF(cx - 20, cy - 22), QPointF(cx - 20, cy - 6));
    p.drawLine(QPointF(cx + 20, cy - 22), QPointF(cx + 20, cy - 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xa3, 0x2a));
    p.drawRoundedRect(QRectF(cx - 32, cy - 8, 64, 50), 7, 7);
    p.setBrush(QColor(0x17, 0x3f, 0x5f));
    p.drawEllipse(QPointF(cx, cy + 12), 6, 6);
    p.drawRect(QRectF(cx - 2.5, cy + 14, 5, 14));
    return pixmap;
}

} // namespace ShellArt
