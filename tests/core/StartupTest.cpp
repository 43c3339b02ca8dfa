/*
 * Opens databases prepared by TestDatabase through OpenDatabase and OpenMergeDatabase and checks
 * what lands in AppState. The main database is found through the working folder, while the merge
 * file is passed by path. Most tests first edit the data on a connection of their own, inside a
 * block that closes it before the code under test opens the file. Failures come back in the Done
 * result as a message, and the tests look for a telling word in it.
 */
#include "core/AppState.h"
#include "core/Startup.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Leaves exactly one company row. The insert names no columns, so the eleven values must follow
// the table's column order. A failed ASSERT returns from this helper only; the calling test
// carries on.
void setCompany(Database &db, const QVariantList &values)
{
    ASSERT_TRUE(db.exec("DELETE FROM companyinfo"));
    ASSERT_TRUE(db.exec("INSERT INTO companyinfo VALUES (?,?,?,?,?,?,?,?,?,?,?)", values));
}

} // namespace

// One company type and item mode with the state expected after opening. The wholesale menu has no
// field because it must be the opposite of salesVisible. itemMode is a QVariant so that a case can
// store Null.
struct ProfileCase
{
    const char *companyType;
    QVariant itemMode;
    const char *businessMode;
    bool salesVisible;
    const char *itemNumbering;
};

class OpenDatabaseProfile : public ::testing::TestWithParam<ProfileCase>
{
};

TEST_P(OpenDatabaseProfile, LoadsModeAndSaleMenu)
{
    const ProfileCase &c = GetParam();
    TestDatabase fixture;
    {
        auto db = fixture.open();
        setCompany(*db, {"Shop", "1", "", "", "", "", "", "", "NA", c.companyType, "1"});
        ASSERT_TRUE(db->exec("UPDATE settings SET itemnomode = ?", {c.itemMode}));
    }
    AppState state;
    int loaded = 0;
    // Set before opening, since the callback runs during OpenDatabase; it must run once for one
    // opening.
    state.onProfileLoaded = [&] { ++loaded; };
    const Done opened = OpenDatabase(state);
    ASSERT_TRUE(opened.ok()) << opened.message().toStdString();
    EXPECT_EQ(state.BusinessMode, c.businessMode);
    EXPECT_EQ(state.SalesMenuVisible, c.salesVisible);
    EXPECT_EQ(state.WholeSalesMenuVisible, !c.salesVisible);
    EXPECT_EQ(state.ItemNumbering, c.itemNumbering);
    EXPECT_EQ(loaded, 1);
}

// Both settings are matched by exact case. "Wholesale" is kept as the business mode as spelled but
// shows the ordinary sales menu; only "WHOLESALE" switches to the other one. Likewise only
// "MANUAL" gives manual numbering, while "manual", Null and "Other" all end as "AUTO".
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenDatabaseProfile,
    ::testing::Values(ProfileCase{"RETAIL", "AUTO", "RETAIL", true, "AUTO"},
                      ProfileCase{"WHOLESALE", "MANUAL", "WHOLESALE", false, "MANUAL"},
                      ProfileCase{"Wholesale", "manual", "Wholesale", true, "AUTO"},
                      ProfileCase{"wholesale", QVariant(), "wholesale", true, "AUTO"},
                      ProfileCase{"RETAIL", "Other", "RETAIL", true, "AUTO"}));

TEST(OpenDatabase, NullOptionalColumnsReadAsEmptyText)
{
    TestDatabase fixture;
    {
        auto db = fixture.open();
        // The eight columns between the name and the company type are Null, matching the eight
        // fields checked below.
        setCompany(*db, {"Shop", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                         QVariant(), QVariant(), QVariant(), "RETAIL", "1"});
    }
    AppState state;
    ASSERT_TRUE(OpenDatabase(state).ok());
    EXPECT_EQ(state.CompName, "Shop");
    for (const QString &value : {state.CompContactNo, state.CompContactNo1, state.CompMobileNo,
                                 state.CompFaxNo, state.CompEmailID, state.CompWebSite,
                                 state.CompAddress, state.CompLogoPath}) {
        EXPECT_TRUE(value.isEmpty());
    }
}

TEST(OpenDatabase, RefusesAProfileWithoutNameOrRows)
{
    TestDatabase fixture;
    {
        auto db = fixture.open();
        // The row is complete except for its Null name, so the name alone causes the refusal.
        setCompany(*db, {QVariant(), "1", "", "", "", "", "", "", "NA", "RETAIL", "1"});
    }
    AppState state;
    Done opened = OpenDatabase(state);
    EXPECT_FALSE(opened.ok());
    EXPECT_FALSE(opened.message().isEmpty());

    // The refused profile leaves the connection open in the state, so the row can be deleted
    // through it. The second call then meets an empty table and must say so in its own message.
    ASSERT_TRUE(state.db().exec("DELETE FROM companyinfo"));
    opened = OpenDatabase(state);
    EXPECT_FALSE(opened.ok());
    EXPECT_TRUE(opened.message().contains("company information")) << opened.message().toStdString();
}

