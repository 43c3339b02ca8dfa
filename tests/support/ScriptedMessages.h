#pragma once

#include "core/Messages.h"

#include <QList>
#include <QStringList>

#include <optional>

// Answers the program's questions in tests and keeps every text shown.
// Installed while it lives; questions beyond the queued answers get No.
class ScriptedMessages : public MessageSink
{
public:
    ScriptedMessages() { m_previous = Messages::setSink(this); }
    ~ScriptedMessages() override { Messages::setSink(m_previous); }

    void answer(Answer next) { m_answers << next; }
    // The next text question's answer: a text, or nothing for Cancel.
    void answerText(std::optional<QString> next) { m_texts << next; }

    void show(MessageKind kind, const QString &text, const QString &title) override
    {
        m_kinds << kind;
        m_shown << text;
        m_titles << title;
    }
    Answer ask(const QString &text, const QString &title, bool) override
    {
        m_asked << text;
        m_titles << title;
        return m_answers.isEmpty() ? Answer::No : m_answers.takeFirst();
    }
    Answer askPlain(const QString &text, const QString &title) override
    {
        m_plainAsked << text;
        return ask(text, title, false);
    }

    std::optional<QString> askText(const QString &prompt, const QString &title) override
    {
        m_asked << prompt;
        m_titles << title;
        return m_texts.isEmpty() ? std::nullopt : m_texts.takeFirst();
    }

    const QStringList &shown() const { return m_shown; }
    const QStringList &asked() const { return m_asked; }
    // The questions asked in a box without an icon (also in asked()).
    const QStringList &plainAsked() const { return m_plainAsked; }
    const QStringList &titles() const { return m_titles; }
    const QList<MessageKind> &kinds() const { return m_kinds; }
    QString lastShown() const { return m_shown.isEmpty() ? QString() : m_shown.last(); }

private:
    MessageSink *m_previous = nullptr;
    QList<Answer> m_answers;
    QList<std::optional<QString>> m_texts;
    QList<MessageKind> m_kinds;
    QStringList m_shown;
    QStringList m_asked;
    QStringList m_plainAsked;
    QStringList m_titles;
};
