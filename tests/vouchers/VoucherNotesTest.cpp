/*
 * Runs VoucherStore under four voucher policies against the fixture's database and compares what
 * it stores, asks and refuses with literal rows and texts. The usual path is store() for a policy,
 * entry() for the voucher as a window would hand it over, save(), and then SQL reads that return
 * each row as text joined with '|'. A saved voucher consists of a row in the policy's own table
 * and a debit and credit pair in AccountLedger, so tests look at both. Contra, journal and debit
 * note debit the first account and credit the second; the credit note posts the other way round.
 */
#include "VouchersFixture.h"

#include "core/Numbers.h"
#include "vouchers/VoucherStore.h"

#include <functional>

namespace {

using PolicyOf = std::function<VoucherPolicy()>;

// The name has to be that of the policy's table too, because the failure test passes it to
// everything(), which puts it into the SQL.
struct Kind
{
    const char *name;
    PolicyOf policy;
};

const Kind kKinds[] = {
    {"Contra", &VoucherPolicy::contra},
    {"Journal", &VoucherPolicy::journal},
    {"DebitNote", &VoucherPolicy::debitNote},
    {"CreditNote", &VoucherPolicy::creditNote},
};

// The cash and bank accounts of the fixture, the debtor 'Ram' and the
// expense 'Rent'.
class VoucherNotesTest : public VouchersFixture
{
protected:
    VoucherNotesTest()
    {
        // Saving refuses an account that is not on record, so the names the tests use must exist
        // before the first save. 'Till' is left out on purpose: a refusal case below relies on it
        // being unknown.
        account(QStringLiteral("Ram"), QStringLiteral("Sundry Debtors"));
        account(QStringLiteral("Rent"), QStringLiteral("Expenses (Indirect/Admn.)"));
    }

    VoucherStore store(const VoucherPolicy &policy, const QString &mode = QStringLiteral("RETAIL"))
    {
        return VoucherStore(db(), policy, mode);
    }

    // Leaving out copy gives a voucher whose two amounts agree. Passing one makes them differ:
    // entry("7", "Rent", "Cash", "1600", "1500") has 1600 typed and 1500 copied. The test is
    // isNull(), not isEmpty(), so an explicit "" counts as a copy of its own.
    static VoucherEntry entry(const QString &number, const QString &first, const QString &second,
                              const QString &amount, const QString &copy = QString())
    {
        // The window copies the amount typed as its leading number.
        return {number, march5(), first, typed(amount), second,
                Numbers::leadingNumber(copy.isNull() ? amount : copy), QStringLiteral("note")};
    }

    // Both Type and BillType must carry the voucher's name, so a posting with just one of them set
    // is missed and the comparison fails. Sorting by Debit downwards within a number puts the
    // debit side first, whatever order the store inserted the pair in.
    QStringList postingsOf(const QString &type)
    {
        return rows(QStringLiteral("SELECT AccName, Debit, Credit FROM AccountLedger"
                                   " WHERE Type = ? AND BillType = ? ORDER BY BillNo, Debit DESC"),
                    {type, type});
    }

    // Adds one side without its counterpart, which is enough to give an account a balance but
    // leaves the books uneven. A test that uses it cannot call expectBooksBalance() afterwards.
    void posting(const QString &account, double debit, double credit)
    {
        exec(QStringLiteral("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType,"
                            " AccName, Debit, Credit) VALUES ('2026-03-01', 'Receipt', 'Receipt',"
                            " '9', '', ?, ?, ?)"),
             {account, debit, credit});
    }

    // An empty result shows that neither the voucher table nor the ledger has a row. The table
    // name is joined into the text because SQL cannot bind an identifier as a parameter.
    QStringList everything(const QString &table)
    {
        return rows(QStringLiteral("SELECT * FROM ") + table)
               + rows(QStringLiteral("SELECT * FROM AccountLedger ORDER BY rowid"));
    }
};

} // namespace

