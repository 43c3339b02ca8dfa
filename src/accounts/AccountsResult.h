#pragma once

#include "core/Messages.h"

#include <QString>

// What a save or a delete of the accounts has to tell the user: one message
// of its kind, and the field (by its object name) that takes the focus
// afterwards. `done` is true only when the change was written and committed.
struct AccountsResult
{
    bool done = false;
    QString message;
    MessageKind kind = MessageKind::Information;
    QString focus;

    // A check failed: nothing was written.
    static AccountsResult refused(const QString &message, const QString &focus = {},
                                  MessageKind kind = MessageKind::Information)
    {
        return {false, message, kind, focus};
    }
    // The database refused a statement: nothing was written.
    static AccountsResult failed(const QString &what, const QString &error)
    {
        return {false, what + QStringLiteral("\n\n") + error, MessageKind::Critical, {}};
    }
    static AccountsResult succeeded(const QString &message)
    {
        return {true, message, MessageKind::Information, {}};
    }

    // Shows the message, if there is one.
    void show() const
    {
        if (message.isEmpty())
            return;
        if (kind == MessageKind::Critical)
            Messages::critical(message);
        else if (kind == MessageKind::Warning)
            Messages::warning(message);
        else
            Messages::info(message);
    }
};
