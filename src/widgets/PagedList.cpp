/*
 * Shows the rows of a PagedListModel in a table view and passes key lookups, refreshes and exports
 * on to that model, which holds the query and the pages read. The model may still be counting a
 * long list, so the view then knows only part of its length. Moves to the end therefore ask the
 * model to count first, both from the keyboard and from the scroll bar. An export runs as a
 * LongWork and reports back through its finished signal.
 */
#include "widgets/PagedList.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/LongWork.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QStyledItemDelegate>

namespace {

// Blanks a repeated text only as it is painted; the model's value is untouched, so keys and
// exports still carry it.
class RepeatsOnce : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto *view = qobject_cast<const QTableView *>(option->widget);
        if (!view || option->text.isEmpty() || index.row() <= view->rowAt(0))
            return;
        // Compared with the model's text above, not with what was painted: with "Open" in rows 4,
        // 5 and 6, and row 4 the top one, both 5 and 6 are blanked.
        if (index.siblingAtRow(index.row() - 1).data().toString() == option->text)
            option->text.clear();
    }
};

} // namespace

PagedList::PagedList(Database &db, QWidget *parent)
    : QTableView(parent), m_model(new PagedListModel(db, this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    // Every row one line high, fixed: the view never measures rows, so it
    // never asks for rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setFixedHeight(ClassFlexGrid::twipsToPixels(this, 500, Qt::Vertical));

    // Queued: a page that fails is found while the view paints, where no box
    // may open.
    connect(
        m_model, &PagedListModel::failed, this,
        [](const QString &error) { Messages::warning(error); }, Qt::QueuedConnection);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            &PagedList::scrolledToBottom);
}

QModelIndex PagedList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The count must come before the base class call, which takes the last row from the model as
    // it then stands.
    if (action == MoveEnd && (modifiers & Qt::ControlModifier) && m_model->counting())
        m_model->countRowsNow();
    return QTableView::moveCursor(action, modifiers);
}

void PagedList::scrolledToBottom(int action)
{
    const QScrollBar *bar = verticalScrollBar();
    // The action is signalled before the bar's value changes, so sliderPosition() tells where it
    // is going.
    if (!m_model->counting() || action == QAbstractSlider::SliderNoAction
        || bar->sliderPosition() < bar->maximum())
        return;
    // Once the view has taken the new rows in, the bottom is the list's.
    if (m_model->countRowsNow())
        QTimer::singleShot(0, this, &QAbstractItemView::scrollToBottom);
}

void PagedList::setColumnWidths(const QList<int> &widthsTwips)
{
    // Widths beyond the last column are ignored, and columns beyond the last width stay as they
    // are.
    for (int c = 0; c < widthsTwips.size() && c < m_model->columnCount(); ++c) {
        const int width = widthsTwips.at(c);
        setColumnHidden(c, width <= 0);
        if (width > 0)
            ClassFlexGrid::setSectionWidth(horizontalHeader(), c,
                                           ClassFlexGrid::twipsToPixels(this, width));
    }
}

QVariant PagedList::keyAt(const QModelIndex &index) const
{
    return index.isValid() ? m_model->keyAt(index.row()) : QVariant();
}

QVariant PagedList::currentKey() const
{
    return keyAt(currentIndex());
}

QVariantList PagedList::keysAt(const QModelIndex &index) const
{
    return index.isValid() ? m_model->keysAt(index.row()) : QVariantList();
}

QList<int> PagedList::shownColumns() const
{
    QList<int> columns;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (!isColumnHidden(c))
            columns << c;
    }
    return columns;
}

bool PagedList::refresh()
{
    return m_model->refresh();
}

LongWork *PagedList::exportRows(const QString &fileName, const QString &heading)
{
    return exportRows(this, *m_model, shownColumns(), fileName, heading,
                      [this](const QString &path) { emit exported(path); });
}

LongWork *PagedList::exportRows(QWidget *parent, const PagedListModel &model,
                                const QList<int> &columns, const QString &fileName,
                                const QString &heading,
                                const std::function<void(const QString &path)> &written)
{
    // The work copies the query, its values and the list's shape, so a new query set meanwhile
    // does not alter a running export. Empty `columns` means every column.
    LongWork *work = LongWork::start(parent, model.exportWork(appState().AppFolder, fileName,
                                                              heading, columns));
    if (!work)
        return nullptr;
    // The message is the error text on Failed and the written path on Done. With `parent` as
    // context, nothing is called once it is destroyed.
    connect(work, &LongWork::finished, parent,
            [written](LongWork::Status status, const QString &message) {
                if (status == LongWork::Status::Failed)
                    Messages::warning(message);
                else if (status == LongWork::Status::Done)
                    written(message);
            });
    return work;
}

void PagedList::showRepeatsOnce(const QList<int> &columns)
{
    // One delegate can serve several columns since it keeps no state; the view does not own
    // delegates set on it, hence the parent.
    auto *delegate = new RepeatsOnce(this);
    for (int column : columns)
        setItemDelegateForColumn(column, delegate);
}
