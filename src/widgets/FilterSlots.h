#pragma once

#include "core/KeysetOrder.h"
#include "core/PickTicks.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class Database;
class PagedList;
class PickTickModel;
class QCheckBox;
class QComboBox;
class QFrame;
class QWidget;

// The filter slots of a report's criteria band (ReportForm::Criterion::
// filters): each a check box captioned with what it filters, over a box
// whose typing opens a pick list under the slot. The pick list offers the
// values that begin with what is typed, read a page at a time, each with a
// tick box; "Select All Records in List" ticks every value of the text, read
// or not; its "&OK" takes the ticked values into the slot (shown in the
// box, the first of them in front) and ticks the slot. What a slot filters
// follows the window's choice of options or modes.
class FilterSlots : public QObject
{
    Q_OBJECT
public:
    // What one slot filters under one choice.
    struct Filter
    {
        QString caption;
        // What its chosen values are tested against: across a change of
        // choice a slot keeps its tick and values only while this stays.
        QString tests;
        // The statement of the values that begin with `typed` (column 0 left
        // for the row number, column 1 the value), its values bound to
        // `values`.
        std::function<QString(const QString &typed, QVariantList *values)> picks;
        // Shown, but neither ticked nor typed into under this choice.
        bool disabled = false;
        // Where given, the same values after the last one read (see
        // PagedListModel::setQuery with a KeysetOrder): the list reads on
        // from there as it is scrolled.
        std::function<KeysetOrder(const QString &typed)> readOn;
    };

    struct Description
    {
        int count = 6;
        // Slot i's frame, check box and box: each name followed by "_i".
        QString frameName = QStringLiteral("Shape4");
        QString checkName = QStringLiteral("Check1");
        QString boxName = QStringLiteral("cmbSrhValue");
        // What slot i filters under a choice is slotsFor(choice).value(i); a
        // slot beyond those given is hidden.
        std::function<QList<Filter>(int choice)> slotsFor;
        // The pick list, floating over the window under the slot typed into:
        // its frame, "Select All Records in List", the list and its "&OK".
        QString pickFrameName = QStringLiteral("FrameViewList");
        QString selectAllName = QStringLiteral("chkSelAll");
        QString pickListName = QStringLiteral("ListView2");
        QString takeName = QStringLiteral("SelectDataBtn");
        int pickHeightTwips = 5000;
        // Its width beyond the slot's box, and its "&OK"'s width (0: the
        // list's).
        int pickExtraTwips = 100;
        int takeWidthTwips = 0;
        // The looks of each slot's check box and box, and of the pick
        // list's frame and its controls.
        std::function<void(QWidget *widget)> slotLooks;
        std::function<void(QWidget *widget)> pickLooks;
    };

    // The slots' widgets are made at once, the pick list's over `window`.
    FilterSlots(QWidget *window, Database &db, Description description);

    // The slots' frames, in order, for the band to place.
    const QList<QFrame *> &frames() const { return m_frames; }
    // The pick list's frame, shown over the window while a slot is typed in.
    QFrame *pickFrame() const { return m_pickFrame; }
    // Sets the slots up for `choice`: captions, shown and enabled as it
    // says, each slot carried or emptied.
    void choose(int choice);
    // Each slot's tick and chosen values, slot i at i.
    QList<FilterSlot> held() const;
    // Where the focus goes once values are chosen (the run button).
    void setFocusAfterChoosing(QWidget *next) { m_next = next; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setChosen(int i, const FilterSlot &chosen);
    void showPickList(int i);
    void selectAll();
    void takeTicked();

    QWidget *m_window;
    Description m_description;
    QList<Filter> m_filters; // of the choice made
    QList<QFrame *> m_frames;
    QList<QCheckBox *> m_checks;
    QList<QComboBox *> m_boxes;
    QList<FilterSlot> m_chosen; // per slot, its tick aside
    int m_active = 0;
    bool m_typing = false;
    bool m_filling = false;
    QFrame *m_pickFrame = nullptr;
    QCheckBox *m_selectAll = nullptr;
    PagedList *m_pickList = nullptr;
    PickTicks m_ticks;
    PickTickModel *m_pickTicks = nullptr;
    QWidget *m_take = nullptr;
    QPointer<QWidget> m_next;
};
