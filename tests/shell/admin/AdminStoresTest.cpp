/*
 * Checks the admin stores by calling them directly, with no window open, against the fixture's
 * database or temporary folders. A typical test saves, checks the ActionResult that comes back,
 * then reads the table or file itself, so a store that only claims success is caught. The
 * expectations rest on the rows the fixture seeds, such as the 2026-27 year. At the end a set of
 * saves, kept as closures, is run against a locked file and against failing triggers, and a
 * snapshot of the tables must come out unchanged.
 */
#include "AdminFixture.h"

#include "shell/admin/BackgroundPicture.h"
#include "shell/admin/BillTerms.h"
#include "shell/admin/CompanySettings.h"
#include "shell/admin/CreditsScroll.h"
#include "shell/admin/FinancialYearStore.h"
#include "shell/admin/SystemInformation.h"
#include "shell/admin/UserAdmin.h"
#include "support/LockedAtBegin.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    // WriteOnly empties an existing file first. The destructor closes the file, so the bytes are
    // on disk by the time the caller reads them. A failed ASSERT here leaves only this helper, not
    // the test that called it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

using BillTermsTest = AdminFixture;

TEST_F(BillTermsTest, StoresTheTextWithoutEndBlanksKeepingLineBreaks)
{
    BillTerms terms(db());
    EXPECT_EQ(terms.load().valueOr({}), "Goods once sold will not be taken back.");
    // Spaces go from both ends but line breaks stay: the first case loses two spaces in front and
    // two behind, yet keeps its last newline, which a general whitespace trim would take too. The
    // apostrophe has to come back as typed.
    const struct
    {
        const char *typed;
        const char *stored;
    } cases[] = {
        {"  Goods once sold.\nNo returns.\n  ", "Goods once sold.\nNo returns.\n"},
        {"Subject to Pune jurisdiction's courts", "Subject to Pune jurisdiction's courts"},
        {"   ", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const ActionResult result = terms.save(c.typed);
        EXPECT_TRUE(result.done);
        EXPECT_EQ(result.messages, QStringList{"Updated"});
        // A list of one also proves that the row was replaced: the cases share one table, and a
        // second row would show here.
        EXPECT_EQ(rows("SELECT conditions FROM tc"), QStringList{c.stored});
        EXPECT_EQ(terms.load().valueOr("<failed>"), c.stored);
    }
}

TEST_F(BillTermsTest, AnEmptyTableGetsItsRow)
{
    ASSERT_TRUE(db().exec("DELETE FROM tc"));
    BillTerms terms(db());
    // The fallback differs from the empty text, so a failed read cannot pass for an empty table.
    EXPECT_EQ(terms.load().valueOr("<failed>"), "");
    EXPECT_EQ(terms.save("Goods once sold.").messages, QStringList{"Updated"});
    EXPECT_EQ(rows("SELECT conditions FROM tc"), QStringList{"Goods once sold."});
}

using FinancialYearTest = AdminFixture;

TEST_F(FinancialYearTest, ReplacesTheRowAndSaysSoWithBothDates)
{
    FinancialYearStore store(db());
    const auto seeded = store.load().valueOr({});
    // Must hold before the dates are read through it; a failed read and a missing row both end up
    // empty here.
    ASSERT_TRUE(seeded);
    EXPECT_EQ(seeded->start, QDate(2026, 4, 1));
    EXPECT_EQ(seeded->end, QDate(2027, 3, 31));

    const ActionResult result = store.save(QDate(2027, 4, 1), QDate(2028, 3, 31));
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.messages,
              QStringList{"Financial Year  Successfully Updated \n\n 01-Apr-2027  To  31-Mar-2028  "});
    EXPECT_EQ(rows("SELECT * FROM financialYear"), QStringList{"2027-04-01|2028-03-31|1"});

    // A year may be of any length, one day included; it may not end before it starts.
    EXPECT_TRUE(store.save(QDate(2027, 5, 5), QDate(2027, 5, 5)).done);
    // The end is one day before the start, the nearest pair that must be refused.
    const ActionResult refused = store.save(QDate(2027, 4, 1), QDate(2027, 3, 31));
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.messages,
              QStringList{"The Ending Date can not be before the Starting Date"});
    EXPECT_EQ(refused.focus, "DTPTo");
    // The one-day year saved just before is still there, so the refusal came before anything was
    // deleted or written.
    EXPECT_EQ(rows("SELECT * FROM financialYear"), QStringList{"2027-05-05|2027-05-05|1"});
}

