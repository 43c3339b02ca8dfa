#pragma once

#include <QFlags>
#include <QModelIndex>
#include <QObject>

class QAbstractItemView;

// A row of a list or grid opened by the user, one signal for every way of
// asking: most lists open a row on Enter or a double click; a master's list
// that shows a record as soon as it is clicked takes a click, and Space where
// Enter stays the input filter's (the next field, the default button). Enter
// or Space in the view, when it is one of the view's ways, ends there, opened
// or not, so it never reaches a button of the window (the default button,
// the one next to the list): an export or Exit is never pressed by a key
// meant for a row.
//
//     connect(RowOpening::of(list), &RowOpening::opened, this, &Window::openRow);
class RowOpening : public QObject
{
    Q_OBJECT
public:
    // How the row was asked for, for a window where the ways differ (the
    // item enquiry corrects a batch's stock on Enter only).
    enum class By { Enter = 0x1, DoubleClick = 0x2, Click = 0x4, Space = 0x8 };
    Q_DECLARE_FLAGS(Ways, By)

    // The one of `view`, made at the first call, with the ways that call
    // gives, and living as long as the view.
    static RowOpening *of(QAbstractItemView *view, Ways ways = {By::Enter, By::DoubleClick});

signals:
    // The row asked for; never an invalid index.
    void opened(const QModelIndex &index, RowOpening::By by);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RowOpening(QAbstractItemView *view, Ways ways);

    QAbstractItemView *m_view;
    Ways m_ways;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(RowOpening::Ways)
