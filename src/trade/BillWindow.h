#pragma once

#include "core/widgets/LineEditorBoxes.h"
#include "trade/TradeEntryWindow.h"

class QCloseEvent;
class QLineEdit;
class QPushButton;
class QTableWidget;

// A bill window over the line editor, as the sale and the purchase bill
// are: a trade-entry window (deleted once closed, maximized at each
// activation, its panel "FramMain") whose closing asks `closeQuestion`
// first (every line added is already stored, so closing only leaves the
// bill); Exit first folds a shown pick list and otherwise closes the
// window. The item list lies under the item name, at most `listHeight`
// high, and the item name searches while it has the focus.
class BillWindow : public TradeEntryWindow, protected LineEditorBoxes
{
    Q_OBJECT

protected:
    BillWindow(AppState &state, const TradeLook &look, const QString &closeQuestion,
               int listHeight, QWidget *parent);

    // Watches the editor (its list follows it) and the fields whose focus
    // the window follows; a window that watches more handles its own parts
    // first and then hands the event on here.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A followed field took the focus, or the focus left it for another.
    virtual void fieldEntered(QObject *field) { Q_UNUSED(field); }
    virtual void fieldLeft(QObject *field) { Q_UNUSED(field); }
    void closeEvent(QCloseEvent *event) override;
    void exitClicked();
    // The line editor's boxes known by their names, for a window's tables
    // to place them.
    void knowLineBoxes();
    // Hides a shown pick list, the item list unless a window has more; false
    // when none showed, so Esc or Exit goes on to close the window.
    virtual bool hideShownList() { return hideItemList(); }

    // The parts every bill window has beside the editor, made by the window
    // where it lays them out: the editor's buttons, the bill grid, the
    // bill's discount pair, and the MRP box of an editor that has one.
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_delete = nullptr;
    QTableWidget *m_grid = nullptr;
    QLineEdit *m_discount = nullptr;
    QLineEdit *m_discountAmount = nullptr;
    QLineEdit *m_mrp = nullptr;

private:
    QString m_closeQuestion;
    int m_listHeight;
};
