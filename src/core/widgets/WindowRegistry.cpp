/*
 * Maps each window name to a factory or a show function and opens windows through that table. An
 * open call runs the show function, reuses the live shared window, or builds a new one and passes
 * it to the host, or shows it directly when no host is set. Registering a name again replaces how
 * it opens but keeps the window already tracked under it.
 */
#include "core/widgets/WindowRegistry.h"

#include "core/widgets/OpenedWithValues.h"

namespace {

void handOver(QWidget *window, const QVariantMap &values)
{
    if (auto *takes = dynamic_cast<OpenedWithValues *>(window))
        takes->openWith(values);
}

} // namespace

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
    entry.showStandalone = {};
}

void WindowRegistry::addStandalone(const QString &name, ShowStandalone show)
{
    Entry &entry = m_entries[name];
    entry.factory = {};
    entry.showStandalone = std::move(show);
}

bool WindowRegistry::has(const QString &name) const
{
    return m_entries.contains(name);
}

QStringList WindowRegistry::names() const
{
    return m_entries.keys();
}

// open() records only Shared windows, so one made by a NewEachTime entry is not found here.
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
        it->showStandalone(values);
        return nullptr;
    }
    if (!it->factory)
        return nullptr;
    // The QPointer turns null once its widget is destroyed, so a deleted shared window is built
    // anew.
    if (it->kind == Instance::Shared && it->window) {
        handOver(it->window, values);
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
    // Values go in before the window is shown, so its first display can reflect them.
    handOver(window, values);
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
