/*
 * Checks that a document's postings, a debit row and a credit row in AccountLedger, are written,
 * replaced and removed as a whole, and that the totals kept beside them stay in step. The tests
 * work through a Save: an account is looked up, a pair is replaced or documents are removed, and
 * commit makes it last. A step that fails inside a Save makes its commit fail and leaves the old
 * rows standing. The kept totals are compared with sums over the postings themselves, so the
 * ledger rows are the measure for both PostingTotals and AccountTotals.
 */
#include "core/Postings.h"

#include "support/BooksCheck.h"
#include "support/DatabaseFixture.h"
#include "support/IndexedWrites.h"
#include "support/KeptTotalsCheck.h"

#include "core/Dates.h"
#include "core/References.h"
#include "core/StatementTrace.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Postings::Account;
using Postings::Document;

// A document is known by type, bill type and number together; the number alone is not enough, as a
// TAX bill in these tests is also R/142.
const Document kBill{"Sale", "RETAIL", "R/142"};
const Document kOtherBill{"Sale", "RETAIL", "R/143"};
// The group comes first and the name second; they end up in AccType and AccName.
const Account kSales{"Sale Accounts", "Sale Accounts"};
const QDate kDay(2026, 12, 1);

// Gives the tests a ledger with one party in a group and three bill headers, and the helpers that
// post a pair and read back the rows and totals.
class PostingsTest : public DatabaseFixture, public ::testing::Test
{
public:
    PostingsTest()
    {
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR SHARMA', 'Doctor')");
        // The bills the postings belong to.
        exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo) VALUES"
             " (1, 'RETAIL', 'R/142'), (2, 'RETAIL', 'R/143'), (3, 'TAX', 'R/142')");
    }

    // The kept posting totals that are not nil, in a fixed order.
    QStringList keptTotals()
    {
        // Rows with nothing on either side are left out, so the expected lists do not depend on
        // whether a removal deletes a total or brings it down to 0.
        return rows("SELECT AccName, BillType, Month, Debit, Credit FROM PostingTotals"
                    " WHERE Debit <> 0 OR Credit <> 0 ORDER BY AccName, BillType, Month");
    }

    // Where the kept totals differ from the postings.
    QStringList keptFaults()
    {
        // An empty list means the totals agree with the postings; tests that expect damage count
        // the entries instead.
        QStringList found;
        keptTotalsFaults(db(), found);
        return found;
    }

    // One save: the party by its ledger group, debited; the sales credited.
    ActionResult post(const Document &document, double amount,
                      const QString &party = QStringLiteral("DR SHARMA"))
    {
        // The group is looked up inside the same Save that writes the pair, so the posting carries
        // the group the party has at that moment.
        Save save(db(), "The bill could not be saved.");
        const std::optional<Account> debit = Postings::account(save, party);
        // If either step fails the function returns before commit, so nothing of the pair stays
        // and the result carries the reason.
        if (!debit || !Postings::replacePair(save, document, kDay, *debit, kSales, amount))
            return save.failed();
        return save.commit();
    }

    QStringList postings()
    {
        // Within a document the debit row comes first, because its credit is 0.
        return rows("SELECT BillDate, Type, BillType, BillNo, AccType, AccName, Debit, Credit"
                    " FROM AccountLedger ORDER BY BillNo, Credit");
    }
};

TEST_F(PostingsTest, ReplacingPostsOnePairInTheEightColumns)
{
    // The other bill is posted first, so the two saves of R/142 after it would show up if they
    // touched a neighbour. Of the amounts 52 and 47 only the last may be left.
    ASSERT_TRUE(post(kOtherBill, 10).done);
    ASSERT_TRUE(post(kBill, 52).done);
    ASSERT_TRUE(post(kBill, 47).done);
    EXPECT_EQ(postings(),
              QStringList({"2026-12-01|Sale|RETAIL|R/142|Doctor|DR SHARMA|47|0",
                           "2026-12-01|Sale|RETAIL|R/142|Sale Accounts|Sale Accounts|0|47",
                           "2026-12-01|Sale|RETAIL|R/143|Doctor|DR SHARMA|10|0",
                           "2026-12-01|Sale|RETAIL|R/143|Sale Accounts|Sale Accounts|0|10"}));
    // The headers as the bills' saves leave them, at the net each pair posts.
    exec("UPDATE Sales SET Party = 'DR SHARMA', NetAmount = 47 WHERE BillNo = 'R/142'");
    // The check of the books that follows compares more than the ledger, so the headers are given
    // the party and net that the pairs were posted with.
    exec("UPDATE Sales SET Party = 'DR SHARMA', NetAmount = 10 WHERE BillNo = 'R/143'");
    expectBooksBalance(db());
}

