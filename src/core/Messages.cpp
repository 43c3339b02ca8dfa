/*
 * Passes each message and question to the one installed sink, filling in the default title where
 * none is given. Without a sink nothing waits for an answer: texts and Yes/No questions are
 * written to the error output, and the answers are No or no text.
 */
#include "core/Messages.h"

#include <cstdio>

namespace Messages {

namespace {
// Not owned: whoever installs a sink must keep it alive until another, or null, takes its place.
MessageSink *g_sink = nullptr;

QString titleOr(const QString &title)
{
    return title.isEmpty() ? defaultTitle() : title;
}

void show(MessageKind kind, const QString &text, const QString &title)
{
    if (g_sink)
        g_sink->show(kind, text, titleOr(title));
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(titleOr(title)), qPrintable(text));
}

Answer ask(const QString &text, const QString &title, bool withCancel)
{
    if (g_sink)
        return g_sink->ask(text, titleOr(title), withCancel);
    std::fprintf(stderr, "%s: %s (answered No)\n", qPrintable(titleOr(title)), qPrintable(text));
    return Answer::No;
}
} // namespace

QString defaultTitle()
{
    return QStringLiteral("Quorry Tesselin");
}

// The returned sink lets a caller put the earlier one back when it is done.
MessageSink *setSink(MessageSink *sink)
{
    MessageSink *previous = g_sink;
    g_sink = sink;
    return previous;
}

void info(const QString &text, const QString &title)
{
    show(MessageKind::Information, text, title);
}

void warning(const QString &text, const QString &title)
{
    show(MessageKind::Warning, text, title);
}

void critical(const QString &text, const QString &title)
{
    show(MessageKind::Critical, text, title);
}

void plain(const QString &text, const QString &title)
{
    show(MessageKind::Plain, text, title);
}

bool askYesNoPlain(const QString &text, const QString &title)
{
    if (g_sink)
        return g_sink->askPlain(text, titleOr(title)) == Answer::Yes;
    // Reached only without a sink, so ask writes the question out and answers No.
    return ask(text, title, false) == Answer::Yes;
}

bool askYesNo(const QString &text, const QString &title)
{
    return ask(text, title, false) == Answer::Yes;
}

Answer askYesNoCancel(const QString &text, const QString &title)
{
    return ask(text, title, true);
}

std::optional<QString> askText(const QString &prompt, const QString &title)
{
    if (g_sink)
        return g_sink->askText(prompt, titleOr(title));
    // The same result as Cancel, so callers need no case of their own for a missing sink.
    return std::nullopt;
}

} // namespace Messages
