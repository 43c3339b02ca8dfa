#include "Sequence.h"

#include "accounts/LedgerAccounts.h"
#include "masters/ItemStore.h"
#include "statements/GoodsReport.h"
#include "support/PartyReports.h"

#include <cmath>

namespace {

// Every report a party is shown in: the figure of each (PartyReports.h) and
// his goods report over every day there has been, row by row.
QStringList everyReport(Sequence &s, const QString &party)
{
    QStringList shown{partyReports(s.db(), party).text()};
    const Loaded<QList<QVariantList>> goods =
        GoodsReport(s.db()).rows(party, QDate(2000, 1, 1), QDate(2099, 12, 31));
    EXPECT_TRUE(goods.ok()) << goods.message().toStdString();
    if (!goods.ok())
        return shown;
    for (const QVariantList &row : *goods) {
        QStringList fields;
        for (const QVariant &field : row)
            fields << field.toString();
        shown << fields.join(QLatin1Char('|'));
    }
    // The goods report adds up to what his slips' lines were billed: its
    // total less its discounts is what the lines came to.
    const QVariantList totals = GoodsReport::totals(*goods);
    const double lines = s.db()
                             .scalar(QStringLiteral("SELECT total(L.Total) FROM IssueSlips I"
                                                    " JOIN SaleItems L ON L.IssueSlipNo = I.IssueSlipNo"
                                                    " WHERE I.CName = ?"),
                                     {party})
                             .toDouble();
    const double billed = totals.value(7).toDouble() - totals.value(8).toDouble();
    EXPECT_LT(std::fabs(billed - lines), 0.005)
        << party.toStdString() << "'s goods report comes to " << billed << ", his lines to "
        << lines;
    return shown;
}

// A new name for `party`: " & CO" added or taken off, or its letters'
// case changed.
QString newNameOf(Sequence &s, const QString &party)
{
    if (s.chance(25))
        return party == party.toUpper() ? party.toLower() : party.toUpper();
    const QString suffix = QStringLiteral(" & CO");
    return party.endsWith(suffix, Qt::CaseInsensitive) ? party.chopped(suffix.size())
                                                       : party + suffix;
}

// The doctor, the customer or the supplier renamed in the ledger window,
// whatever he has (bills, receipts, purchases, openings a reset carried):
// every report of his reads under the new name what it read under the old,
// and the old name is left with nothing.
bool partyRenamed(Sequence &s)
{
    QString *const parties[] = {&s.doctor, &s.customer, &s.supplier};
    QString &party = *parties[s.below(3)];
    LedgerAccounts accounts(s.db());
    const Loaded<std::optional<LedgerAccount>> found = accounts.find(party);
    EXPECT_TRUE(found.ok()) << found.message().toStdString();
    if (!found.ok() || !found->has_value())
        return false;
    LedgerAccount account = **found;
    // The window asks for a city and an address before it saves.
    if (account.city.isEmpty())
        account.city = QStringLiteral("Pune");
    if (account.address.isEmpty())
        account.address = QStringLiteral("Main Road");
    account.name = newNameOf(s, party);
    const QString old = party;
    const QStringList before = everyReport(s, old);
    const ActionResult renamed = accounts.change(old, account);
    EXPECT_TRUE(renamed.done) << renamed.message().toStdString();
    if (!renamed.done)
        return false;
    party = account.name;
    EXPECT_EQ(everyReport(s, party), before) << old.toStdString() << " renamed " << party.toStdString();
    if (old.compare(party, Qt::CaseInsensitive) != 0) {
        EXPECT_EQ(everyReport(s, old), QStringList{PartyFigures().text()})
            << old.toStdString() << " still stands in a report";
    }
    return true;
}

// An item (not a finished product) moved to another category in the item
// window: "2" added to its category or taken off. A category that already
// holds its code refuses the move, which is no step taken.
bool itemCategoryMoved(Sequence &s)
{
    QString code, from, to;
    const bool moved = itemChanged(s, [&](ItemForm &form) {
        code = form.itemCode;
        from = form.category;
        form.category = from.endsWith(QLatin1Char('2')) ? from.chopped(1) : from + QLatin1Char('2');
        to = form.category;
        return true;
    });
    if (!moved)
        return false;
    EXPECT_EQ(s.column("SELECT Category FROM ItemInfo WHERE ItemCode = ? AND Category IN (?, ?)",
                       {code, from, to}),
              QStringList{to});
    return true;
}

} // namespace

bool itemChanged(Sequence &s, const std::function<bool(ItemForm &)> &change)
{
    const std::vector<Sequence::Item> held = s.itemsHeld();
    ItemStore store(s.db());
    // From an item drawn on, the first that `change` fits: a change that
    // fits one item in four is taken as often as one that fits them all.
    const int first = s.below(int(held.size()));
    for (size_t i = 0; i < held.size(); ++i) {
        const Sequence::Item &item = held[(size_t(first) + i) % held.size()];
        const Loaded<std::optional<ItemForm>> loaded = store.load(item.category, item.code);
        EXPECT_TRUE(loaded.ok()) << loaded.message().toStdString();
        if (!loaded.ok() || !loaded->has_value())
            return false;
        ItemForm form = **loaded;
        const PickedItem picked{form.category, form.itemCode, form.priority, form.quantity};
        if (change(form))
            return store.save(form, &picked, QDate(2027, 12, 1)).done;
    }
    return false;
}

void addRenameSteps(Steps &steps)
{
    steps.push_back({"party renamed", 2, partyRenamed});
}

void addCategorySteps(Steps &steps)
{
    steps.push_back({"item category moved", 1, itemCategoryMoved});
}