// The old party row is found by the document, not by the group the party
// has now, so moving the party between saves never leaves it debited twice.
TEST_F(PostingsTest, APartyMovedToAnotherGroupIsPostedOnceInTheNewGroup)
{
    // The first save posts under Doctor. The second looks the party up again, finds Sundry
    // Debtors, and must still remove the Doctor row.
    ASSERT_TRUE(post(kBill, 52).done);
    exec("UPDATE LedgerGroup SET GroupName = 'Sundry Debtors' WHERE Name = 'DR SHARMA'");
    ASSERT_TRUE(post(kBill, 52).done);
    EXPECT_EQ(postings(),
              QStringList({"2026-12-01|Sale|RETAIL|R/142|Sundry Debtors|DR SHARMA|52|0",
                           "2026-12-01|Sale|RETAIL|R/142|Sale Accounts|Sale Accounts|0|52"}));
}

TEST_F(PostingsTest, RemovingLeavesNothingOfTheDocumentAndKeepsTheOthers)
{
    ASSERT_TRUE(post(kBill, 52).done);
    ASSERT_TRUE(post(kOtherBill, 10).done);
    // This bill has the same number as kBill and differs only in its bill type, so a removal that
    // matched on type and number alone would take it too.
    ASSERT_TRUE(post({"Sale", "TAX", "R/142"}, 5).done);
    {
        Save save(db(), "The bill could not be deleted.");
        ASSERT_TRUE(Postings::remove(save, kBill));
        ASSERT_TRUE(save.commit().done);
    }
    EXPECT_EQ(rows("SELECT BillType, BillNo, Debit FROM AccountLedger WHERE Debit > 0"
                   " ORDER BY BillNo, BillType"),
              QStringList({"TAX|R/142|5", "RETAIL|R/143|10"}));
}

// A step of the caller failing after the postings were replaced takes them
// back: the document keeps the pair it had.
TEST_F(PostingsTest, AFailureLaterInTheCallersSaveRollsThePostingsBack)
{
    ASSERT_TRUE(post(kBill, 52).done);
    const QStringList before = postings();
    // The trigger makes a statement outside the postings fail, as a caller's own later write
    // might.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON BalanceSheet"
         " BEGIN SELECT RAISE(ABORT, 'no balance sheet today'); END");

    {
        Save save(db(), "The bill could not be saved.");
        const std::optional<Account> party = Postings::account(save, "DR SHARMA");
        ASSERT_TRUE(party);
        // The pair is written with another day and another amount, so if it survived the rollback
        // the comparison at the end would show it.
        ASSERT_TRUE(Postings::replacePair(save, kBill, kDay.addDays(1), *party, kSales, 99));
        EXPECT_FALSE(save.exec("INSERT INTO BalanceSheet (EntryNo) VALUES (1)"));
        // The commit is tried although a statement has failed: it must refuse, and it must pass on
        // the message of the statement that failed.
        const ActionResult result = save.commit();
        EXPECT_FALSE(result.done);
        EXPECT_TRUE(result.message().contains("no balance sheet today"))
            << result.message().toStdString();
    }
    EXPECT_EQ(postings(), before);
}

// The second row of the pair failing leaves neither the new pair nor a
// half of it: the old pair is still there.
TEST_F(PostingsTest, TheSecondRowFailingLeavesTheOldPair)
{
    ASSERT_TRUE(post(kBill, 52).done);
    const QStringList before = postings();
    // The debit row has a credit of 0 and passes the trigger; only the credit row is refused. By
    // then the old pair has been deleted and half of the new one written, and both must be undone.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON AccountLedger WHEN NEW.Credit > 0"
         " BEGIN SELECT RAISE(ABORT, 'no credits today'); END");
    const ActionResult result = post(kBill, 60);
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.message().contains("no credits today")) << result.message().toStdString();
    EXPECT_EQ(postings(), before);
}

