#include "maintenance/ResetWork.h"

#include "maintenance/SelectiveReset.h"

#include <memory>

LongWork::Work resetWork(Database &db, const ResetOptions &options)
{
    auto reset = std::make_shared<SelectiveReset>(db, options);
    LongWork::Work work;
    work.kind = QStringLiteral("reset");
    work.title = QStringLiteral("Reset Database");
    work.form = LongWork::Form::Exclusive;
    work.step = [reset](LongWork::Progress &progress) {
        const SelectiveReset::State state = reset->next();
        progress.setTotal(reset->stepCount());
        progress.setDone(reset->stepsDone());
        const QString next = reset->nextStepName();
        progress.setStep(next.isEmpty() ? QStringLiteral("Saving the reset") : next);
        switch (state) {
        case SelectiveReset::State::More:
            return LongWork::Step::More;
        case SelectiveReset::State::Done:
            progress.setMessage(reset->result().message());
            return LongWork::Step::Done;
        case SelectiveReset::State::Failed:
            progress.setMessage(reset->result().message());
            return LongWork::Step::Failed;
        }
        return LongWork::Step::Failed;
    };
    return work;
}
