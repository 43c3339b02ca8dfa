#pragma once

#include "core/Messages.h"

#include <QString>

// What a save or delete of a master window has to tell the user: at most one
// message, the control (by object name) that takes the focus afterwards, and
// whether the change was written and committed.
struct MasterResult
{
    bool done = false;
    MessageKind kind = MessageKind::Information;
    QString message;
    QString focus;

    // A check failed: nothing was written.
    static MasterResult refused(const QString &message, const QString &focus = {})
    {
        MasterResult result;
        result.message = message;
        result.focus = focus;
        return result;
    }
    // The database refused a statement: nothing was written.
    static MasterResult failed(const QString &error)
    {
        MasterResult result;
        result.kind = MessageKind::Critical;
        result.message = error;
        return result;
    }
    static MasterResult succeeded(const QString &message = {}, const QString &focus = {})
    {
        MasterResult result;
        result.done = true;
        result.message = message;
        result.focus = focus;
        return result;
    }
};
