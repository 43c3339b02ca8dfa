#pragma once

#include "core/widgets/TypeAheadList.h"
#include "trade/TradeBox.h"

#include <QHash>
#include <QWidget>

struct AppState;
class PagedList;
class QGroupBox;
class QLabel;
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
    // A row of boxes in the panel, each after its caption; the boxes from
    // `stretchBefore` on pushed to the right.
    void addRow(const QList<TradeBox> &boxes, int stretchBefore);
    // A list or any other part in the panel, known by its object name.
    void addToPanel(QWidget *widget, int stretch);
    void addHeading(const QString &text);
    // A paged list of stored rows in the panel, its rows numbered in the
    // list's serial column and the `totalled` columns summed under them;
    // `showList` fills it from a query and sizes its columns.
    PagedList *addList(const TradeList &list, const QList<int> &totalled, int stretch);
    void showList(PagedList *list, const TradeList &described, const QString &sql,
                  const QVariantList &values);
    // A lines grid made from its list, right-aligned to its last column.
    QTableWidget *addGrid(const TradeList &list, int stretch);
    // The pick list of the box `typedIn`, floating over `parent`: `query`
    // lists what is typed while the box has the focus (a pick fills the box
    // after it has lost it, and so starts no search); a row picked with its
    // key goes to `picked`, Enter in a list without a row picks nothing.
    TypeAheadList *addPickList(const TradeList &list, const QString &typedIn,
                               TypeAheadList::QueryBuilder query, QWidget *parent,
                               std::function<void(const QVariant &, const QVariantList &)> picked);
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

    // A watched field took the focus, or the focus left it for another.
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
    QHash<QObject *, QString> m_hints;
    QLabel *m_hint = nullptr;
};