TEST_F(VoucherNotesTest, EachKindPostsItsPairAndSaysSo)
{
    // The pair is listed debit first, as postingsOf() returns it. For the credit note of 500 from
    // 'Ram' to 'Rent' that gives Rent|500|0 before Ram|0|500, although 'Ram' is the first account.
    const struct
    {
        PolicyOf policy;
        const char *first, *second, *amount;
        QStringList pair;
        const char *saved;
    } cases[] = {
        {&VoucherPolicy::contra, "Cash", "Bank", "1500", {"Cash|1500|0", "Bank|0|1500"},
         "Contra Saved!"},
        {&VoucherPolicy::journal, "Rent", "Cash", "1500", {"Rent|1500|0", "Cash|0|1500"},
         "Journal Saved!"},
        {&VoucherPolicy::debitNote, "Ram", "Rent", "1500", {"Ram|1500|0", "Rent|0|1500"}, ""},
        {&VoucherPolicy::creditNote, "Ram", "Rent", "500", {"Rent|500|0", "Ram|0|500"},
         "Credit Note Saved!"},
    };
    for (const auto &c : cases) {
        VoucherStore vouchers = store(c.policy());
        const QString table = vouchers.policy().table;
        SCOPED_TRACE(table.toStdString());
        // Each kind begins at 100000 even after earlier rounds have saved that number in their own
        // tables, so the numbering is separate for each table.
        EXPECT_EQ(*vouchers.nextNumber(), "100000");
        // save() does not ask about balances: 'Bank' has no postings here, yet 1500 is credited to
        // it. Calling balanceQuestion() first is up to the caller.
        const ActionResult saved = vouchers.save(entry("100000", c.first, c.second, c.amount));
        ASSERT_TRUE(saved.done) << saved.message().toStdString();
        // The debit note succeeds with an empty message, since its success text is part of
        // printQuestion, checked after the loop.
        EXPECT_EQ(saved.message(), c.saved);
        EXPECT_EQ(rows(QStringLiteral("SELECT ChequeNo, PayDate, %1, PayAmt, Description FROM %2")
                           .arg(table == QLatin1String("Receipt") ? QStringLiteral("Customer")
                                                             : QStringLiteral("Supplier"),
                                table)),
                  QStringList{QStringLiteral("100000|2026-03-05|%1|%2|note").arg(c.first, c.amount)});
        EXPECT_EQ(postingsOf(table), c.pair);
        // DISTINCT folds the two postings into one row. If one side had another date or number, a
        // second row would appear and the comparison would fail.
        EXPECT_EQ(rows("SELECT DISTINCT BillDate, BillNo FROM AccountLedger WHERE Type = ?", {table}),
                  QStringList{"2026-03-05|100000"});
        EXPECT_EQ(*vouchers.nextNumber(), "100001");
        expectBooksBalance(db());
    }
    EXPECT_EQ(VoucherPolicy::debitNote().printQuestion,
              "Information Saved!\nWant to Print Cheque??");
}

