#pragma once

#include "core/ActionResult.h"

#include <QString>

#include <optional>
#include <utility>

template<typename T>
class Loaded;

// What a failed read tells: what could not be read, in the user's words, and
// the database's own text.
class ReadFailure
{
public:
    const QString &what() const { return m_what; }
    const QString &error() const { return m_error; }
    // The failure as one text: what failed, then the database's text.
    QString message() const
    {
        if (m_what.isEmpty())
            return m_error;
        return m_error.isEmpty() ? m_what : m_what + QStringLiteral("\n\n") + m_error;
    }
    // The failure as the result of the action that needed the read.
    ActionResult result() const { return ActionResult::failed(message()); }
    // The same failure carried into a read of another type.
    template<typename U>
    Loaded<U> failure() const
    {
        return Loaded<U>::failed(m_what, m_error);
    }

protected:
    void setFailure(const QString &what, const QString &error)
    {
        m_what = what;
        m_error = error;
    }

private:
    QString m_what;
    QString m_error;
};

// What a read gives back: the value, or what failed and the database's own
// text. A failed read is never mistaken for an empty list or "not found":
// the value is there only when ok() says so.
template<typename T>
class Loaded : public ReadFailure
{
public:
    Loaded(T value) : m_value(std::move(value)) {}

    // `what` says in the user's words what could not be read ("The ledger
    // accounts could not be read."); `error` is the database's text.
    static Loaded failed(const QString &what, const QString &error)
    {
        Loaded loaded;
        loaded.setFailure(what, error);
        return loaded;
    }

    bool ok() const { return m_value.has_value(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const T &operator*() const { return *m_value; }
    T &operator*() { return *m_value; }
    const T *operator->() const { return &*m_value; }
    T *operator->() { return &*m_value; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }

private:
    Loaded() = default;
    std::optional<T> m_value;
};

// A read or a step that gives no value, only whether it worked.
template<>
class Loaded<void> : public ReadFailure
{
public:
    Loaded() = default;
    static Loaded failed(const QString &what, const QString &error)
    {
        Loaded loaded;
        loaded.m_ok = false;
        loaded.setFailure(what, error);
        return loaded;
    }

    bool ok() const { return m_ok; }

private:
    bool m_ok = true;
};

using Done = Loaded<void>;
