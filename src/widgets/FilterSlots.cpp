/*
 * Builds a row of filter slots, each a tick box over an editable combo box, and one pick list that
 * they share. Typing in a slot makes it the active one and opens the list beneath it, queried by
 * the typed text. Ticks gather in m_ticks and reach the active slot only when OK is clicked,
 * through takeTicked() and setChosen(). choose() swaps the set of filters and carries the held
 * slots over. m_filling and m_typing tell the user's typing from text written by code.
 */
#include "widgets/FilterSlots.h"

#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/InputFilter.h"
#include "widgets/PagedList.h"
#include "widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kPickCaption = QStringLiteral("Select Data from List");

// Slots count from 0, so the third box of a base name "box" is "box_2".
QString indexed(const QString &name, int i)
{
    return name + QLatin1Char('_') + QString::number(i);
}

} // namespace

// The pick list's rows with a tick box before each value, the ticks kept by
// value in PickTicks: a page read again shows its ticks, and "Select All
// Records in List" ticks the rows not yet read as well.
class PickTickModel : public QIdentityProxyModel
{
public:
    // The ticks belong to the caller and are held by reference. A change made on them directly, as
    // tickAll() does, is not announced to the view until ticksChanged() is called.
    PickTickModel(PickTicks &ticks, QObject *parent) : QIdentityProxyModel(parent), m_ticks(ticks) {}

    // Reads the value column whichever cell was asked about, since a tick belongs to the value and
    // not to the row's position.
    QString valueAt(int row) const
    {
        return QIdentityProxyModel::data(index(row, kValue), Qt::DisplayRole).toString();
    }
    // Every tick shown afresh.
    void ticksChanged()
    {
        // An empty list has no last row to name in the signal, so nothing is sent.
        if (rowCount() > 0)
            emit dataChanged(index(0, kTick), index(rowCount() - 1, kTick), {Qt::CheckStateRole});
    }
    void toggle(int row)
    {
        // The row is -1 when the list has no current cell, and Space then does nothing.
        if (row >= 0 && row < rowCount())
            setData(index(row, kTick),
                    m_ticks.isTicked(valueAt(row)) ? Qt::Unchecked : Qt::Checked,
                    Qt::CheckStateRole);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::CheckStateRole && index.column() == kTick)
            return m_ticks.isTicked(valueAt(index.row())) ? Qt::Checked : Qt::Unchecked;
        return QIdentityProxyModel::data(index, role);
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Only the tick itself can be written; every other edit is refused, so the values stay as
        // they were read.
        if (role != Qt::CheckStateRole || index.column() != kTick)
            return false;
        m_ticks.tick(valueAt(index.row()), value.toInt() == Qt::Checked);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QIdentityProxyModel::flags(index);
        if (index.column() == kTick)
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }

private:
    static constexpr int kTick = 0;  // the row number, with the tick box
    static constexpr int kValue = 1;
    PickTicks &m_ticks;
};

