#include "widgets/LongWork.h"

#include "core/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>

namespace {

// The bar counts in thousandths, so a count beyond an int (the bytes of a
// large file) still fits.
constexpr int kBarRange = 1000;
// How often a long statement lets the dialog paint and take its Cancel: often
// enough to answer at once, rare enough to cost the statement nothing.
constexpr int kStatementPaintMs = 100;

QList<LongWork *> &runningWorks()
{
    static QList<LongWork *> works;
    return works;
}

QString labelText(const LongWork::Progress &progress)
{
    if (progress.total() <= 0 && progress.done() <= 0)
        return progress.step();
    const QString count = progress.total() > 0
        ? QStringLiteral("%1 of %2").arg(progress.done()).arg(progress.total())
        : QString::number(progress.done());
    return progress.step().isEmpty() ? count : progress.step() + QLatin1Char('\n') + count;
}

} // namespace

LongWork *LongWork::start(QWidget *parent, Work work)
{
    if (!work.step)
        return nullptr;
    if (work.database)
        work.form = Form::Exclusive;
    for (LongWork *other : std::as_const(runningWorks())) {
        const bool clash = other->kind() == work.kind || other->m_work.form == Form::Exclusive
            || work.form == Form::Exclusive;
        if (clash) {
            if (other->m_dialog) {
                other->m_dialog->raise();
                other->m_dialog->activateWindow();
            }
            return nullptr;
        }
    }
    return new LongWork(parent, std::move(work));
}

LongWork::Result LongWork::run(QWidget *parent, Work work)
{
    Result result;
    LongWork *running = start(parent, std::move(work));
    if (!running)
        return result;
    result.started = true;
    QEventLoop waiting;
    connect(running, &LongWork::finished, &waiting, [&](Status status, const QString &message) {
        result.status = status;
        result.message = message;
        waiting.quit();
    });
    // A parent that goes away takes the work with it, unfinished.
    connect(running, &QObject::destroyed, &waiting, [&] {
        if (waiting.isRunning()) {
            result.status = Status::Cancelled;
            waiting.quit();
        }
    });
    waiting.exec();
    return result;
}

bool LongWork::isRunning(const QString &kind)
{
    for (const LongWork *work : std::as_const(runningWorks())) {
        if (work->kind() == kind)
            return true;
    }
    return false;
}

LongWork::LongWork(QWidget *parent, Work work) : QObject(parent), m_work(std::move(work))
{
    runningWorks() << this;
    m_dialog = new QProgressDialog(parent);
    m_dialog->setWindowTitle(m_work.title);
    // The dialog's own setValue() pumps the event loop when it is modal, so
    // the bar is set directly and the dialog never closes or resets itself.
    m_bar = new QProgressBar;
    m_bar->setRange(0, kBarRange);
    m_bar->setValue(0);
    m_dialog->setBar(m_bar);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setWindowModality(m_work.form == Form::Exclusive ? Qt::ApplicationModal
                                                               : Qt::NonModal);
    m_dialog->setLabelText(m_work.title);
    QWidget *window = parent ? parent->window() : nullptr;
    m_focusAtStart = window ? window->focusWidget() : nullptr;
    if (m_work.starter)
        m_work.starter->setEnabled(false);
    m_focusMoved = window ? window->focusWidget() : nullptr;
    connect(m_dialog, &QProgressDialog::canceled, this, &LongWork::cancel);
    // Shown at once: an exclusive work blocks the other windows only while its
    // dialog is on the screen.
    m_dialog->show();

    m_timer = new QTimer(this);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &LongWork::runStep);
    m_timer->start();
}

LongWork::~LongWork()
{
    if (m_running) {
        runningWorks().removeOne(this);
        if (m_work.cancelled)
            m_work.cancelled();
        if (m_inStep && m_work.database)
            m_work.database->setStatementProgress({});
        if (m_work.starter)
            m_work.starter->setEnabled(true);
    }
    delete m_dialog.data();
}

