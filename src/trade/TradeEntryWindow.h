#pragma once

#include "widgets/TypeAheadList.h"
#include "widgets/WindowHelpers.h"
#include "trade/ListedLines.h"
#include "trade/TradeBox.h"

#include <QEvent>
#include <QHash>
#include <QWidget>

struct AppState;
class PagedList;
class QGroupBox;
class QBoxLayout;
class QLabel;
class QLayout;
class QTableWidget;
class QVBoxLayout;

// The skeleton of every window that takes lines: the window itself (its
// name, caption, background, maximized at each activation), its panel
// "FramMain", the frames of boxes built from their tables, the lines grid,
// the totals under it and the button row, the tab order, the hint line the
// watched fields show as they take the focus, and the date in bold while it
// has the focus. A window of one kind gives it the tables of its policy and
// keeps only what its kind does apart from the others.
class TradeEntryWindow : public QWidget
{
    Q_OBJECT

public:
    // The box of that object name; nullptr when the window has none.
    QWidget *box(const QString &name) const { return m_boxes.value(name); }
    template<typename Box>
    Box *box(const QString &name) const
    {
        return qobject_cast<Box *>(box(name));
    }

protected:
    TradeEntryWindow(AppState &state, const TradeLook &look, QWidget *parent);

    AppState &state() const { return m_state; }