// One call that replacePair must refuse. The message is only a part of the text the user sees, and
// the account credited is kSales in each case.
struct RefusalCase
{
    const char *name;
    Document document;
    QDate date;
    Account debit;
    double amount;
    const char *message;
};

class PostingRefusals : public PostingsTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(PostingRefusals, WriteNothingAndKeepTheOldPair)
{
    ASSERT_TRUE(post(kBill, 52).done);
    const QStringList before = postings();
    const RefusalCase &c = GetParam();

    {
        // The refusal must come back twice, as false from replacePair and as a failed commit, so a
        // caller that overlooks the first still cannot save.
        Save save(db(), "The bill could not be saved.");
        EXPECT_FALSE(Postings::replacePair(save, c.document, c.date, c.debit, kSales, c.amount));
        const ActionResult result = save.commit();
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
        EXPECT_TRUE(result.message().contains(c.message)) << result.message().toStdString();
    }
    EXPECT_EQ(postings(), before);
}

// Built by hand instead of looked up, so that a case fails for its own reason and not because of
// the lookup.
const Account kDoctor{"Doctor", "DR SHARMA"};

// A number of blanks counts as no number. NaN needs a test of its own, because it compares false
// with everything, so a check for amounts below 0 would let it through; infinity would pass such a
// check as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostingRefusals,
    ::testing::Values(
        RefusalCase{"NoNumber", {"Sale", "RETAIL", " "}, kDay, kDoctor, 52, "type and number"},
        RefusalCase{"NoType", {"", "RETAIL", "R/142"}, kDay, kDoctor, 52, "type and number"},
        RefusalCase{"NoAccount", kBill, kDay, {"", ""}, 52, "names no account"},
        RefusalCase{"NoDate", kBill, QDate(), kDoctor, 52, "no valid date"},
        RefusalCase{"Negative", kBill, kDay, kDoctor, -5, "cannot be posted"},
        RefusalCase{"NotANumber", kBill, kDay, kDoctor, std::nan(""), "cannot be posted"},
        RefusalCase{"Infinite", kBill, kDay, kDoctor, std::numeric_limits<double>::infinity(),
                    "cannot be posted"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PostingsTest, RemovingADocumentWithoutANumberIsRefused)
{
    // The row is put in directly, since replacePair refuses a document without a number. It is
    // what a removal matching on the missing number would wrongly delete.
    exec("INSERT INTO AccountLedger (Type, BillType, BillNo, Debit, Credit)"
         " VALUES ('Sale', 'RETAIL', '', 5, 0)");
    {
        Save save(db(), "The bill could not be deleted.");
        EXPECT_FALSE(Postings::remove(save, {"Sale", "RETAIL", ""}));
        // The refused removal also spoils the Save, so nothing else done in it could be committed.
        EXPECT_FALSE(save.commit().done);
    }
    EXPECT_EQ(count("AccountLedger"), 1);
}

// What the reset removes with a kind of document: every document of a type,
// or of a type and bill type; a type without a name is refused.
TEST_F(PostingsTest, RemovingATypeTakesEveryDocumentOfItAndNoOther)
{
    // A sale return is a bill type under the type Sale, so removing the type Sale takes it along,
    // while removing only Sale Return leaves the RETAIL and TAX bills.
    const struct
    {
        Postings::DocumentType documents;
        QStringList left; // "Type/BillType/BillNo" of the debits left
        bool refused = false;
    } cases[] = {
        {{"Sale", ""}, {"Payment/Payment/7"}},
        {{"Sale", "Sale Return"}, {"Payment/Payment/7", "Sale/RETAIL/R/142", "Sale/TAX/R/142"}},
        {{"Payment", "Payment"}, {"Sale/RETAIL/R/142", "Sale/Sale Return/RETAIL R/142",
                                  "Sale/TAX/R/142"}},
        {{" ", ""}, {}, true},
    };
    ASSERT_TRUE(post(kBill, 52).done);
    ASSERT_TRUE(post({"Sale", "TAX", "R/142"}, 5).done);
    // The return is posted under the number "RETAIL R/142", which names the bill it belongs to and
    // keeps it apart from that bill's own postings.
    ASSERT_TRUE(post(Postings::saleReturnOf("RETAIL", "R/142"), 3).done);
    ASSERT_TRUE(post({"Payment", "Payment", "7"}, 9).done);
    // Taking only the debits gives one line for each document.
    const QString debits = "SELECT Type || '/' || BillType || '/' || BillNo FROM AccountLedger"
                           " WHERE Debit > 0 ORDER BY 1";
    const QStringList before = rows(debits);
    // Where most postings go (every sale), the indexes are made again
    // around the deletion: they stand as they stood, over the rows left.
    const QString indexes = "SELECT name, sql FROM sqlite_master WHERE type = 'index'"
                            " AND tbl_name = 'AccountLedger' ORDER BY name";
    const QStringList indexed = rows(indexes);
    // Without this, two empty lists would pass for unchanged indexes.
    ASSERT_FALSE(indexed.isEmpty());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.documents.type.toStdString() + "/" + c.documents.billType.toStdString());
        // The Save is made inside the loop and never committed, so the next case starts from the
        // same four documents. The checks below read through the same database and see the removal
        // before it is undone.
        Save save(db(), "The reset failed.");
        EXPECT_EQ(Postings::removeType(save, c.documents), !c.refused);
        EXPECT_EQ(rows(debits), c.refused ? before : c.left);
        EXPECT_EQ(rows(indexes), indexed);
        // An index that no longer matched the rows of its table would be reported here, which
        // comparing the index definitions cannot show.
        EXPECT_EQ(rows("PRAGMA integrity_check"), QStringList{"ok"});
        EXPECT_EQ(keptFaults(), QStringList());
        // Each case is rolled back as its save goes.
    }
    Save save(db(), "The reset failed.");
    ASSERT_TRUE(Postings::removeAll(save));
    EXPECT_EQ(count("AccountLedger"), 0);
}