TEST_F(FinancialYearTest, AnEmptyTableLoadsNothingAndSaveCreatesTheRow)
{
    ASSERT_TRUE(db().exec("DELETE FROM financialYear"));
    FinancialYearStore store(db());
    // Two answers in one: ok() says the read worked, and the value inside says whether there was a
    // row.
    const auto none = store.load();
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(*none);
    EXPECT_TRUE(store.save(QDate(2026, 4, 1), QDate(2027, 3, 31)).done);
    EXPECT_EQ(rows("SELECT * FROM financialYear"), QStringList{"2026-04-01|2027-03-31|1"});
}

TEST(BackgroundPictureTest, ReplacesBackJpgWholeAndAnnouncesIt)
{
    QTemporaryDir pictures, data;
    writeFile(pictures.filePath("first.jpg"), "first picture");
    writeFile(pictures.filePath("second.jpg"), "second picture");
    // One object serves the whole process, so the spy is made here and counts just the signals of
    // this test.
    BackgroundPicture &picture = BackgroundPicture::instance();
    QSignalSpy changed(&picture, &BackgroundPicture::changed);
    const QString target = data.filePath("back.jpg");

    EXPECT_EQ(picture.save(pictures.filePath("first.jpg"), true, data.path()).messages,
              QStringList{"Done"});
    EXPECT_EQ(picture.save(pictures.filePath("second.jpg"), true, data.path()).messages,
              QStringList{"Done"});
    EXPECT_EQ(fileBytes(target), "second picture");
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(1).at(0).toString(), target);

    // A source that does not exist must leave the earlier back.jpg in place and send no signal.
    const ActionResult missing = picture.save(pictures.filePath("gone.jpg"), true, data.path());
    EXPECT_FALSE(missing.done);
    EXPECT_EQ(missing.kind, MessageKind::Critical);
    EXPECT_EQ(fileBytes(target), "second picture");
    EXPECT_EQ(changed.size(), 2);

    // With the same empty path, the flag alone decides which of the two messages comes back.
    EXPECT_EQ(picture.save("", false, data.path()).messages, QStringList{"No file found"});
    EXPECT_EQ(picture.save("", true, data.path()).messages, QStringList{"Please select a picture"});
    EXPECT_EQ(changed.size(), 2);
}

TEST(SystemInformationTest, FoundOnlyWhenInstalled)
{
    QTemporaryDir empty, installed;
    const QString program = installed.filePath("hardinfo");
    writeFile(program, "#!/bin/sh\n");
    // A newly written file has no execute bit, so it is added to make this one pass for a program.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(SystemInformation::program({empty.path()}), "");
    EXPECT_FALSE(SystemInformation::start({empty.path()}));
    // The folder without the program comes first, so the search has to go on to the next one.
    EXPECT_EQ(SystemInformation::program({empty.path(), installed.path()}), program);
}

TEST(CreditsScrollTest, ClimbsAPixelAStepAndEntersAgainOnlyOnceGone)
{
    for (const int textHeight : {30, 250}) { // shorter and taller than the box
        // With a text height of 30, restart() puts top at 100, 130 steps bring it to -30, and one
        // more sets it back to 100. With 250 it takes 350 steps to reach -250.
        CreditsScroll scroll{100, textHeight, 0};
        scroll.restart();
        EXPECT_EQ(scroll.top, 100);
        for (int i = 0; i < 100 + textHeight; ++i)
            scroll.step();
        EXPECT_EQ(scroll.top, -textHeight); // the last line just at the top edge
        scroll.step();
        EXPECT_EQ(scroll.top, 100);
    }
}

// ---------------------------------------------------------------- failed saves

class AdminSavesTest : public AdminFixture
{
protected:
    // The delete case needs a real account to remove. SQLite triggers fire once for each row
    // touched, so without this row the trigger on deletes would never go off.
    void SetUp() override { exec("INSERT INTO users VALUES ('clerk', 'pw', '0')"); }

