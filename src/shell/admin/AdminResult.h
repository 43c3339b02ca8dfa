#pragma once

#include "core/Messages.h"

#include <QString>
#include <QStringList>

// What an administration operation has to tell the user: the messages to show
// one after the other, and the control (by its object name) that takes the
// focus afterwards. `done` is true only when the change was written and
// committed.
struct AdminResult
{
    bool done = false;
    MessageKind kind = MessageKind::Information;
    QStringList messages;
    QString focus;

    // A check failed: nothing was written.
    static AdminResult refused(const QString &message, const QString &focus = {})
    {
        AdminResult result;
        result.messages << message;
        result.focus = focus;
        return result;
    }
    // The database refused a statement: nothing was written.
    static AdminResult failed(const QString &what, const QString &error)
    {
        AdminResult result;
        result.kind = MessageKind::Critical;
        result.messages << what + QStringLiteral("\n\n") + error;
        return result;
    }
    static AdminResult succeeded(const QStringList &messages)
    {
        AdminResult result;
        result.done = true;
        result.messages = messages;
        return result;
    }
};

// Leading and trailing blanks removed; other white space (tabs, line breaks)
// is kept, as typed.
inline QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}
