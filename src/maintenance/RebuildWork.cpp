/*
 * Wraps a rebuild as long work whose step function makes one `next()` call each time it runs.
 * Counts go to the progress dialog on every row, while row texts pass through a time limit before
 * reaching `shown`. The rebuild, the timer and the held-back text live in one shared state between
 * steps.
 */
#include "maintenance/RebuildWork.h"

#include "maintenance/Rebuilds.h"

#include <QElapsedTimer>

#include <memory>

namespace {

// Texts shown faster than this would only cost the rebuild time.
constexpr qint64 kShownEveryMs = 100;

} // namespace

LongWork::Work rebuildWork(Database &db, RebuildKind kind,
                           std::function<void(const QString &row)> shown)
{
    struct State
    {
        explicit State(Database &db, RebuildKind kind) : rebuild(db, kind) {}
        Rebuilds rebuild;
        QElapsedTimer sinceShown;
        QString last;
        bool lastShown = true;
    };
    // Shared because a `std::function` must be copyable and `Rebuilds` is not; the last copy of
    // the step to go destroys the rebuild, which rolls back if unfinished.
    auto state = std::make_shared<State>(db, kind);
    LongWork::Work work;
    work.kind = QStringLiteral("rebuild");
    work.title = Rebuilds::title(kind);
    work.form = LongWork::Form::Exclusive;
    work.database = &db;
    work.step = [state, shown = std::move(shown),
                 title = work.title](LongWork::Progress &progress) {
        const auto row = [&](const QString &text, qint64 done, qint64 total) {
            progress.setDone(done);
            progress.setTotal(total);
            if (text.isEmpty() || !shown)
                return;
            state->last = text;
            state->lastShown = false;
            // The timer is invalid until its first start, so the first text shows at once; with
            // texts at 0, 40 and 120 ms, the one at 40 is held back.
            if (state->sinceShown.isValid() && state->sinceShown.elapsed() < kShownEveryMs)
                return;
            state->sinceShown.start();
            state->lastShown = true;
            shown(text);
        };
        progress.setStep(title);
        const Rebuilds::State now = state->rebuild.next(row);
        switch (now) {
        case Rebuilds::State::More:
            return LongWork::Step::More;
        case Rebuilds::State::Done:
            // Without a `shown` callback `lastShown` stays true, so this never calls an empty
            // function.
            if (!state->lastShown)
                shown(state->last);
            progress.setMessage(state->rebuild.result().message());
            return LongWork::Step::Done;
        case Rebuilds::State::Failed:
            progress.setMessage(state->rebuild.result().message());
            return LongWork::Step::Failed;
        }
        return LongWork::Step::Failed;
    };
    return work;
}
