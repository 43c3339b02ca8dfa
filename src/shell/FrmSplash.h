#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;

// The start-up window: a progress bar fills for about two seconds and, three
// seconds after it appears, the window closes and hands over to `done`
// (which opens the database and shows the main window).
class FrmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit FrmSplash(std::function<void()> done, QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }
    QProgressBar *progressBar() const { return m_progress; }

    // One tick of each timer, as the timers call them.
    void progressTick();
    void loadTick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::function<void()> m_done;
    QLabel *m_label;
    QProgressBar *m_progress;
    QTimer m_loadTimer;     // Timer1, 1500 ms
    QTimer m_progressTimer; // Timer2, 150 ms
    quint16 m_loadTicks = 0;
};
