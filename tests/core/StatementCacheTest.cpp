#include "core/Database.h"
#include "core/StatementCache.h"
#include "support/DatabaseInternals.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A small table of its own on a fresh file: three numbers.
std::unique_ptr<Database> withNumbers(const TestDatabase &fixture)
{
    auto db = fixture.open();
    EXPECT_TRUE(db->exec("CREATE TABLE Numbers (N INTEGER)"));
    EXPECT_TRUE(db->exec("INSERT INTO Numbers (N) VALUES (1), (2), (3)"));
    return db;
}

QList<qint64> stepped(Statement &statement)
{
    QList<qint64> read;
    while (statement.next())
        read << statement.integer(0);
    return read;
}

// How many of this process's open files are `path`.
int handlesOn(const QString &path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    int found = 0;
    for (const QFileInfo &fd : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System)) {
        if (QFileInfo(fd.symLinkTarget()).canonicalFilePath() == file)
            ++found;
    }
    return found;
}

} // namespace

// A caller that stops part-way hands its statement back: the next caller of
// the text reads from the first row, with nothing of the last one's values
// bound, and the file is not left locked by the unfinished read.
TEST(StatementCache, AStatementHandedBackMidStepIsResetAndUnbound)
{
    TestDatabase fixture;
    auto db = withNumbers(fixture);
    const QString sql = "SELECT N FROM Numbers WHERE N >= ? OR ? IS NULL ORDER BY N";
    {
        Statement first = db->prepare(sql);
        first.bindAll({2, 0});
        ASSERT_TRUE(first.next());
        EXPECT_EQ(first.integer(0), 2);
    }
    // Another program writes at once: no read of this one holds the file.
    {
        auto other = fixture.open();
        QElapsedTimer waited;
        waited.start();
        EXPECT_TRUE(other->exec("INSERT INTO Numbers (N) VALUES (4)")) << other->lastError().toStdString();
        EXPECT_LT(waited.elapsed(), 1000);
    }
    Statement again = db->prepare(sql);
    // Unbound, both marks are Null: every row.
    EXPECT_EQ(stepped(again), (QList<qint64>{1, 2, 3, 4}));
    again.reset();
    again.bindAll({3, 0});
    EXPECT_EQ(stepped(again), (QList<qint64>{3, 4}));
}

