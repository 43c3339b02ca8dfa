#include "core/widgets/WindowRegistry.h"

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

QWidget *WindowRegistry::open(const QString &name)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end() || !it->factory)
        return nullptr;
    if (it->kind == Instance::Shared && it->window) {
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
    if (it->kind == Instance::Shared)
        it->window = window;
    if (m_host)
        m_host(window);
    else
        window->show();
    return window;
}

void WindowRegistry::setHost(Host host, Raise raise)
{
    m_host = std::move(host);
    m_raise = std::move(raise);
}

void WindowRegistry::clear()
{
    m_entries.clear();
    m_host = {};
    m_raise = {};
}
