/*
 * Keeps a pick list's ticks as one flag and the set of values that differ from it. Setting the
 * flag empties the set, whose meaning turns with it; taken() writes both out as a filter slot.
 */
#include "core/PickTicks.h"

#include <algorithm>

void PickTicks::reset(const QString &typed)
{
    m_typed = typed.trimmed();
    m_all = false;
    m_marked.clear();
}

void PickTicks::tickAll(bool all)
{
    m_all = all;
    m_marked.clear();
}

void PickTicks::tick(const QString &value, bool ticked)
{
    // Marked: ticked one by one, or unticked out of every value.
    if (ticked != m_all)
        m_marked.insert(value);
    else
        m_marked.remove(value);
}

bool PickTicks::isTicked(const QString &value) const
{
    // A mark reverses the flag: with all ticked, a marked value gives true != true, so it reads as
    // unticked.
    return m_all != m_marked.contains(value);
}

FilterSlot PickTicks::taken() const
{
    FilterSlot slot;
    slot.ticked = true;
    QStringList marked(m_marked.cbegin(), m_marked.cend());
    std::sort(marked.begin(), marked.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (m_all) {
        slot.allBeginning = m_typed;
        slot.allBut = marked;
    } else {
        slot.values = marked;
    }
    return slot;
}

QList<FilterSlot> carriedSlots(const QStringList &testsBefore, const QStringList &testsAfter,
                               const QList<FilterSlot> &held)
{
    QList<FilterSlot> carried = held;
    for (int i = 0; i < carried.size(); ++i) {
        // Slots are matched by position; one past the end of either list counts as changed and is
        // emptied.
        const bool kept = i < testsBefore.size() && i < testsAfter.size()
            && testsBefore.at(i) == testsAfter.at(i);
        if (!kept)
            carried[i] = FilterSlot{};
    }
    return carried;
}
