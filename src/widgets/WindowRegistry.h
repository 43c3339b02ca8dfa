#pragma once

#include "core/WindowOpening.h"

#include <QHash>
#include <QLatin1String>
#include <QList>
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
// gets them in its show function. A window is handed only the values it
// names: any other is dropped, and reported where a report is set.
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
    // `takes`: the names (OpenValue) of the values the show function reads.
    void addStandalone(const QString &name, QList<QLatin1String> takes, ShowStandalone show);
    bool has(const QString &name) const;
    QStringList names() const;

    // Opens (or brings forward) the window and hands it `values` when it
    // takes them (OpenedWithValues); nullptr when no window of that name is
    // registered, and for a standalone window.
    QWidget *open(const QString &name, const QVariantMap &values = {});
    // The window an opening names, with its values; nullptr for an opening
    // of no window.
    QWidget *open(const WindowOpening &opening);
    // The open shared window of that name, if any.
    QWidget *find(const QString &name) const;

    void setHost(Host host, Raise raise);
    // Forgets every registration; for tests.
    void clear();

    // Told of each value an opener hands a window that does not name it
    // (the window's registered name, the value's name), by every registry.
    // The program sets none, and such a value is dropped unseen; the test
    // main sets one that fails the test, so an opener and its window that
    // disagree on a name are found.
    using UndeclaredValueReport = std::function<void(const QString &window, const QString &value)>;
    static void setUndeclaredValueReport(UndeclaredValueReport report);

private:
    struct Entry
    {
        Factory factory;
        ShowStandalone showStandalone;
        QList<QLatin1String> standaloneTakes;
        Instance kind = Instance::Shared;
        QPointer<QWidget> window;
    };
    QHash<QString, Entry> m_entries;
    Host m_host;
    Raise m_raise;
};
