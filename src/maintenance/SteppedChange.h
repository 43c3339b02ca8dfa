#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>


// A change of many statements made as one transaction a step at a time, so
// a progress dialog can name the step that runs and count the steps done.
// The first call of next() begins the transaction, each further call runs
// one step, and the call after the last step commits. A failing step, or the
// object dropped before the commit (the dialog's Cancel), rolls everything
// back. A maintenance change revises no document it writes or takes away
// (Database::RevisionsAside): a reset or a deletion is recorded by the
// documents removed and what they carried, a rebuild says again what the
// documents said.
class SteppedChange
{
public:
    struct Step
    {
        QString name;     // shown while the step runs
        QString before;   // told to the window as the step begins; may be empty
        QString after;    // told once the step has run; may be empty
        std::function<bool(Save &save)> run;
    };
    enum class State { More, Done, Failed };

    // `failure` heads the text of a failure; `success` is the text of the
    // commit (empty: nothing to show).
    SteppedChange(Database &db, std::vector<Step> steps, QString failure, QString success);
    ~SteppedChange();
    SteppedChange(const SteppedChange &) = delete;
    SteppedChange &operator=(const SteppedChange &) = delete;

    State next();

    int stepCount() const { return int(m_steps.size()); }
    int stepsDone() const { return m_done; }
    // The step the coming calls run next (the first while the transaction is
    // begun); nullptr once every step has run.
    const Step *nextStep() const;
    // Valid once next() gave Done or Failed.
    const ActionResult &result() const { return m_result; }

    // Every step at once.
    ActionResult run();

private:
    Database &m_db;
    std::vector<Step> m_steps;
    QString m_failure;
    QString m_success;
    std::unique_ptr<Save> m_save;
    std::unique_ptr<Database::RevisionsAside> m_revisionsAside;
    int m_done = 0;
    State m_state = State::More;
    ActionResult m_result;
};