// Many documents at once (a year of bills deleted): each one named goes
// whole, whatever case its type is named in, once however often it is
// named; one without a number is passed over. The kept totals lose exactly
// their share, and follow the postings written afterwards as before.
TEST_F(PostingsTest, RemovingDocumentsAtOnceTakesTheirShareOutOfTheKeptTotals)
{
    // A second party, so that the removal has to take its share from more than one account.
    exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Meena', 'Sundry Debtors')");
    ASSERT_TRUE(post(kBill, 52).done);
    ASSERT_TRUE(post(kOtherBill, 10, "Meena").done);
    // The name is given in lower case on purpose: this posting and the one for "Meena" belong to
    // one account, and the totals must treat them so.
    ASSERT_TRUE(post({"Sale", "TAX", "R/142"}, 5, "meena").done);
    ASSERT_TRUE(post(Postings::saleReturnOf("RETAIL", "R/142"), 3).done);
    ASSERT_TRUE(post({"Payment", "Payment", "7"}, 9).done);
    // Moves the TAX bill into another month, so the removal below has to lower totals in December
    // and in January.
    exec("UPDATE AccountLedger SET BillDate = '2027-01-05' WHERE BillType = 'TAX'");
    {
        Save save(db(), "The bills could not be deleted.");
        // The query hands over the documents as the columns Type, BillType and BillNo. R/143 is
        // named twice, once as "retail" with a bound number, and its 10 must be taken off once;
        // the blank number is passed over, and R/999 has no postings to lose.
        ASSERT_TRUE(Postings::removeDocuments(
            save,
            "SELECT 'Sale' AS Type, 'retail' AS BillType, ? AS BillNo"
            " UNION ALL SELECT 'Sale', 'RETAIL', 'R/143'"
            " UNION ALL SELECT 'Sale', 'TAX', 'R/142'"
            " UNION ALL SELECT 'Sale', 'RETAIL', ' '"
            " UNION ALL SELECT 'Sale', 'RETAIL', 'R/999'",
            {"R/143"}));
        ASSERT_TRUE(save.commit().done);
    }
    EXPECT_EQ(rows("SELECT DISTINCT BillType || ' ' || BillNo FROM AccountLedger ORDER BY 1"),
              QStringList({"Payment 7", "RETAIL R/142", "Sale Return RETAIL R/142"}));
    // 10 and 5 have gone with their bills, which leaves 52 for the bill, 3 for its return and 9
    // for the payment, each on both sides.
    EXPECT_EQ(keptTotals(), QStringList({"DR SHARMA|Payment|2026-12|9|0",
                                   "DR SHARMA|RETAIL|2026-12|52|0",
                                   "DR SHARMA|Sale Return|2026-12|3|0",
                                   "Sale Accounts|Payment|2026-12|0|9",
                                   "Sale Accounts|RETAIL|2026-12|0|52",
                                   "Sale Accounts|Sale Return|2026-12|0|3"}));
    EXPECT_EQ(keptFaults(), QStringList());
    // Posts a removed bill again, for an account whose totals have just been brought down, to show
    // that they still follow single writes.
    ASSERT_TRUE(post(kOtherBill, 11, "Meena").done);
    EXPECT_EQ(keptFaults(), QStringList());
}

