#include "core/widgets/PagedCombo.h"

#include "core/widgets/PagedListModel.h"
#include "core/widgets/WindowHelpers.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace PagedCombo {

namespace {

constexpr int kShownLength = 8; // characters a box shows at least

} // namespace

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
    // Sized by the first page, a box would cut a longer number typed or
    // proposed (years of orders list "999" before "1828").
    box->setMinimumContentsLength(kShownLength);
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
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->setEditText(keep == Controls::KeepText::Yes ? text : QString());
    return read;
}

} // namespace PagedCombo
