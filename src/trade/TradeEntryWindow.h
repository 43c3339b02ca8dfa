#pragma once

#include "trade/TradeBox.h"

#include <QHash>
#include <QWidget>

struct AppState;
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
    // The lines grid "Grid1" in the panel, taking the height left: whole
    // rows picked by a click, one line to a row, the serial column centred.
    QTableWidget *addGrid(const QStringList &captions, const QList<double> &shares,
                          const QList<int> &rightAligned);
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
    QWidget *makeBox(const TradeBox &spec);
    void fieldEntered(QObject *field);
    void fieldLeft(QObject *field);

    AppState &m_state;
    bool m_maximized = true;
    QVBoxLayout *m_panel = nullptr;
    QHash<QString, QWidget *> m_boxes;
    QHash<QObject *, QString> m_hints;
    QLabel *m_hint = nullptr;
};