// Two cursors of one text at once each read every row: the second is never
// the first's statement.
TEST(StatementCache, TwoCursorsOfOneTextReadApart)
{
    TestDatabase fixture;
    auto db = withNumbers(fixture);
    const QString sql = "SELECT N FROM Numbers ORDER BY N";
    // Kept from an earlier use.
    EXPECT_EQ(db->select(sql).size(), 3);
    Statement outer = db->prepare(sql);
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(outer.integer(0), 1);
    QList<qint64> inner;
    {
        Statement second = db->prepare(sql);
        inner = stepped(second);
        // And a third, through the reads that prepare their own.
        EXPECT_EQ(db->select(sql).size(), 3);
        EXPECT_EQ(db->scalar(sql).toInt(), 1);
    }
    EXPECT_EQ(inner, (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(stepped(outer), (QList<qint64>{2, 3}));
    // Nested in a save, as a read row by row writes as it goes.
    Save save(*db, "The numbers could not be doubled.");
    Statement each = db->prepare(sql);
    while (each.next())
        save.exec("INSERT INTO Numbers (N) SELECT ? * 10 WHERE NOT EXISTS"
                  " (SELECT 1 FROM Numbers WHERE N = ? * 10)",
                  {each.integer(0), each.integer(0)});
    ASSERT_TRUE(save.commit().done) << save.error().toStdString();
    EXPECT_EQ(db->select(sql).size(), 6);
}

// A kept statement reads the schema as it stands at its next use: changed
// by the program's own statements (which empty the cache) or by another
// program (whose change SQLite finds as the statement steps).
TEST(StatementCache, ASchemaChangedBetweenUsesIsRead)
{
    TestDatabase fixture;
    auto db = withNumbers(fixture);
    const QString all = "SELECT * FROM Numbers ORDER BY 1";
    Rows before = db->select(all);
    ASSERT_EQ(before.columns(), QStringList{"N"});

    ASSERT_TRUE(db->exec("ALTER TABLE Numbers ADD COLUMN Said TEXT"));
    Rows added = db->select(all);
    EXPECT_EQ(added.columns(), (QStringList{"N", "Said"}));
    EXPECT_EQ(added.size(), 3);

    {
        auto other = fixture.open();
        ASSERT_TRUE(other->exec("ALTER TABLE Numbers ADD COLUMN Noted TEXT"));
        ASSERT_TRUE(other->exec("UPDATE Numbers SET Noted = 'x' || N"));
    }
    Rows elsewhere = db->select(all);
    ASSERT_TRUE(elsewhere.ok()) << elsewhere.error().toStdString();
    EXPECT_EQ(elsewhere.columns(), (QStringList{"N", "Said", "Noted"}));
    EXPECT_EQ(elsewhere.first().text("Noted"), "x1");

    // A table dropped and made anew under its name, other columns and all.
    ASSERT_TRUE(db->exec("DROP TABLE Numbers"));
    EXPECT_FALSE(db->select(all).ok());
    ASSERT_TRUE(db->exec("CREATE TABLE Numbers (Word TEXT, N INTEGER)"));
    ASSERT_TRUE(db->exec("INSERT INTO Numbers (Word, N) VALUES ('one', 1)"));
    Rows remade = db->select(all);
    EXPECT_EQ(remade.columns(), (QStringList{"Word", "N"}));
    EXPECT_EQ(remade.first().text("Word"), "one");
}

// What changes the schema is never kept and empties the cache; one statement
// a text is kept, and no more texts than the capacity, the least lately
// handed back given up first.
TEST(StatementCache, KeepsWhatIsUsedAgainAndNoMore)
{
    TestDatabase fixture;
    auto db = withNumbers(fixture);
    const auto prepared = [&db](const QString &sql) {
        sqlite3_stmt *statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(DatabaseInternals::handle(*db), sql.toUtf8().constData(), -1,
                                     &statement, nullptr),
                  SQLITE_OK)
            << sql.toStdString();
        return statement;
    };
    for (const char *sql : {"CREATE TEMP TABLE T (A)", " drop TABLE T", "Alter table x",
                            "ATTACH ? AS a", "DETACH a"})
        EXPECT_TRUE(StatementCache::changesSchema(sql)) << sql;
    for (const char *sql : {"SELECT 1", "INSERT INTO Created VALUES (1)", "PRAGMA user_version",
                            "UPDATE Drops SET A = 1"})
        EXPECT_FALSE(StatementCache::changesSchema(sql)) << sql;

    StatementCache cache;
    const auto text = [](int i) { return QString("SELECT %1 + count(*) FROM Numbers").arg(i); };
    for (int i = 0; i <= StatementCache::kCapacity; ++i)
        cache.handBack(text(i), prepared(text(i)));
    EXPECT_EQ(cache.size(), StatementCache::kCapacity);
    EXPECT_EQ(cache.take(text(0)), nullptr);
    sqlite3_stmt *latest = cache.take(text(StatementCache::kCapacity));
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(sqlite3_step(latest), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(latest, 0), StatementCache::kCapacity + 3);
    cache.handBack(text(StatementCache::kCapacity), latest);
    // A second of a kept text, a pragma: finalized, not kept.
    cache.handBack(text(1), prepared(text(1)));
    cache.handBack("PRAGMA user_version", prepared("PRAGMA user_version"));
    EXPECT_EQ(cache.size(), StatementCache::kCapacity);
    cache.handBack("CREATE TEMP TABLE Picked (N)", prepared("CREATE TEMP TABLE Picked (N)"));
    EXPECT_EQ(cache.size(), 0);
    cache.handBack(text(1), prepared(text(1)));
    EXPECT_EQ(cache.size(), 1);
    cache.close();
    cache.handBack(text(2), prepared(text(2)));
    EXPECT_EQ(cache.size(), 0);
}

// A connection closed with statements kept, and one still held by a
// caller: the kept ones are finalized so the file is let go, and the held
// one goes without harm when its caller is done.
TEST(StatementCache, ClosedWithStatementsKeptLetsTheFileGo)
{
    TestDatabase fixture;
    const int before = handlesOn(fixture.path());
    Statement held;
    {
        auto db = withNumbers(fixture);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(db->select(QString("SELECT N + %1 FROM Numbers").arg(i)).size(), 3);
        held = db->prepare("SELECT N FROM Numbers");
        ASSERT_TRUE(held.next());
        EXPECT_GT(handlesOn(fixture.path()), before);
    }
    held = Statement();
    EXPECT_EQ(handlesOn(fixture.path()), before);
    // And the file opens and writes as ever.
    auto again = fixture.open();
    EXPECT_TRUE(again->exec("INSERT INTO Numbers (N) VALUES (9)")) << again->lastError().toStdString();
}
