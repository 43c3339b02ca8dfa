#pragma once

#include <QList>
#include <QString>

// What a box of a trade-entry window is.
enum class BoxKind {
    Combo,    // a typed list
    Number,   // a number box
    Computed, // a number box the window fills, never typed into or tabbed to
    Date,
    Label,    // a text the window shows
    Hint,     // the hint line, hidden until a field shows its hint
    Button,
};

// One box of a trade-entry window: its object name, what it is, its caption
// (a button's text), and where it stands in its frame's grid: the caption at
// `column`, the box beside it over `span` columns (a box without a caption
// at `column` itself).
struct TradeBox
{
    const char *name;
    BoxKind kind;
    QString caption;
    int row = 0;
    int column = 0;
    int span = 1;
    // The most characters a number box takes.
    int length = 32767;
};

// A frame of boxes, with the stretch of its grid's columns.
struct TradeFrame
{
    const char *name;
    QList<TradeBox> boxes;
    QList<int> stretches; // pairs: column, stretch
};

// How a trade-entry window looks: its object name and caption, its panel
// ("FramMain") in twips, its background (0: the program's) and whether each
// activation maximizes it.
struct TradeLook
{
    const char *name;
    QString title;
    int widthTwips = 16500;
    int heightTwips = 9000;
    unsigned background = 0; // BGR, as the stored colours are
    bool maximized = true;
};