// The description has been moved from by the time m_chosen is built, so the count comes from the
// member, which must be declared before m_chosen.
FilterSlots::FilterSlots(QWidget *window, Database &db, Description description)
    : QObject(window), m_window(window), m_description(std::move(description)),
      m_chosen(m_description.count)
{
    const auto looks = [this](QWidget *widget) {
        if (m_description.slotLooks)
            m_description.slotLooks(widget);
    };
    for (int i = 0; i < m_description.count; ++i) {
        auto *frame = new QFrame;
        frame->setObjectName(indexed(m_description.frameName, i));
        auto *column = new QVBoxLayout(frame);
        column->setContentsMargins(2, 2, 2, 2);
        auto *check = new QCheckBox(frame);
        check->setObjectName(indexed(m_description.checkName, i));
        auto *box = Controls::typedCombo(indexed(m_description.boxName, i).toLatin1().constData());
        box->setParent(frame);
        box->setInsertPolicy(QComboBox::InsertAlphabetically);
        // The slots share the band's width, however long a chosen value.
        box->setMinimumContentsLength(4);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        check->setMinimumWidth(0);
        // A long caption does not widen its slot either: the Ignored policy leaves the caption's
        // width out of the layout's reckoning.
        check->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Enter in these boxes is dealt with by eventFilter() below.
        box->setProperty(InputFilter::OwnEnterKey, true);
        InputFilter::keepApostrophe(box);
        box->installEventFilter(this);
        looks(check);
        looks(box);
        column->addWidget(check);
        column->addWidget(box);
        m_frames << frame;
        m_checks << check;
        m_boxes << box;
        // Text set by setChosen() is skipped through m_filling. A change while the box lacks the
        // focus makes its slot the active one but opens no list.
        connect(box, &QComboBox::editTextChanged, this, [this, i] {
            if (m_filling)
                return;
            m_active = i;
            if (m_typing)
                showPickList(i);
        });
    }

    const auto pickLooks = [this](QWidget *widget) {
        if (m_description.pickLooks)
            m_description.pickLooks(widget);
    };
    m_pickFrame = new QFrame(window);
    m_pickFrame->setObjectName(m_description.pickFrameName);
    m_selectAll = new QCheckBox(QStringLiteral("Select All Records in List"), m_pickFrame);
    m_selectAll->setObjectName(m_description.selectAllName);
    // Every value the text offers, read a page at a time as the list is
    // scrolled: a keystroke reads one page, however many values there are.
    m_pickList = new PagedList(db, m_pickFrame);
    m_pickList->setObjectName(m_description.pickListName);
    PagedListModel *offered = m_pickList->list();
    offered->setOpenEnded(true);
    offered->setRowNumberColumn(0);
    // A blank over the numbers: no caption there.
    offered->setCaptions({QStringLiteral(" "), kPickCaption});
    m_pickTicks = new PickTickModel(m_ticks, m_pickList);
    // The view shows the tick model, so its indexes belong to m_pickTicks, while queries still go
    // to the paged rows beneath.
    m_pickTicks->setSourceModel(offered);
    m_pickList->setModel(m_pickTicks);
    m_pickList->installEventFilter(this);
    QPushButton *take = Controls::button(m_description.takeName.toLatin1().constData(),
                                         QStringLiteral("&OK"));
    take->setParent(m_pickFrame);
    take->setToolTip(QStringLiteral("Click Here to View the Report"));
    m_take = take;
    for (QWidget *widget : {static_cast<QWidget *>(m_pickFrame), static_cast<QWidget *>(m_selectAll),
                            static_cast<QWidget *>(m_pickList), m_take})
        pickLooks(widget);
    auto *pickLayout = new QVBoxLayout(m_pickFrame);
    pickLayout->setContentsMargins(2, 2, 2, 2);
    pickLayout->addWidget(m_selectAll);
    pickLayout->addWidget(m_pickList, 1);
    pickLayout->addWidget(m_take);
    m_pickFrame->hide();

    // clicked comes only from the user, so the setChecked(false) in showPickList() does not run
    // selectAll() and empty the slot being typed in.
    connect(m_selectAll, &QCheckBox::clicked, this, [this] { selectAll(); });
    connect(take, &QPushButton::clicked, this, [this] { takeTicked(); });
}

void FilterSlots::choose(int choice)
{
    // The old tests must be gathered before m_filters is replaced, as carriedSlots() is handed
    // both the old and the new ones.
    QStringList before;
    for (const Filter &filter : std::as_const(m_filters))
        before << filter.tests;
    m_filters = m_description.slotsFor ? m_description.slotsFor(choice) : QList<Filter>();
    QStringList after;
    for (const Filter &filter : std::as_const(m_filters))
        after << filter.tests;
    const QList<FilterSlot> carried = carriedSlots(before, after, held());
    // Every slot is refilled, the hidden ones too, so carriedSlots() must return at least `count`
    // entries. With 6 slots and 4 filters, slots 4 and 5 are written and then hidden.
    for (int i = 0; i < m_description.count; ++i) {
        m_checks.at(i)->setChecked(carried.at(i).ticked);
        setChosen(i, carried.at(i));
        const bool shown = i < m_filters.size();
        m_frames.at(i)->setVisible(shown);
        if (!shown)
            continue;
        const Filter &filter = m_filters.at(i);
        m_checks.at(i)->setEnabled(!filter.disabled);
        m_boxes.at(i)->setEnabled(!filter.disabled);
        m_checks.at(i)->setText(filter.caption);
        m_boxes.at(i)->setToolTip(QStringLiteral("Type to View by the ") + filter.caption);
    }
}

// The tick is read from the check box, because clicking it does not update m_chosen. Text typed
// but never taken from the list is not part of the result.
QList<FilterSlot> FilterSlots::held() const
{
    QList<FilterSlot> held;
    for (int i = 0; i < m_description.count; ++i) {
        FilterSlot slot = m_chosen.value(i);
        slot.ticked = m_checks.at(i)->isChecked();
        held << slot;
    }
    return held;
}

// Stores the choice and shows it in the box. The slot's check box is left alone, so callers set it
// themselves.
void FilterSlots::setChosen(int i, const FilterSlot &chosen)
{
    m_chosen[i] = chosen;
    QComboBox *box = m_boxes.at(i);
    QStringList sorted = chosen.values;
    sorted.sort(Qt::CaseInsensitive);
    if (chosen.allBeginning) {
        // One line stands for every value of the text, however many.
        QString all = chosen.allBeginning->isEmpty()
            ? QStringLiteral("All values")
            : QStringLiteral("All values beginning with \"%1\"").arg(*chosen.allBeginning);
        // The text "AB" with ABC and ABD left out shows as: All values beginning with "AB" but
        // ABC, ABD.
        if (!chosen.allBut.isEmpty())
            all += QStringLiteral(" but ") + chosen.allBut.join(QStringLiteral(", "));
        sorted = {all};
    }
    // Clearing and filling the box changes its edit text. Without this flag that would make the
    // slot active and, with the focus in the box, open the pick list.
    m_filling = true;
    box->clear();
    box->addItems(sorted);
    if (sorted.isEmpty())
        box->setEditText(QString());
    else
        box->setCurrentIndex(0);
    m_filling = false;
}