    // Every table an admin save writes.
    QStringList everything()
    {
        QStringList all;
        // The table's name goes in ahead of its rows, and rowid fixes their order, so two
        // snapshots can be compared as plain lists.
        for (const char *table : {"tc", "financialYear", "companyinfo", "settings", "users"})
            all << table << rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        return all;
    }

    // Nothing is saved until the test calls the closure, which lets it set up the failure first.
    // The closures hold the fixture's this and must not outlive it.
    struct Case
    {
        const char *name;
        std::function<ActionResult()> save;
    };
    // Each admin save with what it would write were nothing to fail.
    std::vector<Case> saves()
    {
        return {
            {"terms", [this] { return BillTerms(db()).save("Goods once sold."); }},
            {"financial year",
             [this] { return FinancialYearStore(db()).save({2027, 4, 1}, {2028, 3, 31}); }},
            {"company",
             [this] {
                 // Loaded when the closure runs, so the read has to succeed even in the locked
                 // test and only the save may fail.
                 Loaded<CompanyForm> form = CompanySettings(m_state).load();
                 EXPECT_TRUE(form.ok());
                 form->companyName = "New Name";
                 // Differs from the RETAIL mode in m_state, so a save that changed the state
                 // before failing would be noticed.
                 form->type = CompanyType::Wholesale;
                 return CompanySettings(m_state).save(*form);
             }},
            {"new user",
             [this] {
                 return UserAdmin(db()).createUser("ravi", "pw", "pw", UserAdmin::Type::Normal);
             }},
            {"password",
             [this] { return UserAdmin(db()).changePassword("admin", "admin", "new", "new"); }},
            {"deleted user", [this] { return UserAdmin(db()).deleteUser("clerk", "ADMIN"); }},
        };
    }

    void expectFailedAndUnchanged(const char *name, const ActionResult &result,
                                  const QStringList &before)
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
        EXPECT_EQ(result.kind, MessageKind::Critical);
        EXPECT_FALSE(result.message().isEmpty());
        EXPECT_EQ(everything(), before);
        // The mode held in memory must not run ahead of the database when the save fails.
        EXPECT_EQ(m_state.BusinessMode, "RETAIL");
    }
};

// Another copy of the program holds the file as each save begins: the writes
// after the refused BEGIN would each go through on their own, and none may.
TEST_F(AdminSavesTest, ASaveThatCannotBeginWritesNothing)
{
    const QStringList before = everything();
    for (const Case &c : saves()) {
        ActionResult result;
        {
            // The inner block ends the lock before the tables are read again for the comparison.
            LockedAtBegin locked(m_database, db());
            result = c.save();
        }
        expectFailedAndUnchanged(c.name, result, before);
    }
}

// The last statement of each save fails: what it wrote before is undone.
TEST_F(AdminSavesTest, ASaveWhoseLastStatementFailsLeavesEveryTable)
{
    const QStringList before = everything();
    int n = 0;
    // Both INSERT and UPDATE on tc are refused, whichever the save uses. companyinfo has no
    // trigger: the company save can fail only at settings, so what it wrote to companyinfo must be
    // undone. ABORT takes back just its own statement and leaves the transaction open, so the
    // rollback is up to the save.
    for (const char *when : {"BEFORE INSERT ON tc", "BEFORE UPDATE ON tc",
                             "BEFORE INSERT ON financialYear", "BEFORE INSERT ON settings",
                             "BEFORE INSERT ON users", "BEFORE UPDATE ON users",
                             "BEFORE DELETE ON users"})
        exec(QStringLiteral("CREATE TRIGGER refuse%1 %2 "
                            "BEGIN SELECT RAISE(ABORT, 'disk is full'); END")
                 .arg(++n)
                 .arg(QLatin1String(when)));
    for (const Case &c : saves()) {
        const ActionResult result = c.save();
        expectFailedAndUnchanged(c.name, result, before);
        // Shows that the trigger stopped the save, not something earlier, and that the database's
        // reason reaches the user.
        EXPECT_TRUE(result.message().contains("disk is full")) << c.name;
    }
}