// Saved again, a voucher is replaced: the question leaves out what it stored
// before, whatever its account was then.
TEST_F(VoucherNotesTest, AVoucherSavedAgainIsAskedAboutWithoutItsStoredRows)
{
    // 'Rent' and 'Bank' stand at 200 each, by balanced receipts.
    exec(QStringLiteral("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType,"
                        " AccName, Debit, Credit) VALUES"
                        " ('2026-03-01', 'Receipt', 'Receipt', '9', '', 'Rent', 200, 0),"
                        " ('2026-03-01', 'Receipt', 'Receipt', '9', '', 'Capital', 0, 200),"
                        " ('2026-03-01', 'Receipt', 'Receipt', '10', '', 'Bank', 200, 0),"
                        " ('2026-03-01', 'Receipt', 'Receipt', '10', '', 'Capital', 0, 200)"));
    exec(QStringLiteral("INSERT INTO Receipt (ChequeNo, PayDate, Customer, PayAmt) VALUES"
                        " (9, '2026-03-01', 'Rent', 200), (10, '2026-03-01', 'Bank', 200)"));
    const struct
    {
        PolicyOf policy;
        // The one word in which the two questions differ; it has to match the policy's text letter
        // for letter.
        const char *balanceWord;
    } cases[] = {
        {&VoucherPolicy::debitNote, "Balabce"},
        {&VoucherPolicy::contra, "Balance"},
    };
    for (const auto &c : cases) {
        VoucherStore vouchers = store(c.policy(), QStringLiteral("WHOLESALE"));
        SCOPED_TRACE(vouchers.policy().table.toStdString());
        const bool contra = vouchers.policy().table == "Contra";
        // The two rounds credit different accounts, so the debit note saved against 'Rent' leaves
        // 'Bank' at 200 for the contra round.
        const QString first = contra ? "Cash" : "Ram";
        const QString second = contra ? "Bank" : "Rent";
        const VoucherEntry note = entry("100000", first, second, "500");
        const QString asked = QStringLiteral(" %1 %2 is Going Negative ( Rs. -300 ) \n"
                                             " Would You Like to Continue?  ")
                                  .arg(second, c.balanceWord);
        // The account stands at 200 and the note credits 500, which gives -300. In the second
        // round the stored 500 is already in the ledger; counting it would give 200 - 500 - 500 =
        // -800, so an unchanged -300 proves it was left out.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first save" : "saved again");
            EXPECT_EQ(*vouchers.balanceQuestion(note), asked);
            ASSERT_TRUE(vouchers.save(note).done);
        }
        EXPECT_EQ(*vouchers.balanceQuestion(note), asked);
        // Another number counts the stored note.
        EXPECT_EQ(*vouchers.balanceQuestion(entry("100001", first, second, "100")),
                  QString(asked).replace("-300", "-400"));
        expectBooksBalance(db());
    }
}

TEST_F(VoucherNotesTest, AsksWhenTheCreditedAccountGoesBelowNothingFromItsPostings)
{
    // These leave 'Bank' at 1000 - 200 = 800 and 'Rent' at 1000 - 800 = 200, while 'Cash' has no
    // postings and counts as 0.
    posting(QStringLiteral("Bank"), 1000, 200);
    posting(QStringLiteral("Rent"), 1000, 800);
    const QString contraAsked = " Bank Balance is Going Negative ( Rs. -700 ) \n"
                                " Would You Like to Continue?  ";
    const QString noteAsked = " Rent Balabce is Going Negative ( Rs. -300 ) \n"
                              " Would You Like to Continue?  ";
    // For each asking kind one amount goes below zero and one lands exactly on it: 800 - 1500 =
    // -700 asks, 800 - 800 = 0 does not. Journal and credit note stay silent even though the
    // account they credit would end at -1500.
    const struct
    {
        PolicyOf policy;
        const char *first, *second, *amount;
        QString asked;
    } cases[] = {
        {&VoucherPolicy::contra, "Cash", "Bank", "1500", contraAsked},
        {&VoucherPolicy::contra, "Cash", "Bank", "800", ""},
        {&VoucherPolicy::debitNote, "Ram", "Rent", "500", noteAsked},
        {&VoucherPolicy::debitNote, "Ram", "Rent", "200", ""},
        {&VoucherPolicy::debitNote, "Ram", "Cash", "200",
         " Cash Balabce is Going Negative ( Rs. -200 ) \n Would You Like to Continue?  "},
        {&VoucherPolicy::journal, "Rent", "Cash", "1500", ""},
        {&VoucherPolicy::creditNote, "Ram", "Cash", "1500", ""},
    };
    // A retail company's cash bills count for nothing here.
    exec(QStringLiteral("INSERT INTO Sales (BillNo, Payment, \"Transaction\") VALUES ('R1', 5000, 'Bank')"));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.first) + "/" + c.second + "/" + c.amount);
        for (const char *mode : {"RETAIL", "WHOLESALE"}) {
            const Loaded<QString> asked =
                store(c.policy(), mode).balanceQuestion(entry("1", c.first, c.second, c.amount));
            // An empty text means there is nothing to ask. A failed read is a different outcome,
            // so ok() has to be checked before the value is used.
            ASSERT_TRUE(asked.ok());
            EXPECT_EQ(*asked, c.asked);
        }
    }
}

