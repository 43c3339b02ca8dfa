#pragma once

#include "core/Messages.h"

// Shows the program's messages and questions as real message boxes, over the
// active window.
class MessageBoxSink : public MessageSink
{
public:
    void show(MessageKind kind, const QString &text, const QString &title) override;
    Answer ask(const QString &text, const QString &title, bool withCancel) override;
    Answer askPlain(const QString &text, const QString &title) override;
    std::optional<QString> askText(const QString &prompt, const QString &title) override;
};
