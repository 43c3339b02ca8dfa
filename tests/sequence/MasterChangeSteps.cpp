#include "ShopFigures.h"

#include "accounts/LedgerAccounts.h"
#include "core/AccountGroups.h"
#include "masters/ItemDeletion.h"
#include "masters/ItemStore.h"
#include "masters/TaxStore.h"
#include "vouchers/VoucherPolicy.h"

#include <QHash>

namespace {

// The expense account the shop refiles now and then.
const QString kRent = QStringLiteral("Rent");

void addRent(Sequence &s)
{
    s.exec("INSERT INTO LedgerGroup (Name, GroupName, City, Address) SELECT ?, ?, 'Pune', 'Main Road'"
           " WHERE NOT EXISTS (SELECT 1 FROM LedgerGroup WHERE Name = ?)",
           {kRent, AccountGroups::IndirectExpenses, kRent});
}

// A tax's rate changed between bills: the stored bills keep what they were
// charged.
bool taxRateChanged(Sequence &s)
{
    const double rate = s.oneOf(std::vector<double>{5, 6, 12, 18});
    const QString tax = s.chance(50) ? QStringLiteral("GST 5") : QStringLiteral("GST 12");
    const ActionResult saved = TaxStore(s.db()).save({tax, rate, 100, rate});
    EXPECT_TRUE(saved.done) << saved.message().toStdString();
    return saved.done;
}

// The items' tax deleted: refused, the tax kept.
bool taxInUseKept(Sequence &s)
{
    const ActionResult removed = TaxStore(s.db()).remove(QStringLiteral("GST 12"));
    EXPECT_FALSE(removed.done);
    EXPECT_TRUE(removed.message().startsWith(QLatin1String("The tax \"GST 12\" cannot be deleted")))
        << removed.message().toStdString();
    EXPECT_EQ(s.column("SELECT count(*) FROM Tax WHERE description = 'GST 12'"), QStringList{"1"});
    return !removed.done;
}

// A tax added and deleted before anything names it.
bool unusedTaxDeleted(Sequence &s)
{
    TaxStore taxes(s.db());
    EXPECT_TRUE(taxes.save({QStringLiteral("GST 28"), 28, 100, 28}).done);
    const ActionResult removed = taxes.remove(QStringLiteral("GST 28"));
    EXPECT_TRUE(removed.done) << removed.message().toStdString();
    return removed.done;
}

bool rentPaid(Sequence &s)
{
    addRent(s);
    return voucher(s, s.day, VoucherPolicy::journal(), kRent, Sequence::kCash, 50 + s.below(500));
}

// An account changed in the ledger window: `change` applied to it as stored.
bool accountChanged(Sequence &s, const QString &name,
                    const std::function<void(LedgerAccount &)> &change)
{
    LedgerAccounts accounts(s.db());
    const Loaded<std::optional<LedgerAccount>> stored = accounts.find(name);
    EXPECT_TRUE(stored.ok());
    if (!stored.ok() || !*stored)
        return false;
    LedgerAccount account = **stored;
    if (account.city.isEmpty())
        account.city = QStringLiteral("Pune");
    if (account.address.isEmpty())
        account.address = QStringLiteral("Main Road");
    change(account);
    const ActionResult changed = accounts.change(name, account);
    EXPECT_TRUE(changed.done) << changed.message().toStdString();
    return changed.done;
}

// Rent refiled under the direct expenses, or back under the indirect.
bool rentMoved(Sequence &s)
{
    addRent(s);
    return accountChanged(s, kRent, [](LedgerAccount &a) {
        a.group = a.group == AccountGroups::IndirectExpenses ? AccountGroups::DirectExpenses
                                                             : AccountGroups::IndirectExpenses;
    });
}

// A party's opening balance changed after his documents.
bool openingChanged(Sequence &s)
{
    const QString party = s.oneOf(QStringList{s.doctor, s.customer, s.supplier});
    const double opening = s.below(3) == 0 ? 0 : double(s.below(2000) - 1000);
    return accountChanged(s, party, [opening](LedgerAccount &a) { a.openingBalance = opening; });
}

// A raw material a stored production took, deleted in the item window:
// kept, with nothing changed (a bill or a purchase may keep it too).
bool rawMaterialKept(Sequence &s)
{
    const std::vector<QVariantList> taken =
        s.read("SELECT MaterialCategory, MaterialCode FROM ProductionMaterials LIMIT 1");
    if (taken.empty())
        return false;
    const PickedItem picked{taken.front().value(0).toString(), taken.front().value(1).toString(),
                            0, 0};
    const QStringList before = s.column("SELECT ItemCode FROM ItemInfo ORDER BY rowid");
    ItemDeletion deletion(s.db());
    EXPECT_FALSE(deletion.check(&picked).done);
    EXPECT_FALSE(deletion.remove(picked).done);
    EXPECT_EQ(s.column("SELECT ItemCode FROM ItemInfo ORDER BY rowid"), before);
    return true;
}

// A pack of pieces given another count (tablets by 10 or 15, by 3 or 5);
// an item sold whole or by a named unit keeps its pack.
bool itemPackChanged(Sequence &s)
{
    return itemChanged(s, [](ItemForm &form) {
        static const QHash<QString, QString> other{
            {"10", "15"}, {"15", "10"}, {"3", "5"}, {"5", "3"}};
        if (!other.contains(form.unit))
            return false;
        form.unit = other.value(form.unit);
        return true;
    });
}

// An item sold by a named unit put under another (the strip as a box).
bool itemUnitChanged(Sequence &s)
{
    return itemChanged(s, [](ItemForm &form) {
        static const QHash<QString, QString> other{{"STRIP", "BOX"}, {"BOX", "STRIP"}};
        if (!other.contains(form.unit))
            return false;
        form.unit = other.value(form.unit);
        return true;
    });
}

// An item's code changed: "N" added to it or taken off.
bool itemCodeChanged(Sequence &s)
{
    return itemChanged(s, [](ItemForm &form) {
        form.itemCode = form.itemCode.endsWith(QLatin1Char('N')) ? form.itemCode.chopped(1)
                                                                 : form.itemCode + QLatin1Char('N');
        return true;
    });
}

} // namespace

void addMasterChangeSteps(Steps &steps)
{
    steps.push_back({"tax rate changed", 1, taxRateChanged});
    steps.push_back({"tax in use kept", 1, taxInUseKept});
    steps.push_back({"unused tax deleted", 1, unusedTaxDeleted});
    steps.push_back({"rent paid", 2, rentPaid});
    steps.push_back({"rent moved", 1, rentMoved});
    steps.push_back({"opening changed", 1, openingChanged});
    steps.push_back({"raw material kept", 1, rawMaterialKept});
    steps.push_back({"item pack changed", 1, itemPackChanged});
    steps.push_back({"item unit changed", 1, itemUnitChanged});
    steps.push_back({"item code changed", 1, itemCodeChanged});
}
