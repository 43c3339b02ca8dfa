/*
 * Runs a list of steps inside one Save, moved on by repeated calls of next(). While m_save is held
 * the transaction is open, m_done is the index of the step to run, and m_state stays at Done or
 * Failed once reached. Three steps take five calls: one to begin, three to run them, one to
 * commit.
 */
#include "maintenance/SteppedChange.h"

#include "core/Database.h"

SteppedChange::SteppedChange(Database &db, std::vector<Step> steps, QString failure,
                             QString success)
    : m_db(db), m_steps(std::move(steps)), m_failure(std::move(failure)),
      m_success(std::move(success))
{
}

SteppedChange::~SteppedChange() = default;

const SteppedChange::Step *SteppedChange::nextStep() const
{
    if (m_state != State::More || m_done >= stepCount())
        return nullptr;
    return &m_steps[size_t(m_done)];
}

SteppedChange::State SteppedChange::next()
{
    if (m_state != State::More)
        return m_state;
    // The first call only begins the transaction, so that the first step is
    // named while it runs.
    if (!m_save) {
        m_save = std::make_unique<Save>(m_db, m_failure);
        if (!m_save->ok()) {
            m_result = m_save->failed();
            m_save.reset();
            return m_state = State::Failed;
        }
        m_revisionsAside = std::make_unique<Database::RevisionsAside>(m_db);
        return m_state;
    }
    if (m_done < stepCount()) {
        // A step fails by returning false or by leaving the save failed; fail() is called only
        // where the save is still ok, and m_done stays at the steps completed.
        if (!m_steps[size_t(m_done)].run(*m_save) || !m_save->ok()) {
            if (m_save->ok())
                m_save->fail();
            m_result = m_save->failed();
            m_save.reset();
            m_revisionsAside.reset();
            return m_state = State::Failed;
        }
        ++m_done;
        return m_state;
    }
    m_result = m_save->commit(m_success);
    m_save.reset();
    m_revisionsAside.reset();
    return m_state = m_result.done ? State::Done : State::Failed;
}

ActionResult SteppedChange::run()
{
    while (next() == State::More) {
    }
    return m_result;
}
