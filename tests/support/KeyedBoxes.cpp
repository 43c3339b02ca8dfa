/*
 * Hosts a window in an MDI area, and answers modal boxes from a repeating timer, which still fires
 * inside a box's own event loop while the test's code waits there.
 */
#include "support/KeyedBoxes.h"

#include "support/WindowProbe.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

QMdiSubWindow *hostInArea(QMdiArea &area, QWidget *window)
{
    area.setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    area.setActivationOrder(QMdiArea::ActivationHistoryOrder);
    QObject::connect(&area, &QMdiArea::subWindowActivated, &area, [](QMdiSubWindow *sub) {
        if (sub && sub->widget())
            focusFirstField(sub->widget());
    });
    area.resize(1366, 740);
    EXPECT_TRUE(activate(&area));
    QMdiSubWindow *sub = area.addSubWindow(window);
    sub->resize(1300, 700);
    sub->show();
    area.setActiveSubWindow(sub);
    settle();
    return sub;
}

KeyedBoxes::KeyedBoxes()
{
    m_previous = Messages::setSink(&m_boxes);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A key answers a box once: Y clicks its button a moment later.
        if (!box || !box->isVisible() || box == m_answered)
            return;
        // Kept as a QPointer, which empties itself when the box is destroyed, so a later box at
        // the same address is still answered.
        m_answered = box;
        said << box->text();
        QTest::keyClick(box, box->text().endsWith(QLatin1Char('?')) ? Qt::Key_Y : Qt::Key_Return);
    });
    m_timer.start(200);
}

KeyedBoxes::~KeyedBoxes()
{
    // The earlier sink goes back before m_boxes is destroyed, so Messages is never left with a
    // dead one.
    Messages::setSink(m_previous);
}