TEST(OpenDatabase, KeepsTheOpenConnectionAndReloadsTheProfile)
{
    TestDatabase fixture;
    AppState state;
    ASSERT_TRUE(OpenDatabase(state).ok());
    // A plain pointer kept only for comparison; the state still owns the connection. The same
    // address after the second call shows that it was reused, while the changed company type shows
    // that the profile was read again.
    Database *first = state.DbConnection.get();
    ASSERT_TRUE(state.db().exec("UPDATE companyinfo SET CompanyType = 'WHOLESALE'"));
    ASSERT_TRUE(OpenDatabase(state).ok());
    EXPECT_EQ(state.DbConnection.get(), first);
    EXPECT_EQ(state.BusinessMode, "WHOLESALE");
    // One sale item shown, the other hidden, at every call.
    EXPECT_FALSE(state.SalesMenuVisible);
    EXPECT_TRUE(state.WholeSalesMenuVisible);
}

TEST(OpenDatabase, MissingFileInTheWorkingFolderIsAnErrorAndNotCreated)
{
    TestDatabase fixture;
    QTemporaryDir elsewhere;
    // The working folder belongs to the whole process, so it is put back straight after the call,
    // before any check and before later tests depend on it.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    AppState state;
    const Done opened = OpenDatabase(state);
    QDir::setCurrent(previous);
    EXPECT_FALSE(opened.ok());
    EXPECT_TRUE(opened.message().contains("does not exist")) << opened.message().toStdString();
    // SQLite by default creates a missing file when opening it, so the refusal must also leave no
    // new database behind.
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath("Database.mdb")));
    EXPECT_EQ(state.DbConnection, nullptr);
}

// Every table the merge reads, so a test can leave out one of them.
static void addMergeTables(Database &db)
{
    // Only missing tables are added, and one column is enough, because the tests that use these
    // tables need them to exist and not to hold data.
    for (const char *t : {"companyinfo", "Comp_Replacement", "Cust_Replacement", "BACKLOG",
                          "CUSTOMERS", "ISSUESLIPS", "ITEMINFO", "LEDGER", "LOCATION",
                          "LOCATIONITEM", "MANUALLEDGER", "PAYMENT", "PAYMENT_REMINDER", "PO",
                          "PODETAILS", "PRICEHISTORY", "PURCHASEITEMS", "PURCHASEMASTER",
                          "SALEITEMS", "SALES"}) {
        if (!db.tableExists(t)) {
            // A table name cannot be bound as a parameter, so it is put into the text; the names
            // come from the fixed list above.
            ASSERT_TRUE(db.exec(QString("CREATE TABLE %1 (x)").arg(t)));
        }
    }
}

TEST(OpenMergeDatabase, FileWithoutATableFailsAfterVerifying)
{
    TestDatabase fixture;
    const QString merge = fixture.writeMergeFile("merge.mdb");
    {
        QString error;
        auto db = Database::open(merge, kMergePassword, &error);
        ASSERT_NE(db, nullptr) << error.toStdString();
        addMergeTables(*db);
        // Every table is made sure of first and then one is dropped, so MANUALLEDGER is the only
        // one the verification can miss.
        ASSERT_TRUE(db->exec("DROP TABLE MANUALLEDGER"));
    }
    AppState state;
    QStringList said;
    const Done opened = OpenMergeDatabase(state, merge, [&](const QString &t) { said << t; });
    EXPECT_FALSE(opened.ok());
    // The file opened and the check began, but the closing "Verification completed..." is not
    // reached.
    EXPECT_EQ(said, QStringList({"Data Base Opened...", "Verifing the data base"}));
    EXPECT_TRUE(opened.message().contains("MANUALLEDGER")) << opened.message().toStdString();
    // Although the file itself opened, a failed verification must not leave its connection in the
    // state.
    EXPECT_EQ(state.MergeConnection, nullptr);
}

TEST(OpenMergeDatabase, FileOfTheToolHoldsEveryTableItReads)
{
    TestDatabase fixture;
    AppState state;
    // The file is used just as the fixture writes it, without addMergeTables, so it must already
    // hold the tables. The empty braces pass no progress callback, which the call has to accept.
    const Done opened = OpenMergeDatabase(state, fixture.writeMergeFile("merge.mdb"), {});
    EXPECT_TRUE(opened.ok()) << opened.message().toStdString();
}

TEST(OpenMergeDatabase, WrongPasswordAndGoodFile)
{
    TestDatabase fixture;
    AppState state;
    // The main database carries the other password.
    const Done wrong = OpenMergeDatabase(state, fixture.path(), {});
    EXPECT_FALSE(wrong.ok());
    // The main database is a sound file, so the message must point to the password.
    EXPECT_TRUE(wrong.message().contains("password")) << wrong.message().toStdString();

    const QString merge = fixture.writeMergeFile("merge.mdb");
    {
        QString error;
        auto db = Database::open(merge, kMergePassword, &error);
        ASSERT_NE(db, nullptr);
        addMergeTables(*db);
    }
    QStringList said;
    const Done opened = OpenMergeDatabase(state, merge, [&](const QString &t) { said << t; });
    ASSERT_TRUE(opened.ok()) << opened.message().toStdString();
    // Only the last message is compared here; the earlier ones are checked in the test of the
    // missing table.
    EXPECT_EQ(said.last(), "Verification completed...");
    ASSERT_NE(state.MergeConnection, nullptr);
}
