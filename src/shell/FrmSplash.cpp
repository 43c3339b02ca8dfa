/*
 * Centres a small frameless window on the primary screen and runs two independent timers from its
 * first showing. progressTick moves the bar and recolours the label, while loadTick alone decides
 * when the window closes and the callback runs. Both depend on a running event loop.
 */
#include "shell/FrmSplash.h"

#include "widgets/WindowHelpers.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

FrmSplash::FrmSplash(std::function<void()> done, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_done(std::move(done))
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Quorry Tesselin"));
    setFixedSize(502, 131); // 7530 x 1965 twips
    paintBackground(this, QColor(0xff, 0x80, 0xff)); // pink

    m_label = new QLabel(QStringLiteral("Loading..."));
    m_label->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSizeF(14.25);
    font.setBold(true);
    m_label->setFont(font);
    m_label->setStyleSheet(QStringLiteral("color: #ff0000; background: transparent;"));

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 150);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->addWidget(m_label);
    layout->addStretch();
    layout->addWidget(m_progress);

    m_loadTimer.setInterval(1500);
    m_progressTimer.setInterval(150);
    connect(&m_loadTimer, &QTimer::timeout, this, &FrmSplash::loadTick);
    connect(&m_progressTimer, &QTimer::timeout, this, &FrmSplash::progressTick);
}

void FrmSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // A later show event must not restart the count: the active timer prevents it during the run,
    // and m_loadTicks, which is 2 at the end, prevents it afterwards.
    if (!m_loadTimer.isActive() && m_loadTicks == 0) {
        m_loadTimer.start();
        m_progressTimer.start();
    }
}

void FrmSplash::progressTick()
{
    if (m_progress->value() == m_progress->maximum()) {
        m_progressTimer.stop();
        return;
    }
    // Steps of 10 reach 150 on the 15th tick, after 2250 ms, and the next tick stops the timer. At
    // exactly 90 neither colour branch runs, so the yellow stays.
    const int value = m_progress->value() + 10;
    m_progress->setValue(value);
    // Red up to 40, light yellow up to 90, green from 100.
    if (value > 40 && value < 90)
        m_label->setStyleSheet(QStringLiteral("color: #ffff80; background: transparent;"));
    else if (value > 90)
        m_label->setStyleSheet(QStringLiteral("color: #00ff00; background: transparent;"));
}

void FrmSplash::loadTick()
{
    // The comparison uses the count before the increment: the first tick sees 0 and returns, the
    // second sees 1 and goes on, 3000 ms after the start.
    if (m_loadTicks++ != 1)
        return;
    m_loadTimer.stop();
    m_progressTimer.stop();
    close();
    if (m_done)
        m_done();
}