TEST_F(VoucherNotesTest, RefusesWhatCannotBePosted)
{
    // The number must be a whole number above zero: empty, "0", "x" and "-3" are all turned down.
    // "cash " counts as the same account as "Cash", so case and outer blanks do not make two
    // accounts different. The focus is the name of the field the window should go to.
    const struct
    {
        PolicyOf policy;
        VoucherEntry typed;
        const char *message, *focus;
    } cases[] = {
        {&VoucherPolicy::contra, entry("", "Cash", "Bank", "10"), "Please enter Cheque no.",
         "TxtRecieptNo"},
        {&VoucherPolicy::journal, entry("0", "Rent", "Cash", "10"), "Please enter Cheque no.",
         "TxtRecieptNo"},
        {&VoucherPolicy::debitNote, entry("x", "Ram", "Rent", "10"), "Please enter Cheque no.",
         "TxtRecieptNo"},
        {&VoucherPolicy::creditNote, entry("-3", "Ram", "Rent", "10"), "Please enter Cheque no.",
         "TxtRecieptNo"},
        {&VoucherPolicy::contra, entry("7", "Cash", "cash ", "10"),
         "Please Select different Accounts for Debit and Credit...", "CmbCustomerCr"},
        {&VoucherPolicy::contra, entry("7", "Cash", "Till", "10"),
         "Please Select Account from the list...", "CmbCustomerCr"},
        {&VoucherPolicy::journal, entry("7", "Rent", "Cash", "1600", "1500"),
         "Please Check Amount...", "CmbCustomerCr"},
        {&VoucherPolicy::debitNote, entry("7", "Ram", "Rent", "1600", "1500"),
         "Please Check Amount...", "CmbCustomerCr"},
        {&VoucherPolicy::creditNote, entry("7", "Ram", "", "10"),
         "Please Select Account from the list...", "CmbCustomerCr"},
        {&VoucherPolicy::creditNote, entry("7", "Ram", "Rent", "0"), "Please Enter Amount...",
         "TxtAmount"},
    };
    for (const auto &c : cases) {
        VoucherStore vouchers = store(c.policy());
        SCOPED_TRACE(vouchers.policy().table.toStdString() + " " + c.typed.number.toStdString()
                     + " " + c.typed.secondAccount.toStdString());
        const ActionResult result = vouchers.save(c.typed);
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(result.focus, c.focus);
        // Because a refusal writes nothing, the cases can follow each other on one database
        // without clearing it.
        EXPECT_EQ(everything(vouchers.policy().table), QStringList());
    }

    // The contra and the credit note post the amount typed on both sides,
    // whatever its copy holds.
    for (PolicyOf policy : {PolicyOf(&VoucherPolicy::contra), PolicyOf(&VoucherPolicy::creditNote)}) {
        VoucherStore vouchers = store(policy());
        const bool contra = vouchers.policy().table == "Contra";
        // The same mismatch of 1600 against 1500 that the journal and the debit note refuse above.
        ASSERT_TRUE(vouchers.save(entry("7", contra ? "Cash" : "Ram", contra ? "Bank" : "Rent",
                                        "1600", "1500")).done);
        EXPECT_EQ(postingsOf(vouchers.policy().table),
                  contra ? QStringList({"Cash|1600|0", "Bank|0|1600"})
                         : QStringList({"Rent|1600|0", "Ram|0|1600"}));
    }
}

