#pragma once

#include "core/widgets/FieldBindings.h"
#include "trade/TradeEntryWindow.h"

// The struct a trade-entry window keeps its boxes in, bound to them by one
// FieldBindings table: a window takes it as a second base beside the
// skeleton and reads or shows all its boxes at once.
template<typename Entry>
class BoundEntry
{
protected:
    explicit BoundEntry(FieldBindings<Entry> bindings) : m_bindings(std::move(bindings)) {}

    // Finds the bound boxes among the window's, once it has made them.
    void bindBoxes(const TradeEntryWindow *window)
    {
        m_bindings.attach([window](const QString &name) { return window->box(name); });
    }
    void readEntry() { m_bindings.read(m_entry); }
    void showEntry() { m_bindings.show(m_entry); }
    // The boxes read, `change` made to what they hold, and the result shown.
    template<typename Change>
    void rework(Change change)
    {
        readEntry();
        change(m_entry);
        showEntry();
    }

    Entry m_entry;

private:
    FieldBindings<Entry> m_bindings;
};
