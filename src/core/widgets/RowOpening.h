#pragma once

#include <QModelIndex>
#include <QObject>

class QAbstractItemView;

// A row of a list or grid opened by the user, one signal for both ways of
// asking: Enter on the current row, or a double click on a row. Enter in the
// view ends there, opened or not, so it never reaches a button of the window
// (the default button, the one next to the list): an export or Exit is never
// pressed by an Enter meant for a row.
//
//     connect(RowOpening::of(list), &RowOpening::opened, this, &Window::openRow);
class RowOpening : public QObject
{
    Q_OBJECT
public:
    // How the row was asked for, for a window where the two differ (the item
    // enquiry corrects a batch's stock on Enter only).
    enum class By { Enter, DoubleClick };

    // The one of `view`, made at the first call and living as long as it.
    static RowOpening *of(QAbstractItemView *view);

signals:
    // The row asked for; never an invalid index.
    void opened(const QModelIndex &index, RowOpening::By by);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit RowOpening(QAbstractItemView *view);

    QAbstractItemView *m_view;
};