TEST_F(VoucherNotesTest, ACreditNoteAsksEveryTimeAndAReSaveLeavesOnlyTheNewPair)
{
    VoucherStore notes = store(VoucherPolicy::creditNote());
    ASSERT_TRUE(notes.save(entry("100000", "Ram", "Rent", "500")).done);
    const VoucherEntry toCash = entry("100000", "Ram", "Cash", "500");
    const QString question = "A Cheque already exist with this Cheque no. Want to update that one";
    // The answer is the same whether the second argument is 0 or the note's own number.
    EXPECT_EQ(*notes.overwriteQuestion(toCash, 0), question);
    EXPECT_EQ(*notes.overwriteQuestion(toCash, 100000), question);
    // The number is taken in CreditNote but not in Contra, so a contra may use it without a
    // question.
    EXPECT_EQ(*store(VoucherPolicy::contra()).overwriteQuestion(entry("100000", "Cash", "Bank", "1"),
                                                                0),
              "");

    const auto loaded = notes.load(100000);
    // Two things are checked: that the read worked, and that a voucher with this number was found.
    ASSERT_TRUE(loaded.ok() && loaded->has_value());
    EXPECT_EQ((*loaded)->secondAccount, "Rent");
    ASSERT_TRUE(notes.save(toCash).done);
    // The debit to 'Rent' has gone with the first version; had the old pair stayed, four rows
    // would come back.
    EXPECT_EQ(postingsOf("CreditNote"), QStringList({"Cash|500|0", "Ram|0|500"}));
    EXPECT_EQ(count("CreditNote"), 1);
    expectBooksBalance(db());
}

TEST_F(VoucherNotesTest, ListsADayAndAnAccountInFourColumns)
{
    VoucherStore contras = store(VoucherPolicy::contra());
    // Saved with the higher number first, so the listing has to sort by number to pass.
    ASSERT_TRUE(contras.save(entry("100001", "Cash", "Bank", "300")).done);
    ASSERT_TRUE(contras.save(entry("100000", "Bank", "Cash", "200")).done);
    VoucherEntry later = entry("100002", "Cash", "Bank", "50");
    later.date = QDate(2026, 4, 1);
    ASSERT_TRUE(contras.save(later).done);

    const VoucherListing day = contras.dayListing(march5());
    EXPECT_EQ(rows(day.sql, day.values), QStringList({"100000|Bank|200|note", "100001|Cash|300|note"}));
    EXPECT_EQ(day.captions, QStringList({"Cheque No", "Account Name", "Debit (Rs.) ", "Narration"}));
    // The name matches despite its leading blank and small letter. Voucher 100000 is missing from
    // the result because 'Cash' is its second account, and the listing goes by the first.
    const VoucherListing cash = contras.accountListing(QStringLiteral(" cash"));
    EXPECT_EQ(rows(cash.sql, cash.values),
              QStringList({"100001|05-Mar-2026|300|note", "100002|01-Apr-2026|50|note"}));
    EXPECT_EQ(cash.captions, QStringList({"Cheque No", "Date", "Debit (Rs.)", "Narration"}));
    // value() gives an empty string when the list is too short, so a missing caption fails the
    // comparison instead of stopping the run.
    EXPECT_EQ(VoucherPolicy::journal().dayListCaptions.value(0), "Voucher No");
    EXPECT_EQ(VoucherPolicy::creditNote().accountListCaptions.value(2), "Credit (Rs.)");
}

