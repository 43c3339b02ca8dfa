#include "core/AppState.h"
#include "core/Startup.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

void setCompany(Database &db, const QVariantList &values)
{
    ASSERT_TRUE(db.exec("DELETE FROM companyinfo"));
    ASSERT_TRUE(db.exec("INSERT INTO companyinfo VALUES (?,?,?,?,?,?,?,?,?,?,?)", values));
}

} // namespace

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
    state.onProfileLoaded = [&] { ++loaded; };
    QString error;
    ASSERT_TRUE(OpenDatabase(state, &error)) << error.toStdString();
    EXPECT_EQ(state.BusinessMode, c.businessMode);
    EXPECT_EQ(state.SalesMenuVisible, c.salesVisible);
    EXPECT_EQ(state.WholeSalesMenuVisible, !c.salesVisible);
    EXPECT_EQ(state.ItemNumbering, c.itemNumbering);
    EXPECT_EQ(loaded, 1);
}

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
        setCompany(*db, {"Shop", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                         QVariant(), QVariant(), QVariant(), "RETAIL", "1"});
    }
    AppState state;
    ASSERT_TRUE(OpenDatabase(state));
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
        setCompany(*db, {QVariant(), "1", "", "", "", "", "", "", "NA", "RETAIL", "1"});
    }
    AppState state;
    QString error;
    EXPECT_FALSE(OpenDatabase(state, &error));
    EXPECT_FALSE(error.isEmpty());

    ASSERT_TRUE(state.db().exec("DELETE FROM companyinfo"));
    error.clear();
    EXPECT_FALSE(OpenDatabase(state, &error));
    EXPECT_TRUE(error.contains("company information")) << error.toStdString();
}

TEST(OpenDatabase, KeepsTheOpenConnectionAndReloadsTheProfile)
{
    TestDatabase fixture;
    AppState state;
    ASSERT_TRUE(OpenDatabase(state));
    Database *first = state.DbConnection.get();
    ASSERT_TRUE(state.db().exec("UPDATE companyinfo SET CompanyType = 'WHOLESALE'"));
    ASSERT_TRUE(OpenDatabase(state));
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
    const QString previous = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    AppState state;
    QString error;
    EXPECT_FALSE(OpenDatabase(state, &error));
    QDir::setCurrent(previous);
    EXPECT_TRUE(error.contains("does not exist")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath("Database.mdb")));
    EXPECT_EQ(state.DbConnection, nullptr);
}

// Every table the merge reads, so a test can leave out one of them.
static void addMergeTables(Database &db)
{
    for (const char *t : {"companyinfo", "Comp_Replacement", "Cust_Replacement", "BACKLOG",
                          "CUSTOMERS", "ISSUESLIPS", "ITEMINFO", "LEDGER", "LOCATION",
                          "LOCATIONITEM", "MANUALLEDGER", "PAYMENT", "PAYMENT_REMINDER", "PO",
                          "PODETAILS", "PRICEHISTORY", "PURCHASEITEMS", "PURCHASEMASTER",
                          "SALEITEMS", "SALES"}) {
        if (!db.tableExists(t)) {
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
        ASSERT_TRUE(db->exec("DROP TABLE MANUALLEDGER"));
    }
    AppState state;
    QStringList said;
    QString error;
    EXPECT_FALSE(OpenMergeDatabase(state, merge, [&](const QString &t) { said << t; }, &error));
    EXPECT_EQ(said, QStringList({"Data Base Opened...", "Verifing the data base"}));
    EXPECT_TRUE(error.contains("MANUALLEDGER")) << error.toStdString();
    EXPECT_EQ(state.MergeConnection, nullptr);
}

TEST(OpenMergeDatabase, FileOfTheToolHoldsEveryTableItReads)
{
    TestDatabase fixture;
    AppState state;
    QString error;
    EXPECT_TRUE(OpenMergeDatabase(state, fixture.writeMergeFile("merge.mdb"), {}, &error))
        << error.toStdString();
}

TEST(OpenMergeDatabase, WrongPasswordAndGoodFile)
{
    TestDatabase fixture;
    AppState state;
    QString error;
    // The main database carries the other password.
    EXPECT_FALSE(OpenMergeDatabase(state, fixture.path(), {}, &error));
    EXPECT_TRUE(error.contains("password")) << error.toStdString();

    const QString merge = fixture.writeMergeFile("merge.mdb");
    {
        auto db = Database::open(merge, kMergePassword, &error);
        ASSERT_NE(db, nullptr);
        addMergeTables(*db);
    }
    QStringList said;
    ASSERT_TRUE(OpenMergeDatabase(state, merge, [&](const QString &t) { said << t; }, &error))
        << error.toStdString();
    EXPECT_EQ(said.last(), "Verification completed...");
    ASSERT_NE(state.MergeConnection, nullptr);
}