QProgressDialog *LongWork::dialog() const
{
    return m_dialog;
}

void LongWork::cancel()
{
    if (!m_running)
        return;
    // The step is inside a statement: the statement stops first, and the
    // step's state goes only once the step has returned.
    if (m_inStep) {
        m_cancelAsked = true;
        return;
    }
    finish(Status::Cancelled);
}

void LongWork::runStep()
{
    if (!m_running || m_inStep)
        return;
    // The step runs on copies: a Cancel, or the window going, taken inside a
    // statement may end this object before the step returns.
    const QPointer<LongWork> alive(this);
    const auto step = m_work.step;
    Progress progress = m_progress;
    m_inStep = true;
    if (m_work.database)
        followStatements(&progress);
    const Step result = step(progress);
    if (!alive)
        return;
    if (m_work.database)
        m_work.database->setStatementProgress({});
    m_inStep = false;
    m_progress = progress;
    showProgress(m_progress, false);
    emit progressed(m_progress.done(), m_progress.total(), m_progress.step());
    if (m_cancelAsked)
        finish(Status::Cancelled);
    else if (result == Step::Done)
        finish(Status::Done);
    else if (result == Step::Failed)
        finish(Status::Failed);
}

void LongWork::followStatements(Progress *progress)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    m_work.database->setStatementProgress(
        [this, alive = QPointer<LongWork>(this), progress, clock] {
            if (!alive || m_cancelAsked)
                return false;
            if (clock->elapsed() < kStatementPaintMs)
                return true;
            clock->restart();
            showProgress(*progress, true);
            emit progressed(progress->done(), progress->total(), progress->step());
            // The dialog is application-modal: only it takes input, and
            // whatever else wants the connection meanwhile is refused by it.
            QCoreApplication::processEvents();
            return alive && !m_cancelAsked;
        });
}

void LongWork::showProgress(const Progress &progress, bool inStatement)
{
    if (!m_dialog)
        return;
    m_dialog->setLabelText(labelText(progress));
    const qint64 total = progress.total();
    if (inStatement && total <= 0) {
        m_bar->setRange(0, 0); // moving to and fro: busy, how long unknown
        return;
    }
    m_bar->setRange(0, kBarRange);
    m_bar->setValue(total > 0 ? int(qBound<qint64>(0, progress.done(), total) * kBarRange / total)
                              : 0);
}

void LongWork::finish(Status status)
{
    m_running = false;
    m_timer->stop();
    runningWorks().removeOne(this);
    if (status == Status::Cancelled && m_work.cancelled)
        m_work.cancelled();
    // What the steps hold goes now: a transaction still open rolls back
    // before anyone hears that the work has ended.
    m_work.step = nullptr;
    m_work.cancelled = nullptr;
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
    }
    emit finished(status, status == Status::Cancelled ? QString() : m_progress.message());
    const QPointer<QWidget> starter = m_work.starter;
    const QPointer<QWidget> focusAtStart = m_focusAtStart;
    const QPointer<QWidget> focusMoved = m_focusMoved;
    deleteLater();
    if (starter) {
        // A click on the start button made while a step held the program
        // waits in the queue; delivered now, while the button is still
        // disabled, it starts nothing.
        QCoreApplication::processEvents();
        if (starter)
            starter->setEnabled(true);
    }
    giveFocusBack(focusAtStart, focusMoved);
}

void LongWork::giveFocusBack(QWidget *focusAtStart, QWidget *focusMoved)
{
    // Only the disabling moved the focus: a second Enter would press the
    // control next to the starter (an export, Exit) instead of the starter.
    if (!focusAtStart || focusAtStart == focusMoved || !focusAtStart->isEnabled()
        || !focusAtStart->isVisible())
        return;
    QWidget *window = focusAtStart->window();
    QWidget *now = window->focusWidget();
    if (now && now != focusMoved)
        return; // put where the window wanted it
    focusAtStart->setFocus(Qt::OtherFocusReason);
}
