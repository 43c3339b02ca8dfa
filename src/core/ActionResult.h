#pragma once

#include "core/Messages.h"

#include <QString>
#include <QStringList>

// What a save, a delete or another change asked for by the user has to tell
// the user: whether it was done, the messages to show one after the other
// (most results have one, some none), how they are shown, and the control (by
// its object name) that takes the focus afterwards.
//
// `done` is true only when the change was written and committed; `outcome`
// says the same and also tells a refusal (a check failed) from a failure (the
// database or the disk refused). Both are set by the three makers below.
struct ActionResult
{
    enum class Outcome { Succeeded, Refused, Failed };

    bool done = false;
    Outcome outcome = Outcome::Refused;
    MessageKind kind = MessageKind::Information;
    QStringList messages;
    QString focus;
    // The title of the boxes; empty for the program's own.
    QString title;

    // The messages as one text, a paragraph each ("" when there are none).
    QString message() const { return messages.join(QStringLiteral("\n\n")); }

    // A check failed: nothing was written.
    static ActionResult refused(const QString &message, const QString &focus = {},
                                MessageKind kind = MessageKind::Information)
    {
        ActionResult result;
        result.kind = kind;
        result.messages = listOf(message);
        result.focus = focus;
        return result;
    }
    // The database (or the disk) refused: nothing was written. The message is
    // what went wrong, then the error's own text.
    static ActionResult failed(const QString &what, const QString &error)
    {
        return failed(what + QStringLiteral("\n\n") + error);
    }
    static ActionResult failed(const QString &message)
    {
        ActionResult result;
        result.outcome = Outcome::Failed;
        result.kind = MessageKind::Critical;
        result.messages = listOf(message);
        return result;
    }
    static ActionResult succeeded(const QString &message = {}, const QString &focus = {})
    {
        return succeeded(listOf(message), focus);
    }
    static ActionResult succeeded(const QStringList &messages, const QString &focus = {})
    {
        ActionResult result;
        result.done = true;
        result.outcome = Outcome::Succeeded;
        result.messages = messages;
        result.focus = focus;
        return result;
    }

private:
    static QStringList listOf(const QString &message)
    {
        return message.isEmpty() ? QStringList() : QStringList{message};
    }
};
