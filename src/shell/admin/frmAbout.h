#pragma once

#include "shell/admin/CreditsScroll.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

// The product name over the makers' credits, which scroll upwards until Esc
// closes the window.
class frmAbout : public QWidget
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    static QString credits();
    // The scroll box (`picScroll`) and where its text stands.
    QWidget *scrollBox() const { return m_box; }
    const CreditsScroll &scroll() const { return m_scroll; }
    // Starts the credits again from the bottom edge; done at every activation.
    void restartScroll();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void tick();

    QWidget *m_box;
    CreditsScroll m_scroll;
    QTimer m_timer;
    QElapsedTimer m_sinceStep;
    bool m_followsFrame = false;
};
