#include "widgets/TypeAheadList.h"

#include "widgets/InputFilter.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QKeyEvent>

TypeAheadList::TypeAheadList(Database &db, QLineEdit *box, QueryBuilder query, TypingFlag typing,
                             QWidget *parent)
    : PagedList(db, parent), m_box(box), m_query(std::move(query)), m_typing(std::move(typing))
{
    Q_ASSERT(m_box && m_query && m_typing);
    setVisible(false);
    // A search under one letter may match years of bills: the list reads
    // its first page and grows as it is scrolled, and never counts ahead.
    list()->setOpenEnded(true);
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &TypeAheadList::listTyped);
    connect(box, &QLineEdit::textChanged, this, &TypeAheadList::textChanged);
    m_box->installEventFilter(this);
    connect(this, &QAbstractItemView::doubleClicked, this, &TypeAheadList::pick);
    followFocus(this, [this](QWidget *now) { focusChanged(now); });
}

// A keystroke only restarts the pause: the list is read once the typing
// stops, however long the table.
void TypeAheadList::textChanged()
{
    if (m_typing())
        m_pause.start();
}

void TypeAheadList::listTyped()
{
    // The flag may have cleared during the pause (the box was left, a row
    // picked): what was typed then is no longer a search.
    const auto *box = qobject_cast<QLineEdit *>(m_box.data());
    if (!box || !m_typing())
        return;
    const Query query = m_query(box->text());
    list()->setQuery(query.sql, query.values);
    show();
    raise();
}

void TypeAheadList::enterList()
{
    setFocus(Qt::OtherFocusReason);
    if (!currentIndex().isValid() && list()->dataRowCount() > 0) {
        int column = 0;
        while (column < list()->columnCount() - 1 && isColumnHidden(column))
            ++column;
        setCurrentIndex(list()->index(0, column));
    }
}

void TypeAheadList::pick(const QModelIndex &index)
{
    m_pause.stop();
    QVariant key;
    QVariantList fields;
    if (index.isValid() && index.row() < list()->dataRowCount()) {
        key = list()->keyAt(index.row());
        for (int column = 0; column < list()->columnCount(); ++column)
            fields << list()->value(index.row(), column);
    }
    emit picked(key, fields);
    // The window has moved the focus on, or leaves it where the typing was.
    if (hasFocus() && m_box)
        m_box->setFocus(Qt::OtherFocusReason);
    hide();
}

void TypeAheadList::focusChanged(QWidget *now)
{
    // Another window taking the focus (a message box, the window behind)
    // leaves the list as it is.
    if (!now || !m_box || now == m_box || now == this || isAncestorOf(now)
        || now->window() != window())
        return;
    m_pause.stop();
    hide();
}

bool TypeAheadList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int code = key->key();
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (code == Qt::Key_Down || code == Qt::Key_Return || code == Qt::Key_Enter)) {
            // A search still waiting for the pause is run now: the keys
            // act on what was typed, not on the list before it.
            if (isVisible() && m_pause.isActive()) {
                m_pause.stop();
                listTyped();
            }
            if (isVisible() && list()->dataRowCount() > 0) {
                enterList();
                return true;
            }
            // A list without a row has nothing to pick: the name typed is a
            // new one, and the box is left for the next field.
            if (isVisible()) {
                hide();
                focusNextField(m_box);
                return true;
            }
            // With no list shown Enter stays the window's (the input filter
            // has it); Down moves on as Tab does.
            if (code == Qt::Key_Down) {
                focusNextField(m_box);
                return true;
            }
        }
    }
    return PagedList::eventFilter(watched, event);
}

void TypeAheadList::keyPressEvent(QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && isEnterKey(event)) {
        pick(currentIndex());
        return;
    }
    if (plain && event->key() == Qt::Key_Right) {
        m_pause.stop();
        if (m_box)
            m_box->setFocus(Qt::OtherFocusReason);
        hide();
        return;
    }
    PagedList::keyPressEvent(event);
}

// While the list shows, Enter in the box goes into it: the input filter,
// which would move on to the next field, leaves that key to the box.
void TypeAheadList::showEvent(QShowEvent *event)
{
    if (m_box)
        m_box->setProperty(InputFilter::OwnEnterKey, true);
    PagedList::showEvent(event);
}

void TypeAheadList::hideEvent(QHideEvent *event)
{
    if (m_box)
        m_box->setProperty(InputFilter::OwnEnterKey, false);
    PagedList::hideEvent(event);
}
