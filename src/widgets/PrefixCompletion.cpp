#include "widgets/PrefixCompletion.h"

#include "widgets/PagedListModel.h"

#include <QComboBox>
#include <QLineEdit>

PrefixCompletion::PrefixCompletion(QComboBox *box, PagedListModel *list,
                                   TypeAheadList::QueryBuilder query)
    : PrefixCompletion(box, list, PagedBuilder([query = std::move(query)](const QString &typed) {
                           const TypeAheadList::Query built = query(typed);
                           return PagedQuery{built.sql, built.values};
                       }))
{
}

PrefixCompletion::PrefixCompletion(QComboBox *box, PagedListModel *list, PagedBuilder query)
    : QObject(box), m_box(box), m_list(list), m_query(std::move(query))
{
    Q_ASSERT(m_box && m_box->lineEdit() && m_list && m_query);
    m_box->setCompleter(nullptr);
    connect(m_box->lineEdit(), &QLineEdit::textEdited, this, &PrefixCompletion::typed);
}

bool PrefixCompletion::list(const QString &typed)
{
    m_typed = typed;
    const PagedQuery query = m_query(typed);
    return query.readOn ? m_list->setQuery(query.sql, query.values, *query.readOn)
                        : m_list->setQuery(query.sql, query.values);
}

void PrefixCompletion::typed(const QString &text)
{
    if (m_box->model() != m_list)
        return;
    QLineEdit *edit = m_box->lineEdit();
    const int cursor = edit->cursorPosition();
    // A character added at the end completes; a deletion, or a change inside
    // the text, only lists.
    const bool added = text.size() > m_typed.size() && cursor == text.size();
    const bool listed = list(text);
    // The list's reset picked its first row into the box: the box shows what
    // was typed, completed where the first name goes on from it.
    const QString first = listed && m_list->dataRowCount() > 0
        ? m_list->index(0, 0).data().toString()
        : QString();
    m_box->setCurrentIndex(-1);
    if (added && first.size() > text.size() && first.startsWith(text, Qt::CaseInsensitive)) {
        edit->setText(first);
        edit->setSelection(text.size(), first.size() - text.size());
    } else {
        edit->setText(text);
        edit->setCursorPosition(cursor);
    }
}
