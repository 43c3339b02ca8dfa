#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// The one place windows are opened by name: menus, the side bar and other
// windows all go through it. A shared window is created once and brought
// forward while it is open; a window registered as NewEachTime (the
// enquiries) is created anew at every call.
class WindowRegistry
{
public:
    enum class Instance { Shared, NewEachTime };
    using Factory = std::function<QWidget *()>;
    // Shows a new window; the shell puts it into its document area.
    using Host = std::function<void(QWidget *)>;
    // Brings an open window forward.
    using Raise = std::function<void(QWidget *)>;

    static WindowRegistry &instance();

    void add(const QString &name, Factory factory, Instance kind = Instance::Shared);
    bool has(const QString &name) const;
    QStringList names() const;

    // Opens (or brings forward) the window; nullptr when no window of that
    // name is registered.
    QWidget *open(const QString &name);
    // The open shared window of that name, if any.
    QWidget *find(const QString &name) const;

    void setHost(Host host, Raise raise);
    // Forgets every registration; for tests.
    void clear();

private:
    struct Entry
    {
        Factory factory;
        Instance kind = Instance::Shared;
        QPointer<QWidget> window;
    };
    QHash<QString, Entry> m_entries;
    Host m_host;
    Raise m_raise;
};
