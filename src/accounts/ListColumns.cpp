/*
 * Changes what two kinds of list column show by setting delegates that rewrite a cell's text as it
 * is drawn; the model's data stays as it is.
 */
#include "accounts/ListColumns.h"

#include <QStyledItemDelegate>
#include <QTableView>

namespace {

class RowNumbers : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = QString::number(index.row() + 1);
    }
};

class RepeatsOnce : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto *view = qobject_cast<const QTableView *>(option->widget);
        // Returning at the top visible row keeps its value readable after scrolling, and keeps row
        // 0 from being compared with a row above it.
        if (!view || option->text.isEmpty() || index.row() <= view->rowAt(0))
            return;
        if (index.siblingAtRow(index.row() - 1).data().toString() == option->text)
            option->text.clear();
    }
};

} // namespace

namespace ListColumns {

void numberRows(QTableView *list, int column)
{
    // The view does not take ownership of a column delegate, so the list is made its parent and
    // deletes it.
    list->setItemDelegateForColumn(column, new RowNumbers(list));
}

void showRepeatsOnce(QTableView *list, const QList<int> &columns)
{
    auto *delegate = new RepeatsOnce(list);
    for (int column : columns)
        list->setItemDelegateForColumn(column, delegate);
}

} // namespace ListColumns