// Runs again at each change of the typed text. A slot whose filter has no `picks` opens no list.
void FilterSlots::showPickList(int i)
{
    if (i >= m_filters.size() || !m_filters.at(i).picks)
        return;
    QComboBox *box = m_boxes.at(i);
    const QWidget *slot = m_frames.at(i);
    // mapTo() needs the window to be an ancestor of the frame. The constructor gives the frames no
    // parent, so the window must have placed them in its layout before anyone types.
    const QPoint at = slot->mapTo(m_window, QPoint(0, slot->height()));
    // Wide enough for the values' caption beside the numbers, so a narrow
    // slot's list reads without scrolling sideways.
    const int captionRoom =
        m_pickList->horizontalHeader()->fontMetrics().horizontalAdvance(kPickCaption)
        + ClassFlexGrid::twipsToPixels(m_window, 600)
        + m_pickList->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 40;
    const int width = std::max(
        box->width() + ClassFlexGrid::twipsToPixels(m_window, m_description.pickExtraTwips),
        captionRoom);
    // The list takes the described height or the room left below the slot, whichever is less, but
    // that room counts as at least 100 pixels. For a described 300 in a window 600 high, a slot
    // ending at 450 gives 150, and one ending at 550 gives 100.
    const int height = std::min(
        ClassFlexGrid::twipsToPixels(m_window, m_description.pickHeightTwips, Qt::Vertical),
        std::max(100, m_window->height() - at.y()));
    m_pickFrame->setGeometry(at.x(), at.y(), width, height);
    if (m_description.takeWidthTwips > 0)
        m_take->setFixedWidth(
            std::min(width, ClassFlexGrid::twipsToPixels(m_window, m_description.takeWidthTwips)));
    m_pickFrame->show();
    m_pickFrame->raise();

    // A new text lists anew, nothing ticked.
    m_ticks.reset(box->currentText());
    m_selectAll->setChecked(false);
    QVariantList values;
    const QString sql = m_filters.at(i).picks(box->currentText(), &values);
    // A failure is shown by the list, which then offers nothing.
    const Filter &filter = m_filters.at(i);
    if (filter.readOn)
        m_pickList->list()->setQuery(sql, values, filter.readOn(box->currentText()));
    else
        m_pickList->list()->setQuery(sql, values);
    m_pickList->resizeColumnToContents(0);
    m_pickList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void FilterSlots::selectAll()
{
    // The active slot is emptied at once, whether the box was ticked or cleared; the new selection
    // reaches it only with OK.
    setChosen(m_active, FilterSlot{});
    m_ticks.tickAll(m_selectAll->isChecked());
    m_pickTicks->ticksChanged();
    if (m_next)
        m_next->setFocus();
}

void FilterSlots::takeTicked()
{
    // The slot's tick box is set separately, since setChosen() does not touch it.
    setChosen(m_active, m_ticks.taken());
    m_checks.at(m_active)->setChecked(true);
    // The focus leaves the list before it is hidden: hiding the control
    // that has it would pass it on round the window first.
    if (m_next)
        m_next->setFocus();
    m_pickFrame->hide();
}

bool FilterSlots::eventFilter(QObject *watched, QEvent *event)
{
    // For the pick list the cast gives null, which is not among the boxes, so `slot` is -1 and the
    // slot branches are passed over.
    const int slot = m_boxes.indexOf(qobject_cast<QComboBox *>(watched));
    if (slot >= 0 && event->type() == QEvent::FocusIn)
        m_typing = true;
    else if (slot >= 0 && event->type() == QEvent::FocusOut)
        m_typing = false;
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Down or Enter in a slot's box goes into its open pick list; Enter with
    // none open moves on.
    if (slot >= 0 && (key->key() == Qt::Key_Down || isEnterKey(key))) {
        // Opening the list leaves the focus in the box, so typing can go on; this key is what
        // moves into the list. With no current cell yet, the first value becomes current.
        if (m_pickFrame->isVisible()) {
            m_pickList->setFocus();
            if (!m_pickList->currentIndex().isValid() && m_pickTicks->rowCount() > 0)
                m_pickList->setCurrentIndex(m_pickTicks->index(0, 1));
            return true;
        }
        if (isEnterKey(key)) {
            focusNextField(m_boxes.at(slot));
            return true;
        }
    }
    // Enter in the list ticks nothing and takes nothing; it only moves on, and the ticks wait for
    // OK.
    if (watched == m_pickList && isEnterKey(key)) {
        focusNextField(m_pickList);
        return true;
    }
    // The current cell may be in the value column, which has no tick box of its own, so Space
    // toggles by row.
    if (watched == m_pickList && key->key() == Qt::Key_Space) {
        m_pickTicks->toggle(m_pickList->currentIndex().row());
        return true;
    }
    return QObject::eventFilter(watched, event);
}
