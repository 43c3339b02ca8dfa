#include "maintenance/merge/MergeMasters.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using Value = DatabaseMerge::Value;
using Written = DatabaseMerge::Written;

// A master table told alike in both files only where the row walk would
// find every row of the other file here with the values it writes: a
// value the walk writes otherwise than it stands (blanks around a text, a
// number stored as text), a key twice here, or rows that differ keep the
// walk.
TEST(MergeMasters, AlikeOnlyWhereTheWalkWouldFindEveryRowAsItStands)
{
    TestDatabase mineFile;
    TestDatabase theirsFile;
    auto mine = mineFile.open();
    auto theirs = theirsFile.open();
    ASSERT_TRUE(mine && theirs);
    // k: the key, trimmed; n: a number written as its leading number; s: as stored.
    const std::vector<Value> columns{{QStringLiteral("k"), Written::Stored},
                                     {QStringLiteral("n"), Written::Number},
                                     {QStringLiteral("s"), Written::Stored}};
    const std::vector<Value> keys{{QStringLiteral("k"), Written::Trimmed}};
    const QString rows = QStringLiteral("('P1', 5, 'a'), ('P2', 2.5, NULL), ('रमेश', 1, ' x ')");
    const struct
    {
        const char *name;
        const char *mine;   // rows here besides `rows`, or a change to them
        const char *theirs; // the same of the other file
        bool alike;
    } cases[] = {
        {"the same rows", "", "", true},
        {"a value differs", "UPDATE m SET s = 'b' WHERE k = 'P1'", "", false},
        {"a row more there", "", "INSERT INTO m VALUES ('P3', 1, 'c')", false},
        {"a key twice here and there", "INSERT INTO m VALUES ('P1', 6, 'a')",
         "INSERT INTO m VALUES ('P1', 6, 'a')", false},
        {"a key with a blank after it in both", "UPDATE m SET k = 'P1 ' WHERE k = 'P1'",
         "UPDATE m SET k = 'P1 ' WHERE k = 'P1'", false},
        {"a key after a no-break space in both",
         "UPDATE m SET k = char(160) || 'P1' WHERE k = 'P1'",
         "UPDATE m SET k = char(160) || 'P1' WHERE k = 'P1'", false},
        {"a number stored as text in both", "UPDATE m SET n = '5 kg' WHERE k = 'P1'",
         "UPDATE m SET n = '5 kg' WHERE k = 'P1'", false},
        {"no number in both", "UPDATE m SET n = NULL WHERE k = 'P1'",
         "UPDATE m SET n = NULL WHERE k = 'P1'", false},
    };
    for (const auto &c : cases) {
        for (Database *db : {mine.get(), theirs.get()}) {
            ASSERT_TRUE(db->exec("DROP TABLE IF EXISTS m"));
            ASSERT_TRUE(db->exec("CREATE TABLE m (k TEXT COLLATE NOCASE, n, s TEXT)"));
            ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO m VALUES ") + rows));
        }
        if (c.mine[0] != '\0') {
            ASSERT_TRUE(mine->exec(QLatin1String(c.mine))) << c.name;
        }
        if (c.theirs[0] != '\0') {
            ASSERT_TRUE(theirs->exec(QLatin1String(c.theirs))) << c.name;
        }
        EXPECT_EQ(MergeMasters::alikeInBoth(*mine, *theirs, QStringLiteral("m"), columns, keys),
                  c.alike)
            << c.name;
    }
}

} // namespace
