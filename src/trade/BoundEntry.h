#pragma once

#include "widgets/FieldBindings.h"
#include "trade/CarriedFields.h"
#include "trade/TradeEntryWindow.h"

// The struct a trade-entry window keeps its boxes in, bound to them by one
// FieldBindings table: a window takes it as a second base beside the
// skeleton and reads or shows all its boxes at once.
template<typename Entry>
class BoundEntry
{
protected:
    explicit BoundEntry(FieldBindings<Entry> bindings) : m_bindings(std::move(bindings)) {}
    // The window's table and a row for each field its policy adds to a line,
    // held by column in the entry's `carried`.
    BoundEntry(FieldBindings<Entry> bindings, const QList<CarriedField> &carried)
        : m_bindings(std::move(bindings))
    {
        using Named = typename FieldBindings<Entry>::Named;
        for (const CarriedField &field : carried)
            m_bindings.add({QString::fromLatin1(field.box),
                            Named{&Entry::carried, field.column, field.figure.has_value()}});
    }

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
