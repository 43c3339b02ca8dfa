#pragma once

#include <QString>

// Long work done a bounded piece at a time (a back-up, an export, a report
// worked out into a work table): each call of its step function says whether
// more is to come, and tells how far it is through a WorkProgress. The rules
// that write such steps include no widget header; LongWork runs them under a
// progress dialog.
enum class WorkStep { More, Done, Failed };

class WorkProgress
{
public:
    void setStep(const QString &text) { m_step = text; }
    void setTotal(qint64 total) { m_total = total; }
    void setDone(qint64 done) { m_done = done; }
    void advance(qint64 count = 1) { m_done += count; }
    // What the end hands on: the failure's text (what failed in the user's
    // words, then the database's) before a step returns Failed, or what the
    // work made (an export's file) before Done.
    void setMessage(const QString &text) { m_message = text; }

    const QString &step() const { return m_step; }
    qint64 total() const { return m_total; }
    qint64 done() const { return m_done; }
    const QString &message() const { return m_message; }

private:
    QString m_step;
    qint64 m_total = 0;
    qint64 m_done = 0;
    QString m_message;
};
