#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>

// The one place windows are opened by name: menus, the side bar and other
// windows all go through it. A shared window is created once and brought
// forward while it is open; a window registered as NewEachTime (the
// enquiries) is created anew at every call. The opener may hand the window
// values (OpenedWithValues); a standalone window, shown outside the host,
// gets them in its show function.
class WindowRegistry
{
public:
    enum class Instance { Shared, NewEachTime };
    using Factory = std::function<QWidget *()>;
    // Opens or brings forward a window that places itself, outside the host,
    // with the opener's values.
    using ShowStandalone = std::function<void(const QVariantMap &values)>;
    // Shows a new window; the shell puts it into its document area.
    using Host = std::function<void(QWidget *)>;
    // Brings an open window forward.
    using Raise = std::function<void(QWidget *)>;

    static WindowRegistry &instance();

    void add(const QString &name, Factory factory, Instance kind = Instance::Shared);
    void addStandalone(const QString &name, ShowStandalone show);
    bool has(const QString &name) const;
    QStringList names() const;

    // Opens (or brings forward) the window and hands it `values` when it
    // takes them (OpenedWithValues); nullptr when no window of that name is
    // registered, and for a standalone window.
    QWidget *open(const QString &name, const QVariantMap &values = {});
    // The open shared window of that name, if any.
    QWidget *find(const QString &name) const;

    void setHost(Host host, Raise raise);
    // Forgets every registration; for tests.
    void clear();

private:
    struct Entry
    {
        Factory factory;
        ShowStandalone showStandalone;
        Instance kind = Instance::Shared;
        QPointer<QWidget> window;
    };
    QHash<QString, Entry> m_entries;
    Host m_host;
    Raise m_raise;
};