TEST_F(PostingsTest, AnAccountCarriesItsLedgerGroupOrNoneWhenItIsNoAccount)
{
    Save save(db(), "The bill could not be saved.");
    const std::optional<Account> doctor = Postings::account(save, "dr sharma");
    ASSERT_TRUE(doctor);
    EXPECT_EQ(doctor->group, "Doctor");
    // The lookup ignores case, but the account keeps the name as the caller spelled it and not as
    // the ledger group has it.
    EXPECT_EQ(doctor->name, "dr sharma");
    const std::optional<Account> stranger = Postings::account(save, "NOBODY");
    // An unknown name is not an error: an account comes back without a group and the Save stays
    // usable, so the caller must look at the group to tell the two apart.
    ASSERT_TRUE(stranger);
    EXPECT_EQ(stranger->group, "");
    EXPECT_TRUE(save.ok());
}

// Over years of postings the document's rows are found through its index.
TEST_F(PostingsTest, TheDocumentsRowsAreFoundThroughTheirIndex)
{
    QStringList ran;
    {
        // The trace lives only in this block, so it holds the statements of the one save and not
        // those that read the query plans afterwards.
        StatementTrace trace(db());
        ASSERT_TRUE(post(kBill, 52).done);
        ran = trace.statements();
    }
    const QStringList deletes = ran.filter("DELETE");
    // The DELETE runs although the bill had no postings yet, as replacing clears the document's
    // rows before it writes.
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_EQ(writesWithoutIndex(db(), ran), QStringList());
    EXPECT_TRUE(StatementTrace::planOf(db(), deletes.first())
                    .join('\n')
                    .contains("ixAccountLedgerDocument"));
}

