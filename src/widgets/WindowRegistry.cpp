/*
 * Keeps a table from window names to factories or show functions and opens windows through it. An
 * open looks up the name, filters the opener's values down to those the window declares, hands
 * them over and only then shows the window through the host, or directly when none is set. Entries
 * watch their windows through QPointer without owning them, so a destroyed shared window reads as
 * null and the next open builds a new one.
 */
#include "widgets/WindowRegistry.h"

#include "widgets/OpenedWithValues.h"
#include "widgets/WindowHelpers.h"

#include <algorithm>

namespace {

WindowRegistry::UndeclaredValueReport &undeclaredValueReport()
{
    // Built on first use, so a report can be set however early in the program's start.
    static WindowRegistry::UndeclaredValueReport report;
    return report;
}

// The values among `values` that the window named `name` takes; each other
// one is reported.
QVariantMap declaredOnly(const QString &name, const QList<QLatin1String> &takes,
                         const QVariantMap &values)
{
    QVariantMap declared;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString &value = it.key();
        if (std::any_of(takes.cbegin(), takes.cend(),
                        [&value](QLatin1String taken) { return value == taken; }))
            declared.insert(it.key(), it.value());
        else if (undeclaredValueReport())
            undeclaredValueReport()(name, value);
    }
    return declared;
}

void handOver(const QString &name, QWidget *window, const QVariantMap &values)
{
    // A window that isn't an OpenedWithValues declares nothing, so each value passed to it is
    // reported. One that is gets openWith even with an empty map.
    auto *takes = dynamic_cast<OpenedWithValues *>(window);
    const QVariantMap declared =
        declaredOnly(name, takes ? takes->valuesTaken() : QList<QLatin1String>(), values);
    if (takes)
        takes->openWith(declared);
}

} // namespace

void WindowRegistry::setUndeclaredValueReport(UndeclaredValueReport report)
{
    undeclaredValueReport() = std::move(report);
}

WindowRegistry &WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(const QString &name, Factory factory, Instance kind)
{
    Entry &entry = m_entries[name];
    entry.factory = std::move(factory);
    entry.kind = kind;
    // open() tests showStandalone first, so a leftover one would hide the new factory.
    entry.showStandalone = {};
}

void WindowRegistry::addStandalone(const QString &name, QList<QLatin1String> takes,
                                   ShowStandalone show)
{
    Entry &entry = m_entries[name];
    entry.factory = {};
    entry.showStandalone = std::move(show);
    entry.standaloneTakes = std::move(takes);
}

bool WindowRegistry::has(const QString &name) const
{
    return m_entries.contains(name);
}

QStringList WindowRegistry::names() const
{
    return m_entries.keys();
}

QWidget *WindowRegistry::find(const QString &name) const
{
    const auto it = m_entries.constFind(name);
    return it == m_entries.constEnd() ? nullptr : it->window.data();
}

QWidget *WindowRegistry::open(const QString &name, const QVariantMap &values)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end())
        return nullptr;
    if (it->showStandalone) {
        it->showStandalone(declaredOnly(name, it->standaloneTakes, values));
        // Null here doesn't mean failure; has() tells a standalone name from an unknown one.
        return nullptr;
    }
    if (!it->factory)
        return nullptr;
    if (it->kind == Instance::Shared && it->window) {
        handOver(name, it->window, values);
        if (m_raise) {
            m_raise(it->window);
        } else {
            it->window->show();
            it->window->raise();
            it->window->activateWindow();
        }
        return it->window;
    }
    QWidget *window = it->factory();
    if (!window)
        return nullptr;
    assignAccessKeys(window);
    // Recorded before the values are handed over, so an open of the same name from within openWith
    // finds this window instead of building a second.
    if (it->kind == Instance::Shared)
        it->window = window;
    handOver(name, window, values);
    if (m_host)
        m_host(window);
    else
        window->show();
    return window;
}

QWidget *WindowRegistry::open(const WindowOpening &opening)
{
    return opening.opensNothing() ? nullptr : open(opening.window, opening.values);
}

void WindowRegistry::setHost(Host host, Raise raise)
{
    m_host = std::move(host);
    m_raise = std::move(raise);
}

void WindowRegistry::clear()
{
    // Windows already open stay open, but find() no longer knows them.
    m_entries.clear();
    m_host = {};
    m_raise = {};
}
