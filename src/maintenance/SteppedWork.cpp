/*
 * Wraps a SteppedChange as work for the progress dialog, one next() a call, and adds two separate
 * helpers: one takes a safety copy and shows why it failed, one places a widget by twips. The work
 * goes on until the change gives Done or Failed, then passes on its result's message.
 */
#include "maintenance/SteppedWork.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "widgets/ClassFlexGrid.h"
#include "maintenance/SafetyCopy.h"
#include "maintenance/SteppedChange.h"

#include <QDateTime>
#include <QWidget>

LongWork::Work steppedWork(Database &db, std::shared_ptr<SteppedChange> change,
                           const QString &kind, const QString &title,
                           std::function<void(const QString &)> tell)
{
    LongWork::Work work;
    work.kind = kind;
    work.title = title;
    work.form = LongWork::Form::Exclusive;
    work.database = &db;
    work.step = [change, tell](LongWork::Progress &progress) {
        // Read before next(), which moves the count on: afterwards nextStep() gives the step that
        // follows, and only a raised count shows that this one ran.
        const SteppedChange::Step *running = change->nextStep();
        const int done = change->stepsDone();
        const SteppedChange::State state = change->next();
        const bool ran = change->stepsDone() > done;
        // A step's texts are told between calls, so the window paints them
        // while the work goes on.
        if (tell && ran && !running->after.isEmpty())
            tell(running->after);
        const SteppedChange::Step *coming = change->nextStep();
        // With two steps, the opening call tells the first one's text (done is 0, nothing ran) and
        // the next call the second's; the call that runs the last step finds none coming.
        if (tell && coming && (ran || done == 0) && state == SteppedChange::State::More
            && !coming->before.isEmpty())
            tell(coming->before);
        progress.setTotal(change->stepCount());
        progress.setDone(change->stepsDone());
        // After the last step none is coming, so the name is already Saving when the following
        // call commits.
        progress.setStep(coming ? coming->name : QStringLiteral("Saving"));
        switch (state) {
        case SteppedChange::State::More:
            return LongWork::Step::More;
        case SteppedChange::State::Done:
            progress.setMessage(change->result().message());
            return LongWork::Step::Done;
        case SteppedChange::State::Failed:
            progress.setMessage(change->result().message());
            return LongWork::Step::Failed;
        }
        return LongWork::Step::Failed;
    };
    return work;
}

bool safetyCopyTaken(AppState &state)
{
    const Loaded<QString> copy =
        SafetyCopy::write(state.db(), state.AppFolder, QDateTime::currentDateTime());
    if (!copy.ok())
        Messages::critical(copy.message());
    return copy.ok();
}

void placeInTwips(QWidget *widget, int left, int top, int width, int height)
{
    // Left and width convert along the horizontal axis, top and height along the vertical.
    widget->setGeometry(ClassFlexGrid::twipsToPixels(widget, left, Qt::Horizontal),
                        ClassFlexGrid::twipsToPixels(widget, top, Qt::Vertical),
                        ClassFlexGrid::twipsToPixels(widget, width, Qt::Horizontal),
                        ClassFlexGrid::twipsToPixels(widget, height, Qt::Vertical));
}