// The kept totals follow the postings however they are written: a pair
// replaced, a document or a type removed, many documents posted or removed
// at once, a posting changed in place or renamed with its account, every
// posting removed; a rebuild mends totals that were made wrong. The balance
// before a day reads them with the postings of the day's month, and after
// every write gives, for every day across the months, what the account's
// postings before it add up to.
TEST_F(PostingsTest, TheKeptTotalsFollowEveryWriteOfThePostings)
{
    // Compares the balance read through the kept totals with a plain sum over the postings, day by
    // day from 30 October to 2 April. That span takes in the postings made below with days to
    // spare, and crosses month ends, where a kept month takes over from single rows. Both
    // spellings of the party are asked for, so the check holds before and after the rename.
    const auto balancesAgree = [this] {
        for (const char *account : {"dr sharma", "DR R SHARMA", "Sale Accounts"}) {
            for (QDate day(2026, 10, 30); day <= QDate(2027, 4, 2); day = day.addDays(1)) {
                const QString stored = Dates::toStored(day);
                // The values go in the order account, month of the day, day: the month bounds the
                // kept totals and the day bounds the single postings.
                const Scalar kept = db().scalar(Postings::balanceBeforeSql(),
                                                {account, Postings::monthOf(stored), stored});
                const Scalar posted = db().scalar(
                    "SELECT total(Debit) - total(Credit) FROM AccountLedger"
                    " WHERE AccName = ? COLLATE NOCASE AND BillDate < ?",
                    {account, stored});
                // An ASSERT leaves only this lambda, not the test that calls it. SQLite's total()
                // gives 0 and not null when no row matches, so an account without postings
                // compares as 0.
                ASSERT_TRUE(kept.ok() && posted.ok());
                EXPECT_NEAR(kept.toDouble(), posted.toDouble(), 1e-9)
                    << account << " before " << stored.toStdString();
            }
        }
    };
    // Does the work of post() for a day of the caller's choice, and tells only whether it was
    // saved.
    const auto postOn = [this](const Document &document, const QDate &day, double amount) {
        Save save(db(), "The bill could not be saved.");
        const std::optional<Account> debit = Postings::account(save, "DR SHARMA");
        return debit && Postings::replacePair(save, document, day, *debit, kSales, amount)
            && save.commit().done;
    };
    ASSERT_TRUE(postOn(kBill, QDate(2026, 11, 30), 52));
    // The same bill saved again a day later falls in another month, so November has to give back
    // its 52 before December gains 47.
    ASSERT_TRUE(postOn(kBill, kDay, 47));
    ASSERT_TRUE(postOn(kOtherBill, QDate(2026, 12, 20), 10));
    ASSERT_TRUE(postOn({"Sale", "TAX", "R/142"}, QDate(2027, 1, 2), 5));
    ASSERT_TRUE(postOn({"Payment", "Payment", "7"}, QDate(2026, 11, 2), 9));
    // December holds 47 + 10 = 57 for RETAIL, and no RETAIL total is left for November.
    EXPECT_EQ(keptTotals(), QStringList({"DR SHARMA|Payment|2026-11|9|0",
                                   "DR SHARMA|RETAIL|2026-12|57|0",
                                   "DR SHARMA|TAX|2027-01|5|0",
                                   "Sale Accounts|Payment|2026-11|0|9",
                                   "Sale Accounts|RETAIL|2026-12|0|57",
                                   "Sale Accounts|TAX|2027-01|0|5"}));
    EXPECT_EQ(keptFaults(), QStringList());

    // The balance before a day: the months before its month kept, then the
    // month's own postings before it.
    const struct
    {
        // The day itself is not counted: before 1 December there is only the payment of 9, and a
        // day later the bill of that date makes it 56. Before 21 December the balance is 9 + 47 +
        // 10 = 66, and the 5 of January brings it to 71 by February.
        QDate day;
        double balance;
    } days[] = {{QDate(2026, 11, 1), 0},   {QDate(2026, 11, 3), 9},  {QDate(2026, 12, 1), 9},
                {QDate(2026, 12, 2), 56},  {QDate(2026, 12, 21), 66}, {QDate(2027, 2, 1), 71}};
    for (const auto &d : days) {
        SCOPED_TRACE(d.day.toString().toStdString());
        const QString stored = Dates::toStored(d.day);
        EXPECT_DOUBLE_EQ(db().scalar(Postings::balanceBeforeSql(),
                                     {"dr sharma", Postings::monthOf(stored), stored})
                             .toDouble(),
                         d.balance);
    }
    balancesAgree();

    // The writes run in this order and build on each other: the rename comes before the postings
    // to DR R SHARMA, and the bulk removal takes back one of the two receipts posted just before
    // it.
    const struct
    {
        const char *what;
        std::function<bool()> write;
    } writes[] = {
        {"a document removed",
         [this] {
             Save save(db(), "The bill could not be deleted.");
             return Postings::remove(save, kOtherBill) && save.commit().done;
         }},
        {"a posting changed in place, to another month",
         [this] {
             // Written straight to the table, past the Postings functions, so the totals must
             // follow the row itself. Both rows of the pair match: the party goes from 9 and 0 to
             // 10 and 1, the sales from 0 and 9 to 1 and 10, and both move from November to March.
             return db().exec("UPDATE AccountLedger SET Debit = Debit + 1, Credit = Credit + 1,"
                              " BillDate = '2027-03-04' WHERE BillNo = '7'");
         }},
        {"the account renamed",
         [this] {
             Save save(db(), "The rename could not be saved.");
             const References references;
             return references.rename(save, Schema::Ref::Account, "DR SHARMA", "DR R SHARMA")
                 && save.commit().done;
         }},
        {"documents posted at once",
         [this] {
             Save save(db(), "The merge failed.");
             // The postings are made inside the function handed over, and its answer decides
             // whether the step succeeded, so the two calls are joined with &&.
             return Postings::addMany(save,
                                      [&] {
                                          const Account party{"Doctor", "DR R SHARMA"};
                                          // The accounts change places against a sale: kSales is
                                          // debited and the party credited.
                                          return Postings::replacePair(
                                                     save, {"Receipt", "Receipt", "8"},
                                                     QDate(2027, 2, 28), kSales, party, 4.5)
                                              && Postings::replacePair(
                                                  save, {"Receipt", "Receipt", "9"},
                                                  QDate(2026, 10, 31), kSales, party, 2.25);
                                      })
                 && save.commit().done;
         }},
        {"documents removed at once",
         [this] {
             Save save(db(), "The deletion failed.");
             // Only receipt 9 is named, so its 2.25 in October goes and the 4.5 of receipt 8 stays
             // in February.
             return Postings::removeDocuments(save,
                                              "SELECT 'Receipt' AS Type, 'Receipt' AS BillType,"
                                              " ? AS BillNo",
                                              {"9"})
                 && save.commit().done;
         }},
        {"a type removed",
         [this] {
             Save save(db(), "The reset failed.");
             return Postings::removeType(save, {"Sale", "TAX"}) && save.commit().done;
         }},
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.what);
        ASSERT_TRUE(w.write());
        // Checked after each write and not once at the end, so that a fault is reported under the
        // write that made it and cannot be hidden by a later one.
        EXPECT_EQ(keptFaults(), QStringList());
        balancesAgree();
    }
    // What is left is the bill of 47, the changed payment and receipt 8. Receipt stands before
    // RETAIL because the order ignores case; a binary order would turn them round.
    EXPECT_EQ(keptTotals(), QStringList({"DR R SHARMA|Payment|2027-03|10|1",
                                   "DR R SHARMA|Receipt|2027-02|0|4.5",
                                   "DR R SHARMA|RETAIL|2026-12|47|0",
                                   "Sale Accounts|Payment|2027-03|1|10",
                                   "Sale Accounts|Receipt|2027-02|4.5|0",
                                   "Sale Accounts|RETAIL|2026-12|0|47"}));
    // These are the same figures without month or bill type: the party has 10 + 47 = 57 debited
    // and 1 + 4.5 = 5.5 credited, and the sales mirror it.
    EXPECT_EQ(rows("SELECT AccName, Debit, Credit FROM AccountTotals"
                   " WHERE Debit <> 0 OR Credit <> 0 ORDER BY AccName"),
              QStringList({"DR R SHARMA|57|5.5", "Sale Accounts|5.5|57"}));

    // Totals made wrong are found, and the rebuild works them out again.
    ASSERT_TRUE(db().exec("UPDATE PostingTotals SET Debit = Debit + 3 WHERE Month = '2026-12'"
                          " AND AccName = 'Sale Accounts'"));
    ASSERT_TRUE(db().exec("UPDATE AccountTotals SET Credit = Credit + 3"
                          " WHERE AccName = 'Sale Accounts'"));
    // An account that has no postings at all, so the check must also look for totals with nothing
    // behind them, not only for wrong amounts.
    ASSERT_TRUE(db().exec("INSERT INTO AccountTotals VALUES ('Gone', 1, 0)"));
    // One fault for each of the three changes above.
    EXPECT_EQ(keptFaults().size(), 3);
    {
        Save save(db(), "The totals could not be rebuilt.");
        // The rebuild has to do more than correct amounts: the total for Gone must disappear as
        // well.
        ASSERT_TRUE(Postings::rebuildTotals(save));
        ASSERT_TRUE(save.commit().done);
    }
    EXPECT_EQ(keptFaults(), QStringList());

    Save save(db(), "The reset failed.");
    ASSERT_TRUE(Postings::removeAll(save));
    ASSERT_TRUE(save.commit().done);
    EXPECT_EQ(keptTotals(), QStringList());
    // Read without the filter for nil amounts that keptTotals() uses, so not even a row of zeros
    // may be left.
    EXPECT_EQ(rows("SELECT * FROM AccountTotals"), QStringList());
    EXPECT_EQ(keptFaults(), QStringList());
}

} // namespace
