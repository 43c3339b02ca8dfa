#pragma once

#include <QString>

#include <optional>

// Every message box and question of the program goes through here. The
// program installs a sink that shows real boxes; tests install one that
// records the texts and gives the answers they choose.

// Plain: a box without an icon.
enum class MessageKind { Information, Warning, Critical, Plain };
enum class Answer { Yes, No, Cancel };

class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void show(MessageKind kind, const QString &text, const QString &title) = 0;
    // withCancel adds a Cancel button to Yes and No.
    virtual Answer ask(const QString &text, const QString &title, bool withCancel) = 0;
    // A Yes/No question in a box without an icon; a sink that draws no icons
    // takes it as any other question.
    virtual Answer askPlain(const QString &text, const QString &title)
    {
        return ask(text, title, false);
    }
    // A question answered with a typed text, with OK and Cancel: the text,
    // or nothing for Cancel. A sink that takes no text answers Cancel.
    virtual std::optional<QString> askText(const QString &prompt, const QString &title)
    {
        Q_UNUSED(prompt);
        Q_UNUSED(title);
        return std::nullopt;
    }
};

namespace Messages {

// The title of a box that has none of its own.
QString defaultTitle();

// Installs `sink` (not owned) and returns the one it replaces. With no sink,
// texts go to the error output and every question is answered No.
MessageSink *setSink(MessageSink *sink);

void info(const QString &text, const QString &title = {});
void warning(const QString &text, const QString &title = {});
void critical(const QString &text, const QString &title = {});
// A box without an icon.
void plain(const QString &text, const QString &title = {});
// A Yes/No question; true for Yes.
bool askYesNo(const QString &text, const QString &title = {});
// The same question in a box without an icon.
bool askYesNoPlain(const QString &text, const QString &title = {});
Answer askYesNoCancel(const QString &text, const QString &title = {});
// A typed answer, empty of nothing; nothing for Cancel.
std::optional<QString> askText(const QString &prompt, const QString &title = {});

} // namespace Messages
