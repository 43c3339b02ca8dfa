#pragma once

#include "widgets/PagedList.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantList>

#include <functional>


// The pick list of a search box that lists as the user types: the patients
// of earlier bills under the patient's name, the batches in stock under an
// item's description.
//
// While the window's own type-ahead flag is set, a change of the box's text
// lists the rows of the query built from it, once the typing pauses: a burst
// of keys reads the database once, and the keystroke itself only restarts a
// timer. A change while the flag is clear (a pick copied into the box, a
// stored bill written into it) lists nothing. The list is read a page at a
// time as it scrolls, and grows as it reaches its end: it counts no rows
// ahead (an open-ended PagedListModel). Columns of numbers are right-aligned. A failed query is
// shown in a box, never as a list of no rows.
//
// Keys: Down or Enter in the box moves into the shown list when it holds a
// row; where it holds none, the list hides and either key moves on as Tab
// (with no list shown, Down moves on as Tab and Enter is the window's as in
// any field);
// double click or Enter in the list picks the row; Right arrow in the list
// hides it and goes back to the box. The list hides itself when the focus
// moves to another control of its window.
//
// The window places the list (it starts hidden) and answers a pick.
class TypeAheadList : public PagedList
{
    Q_OBJECT
public:
    // What the box's text lists: one SELECT with its own ORDER BY and no
    // LIMIT, the typed text reaching it only through `values`.
    struct Query
    {
        QString sql;
        QVariantList values;
    };
    using QueryBuilder = std::function<Query(const QString &typed)>;
    // The window's type-ahead flag, read at each change of the box's text
    // and again when the pause ends. Required.
    using TypingFlag = std::function<bool()>;

    static constexpr int kPauseMs = 150;

    TypeAheadList(Database &db, QLineEdit *box, QueryBuilder query, TypingFlag typing,
                  QWidget *parent);


signals:
    // A pick: the row's key and its fields in column order. Enter where the
    // list has no row picks nothing: an invalid key and no fields. The list
    // is hidden after the window has answered.
    void picked(const QVariant &key, const QVariantList &fields);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void textChanged();
    void listTyped();
    void enterList();
    void pick(const QModelIndex &index);
    void focusChanged(QWidget *now);

    // Held as a widget: events still reach a box while it is destroyed, when
    // it is a line edit no more.
    QPointer<QWidget> m_box;
    QueryBuilder m_query;
    TypingFlag m_typing;
    QTimer m_pause;
};