TEST_F(VoucherNotesTest, TheBooksBalanceThroughSavesReSavesAndDeletes)
{
    VoucherStore contras = store(VoucherPolicy::contra());
    VoucherStore journals = store(VoucherPolicy::journal());
    VoucherStore debits = store(VoucherPolicy::debitNote());
    VoucherStore credits = store(VoucherPolicy::creditNote());
    ASSERT_TRUE(contras.save(entry("100000", "Cash", "Bank", "1500")).done);
    ASSERT_TRUE(journals.save(entry("100000", "Rent", "Cash", "700")).done);
    ASSERT_TRUE(debits.save(entry("100000", "Ram", "Rent", "250")).done);
    ASSERT_TRUE(credits.save(entry("100000", "Ram", "Rent", "90")).done);
    // Its second number lets the later delete of 100000 show that other credit notes stay.
    ASSERT_TRUE(credits.save(entry("100001", "Zen", "Bank", "40")).done);
    // Re-saves with changed accounts and amounts, each kind under the same
    // number as the others: only its own document is replaced.
    ASSERT_TRUE(contras.save(entry("100000", "Bank", "Cash", "1200")).done);
    ASSERT_TRUE(journals.save(entry("100000", "Rent", "Zen", "800")).done);
    ASSERT_TRUE(debits.save(entry("100000", "Zen", "Rent", "260")).done);
    expectBooksBalance(db());
    EXPECT_EQ(postingsOf("Contra"), QStringList({"Bank|1200|0", "Cash|0|1200"}));
    EXPECT_EQ(postingsOf("Journal"), QStringList({"Rent|800|0", "Zen|0|800"}));
    EXPECT_EQ(postingsOf("DebitNote"), QStringList({"Zen|260|0", "Rent|0|260"}));

    ASSERT_TRUE(credits.remove(QStringLiteral("100000")).done);
    ASSERT_TRUE(journals.remove(QStringLiteral("100000")).done);
    // A number without a voucher deletes nothing.
    ASSERT_TRUE(contras.remove(QStringLiteral("100005")).done);
    expectBooksBalance(db());
    EXPECT_EQ(rows("SELECT ChequeNo FROM CreditNote"), QStringList{"100001"});
    EXPECT_EQ(postingsOf("CreditNote"), QStringList({"Bank|40|0", "Zen|0|40"}));
    EXPECT_EQ(count("Journal"), 0);
    EXPECT_EQ(postingsOf("Journal"), QStringList());
    EXPECT_EQ(count("Contra"), 1);
    // Contra 100000 keeps its pair although a journal and a credit note with the same number were
    // deleted.
    EXPECT_EQ(postingsOf("Contra").size(), 2);
    // With its table empty again the journal starts over at 100000: the next number comes from the
    // stored rows, not from a counter that is kept.
    EXPECT_EQ(*journals.nextNumber(), "100000");
}

TEST_F(VoucherNotesTest, AFailedSaveOfAnyKindWritesNothing)
{
    // Only the credit side is refused, so the voucher row and the debit can already be in when the
    // error comes. RAISE(ABORT) undoes just the failing statement in SQLite and leaves the
    // transaction open, so undoing the rest is left to the store.
    exec(QStringLiteral("CREATE TRIGGER refuseCredit BEFORE INSERT ON AccountLedger"
                        " WHEN NEW.Credit > 0 BEGIN SELECT RAISE(ABORT, 'ledger locked'); END"));
    for (const Kind &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        VoucherStore vouchers = store(kind.policy());
        // The two notes get a debtor as first account; contra and journal take the cash and bank
        // accounts.
        const bool party = vouchers.policy().table.endsWith("Note");
        const ActionResult result =
            vouchers.save(entry("100000", party ? "Ram" : "Cash", party ? "Rent" : "Bank", "10"));
        EXPECT_FALSE(result.done);
        EXPECT_TRUE(result.message().startsWith("The voucher could not be saved."));
        EXPECT_TRUE(result.message().contains("ledger locked"));
        EXPECT_EQ(everything(kind.name), QStringList());
        // A transaction left open would also hold up the next kind in this loop, which uses the
        // same connection.
        EXPECT_FALSE(db().inTransaction());
    }
}
