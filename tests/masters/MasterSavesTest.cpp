#include "MastersFixture.h"

#include "support/DatabaseInternals.h"
#include "masters/LocationStore.h"
#include "masters/TaxStore.h"
#include "masters/UnitStore.h"

#include <sqlite3.h>

#include <functional>

namespace {

// Refuses every BEGIN and SAVEPOINT on the connection, as BEGIN IMMEDIATE is
// refused while another copy of the program holds the database.
int refuseTransactions(void *, int action, const char *, const char *, const char *, const char *)
{
    return action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT ? SQLITE_DENY : SQLITE_OK;
}

} // namespace

class MasterSavesTest : public MastersTest
{
};

TEST_F(MasterSavesTest, ASaveWhoseTransactionCannotStartWritesNothing)
{
    exec(QStringLiteral("INSERT INTO Tax VALUES ('GST 5', 5)"));
    exec(QStringLiteral("INSERT INTO UnitMaster VALUES ('BOX', 'STRIP', 10)"));
    exec(QStringLiteral("INSERT INTO Location VALUES ('Main', 'Mill Road', '98100', 'Yes', 'No'),"
                        " ('Yard', 'Mill Road', '98100', 'No', 'No')"));
    exec(QStringLiteral("INSERT INTO PurchaseMaster (PID, Location) VALUES (1, 'Main')"));
    const auto everything = [this] {
        return rows(QStringLiteral("SELECT * FROM Tax"))
               + rows(QStringLiteral("SELECT * FROM UnitMaster"))
               + rows(QStringLiteral("SELECT * FROM Location ORDER BY Location"))
               + rows(QStringLiteral("SELECT PID, Location FROM PurchaseMaster"));
    };
    const QStringList before = everything();
    sqlite3_set_authorizer(DatabaseInternals::handle(db()), refuseTransactions, nullptr);

    const struct
    {
        const char *name;
        std::function<ActionResult()> save;
    } cases[] = {
        {"tax", [this] {
             return TaxStore(db()).save({QStringLiteral("GST 5"), QStringLiteral("12"),
                                         QStringLiteral("100"), QStringLiteral("12")});
         }},
        {"unit", [this] {
             return UnitStore(db()).save(QStringLiteral("BOX"), QStringLiteral("STRIP"),
                                         QStringLiteral("12"));
         }},
        {"godown rename", [this] {
             const LocationStore::Entry shop{QStringLiteral("Shop"), QStringLiteral("Mill Road"),
                                             QStringLiteral("98100"), true, false};
             return LocationStore(db(), QStringLiteral("WHOLESALE"))
                 .update(QStringLiteral("Main"), shop);
         }},
        {"godown delete", [this] {
             return LocationStore(db(), QStringLiteral("WHOLESALE")).remove(QStringLiteral("Yard"));
         }},
    };
    for (const auto &c : cases) {
        const ActionResult result = c.save();
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed) << c.name;
        EXPECT_EQ(result.kind, MessageKind::Critical) << c.name;
        EXPECT_FALSE(result.message().isEmpty()) << c.name;
    }
    sqlite3_set_authorizer(DatabaseInternals::handle(db()), nullptr, nullptr);
    EXPECT_EQ(everything(), before);
}
