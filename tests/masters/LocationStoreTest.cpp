/*
 * Drives LocationStore against the fixture's database and checks both the ActionResult it returns
 * and the rows it leaves. The tests seed godowns through the store itself, plant stock, purchase
 * and production rows that carry a godown's name, then save, rename or remove and read the tables
 * back as text, columns joined by '|'. The business mode in m_state is handed to a store when it
 * is built, so it must be set before the call it is meant for.
 */
#include "MastersFixture.h"

#include "masters/LocationStore.h"

namespace {

const QString kSalePointExists =
    QStringLiteral("Sale Point already exist. This version of the software supports only "
                   "single sale point.");

// The name is passed on untrimmed, so a test can hand in " main " and see what the store makes of
// the blanks. Address and contact number are filled so that the empty-field checks do not answer
// first.
LocationStore::Entry godown(const char *name, bool salePoint = false, bool production = false)
{
    // Filled by position: name, address, contact number, sale point, production. The first three
    // are all given as strings, so a swap would compile and only show in the tables.
    return {QString::fromLatin1(name), QStringLiteral("1 Mill Road"),
            QStringLiteral("98100 00000"), salePoint, production};
}

class LocationStoreTest : public MastersTest
{
protected:
    // In this mode the production flag is stored as given; under RETAIL it is written as No, and
    // the expected row "Store|No|Yes" could not appear.
    LocationStoreTest() { m_state.BusinessMode = QStringLiteral("WHOLESALE"); }

    // Built anew for each call, so a change of BusinessMode in the middle of a test reaches the
    // next save.
    LocationStore store() { return LocationStore(db(), m_state.BusinessMode); }

    QStringList godowns()
    {
        return rows(QStringLiteral("SELECT Location, salepoint, production FROM Location"
                                   " ORDER BY Location"));
    }

    // Main is the sale point, Store a production godown; stock, a purchase
    // and a production run name each.
    void addMainAndStore()
    {
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(store().add(godown("Main", true)).done);
        ASSERT_TRUE(store().add(godown("Store", false, true)).done);
        // The Location column holds either a godown's name or, as for B3, a date. B3 belongs to
        // neither godown and must come through renames and removals unchanged.
        exec(QStringLiteral("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
                            " VALUES ('Main', 'B1', 'A1', 5), ('Store', 'B2', 'A1', 7),"
                            " ('12-Dec-2027', 'B3', 'A1', 9)"));
        exec(QStringLiteral("INSERT INTO PurchaseMaster (PID, SName, Location)"
                            " VALUES (1, 'Acme', 'Main'), (2, 'Acme', 'Store')"));
        exec(QStringLiteral("INSERT INTO ProductionDetails (PCode, Location)"
                            " VALUES (11, 'Main'), (12, 'Store')"));
    }

    // Seven rows in a fixed order: three of stock, two purchases, two production runs. A rename
    // that misses one table, or touches a row of the other godown, shows in the comparison.
    QStringList rowsNamingAGodown()
    {
        return rows(QStringLiteral("SELECT BatchNo, Location FROM LocationItem ORDER BY BatchNo"))
               + rows(QStringLiteral("SELECT PID, Location FROM PurchaseMaster ORDER BY PID"))
               + rows(QStringLiteral("SELECT PCode, Location FROM ProductionDetails"
                                     " ORDER BY PCode"));
    }
};

} // namespace

TEST_F(LocationStoreTest, EmptyFieldsAreRefusedInOrder)
{
    // Each case blanks one field and fills the other two, so the message and the focus belong to
    // that field alone. A single blank counts as empty.
    const struct
    {
        LocationStore::Entry entry;
        const char *message;
        const char *focus;
    } cases[] = {
        {{QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("1")}, "Please Enter Location",
         "TxtLocation"},
        {{QStringLiteral("Main"), QStringLiteral("a"), QStringLiteral(" ")},
         "Please Enter Contact No.", "TxtContactNo"},
        {{QStringLiteral("Main"), QString(), QStringLiteral("1")}, "Please Enter Address",
         "TxtAddress"},
    };
    for (const auto &c : cases) {
        // Both calls run while the list is being built, before the first check. No godown Main is
        // stored, yet update answers with the field's message.
        for (const ActionResult &result :
             {store().add(c.entry), store().update(QStringLiteral("Main"), c.entry)}) {
            EXPECT_FALSE(result.done);
            EXPECT_EQ(result.message(), QLatin1String(c.message));
            EXPECT_EQ(result.focus, QLatin1String(c.focus));
        }
    }
    EXPECT_TRUE(godowns().isEmpty());
}

TEST_F(LocationStoreTest, OnlyOneSalePoint)
{
    addMainAndStore();
    ActionResult result = store().add(godown("Shop", true));
    EXPECT_EQ(result.message(), kSalePointExists);
    EXPECT_EQ(result.focus, QStringLiteral("ChkSalePoint"));
    // Ticking the box on a stored godown is refused like a new sale point, because Main still
    // holds it.
    result = store().update(QStringLiteral("Store"), godown("Store", true, true));
    EXPECT_EQ(result.message(), kSalePointExists);
    EXPECT_EQ(godowns(), (QStringList{"Main|Yes|No", "Store|No|Yes"}));

    // The sale point itself may be saved again as the sale point.
    EXPECT_TRUE(store().update(QStringLiteral("Main"), godown("Main", true)).done);
    // Moving it: untick the old one first.
    EXPECT_TRUE(store().update(QStringLiteral("Main"), godown("Main")).done);
    // With Main unticked no other godown holds the flag, so Store may take it and keeps its
    // production flag.
    EXPECT_TRUE(store().update(QStringLiteral("Store"), godown("Store", true, true)).done);
    EXPECT_EQ(godowns(), (QStringList{"Main|No|No", "Store|Yes|Yes"}));
}

