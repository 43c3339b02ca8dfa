/*
 * Checks that renaming an item or a godown finds the rows to change through indexes. Each test
 * stores a record, renames it while a trace collects the SQL that runs, and then hands the
 * collected statements to a helper that must report none without an index.
 */
#include "MastersFixture.h"

#include "masters/ItemStore.h"
#include "masters/LocationStore.h"
#include "support/IndexedWrites.h"

// A new name is carried into every row that holds the old one; over years of
// bills each of those writes must find its rows through an index.
class RenameIndexesTest : public MastersTest
{
};

TEST_F(RenameIndexesTest, AnItemRenameSearchesEveryTableItChanges)
{
    addItem(QStringLiteral("TAB"), QStringLiteral("IT1"), QStringLiteral("Paracip"), 1);
    ItemStore store(db());
    const Loaded<std::optional<ItemForm>> loaded =
        store.load(QStringLiteral("TAB"), QStringLiteral("IT1"));
    ASSERT_TRUE(loaded.ok() && loaded->has_value());
    const std::optional<ItemForm> &form = *loaded;
    // Carries the old category and code, while the form saved below holds the new ones.
    const PickedItem picked{form->category, form->itemCode, 1, form->quantity};
    ItemForm renamed = *form;
    renamed.category = QStringLiteral("CAP");
    renamed.itemCode = QStringLiteral("IT9");
    QStringList ran;
    {
        // Opened after the load, so the trace holds the statements of the save alone.
        StatementTrace trace(db());
        ASSERT_TRUE(store.save(renamed, &picked, QDate(2028, 3, 13)).done);
        ran = trace.statements();
    }
    // Without this minimum, a rename that updated nothing would pass the index check with an empty
    // list.
    EXPECT_GE(ran.filter(QStringLiteral("UPDATE")).size(), 10);
    EXPECT_EQ(writesWithoutIndex(db(), ran), QStringList());
}

TEST_F(RenameIndexesTest, AGodownRenameSearchesEveryTableItChanges)
{
    LocationStore store(db(), QStringLiteral("WHOLESALE"));
    const LocationStore::Entry main{QStringLiteral("Main"), QStringLiteral("1 Mill Road"),
                                    QStringLiteral("98100 00000"), true, false};
    ASSERT_TRUE(store.add(main).done);
    LocationStore::Entry renamed = main;
    renamed.name = QStringLiteral("Shop");
    QStringList ran;
    {
        StatementTrace trace(db());
        ASSERT_TRUE(store.update(QStringLiteral("Main"), renamed).done);
        ran = trace.statements();
    }
    // A lower minimum than for the item, again so that the index check has updates to look at.
    EXPECT_GE(ran.filter(QStringLiteral("UPDATE")).size(), 3);
    EXPECT_EQ(writesWithoutIndex(db(), ran), QStringList());
}
