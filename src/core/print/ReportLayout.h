#pragma once

#include "core/print/Report.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A report laid out on its pages: every text line, rule and box at its
// place on the paper, in twips from the paper's top-left corner. Laying out
// needs no paint device, so a report has the same pages on screen, on paper
// and in a PDF.
namespace Print {

struct PlacedText
{
    QRectF rect; // one line high
    QString text;
    QFont font; // sized in twips
    Qt::Alignment alignment;
};

struct PlacedRule
{
    QLineF line;
    qreal width;
};

struct PlacedBox
{
    QRectF rect;
    QColor fill;
    qreal frame;
};

struct LaidOutPage
{
    QList<PlacedBox> boxes;
    QList<PlacedRule> rules;
    QList<PlacedText> texts;
};

struct LaidOutReport
{
    QSizeF paperSize; // twips
    QList<LaidOutPage> pages;
};

LaidOutReport layOut(const Report &report);

// The font sized in twips, so that text is measured and drawn alike on every
// device: one twip is one pixel of the font.
QFont twipsFont(const QFont &font);

} // namespace Print