TEST_F(LocationStoreTest, ExistingNamesAreRefused)
{
    addMainAndStore();
    // Names are compared without outer blanks and without regard to case, so " main " clashes with
    // Main.
    ActionResult result = store().add(godown(" main "));
    EXPECT_EQ(result.message(), QStringLiteral("Location Already Exist."));
    EXPECT_EQ(result.focus, QStringLiteral("TxtLocation"));
    // The clash here is with a row other than the one being saved. The wording differs from that
    // of add in its capitals, so the two messages are checked separately.
    result = store().update(QStringLiteral("Store"), godown("MAIN"));
    EXPECT_EQ(result.message(), QStringLiteral("Location already exist."));
    EXPECT_EQ(godowns(), (QStringList{"Main|Yes|No", "Store|No|Yes"}));

    const ActionResult added = store().add(godown("Shop"));
    EXPECT_TRUE(added.done);
    EXPECT_EQ(added.message(), QStringLiteral("Inserted..."));
}

TEST_F(LocationStoreTest, RenameIsCarriedIntoStockPurchasesAndProduction)
{
    addMainAndStore();
    // The new name is trimmed before it is stored and carried on: the rows below read Shop,
    // without blanks. A rename that succeeds returns no message, whereas an add says
    // "Inserted...".
    const ActionResult result = store().update(QStringLiteral("Main"), godown(" Shop ", true));
    EXPECT_TRUE(result.done);
    EXPECT_TRUE(result.message().isEmpty());
    EXPECT_EQ(godowns(), (QStringList{"Shop|Yes|No", "Store|No|Yes"}));
    EXPECT_EQ(rowsNamingAGodown(), (QStringList{"B1|Shop", "B2|Store", "B3|12-Dec-2027", "1|Shop",
                                               "2|Store", "11|Shop", "12|Store"}));

    // Only the letter case changes: allowed, and carried too.
    EXPECT_TRUE(store().update(QStringLiteral("Shop"), godown("SHOP", true)).done);
    EXPECT_EQ(godowns(), (QStringList{"SHOP|Yes|No", "Store|No|Yes"}));
    EXPECT_EQ(rowsNamingAGodown(), (QStringList{"B1|SHOP", "B2|Store", "B3|12-Dec-2027", "1|SHOP",
                                               "2|Store", "11|SHOP", "12|Store"}));
}

TEST_F(LocationStoreTest, AFailedRenameLeavesEveryTableAsItWas)
{
    addMainAndStore();
    // Fires only when a row named Shop is inserted, which is how the rename writes the godown's
    // new row. ABORT undoes just the statement that failed, so anything the rename wrote earlier
    // goes back only if the store rolls its transaction back.
    exec(QStringLiteral("CREATE TRIGGER refuseShop BEFORE INSERT ON Location"
                        " WHEN NEW.Location = 'Shop' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const QStringList before = rowsNamingAGodown();
    const ActionResult result = store().update(QStringLiteral("Main"), godown("Shop", true));
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.kind, MessageKind::Critical);
    EXPECT_TRUE(result.message().contains(QStringLiteral("disk full")));
    EXPECT_EQ(godowns(), (QStringList{"Main|Yes|No", "Store|No|Yes"}));
    EXPECT_EQ(rowsNamingAGodown(), before);
}

TEST_F(LocationStoreTest, RetailCompanyKeepsNoProductionGodown)
{
    EXPECT_FALSE(LocationStore::productionShown(QStringLiteral("RETAIL")));
    EXPECT_TRUE(LocationStore::productionShown(QStringLiteral("WHOLESALE")));
    addMainAndStore();
    // Switched after seeding, so Store already has production Yes. Saving it again in this mode
    // turns that into No, although the entry still asks for Yes.
    m_state.BusinessMode = QStringLiteral("RETAIL");
    EXPECT_TRUE(store().add(godown("Yard", false, true)).done);
    EXPECT_TRUE(store().update(QStringLiteral("Store"), godown("Store", false, true)).done);
    EXPECT_EQ(godowns(), (QStringList{"Main|Yes|No", "Store|No|No", "Yard|No|No"}));
}

TEST_F(LocationStoreTest, AGodownHoldingStockIsKeptAndAnEmptyOneGoesAlone)
{
    addMainAndStore();
    // Refused marks a rule that said no, as against Failed for a database error. The name is
    // matched trimmed and in either case here as well.
    const ActionResult refused = store().remove(QStringLiteral(" main "));
    EXPECT_EQ(refused.outcome, ActionResult::Outcome::Refused);
    EXPECT_EQ(refused.message(),
              QStringLiteral("Stock is still kept in this location; it cannot be deleted."));
    EXPECT_EQ(refused.focus, QStringLiteral("TxtLocation"));
    EXPECT_EQ(godowns(), (QStringList{"Main|Yes|No", "Store|No|Yes"}));

    // Once its stock is gone the godown's row goes; purchases and production keep the name.
    exec(QStringLiteral("DELETE FROM LocationItem WHERE Location = 'Main'"));
    EXPECT_TRUE(store().remove(QStringLiteral(" Main ")).done);
    // Removing a name that is not stored counts as done and leaves the other rows alone.
    EXPECT_TRUE(store().remove(QStringLiteral("Nowhere")).done);
    EXPECT_EQ(godowns(), QStringList{"Store|No|Yes"});
    EXPECT_EQ(rowsNamingAGodown(), (QStringList{"B2|Store", "B3|12-Dec-2027", "1|Main", "2|Store",
                                               "11|Main", "12|Store"}));
}
