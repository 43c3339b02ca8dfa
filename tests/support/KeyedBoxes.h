#pragma once

#include "core/Messages.h"
#include "widgets/MessageBoxSink.h"

#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The program's windows and boxes as a user's keys meet them.

// `window` hosted in `area` as the main window hosts it (a window coming
// forward gives the focus back to its field), the area made the active
// window.
QMdiSubWindow *hostInArea(QMdiArea &area, QWidget *window);

// The program's real boxes while it stands, each answered by the keys a
// user presses: Y to a question, Enter to a message. What they said is kept
// in `said`.
class KeyedBoxes
{
public:
    KeyedBoxes();
    ~KeyedBoxes();
    KeyedBoxes(const KeyedBoxes &) = delete;
    KeyedBoxes &operator=(const KeyedBoxes &) = delete;

    QStringList said;

private:
    MessageBoxSink m_boxes;
    MessageSink *m_previous = nullptr;
    QPointer<QMessageBox> m_answered;
    QTimer m_timer;
};
