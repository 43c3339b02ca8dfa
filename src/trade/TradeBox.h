#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a box of a trade-entry window is.
enum class BoxKind {
    Combo,    // a typed list
    Number,   // a number box
    Computed, // a number box the window fills, never typed into or tabbed to
    Date,
    Label,    // a text the window shows
    Hint,     // the hint line, hidden until a field shows its hint
    Button,
    Text,     // a text box
    Month,    // a month box ("MMM-yyyy"), a batch's expiry
    Note,     // a text of several lines the window shows
    Heading,  // a centred heading: its caption
    Check,    // a check box: its caption is its text
    Placed,   // a box the window made and knows by its name, placed here
};

// How a box departs from its kind.
enum BoxFlag : unsigned {
    Hidden = 1,
    ClickFocus = 2, // taken by a click only, never by Tab
    ReadOnly = 4,   // a combo's text too
    Disabled = 8,
    KeepApostrophe = 16,
    NoDropDown = 32, // a combo the window fills, shown without its arrow
    TabOnly = 64,    // taken by Tab only: a click leaves the focus where it was
    PlainCaption = 128, // in a row: its caption plain text, not a field's caption
    Stretches = 256,    // in a row: takes the row's spare width while it shows
};

// One box of a trade-entry window: its object name, what it is, its caption
// (a button's text), and where it stands in its frame's grid: the caption at
// `column`, the box beside it over `span` columns (a box without a caption
// at `column` itself).
struct TradeBox
{
    const char *name;
    BoxKind kind;
    QString caption = {};
    int row = 0;
    int column = 0;
    int span = 1;
    // The most characters a number or text box takes.
    int length = 32767;
    unsigned flags = 0;
    QString style = {};
};

// A frame of boxes, with the stretch of its grid's columns.
struct TradeFrame
{
    const char *name;
    QString title = {};
    QList<TradeBox> boxes = {};
    QList<int> stretches = {}; // pairs: column, stretch
};

// How a trade-entry window looks: its object name and caption, its panel
// ("FramMain") in twips, its background (0: the program's) and whether each
// activation maximizes it. A fixed tool window has no panel: the window
// itself takes that size, and the frames.
struct TradeLook
{
    const char *name;
    QString title = {};
    int widthTwips = 16500;
    int heightTwips = 9000;
    unsigned background = 0; // BGR, as the stored colours are
    bool maximized = true;
    bool fixedTool = false;
};

// A list of a trade-entry window: its object name, captions and column
// widths in twips; a pick list's rows numbered in `serialColumn` and keyed
// by `keyColumn`; a lines grid's columns right-aligned from `rightFrom` on
// and shared out by `shares`.
struct TradeList
{
    const char *name;
    QStringList captions = {};
    QList<int> widths = {};
    int serialColumn = 0;
    int keyColumn = -1;
    QList<double> shares = {};
    int rightFrom = 0;
};

// A bill window built from tables: its look, the header frame over the line
// editor (the editor's own boxes placed by name), the row of the editor's
// buttons, the bill grid with its totals row under it, and at the bottom a
// part of the window's own beside the totals frame and the buttons standing
// one over another. The parts every bill window has are found by their
// names.
struct BillLayout
{
    TradeLook look;
    TradeFrame header;
    TradeFrame editor;          // FramItems
    QList<TradeBox> lineButtons;
    TradeList grid;             // captions and widths in twips; right-aligned from rightFrom
    QList<TradeBox> gridTotals; // under the grid, to the right
    TradeFrame totals;
    QList<TradeBox> footer;     // the buttons beside the totals
    QStringList tabOrder;
    const char *add = "CmdAdd";
    const char *cancel = "cmdCancel";
    const char *remove = "CmdDelete";
    const char *save = "cmdSave";
    const char *exit = "CmdExit";
    const char *discount = "TxtDiscount";
    const char *discountAmount = "TxtTotalDiscount";
    const char *mrp = "TxtMRP";
};
