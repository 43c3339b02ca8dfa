#include "MastersFixture.h"

#include "core/Schema.h"
#include "support/DatabaseInternals.h"
#include "masters/FinishedGoods.h"
#include "masters/ItemDeletion.h"
#include "masters/ItemStore.h"
#include "masters/LocationStore.h"
#include "masters/OpeningBatches.h"
#include "masters/TaxStore.h"
#include "masters/UnitStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace {

// Refuses every BEGIN and SAVEPOINT on the connection, as BEGIN IMMEDIATE is
// refused while another copy of the program holds the database.
int refuseTransactions(void *, int action, const char *, const char *, const char *, const char *)
{
    return action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT ? SQLITE_DENY : SQLITE_OK;
}

// A save of a master window, and the trigger that makes its last statement
// fail.
struct MasterSave
{
    const char *name;
    const char *lastStatement; // "BEFORE INSERT ON Tax"
    std::function<ActionResult()> save;
};

} // namespace

class MasterSavesTest : public MastersTest
{
protected:
    MasterSavesTest()
    {
        exec(QStringLiteral("INSERT INTO Tax VALUES ('GST 5', 5)"));
        exec(QStringLiteral("INSERT INTO UnitMaster VALUES ('BOX', 'STRIP', 10)"));
        exec(QStringLiteral("INSERT INTO Location VALUES ('Main', 'Mill Road', '98100', 'Yes', 'No'),"
                            " ('Yard', 'Mill Road', '98100', 'No', 'No')"));
        exec(QStringLiteral("INSERT INTO PurchaseMaster (PID, Location) VALUES (1, 'Main')"));
        exec(QStringLiteral("INSERT INTO ProductionDetails (PCode, Location, Category, ItemCode)"
                            " VALUES (11, 'Main', 'TAB', 'IT1')"));
        // IT1 is on a bill and has a batch; IT2 has a batch short of its
        // stock, a price and a supplier.
        addItem(QStringLiteral("TAB"), QStringLiteral("IT1"), QStringLiteral("Paracip"), 1);
        addItem(QStringLiteral("TAB"), QStringLiteral("IT2"), QStringLiteral("Cofsil"), 2, 10);
        exec(QStringLiteral("INSERT INTO SaleItems (Category, ItemCode) VALUES ('TAB', 'IT1')"));
        exec(QStringLiteral("INSERT INTO LocationItem VALUES ('2028-01-01', 'B1', 'IT1', 4),"
                            " ('2028-01-01', 'B2', 'IT2', 3)"));
        for (const char *table : {"PriceHistory", "ItemSupplier", "OpeningStock"})
            exec(QStringLiteral("INSERT INTO %1 (Category, ItemCode) VALUES ('TAB', 'IT2')")
                     .arg(QLatin1String(table)));
    }

    // Every row of every table.
    QStringList everything()
    {
        QStringList all;
        for (const Schema::Table &table : Schema::tables()) {
            QStringList found = rows(QStringLiteral("SELECT * FROM ")
                                     + Schema::quoteName(QLatin1String(table.name)));
            std::sort(found.begin(), found.end());
            all << QLatin1String(table.name) << found;
        }
        return all;
    }

    // The saves, renames and deletes of the master windows, each writing
    // several rows but for the tax, unit and godown deletes.
    std::vector<MasterSave> saves()
    {
        return {
            {"tax", "BEFORE INSERT ON Tax",
             [this] {
                 return TaxStore(db()).save({QStringLiteral("GST 5"), 12, 100, 12});
             }},
            {"unit", "BEFORE INSERT ON UnitMaster",
             [this] {
                 return UnitStore(db()).save(QStringLiteral("BOX"), QStringLiteral("STRIP"),
                                             QStringLiteral("12"));
             }},
            // The rest of the stock into the unnamed batch and, last, its
            // opening row.
            {"batch remainder", "BEFORE INSERT ON OpeningStock",
             [this] {
                 return OpeningBatches(db()).placeRemainder(QStringLiteral("IT2"),
                                                            QStringLiteral("TAB"),
                                                            8, QDate(2028, 3, 13));
             }},
            {"godown rename", "BEFORE INSERT ON Location",
             [this] {
                 const LocationStore::Entry shop{QStringLiteral("Shop"), QStringLiteral("Mill Road"),
                                                 QStringLiteral("98100"), true, false};
                 return LocationStore(db(), QStringLiteral("WHOLESALE"))
                     .update(QStringLiteral("Main"), shop);
             }},
            {"godown delete", "BEFORE DELETE ON Location",
             [this] {
                 return LocationStore(db(), QStringLiteral("WHOLESALE")).remove(QStringLiteral("Yard"));
             }},
            // A new pack unit, a new code carried into the bill, the
            // production run and, last, the batches.
            {"item save with rename", "BEFORE UPDATE ON LocationItem",
             [this] {
                 ItemForm form;
                 form.category = QStringLiteral("CAP");
                 form.itemCode = QStringLiteral("IT9");
                 form.unit = QStringLiteral("BOTTLE");
                 form.description = QStringLiteral("Paracip");
                 form.rate = 10;
                 form.quantity = 0;
                 form.priority = 2;
                 const PickedItem picked{QStringLiteral("TAB"), QStringLiteral("IT1"), 1, 0};
                 return ItemStore(db()).save(form, &picked, QDate(2028, 3, 13));
             }},
            // The gap in the list order, the item's rows and, last, its batches.
            {"item delete", "BEFORE DELETE ON LocationItem",
             [this] {
                 return ItemDeletion(db()).remove(
                     {QStringLiteral("TAB"), QStringLiteral("IT2"), 2, 0});
             }},
            {"finished product save", "BEFORE INSERT ON ItemInfo",
             [this] {
                 return FinishedGoods(db()).save(
                     {QStringLiteral("SYP"), QStringLiteral("F1"), QStringLiteral("Cough Syrup"),
                      QStringLiteral("BOTTLE"), 100, 52.5, QStringLiteral("GST 5")});
             }},
        };
    }
};

TEST_F(MasterSavesTest, ASaveWhoseTransactionCannotStartWritesNothing)
{
    const QStringList before = everything();
    sqlite3_set_authorizer(DatabaseInternals::handle(db()), refuseTransactions, nullptr);
    for (const MasterSave &c : saves()) {
        const ActionResult result = c.save();
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed) << c.name;
        EXPECT_EQ(result.kind, MessageKind::Critical) << c.name;
        EXPECT_FALSE(result.message().isEmpty()) << c.name;
    }
    sqlite3_set_authorizer(DatabaseInternals::handle(db()), nullptr, nullptr);
    EXPECT_EQ(everything(), before);
}

TEST_F(MasterSavesTest, ASaveWhoseLastStatementFailsLeavesEveryTableAsItWas)
{
    const QStringList before = everything();
    for (const MasterSave &c : saves()) {
        exec(QStringLiteral("CREATE TRIGGER lastStatement %1"
                            " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                 .arg(QLatin1String(c.lastStatement)));
        const ActionResult result = c.save();
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed) << c.name;
        EXPECT_EQ(result.kind, MessageKind::Critical) << c.name;
        EXPECT_TRUE(result.message().contains(QLatin1String("the disk is full")))
            << c.name << ": " << result.message().toStdString();
        EXPECT_FALSE(db().inTransaction()) << c.name;
        EXPECT_EQ(everything(), before) << c.name;
        exec(QStringLiteral("DROP TRIGGER lastStatement"));
    }

    // Without the triggers every save goes through.
    for (const MasterSave &c : saves())
        EXPECT_TRUE(c.save().done) << c.name;
    EXPECT_NE(everything(), before);
}
