#pragma once

#include "core/ActionResult.h"
#include "widgets/LineEditorBoxes.h"
#include "widgets/UnsavedChanges.h"
#include "trade/ScreenSteps.h"
#include "trade/TradeEntryWindow.h"

#include <QHash>
#include <functional>
#include <type_traits>

#include <cstddef>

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
//
// The line flows are the same in every bill: "&Add" (or its update) and
// "Delete" read the bill's and the line's boxes, run the kind's step on
// them and show what came of it; a double click or Space on a row of a
// stored line picks that line into the editor; "&Cancel" empties the
// editor. A kind gives its steps by the hooks below.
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
    // What closing asks; a kind may say more of what it leaves behind.
    virtual QString closeQuestion() const { return m_closeQuestion; }
    void exitClicked();
    // The line editor's boxes known by their names, for a window's tables
    // to place them.
    void knowLineBoxes();
    // Hides a shown pick list, the item list unless a window has more; false
    // when none showed, so Esc or Exit goes on to close the window.
    virtual bool hideShownList() { return hideItemList(); }

    // The window laid out from `layout` around the line editor's boxes
    // (made before), `beside` at the bottom left of the totals; the frames
    // known by their names, the parts every bill has found by theirs, the
    // tab order chained, Exit (Esc) and the line flows wired.
    void layOut(const BillLayout &layout, QWidget *beside);
    // The buttons and the grid wired to the line flows, once they exist.
    void wireLineFlows();
    // "&Add" (or its update) and "Delete", as their buttons run them.
    void addClicked();
    void deleteClicked();
    // The discount pair: the box with the focus drives the other, and the
    // two flags say which has it.
    void followDiscountPair(bool &percentActive, bool &amountActive);

    // `act` on each `event` of the box of that name (a line edit or a combo);
    // the steps of one box and event run in the order they were given.
    void react(const QString &box, BoxEvent event, std::function<void()> act);
    // A step of the window's plain class: the boxes read into it first (the
    // bill's own and the line's), then what it changed shown; its result,
    // if any, handed back.
    template<typename Step>
    std::invoke_result_t<Step> run(Step step)
    {
        readFields();
        readLine();
        if constexpr (std::is_void_v<decltype(step())>) {
            step();
            showChanged();
        } else {
            auto result = step();
            showChanged();
            return result;
        }
    }
    // What the steps of the plain class changed: the kind's own parts, then
    // the rest by showChanges.
    virtual void showChanged() = 0;
    // What a step of the window's plain class changed, but its own parts:
    // texts, figures, parts shown and enabled, the focus, the document as
    // stored, then each failure told.
    void showChanges(const ScreenChanges &changes);

    // The kind's steps of the line flows.
    virtual void readFields() = 0; // the bill's own boxes
    virtual void readLine() = 0;
    virtual void showLine() = 0;
    virtual ActionResult addStep() = 0;
    virtual ActionResult deleteStep() = 0;
    // The stored line shown on `row` (below the number of lines shown) into
    // the editor.
    virtual void pickStep(int row) = 0;
    virtual std::size_t linesShown() const = 0;
    virtual void cancelLine() = 0;
    // After "&Add" or "Delete": the bill shown again and the result told.
    virtual void afterLineChange(const ActionResult &result) = 0;

    // The parts every bill window has beside the editor, made by the window
    // where it lays them out: the editor's buttons, the bill grid, the
    // bill's discount pair, the MRP box of an editor that has one, and Save.
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_delete = nullptr;
    QTableWidget *m_grid = nullptr;
    QLineEdit *m_discount = nullptr;
    QLineEdit *m_discountAmount = nullptr;
    QLineEdit *m_mrp = nullptr;
    QPushButton *m_save = nullptr;

    // What the window holds that "&Save" has not stored.
    UnsavedChanges m_unsaved{this};

private:
    void pickRow(int row);

    QString m_closeQuestion;
    int m_listHeight;
    bool *m_percentActive = nullptr;
    bool *m_amountActive = nullptr;
    // What runs when the focus goes from a box, or comes into it, by the box.
    QHash<QObject *, std::function<void()>> m_focusLost;
    QHash<QObject *, std::function<void()>> m_entering;
};
