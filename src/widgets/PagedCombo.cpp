#include "widgets/PagedCombo.h"

#include "widgets/PagedListModel.h"
#include "widgets/WindowHelpers.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace PagedCombo {

PagedListModel *attach(QComboBox *box, Database &db)
{
    auto *list = new PagedListModel(db, box);
    list->setOpenEnded(true);
    // A number is text in a box's list, as a list filled whole shows it.
    list->setColumnAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    // Queued: a page that fails is found while the list paints, where no box
    // may open.
    QObject::connect(
        list, &PagedListModel::failed, box,
        [](const QString &error) { showReadFailure(error); }, Qt::QueuedConnection);
    box->setModel(list);
    box->setCompleter(nullptr);
    return list;
}

bool relist(QComboBox *box, const PagedQuery &query, Controls::KeepText keep)
{
    auto *list = qobject_cast<PagedListModel *>(box->model());
    Q_ASSERT(list);
    const QSignalBlocker quiet(box);
    const QString text = box->currentText();
    const bool read = query.readOn ? list->setQuery(query.sql, query.values, *query.readOn)
                                   : list->setQuery(query.sql, query.values);
    // The box is sized by the entries of the page read. Where more follow,
    // a later number may be longer (years of orders list "999" before
    // "1828"): the box shows a character more than the page's longest.
    if (read && list->canFetchMore({})) {
        qsizetype longest = 0;
        for (int row = 0; row < list->dataRowCount(); ++row)
            longest = qMax(longest, list->value(row, 0).toString().size());
        box->setMinimumContentsLength(int(longest) + 1);
    }
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->setEditText(keep == Controls::KeepText::Yes ? text : QString());
    return read;
}

} // namespace PagedCombo
