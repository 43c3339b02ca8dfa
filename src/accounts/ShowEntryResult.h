#pragma once

#include "accounts/EntryResult.h"

#include <QString>
#include <QWidget>

// Shows what a save or delete has to say, then gives the focus to the field
// it names, if any.
inline void showEntryResult(QWidget *window, const EntryResult &result)
{
    if (!result.message.isEmpty()) {
        if (result.kind == MessageKind::Critical)
            Messages::critical(result.message);
        else if (result.kind == MessageKind::Warning)
            Messages::warning(result.message);
        else
            Messages::info(result.message);
    }
    if (!result.focus.isEmpty()) {
        if (auto *field = window->findChild<QWidget *>(result.focus))
            field->setFocus();
    }
}
