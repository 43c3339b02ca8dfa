#pragma once

#include "core/PagedQuery.h"
#include "widgets/TypeAheadList.h"

#include <QObject>
#include <QPointer>
#include <QString>

class PagedListModel;
class QComboBox;

// Inline completion of an editable combo box whose list is read a page at a
// time (the names of years of bills). A character typed at the end of the
// box lists the rows of the query built from the typed text, the first page
// of the open-ended list and the rest as the box's list is scrolled, and
// completes the box with the first row when it starts with the typed text
// (without regard to case), the rest of it selected, as a completer's inline
// completion does; a deletion lists anew and completes nothing. A completer
// over the same list would read every page of it, so the box is given none.
//
// It completes only while the box lists its list: a box that lists another
// (the bill numbers of the old-bill window) is left alone. A failed query is
// the list's failure (PagedListModel::failed), which the window shows.
class PrefixCompletion : public QObject
{
    Q_OBJECT
public:
    // The list is open-ended (PagedListModel::setOpenEnded), set up by the
    // window; the box takes it as its model when the window lists it.
    PrefixCompletion(QComboBox *box, PagedListModel *list, TypeAheadList::QueryBuilder query);
    // The same for a query whose order gives each row a place of its own:
    // the pages after the first read on from the last row read (its
    // PagedQuery::readOn), not past every row before by OFFSET.
    using PagedBuilder = std::function<PagedQuery(const QString &typed)>;
    PrefixCompletion(QComboBox *box, PagedListModel *list, PagedBuilder query);

    // Lists the rows of `typed` without touching the box's text: the list
    // the box opens with. False on a failure.
    bool list(const QString &typed);

private:
    void typed(const QString &text);

    QPointer<QComboBox> m_box;
    PagedListModel *m_list;
    PagedBuilder m_query;
    QString m_typed; // what the user typed, the completed rest aside
};
