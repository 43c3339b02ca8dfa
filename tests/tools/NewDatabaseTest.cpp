#include "core/Schema.h"
#include "core/Startup.h"
#include "newdb/NewDatabase.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(NewDatabase, FileIsEncrypted)
{
    TestDatabase fixture;
    const QByteArray head = fileBytes(fixture.path()).left(16);
    ASSERT_EQ(head.size(), 16);
    EXPECT_NE(head, QByteArray("SQLite format 3\0", 16));
}

TEST(NewDatabase, FileHasPagesOf4KiB)
{
    TestDatabase fixture;
    EXPECT_EQ(fixture.open()->scalar("PRAGMA page_size").toInt(), 4096);
    EXPECT_EQ(QFileInfo(fixture.path()).size() % 4096, 0);
}

TEST(NewDatabase, SeedRowsLetTheSystemStart)
{
    TestDatabase fixture(QDate(2027, 2, 10));
    auto db = fixture.open();
    EXPECT_EQ(db->scalar("SELECT count(*) FROM companyinfo").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT CompanyType FROM companyinfo").toString(), "RETAIL");
    EXPECT_EQ(db->scalar("SELECT count(*) FROM settings").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT issueslipno FROM settings").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT usertype FROM users WHERE userids = ? AND userpasswords = ?",
                         {"ADMIN", Schema::kAdminPassword})
                  .toString(),
              "1");
    const Rows year = db->select("SELECT StartingYear, EndingYear FROM financialYear");
    ASSERT_EQ(year.size(), 1);
    EXPECT_EQ(year.first().text(0), "2026-04-01");
    EXPECT_EQ(year.first().text(1), "2027-03-31");
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tc").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM printer").toInt(), 0);
}

// A shop's file pays from "Cash" and bills under the GST rates of India on
// its first day; the test fixtures hold neither.
TEST(NewDatabase, AShopsFileCanPayAndBillAtOnce)
{
    TestDatabase fixture;
    const QString shop = QFileInfo(fixture.path()).dir().filePath("shop.mdb");
    NewDatabase::Options options;
    options.readyToTrade = true;
    QString error;
    ASSERT_TRUE(NewDatabase::write(shop, options, &error)) << error.toStdString();
    auto db = Database::open(shop, kDatabasePassword, &error);
    ASSERT_NE(db, nullptr) << error.toStdString();
    const auto texts = [&](const char *sql) {
        QStringList texts;
        const Rows rows = db->select(QLatin1String(sql));
        for (int r = 0; r < rows.size(); ++r)
            texts << rows.at(r).text(0) + QLatin1Char('|') + rows.at(r).text(1);
        return texts;
    };
    EXPECT_EQ(texts("SELECT Name, OpeningBal FROM LedgerGroup WHERE GroupName = 'Cash-in-hand'"),
              QStringList{"Cash|0"});
    EXPECT_EQ(texts("SELECT description, tax FROM Tax ORDER BY tax"),
              QStringList({"GST 0|0", "GST 5|5", "GST 12|12", "GST 18|18", "GST 28|28"}));

    auto plain = fixture.open();
    EXPECT_EQ(plain->scalar("SELECT count(*) FROM Tax").toInt(), 0);
    EXPECT_EQ(plain->scalar("SELECT count(*) FROM LedgerGroup").toInt(), 0);
}

TEST(NewDatabase, NeverOverwritesAFile)
{
    TestDatabase fixture;
    const QByteArray before = fileBytes(fixture.path());
    QString error;
    EXPECT_FALSE(NewDatabase::write(fixture.path(), {}, &error));
    EXPECT_TRUE(error.contains("already exists"));
    EXPECT_EQ(fileBytes(fixture.path()), before);
}

TEST(NewDatabase, MergeFileHasItsOwnPasswordAndNoSeedRows)
{
    TestDatabase fixture;
    const QString merge = fixture.writeMergeFile("merge.mdb");
    QString error;
    EXPECT_EQ(Database::open(merge, kDatabasePassword, &error), nullptr);
    auto db = Database::open(merge, kMergePassword, &error);
    ASSERT_NE(db, nullptr) << error.toStdString();
    EXPECT_EQ(db->scalar("SELECT count(*) FROM users").toInt(), 0);
    EXPECT_EQ(kMergePassword.size(), 20);
    EXPECT_TRUE(kMergePassword.contains('@'));
}