    // A frame of boxes in the panel, each box made as its kind says and
    // known by its name from then on.
    QGroupBox *addFrame(const TradeFrame &frame);
    // The same frame laid into `into` (a new group box when none), which the
    // window places itself.
    QGroupBox *makeFrame(const TradeFrame &frame, QGroupBox *into = nullptr);
    // A row of boxes in the panel, each after its caption; the boxes from
    // `stretchBefore` on pushed to the right.
    void addRow(const QList<TradeBox> &boxes, int stretchBefore);
    // The same row, or a column, which the window places itself.
    QBoxLayout *makeRow(const QList<TradeBox> &boxes, int stretchBefore,
                        Qt::Orientation orientation = Qt::Horizontal);
    // A list or any other part in the panel, known by its object name.
    void addToPanel(QWidget *widget, int stretch);
    void addToPanel(QLayout *layout);
    void addHeading(const QString &text);
    // A paged list of stored rows in the panel, its rows numbered in the
    // list's serial column and the `totalled` columns summed under them;
    // `showList` fills it from a query and sizes its columns as `list`
    // gives them.
    PagedList *addList(const TradeList &list, const QList<int> &totalled, int stretch);
    void showList(PagedList *list, const QString &sql, const QVariantList &values);
    template<typename Query>
    void showList(PagedList *list, const Query &query)
    {
        showList(list, query.sql, query.values);
    }
    // A lines grid made from its list, right-aligned to its last column.
    QTableWidget *addGrid(const TradeList &list, int stretch);
    // The pick list of the box `typedIn`, floating over `parent`: `query`
    // lists what is typed while the box has the focus (a pick fills the box
    // after it has lost it, and so starts no search); a row picked with its
    // key goes to `picked`, Enter in a list without a row picks nothing.
    TypeAheadList *addPickList(const TradeList &list, const QString &typedIn,
                               TypeAheadList::QueryBuilder query, QWidget *parent,
                               std::function<void(const QVariant &, const QVariantList &)> picked);
    // The same from a store's search, which gives its statement and values
    // (`sql`, `values`) for the typed text.
    template<typename Search>
    TypeAheadList *addSearch(const TradeList &list, const QString &typedIn, Search search,
                             QWidget *parent,
                             std::function<void(const QVariant &, const QVariantList &)> picked)
    {
        return addPickList(
            list, typedIn,
            [search](const QString &typed) {
                const auto query = search(typed);
                return TypeAheadList::Query{query.sql, query.values};
            },
            parent, std::move(picked));
    }
    // The cells of listed lines into a grid of their own, an empty totals
    // row under them holding the figures listed beside the lines.
    void showListed(QTableWidget *grid, const QList<QStringList> &cells,
                    const QList<TotalsAt> &totals);
    // Listed lines read from the store into `grid`, kept in `shown`; false
    // (and a box) when they could not be read.
    template<typename Line>
    bool showListed(QTableWidget *grid, Loaded<ListedLines<Line>> listed, std::vector<Line> &shown)
    {
        if (!readOrShow(listed))
            return false;
        shown = std::move(listed->lines);
        showListed(grid, listed->cells, listed->totals);
        return true;
    }
    // Enter, Space or a double click on a row of `grid` hands the row to
    // `pick`.
    void pickRowsWith(QTableWidget *grid, const std::function<void(int row)> &pick);
    // `act` on each event of `types` that `watched` receives; true from `act`
    // ends the event there.
    void onEvent(QWidget *watched, const QList<QEvent::Type> &types,
                 const std::function<bool(QEvent *)> &act);
    // A part floating over the others, put at `place` and raised whenever
    // one of `watched` is resized, moved or takes the focus.
    void floatOver(QWidget *floating, const QList<QWidget *> &watched,
                   const std::function<QRect()> &place);
    // A list box filled with names just read, keeping what it shows; a
    // failed read is shown and leaves it as it was.
    void fillBox(const QString &name, const Loaded<QStringList> &names);
    // The focus into a box, its text selected to be typed over.
    void enterBox(const QString &name);
    // A question asked before a line is written: Yes or No.
    static bool ask(const QString &question);
    // The button that closes the window, Esc pressing it.
    void closeOn(const QString &exit);
    // `act` on a click of the button, or on a change of each box's text:
    // typed only (`typedOnly`), or written by code too.
    void onClick(const QString &button, const std::function<void()> &act);
    void onChange(const QStringList &boxes, const std::function<void()> &act,
                  bool typedOnly = false);
    // A part the window places itself, known by its object name from then
    // on; the widget the frames and lists stand in.
    void know(QWidget *widget) { m_boxes.insert(widget->objectName(), widget); }
    QWidget *panel() const;
    // A lines grid in the panel ("Grid1" unless named), taking the height
    // left by `stretch`: whole rows picked by a click, one line to a row,
    // the serial column centred.
    QTableWidget *addGrid(const QStringList &captions, const QList<double> &shares,
                          const QList<int> &rightAligned, const char *name = "Grid1",
                          int stretch = 1);
    // The row under the grid: the hint line when no frame holds it, "Grand
    // Total" with the total labels, then the buttons; the totals in a row
    // of their own unless `besideButtons`.
    void addFooter(const QStringList &totals, int totalWidth, bool sunken, bool besideButtons,
                   const QList<TradeBox> &buttons);
    // The tab order, by the boxes' names.
    void chainTabs(const QStringList &names);
    // The hint line's look; the detail line's, or none to keep it out of
    // sight.
    void styleLines(const QString &hintStyle, const QString &detailStyle);
    // The fields whose focus the window follows; a field with a hint shows
    // it in "LblMessage" while it has the focus.
    void watchFields(const QStringList &names, const QList<QPair<QString, QString>> &hints);

    // A watched field took the focus; the user left it for another field
    // (InputFilter::onLeave).
    virtual void entered(QWidget *field) { Q_UNUSED(field); }
    virtual void left(QWidget *field) { Q_UNUSED(field); }

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeBox(const TradeBox &described);
    void fieldEntered(QObject *field);
    void fieldLeft(QObject *field);

    AppState &m_state;
    bool m_maximized = true;
    QVBoxLayout *m_panel = nullptr;
    QHash<QString, QWidget *> m_boxes;
    QHash<const PagedList *, QList<int>> m_listWidths;
    QHash<QObject *, QString> m_hints;
    QLabel *m_hint = nullptr;
};
