#pragma once

#include "core/Messages.h"

#include <QString>

// What a save or a delete of an entry window has to tell the user: a message
// (none when there is nothing to say), how it is shown, and the field (by its
// object name) that takes the focus afterwards. `done` is true only when the
// change was written.
struct EntryResult
{
    bool done = false;
    MessageKind kind = MessageKind::Information;
    QString message;
    QString focus;

    // A check failed: nothing was written.
    static EntryResult refused(const QString &message, const QString &focus = {})
    {
        return EntryResult{false, MessageKind::Information, message, focus};
    }
    // The database refused a statement: nothing was written.
    static EntryResult failed(const QString &what, const QString &error)
    {
        return EntryResult{false, MessageKind::Critical, what + QStringLiteral("\n\n") + error, {}};
    }
    static EntryResult succeeded(const QString &message = {})
    {
        return EntryResult{true, MessageKind::Information, message, {}};
    }
};
