#pragma once

#include "core/Messages.h"

#include <QString>

// What an item operation has to tell the window: whether it was done, the
// message to show (none when empty) and the control, by object name, that
// takes the focus afterwards.
struct ItemResult
{
    enum class Outcome { Done, Refused, Failed };

    Outcome outcome = Outcome::Done;
    QString message;
    MessageKind kind = MessageKind::Information;
    QString focus;
    // A new item with opening stock was stored: its batches are entered next.
    bool enterBatches = false;

    bool done() const { return outcome == Outcome::Done; }

    static ItemResult refused(const QString &message, const QString &focus = {})
    {
        ItemResult result;
        result.outcome = Outcome::Refused;
        result.message = message;
        result.focus = focus;
        return result;
    }
    // The database refused a statement; nothing of the operation was kept.
    static ItemResult failed(const QString &what, const QString &error)
    {
        ItemResult result;
        result.outcome = Outcome::Failed;
        result.kind = MessageKind::Critical;
        result.message = what + QStringLiteral("\n\n") + error;
        return result;
    }
};
