#pragma once

#include "core/WorkProgress.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Database;
class QProgressBar;
class QProgressDialog;
class QTimer;
class QWidget;

// Work that takes long (a back-up, an export, a merge, a rebuild, a large
// report) run under a progress dialog with the step text, the count and a
// Cancel button.
//
// The work is a step function that the event loop calls again and again from
// a zero timer until it reports Done or Failed; each call does a bounded piece
// (a few hundred rows, a few pages) and reports how far it is. Nothing pumps
// the event loop: between two steps the program paints and takes input as
// usual.
//
// Cancelling stops the calls and then destroys the step function with
// everything it holds: a `Transaction` kept in the work's state rolls back,
// rows read for an export are dropped before any file is written. The
// optional `cancelled` function undoes what that cannot (a file already
// begun).
//
// Work of one kind runs once at a time: a second start of the same kind while
// one runs is refused and brings the running one's dialog to the front.
// Exclusive work also refuses to start beside any other, and nothing starts
// beside it.
//
// One statement can take long by itself (an INSERT ... SELECT over years of
// bills). Work that names its connection is followed inside its statements
// too: while one runs, the connection's progress function keeps the dialog
// painted and takes its Cancel, which stops the statement; the step then ends
// as cancelled work does.
class LongWork : public QObject
{
    Q_OBJECT
public:
    enum class Form {
        // A non-modal dialog: the rest of the program stays usable (an
        // export that only reads).
        Background,
        // An application-modal dialog: no other window takes input, so none
        // can write while the work holds its transaction open (a merge, a
        // reset, a rebuild).
        Exclusive,
    };
    using Step = WorkStep;
    enum class Status { Done, Failed, Cancelled };
    // What a step reports of itself.
    using Progress = WorkProgress;

    struct Work
    {
        QString kind;  // work of one kind runs once at a time
        QString title; // the dialog's title
        Form form = Form::Background;
        std::function<Step(Progress &progress)> step;
        std::function<void()> cancelled; // may be empty
        // The connection the steps run their statements on, followed inside
        // each statement as said above. Such work is exclusive whatever
        // `form` says: the connection runs nothing else meanwhile, so no
        // window may be used.
        Database *database = nullptr;
        // The button that started the work: disabled while it runs and
        // enabled again only once the input that came meanwhile has been
        // delivered, so a click made while a step held the program starts
        // nothing. The focus it had, which its disabling handed to the next
        // control, comes back to it at the end unless whoever heard of the
        // end put the focus somewhere (the rows of a report).
        QPointer<QWidget> starter;
    };

    // Starts `work` under a dialog over `parent`'s window; the first step
    // runs from the event loop, after this returns. Gives the running work,
    // which deletes itself once it has emitted finished(), or nullptr when
    // the start was refused and nothing ran. Destroying `parent` cancels the
    // work.
    static LongWork *start(QWidget *parent, Work work);
    static bool isRunning(const QString &kind);

    struct Result
    {
        bool started = false; // false: refused, nothing ran
        Status status = Status::Failed;
        QString message;
    };
    // Starts `work` and waits for its end as a modal dialog waits for its
    // answer: the event loop goes on running the steps, painting and taking
    // the dialog's Cancel. For work the caller cannot go on without (the
    // back-up before the program ends).
    static Result run(QWidget *parent, Work work);

    ~LongWork() override;

    const QString &kind() const { return m_work.kind; }
    // Stops the work as its Cancel button does.
    void cancel();
    QProgressDialog *dialog() const;

signals:
    void progressed(qint64 done, qint64 total, const QString &step);
    void finished(LongWork::Status status, const QString &message);

private:
    LongWork(QWidget *parent, Work work);
    void runStep();
    // Shows how far the work is; `inStatement` while a statement runs, whose
    // length nobody knows.
    void showProgress(const Progress &progress, bool inStatement);
    void followStatements(Progress *progress);
    void finish(Status status);
    static void giveFocusBack(QWidget *focusAtStart, QWidget *focusMoved);

    Work m_work;
    Progress m_progress;
    QTimer *m_timer = nullptr;
    QPointer<QProgressDialog> m_dialog;
    // Where the focus of the parent's window was as the work started, and
    // where the starter's disabling moved it.
    QPointer<QWidget> m_focusAtStart;
    QPointer<QWidget> m_focusMoved;
    QProgressBar *m_bar = nullptr;
    bool m_running = true;
    bool m_inStep = false;
    bool m_cancelAsked = false; // taken inside a step, done as it returns
};
