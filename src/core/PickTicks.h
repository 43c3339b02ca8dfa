#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The chosen values of one filter slot of a report's band and whether it is
// ticked.
struct FilterSlot
{
    bool ticked = false;
    QStringList values; // kept sorted
    // Every value beginning with this text (an empty text: every value),
    // but those in `allBut`, in place of `values`: what "Select All Records
    // in List" chose, however many values the pick list offered.
    std::optional<QString> allBeginning;
    QStringList allBut; // kept sorted

    bool operator==(const FilterSlot &) const = default;
};

// The ticks of one pick list, for the text it was listed for. "Select All
// Records in List" ticks every value the text offers, listed or not yet
// read: it is kept as that, with the values unticked since, never as a list
// of every value.
class PickTicks
{
public:
    // A list for a new text: nothing ticked.
    void reset(const QString &typed);
    // "Select All Records in List" ticked or not: every value, or none.
    void tickAll(bool all);
    void tick(const QString &value, bool ticked);
    bool isTicked(const QString &value) const;
    bool allTicked() const { return m_all; }

    // What "&OK" takes into the filter slot: ticked, with every value of the
    // text but those unticked, or with the values ticked one by one (in
    // order).
    FilterSlot taken() const;

private:
    QString m_typed;
    bool m_all = false;
    // Ticked one by one; with every value ticked, those unticked since.
    QSet<QString> m_marked;
};

// The slots after a change of what they filter (the window's choice of
// mode): a slot whose tested column changes, or that the new choice has not,
// is unticked and emptied; one whose column stays keeps its tick and values.
// `testsBefore` and `testsAfter` name what each slot tested and tests now.
QList<FilterSlot> carriedSlots(const QStringList &testsBefore, const QStringList &testsAfter,
                               const QList<FilterSlot> &held);
