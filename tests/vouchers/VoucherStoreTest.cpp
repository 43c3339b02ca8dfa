/*
 * Exercises VoucherStore without a window, against the fixture's database: payment vouchers are
 * saved, loaded, replaced, listed and removed, and the rows of Payment and AccountLedger are
 * compared afterwards. Each test gets its store from store(), and most start from the entry of
 * zenFromCash() and change the fields that matter to the case. The questions about a negative
 * balance and about overwriting are separate calls that only return a text, so save() goes ahead
 * here whether or not one would be asked. Tables filled or blocked by a test are the ones the
 * store itself works on, since both use db().
 */
#include "VouchersFixture.h"

#include "support/LockedAtBegin.h"
#include "vouchers/VoucherStore.h"

namespace {

class VoucherStoreTest : public VouchersFixture
{
protected:
    // The mode decides how the balance question counts money taken in: from the ledger's debits
    // for "WHOLESALE", from the cash bills in Sales for "RETAIL".
    VoucherStore store(const QString &mode = QStringLiteral("WHOLESALE"))
    {
        return VoucherStore(db(), VoucherPolicy::payment(), mode);
    }

    // The second amount is derived from the first, because a save refuses an entry whose two
    // amounts differ. A test that passes another amount therefore still gets an entry that can be
    // saved.
    static VoucherEntry zenFromCash(const QString &amount = QStringLiteral("1500"))
    {
        return {QStringLiteral("100000"), march5(), QStringLiteral("Zen"), typed(amount),
                QStringLiteral("Cash"), copied(amount), QStringLiteral("March bill")};
    }

    // Everything a save or a delete may touch.
    QStringList everything() { return storedPayments() + postings(); }
};

} // namespace

// An empty table proposes 100000. After that it is the highest stored number plus one, whatever
// the order of insertion: 100004 goes in before 100000 and the proposal is 100005, with 100001 to
// 100003 left unused.
TEST_F(VoucherStoreTest, ProposesTheNumberAfterTheHighest)
{
    EXPECT_EQ(*store().nextNumber(), "100000");
    exec(QStringLiteral("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt)"
                        " VALUES (100004, '2026-03-01', 'Zen', 1), (100000, '2026-03-01', 'Zen', 1)"));
    EXPECT_EQ(*store().nextNumber(), "100005");
}

// A payment is one Payment row and two postings under the same number, the party debited and the
// paying account credited. The test follows one voucher through save, load, replacement and
// removal, and the debits must equal the credits after each change.
TEST_F(VoucherStoreTest, PaymentPostsThePartyAndThePayingAccount)
{
    VoucherStore payments = store();
    // Nothing is posted yet, so 'Cash' stands at 0 and 0 - 1500 gives the -1500 in the text. The
    // comparison is exact, blanks and line break included.
    EXPECT_EQ(*payments.balanceQuestion(zenFromCash()),
              " Cash Balabce is Going Negative ( Rs. -1500 ) \n Would You Like to Continue?  ");
    ActionResult saved = payments.save(zenFromCash());
    ASSERT_TRUE(saved.done) << saved.message().toStdString();
    EXPECT_TRUE(saved.messages.isEmpty());
    // The store only names the control that should get the focus; moving there is left to the
    // window.
    EXPECT_EQ(saved.focus, "DTPDate");
    EXPECT_EQ(storedPayments(), QStringList{"100000|2026-03-05|Zen|1500|March bill"});
    // Each posting also carries the group of its account as set up in the fixture. postings()
    // sorts by falling debit within a number, so the party's line comes before the credited
    // account's.
    EXPECT_EQ(postings(),
              QStringList({"2026-03-05|Payment|Payment|100000|Sundry Creditors|Zen|1500|0",
                           "2026-03-05|Payment|Payment|100000|Cash-in-hand|Cash|0|1500"}));
    expectBooksBalance(db());

    // Loaded and paid from the bank instead: the whole document is replaced.
    const auto loaded = payments.load(100000);
    // The result has two layers: ok() must hold before the optional inside is looked at, and
    // has_value() before it is dereferenced below.
    ASSERT_TRUE(loaded.ok() && loaded->has_value());
    const StoredVoucher &v = **loaded;
    EXPECT_EQ(v.firstAccount, "Zen");
    EXPECT_EQ(v.secondAccount, "Cash");
    EXPECT_EQ(v.amount, 1500);
    EXPECT_EQ(v.secondAmount, 1500);
    EXPECT_EQ(v.narration, "March bill");
    EXPECT_EQ(v.date, march5());
    VoucherEntry fromBank = zenFromCash();
    fromBank.secondAccount = QStringLiteral("Bank");
    // An empty text means there is nothing to ask. The entry's number is the one just loaded, so
    // replacing it is expected; with 0 as the loaded number the same entry would raise the
    // question.
    EXPECT_EQ(*payments.overwriteQuestion(fromBank, v.number), "");
    ASSERT_TRUE(payments.save(fromBank).done);
    EXPECT_EQ(count("Payment"), 1);
    // The old credit to 'Cash' has to disappear with the update. Were it left beside the new one,
    // 1500 would have been paid out of both accounts for a single voucher.
    EXPECT_EQ(postings(),
              QStringList({"2026-03-05|Payment|Payment|100000|Sundry Creditors|Zen|1500|0",
                           "2026-03-05|Payment|Payment|100000|Bank Accounts|Bank|0|1500"}));
    expectBooksBalance(db());

    // The row and both postings have to go together, or the ledger would keep a payment that no
    // voucher explains.
    ASSERT_TRUE(payments.remove(QStringLiteral("100000")).done);
    EXPECT_EQ(everything(), QStringList());
    expectBooksBalance(db());
}

TEST_F(VoucherStoreTest, RefusesWhatCannotBePosted)
{
    // Used only by the save after the loop; the refused cases name other accounts.
    account(QStringLiteral("O'Neil & Sons"), QStringLiteral("Sundry Creditors"));
    const struct
    {
        // `copy` is separate from `amount` so that a case can make them disagree, as 500 against
        // 400 does. The typed amount must be a number as a whole: "100 Rs" is refused although its
        // leading number, 100, equals the copy.
        const char *number, *first, *amount, *second, *copy;
        const char *message, *focus;
    } cases[] = {
        {"", "Zen", "100", "Cash", "100", "Please enter Voucher no.", "TxtRecieptNo"},
        {"   ", "Zen", "100", "Cash", "100", "Please enter Voucher no.", "TxtRecieptNo"},
        {"abc", "Zen", "100", "Cash", "100", "Please enter Voucher no.", "TxtRecieptNo"},
        {"0", "Zen", "100", "Cash", "100", "Please enter Voucher no.", "TxtRecieptNo"},
        {"-5", "Zen", "100", "Cash", "100", "Please enter Voucher no.", "TxtRecieptNo"},
        {"12.5", "Zen", "100", "Cash", "100", "Please enter Voucher no.", "TxtRecieptNo"},
        {"7", " ", "100", "Cash", "100", "Please Select Account from the list...", "CmbCustomer"},
        {"7", "Zen", "abc", "Cash", "0", "Please Enter Amount...", "TxtAmount"},
        {"7", "Zen", "0", "Cash", "0", "Please Enter Amount...", "TxtAmount"},
        {"7", "Zen", "-20", "Cash", "-20", "Please Enter Amount...", "TxtAmount"},
        {"7", "Zen", "1e20", "Cash", "1e20", "Please Enter Amount...", "TxtAmount"},
        {"7", "Zen", "1000000000", "Cash", "1000000000", "Please Enter Amount...", "TxtAmount"},
        {"7", "Zen", "100 Rs", "Cash", "100", "Please Enter Amount...", "TxtAmount"},
        {"7", "Zen", "100", "", "100", "Please Select Account from the list...", "CmbCustomerCr"},
        {"7", "Zen", "500", "Cash", "400", "Please Check Amount...", "CmbCustomerCr"},
        {"7", "Nobody", "100", "Cash", "100", "Please Select Account from the list...",
         "CmbCustomer"},
        {"7", "Zen", "100", "Nobody", "100", "Please Select Account from the list...",
         "CmbCustomerCr"},
        {"7", "Zen", "100", "zen ", "100", "Please Select different Accounts for Debit and Credit...",
         "CmbCustomerCr"},
    };
    VoucherStore payments = store();
    for (const auto &c : cases) {
        // Many cases share number and message, so the trace names the fields that tell them apart.
        SCOPED_TRACE(std::string(c.number) + "/" + c.first + "/" + c.amount + "/" + c.second);
        const ActionResult result = payments.save(
            {c.number, march5(), c.first, typed(c.amount), c.second, copied(c.copy), QStringLiteral("n")});
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(result.focus, c.focus);
        // Nothing has been saved before the loop, so a row found here could only come from an
        // entry that was refused.
        EXPECT_EQ(everything(), QStringList());
    }

    // A name with an apostrophe and a number with letters after it are taken
    // as they stand: the number's leading figures for the row and the
    // postings alike.
    ASSERT_TRUE(payments.save({"12abc", march5(), "O'Neil & Sons", typed("250.5"), "Cash", copied("250.5"), ""}).done);
    EXPECT_EQ(storedPayments(), QStringList{"12|2026-03-05|O'Neil & Sons|250.5|"});
    // DISTINCT folds both postings into one line; a posting filed under "12abc" would show up as a
    // second one. Letters after the figures are dropped, whereas "12.5" in the table above is
    // refused.
    EXPECT_EQ(rows("SELECT DISTINCT BillNo FROM AccountLedger"), QStringList{"12"});
    expectBooksBalance(db());

    // Delete without a number deletes nothing.
    for (const char *typed : {"", "abc", "0"}) {
        // Inside this loop `typed` is the text of the case and hides the helper function of that
        // name. Voucher 12 is still stored, so the counts below would fall if one of these texts
        // were taken for a number that matches.
        const ActionResult removed = payments.remove(typed);
        EXPECT_FALSE(removed.done);
        EXPECT_EQ(removed.message(), "Please enter Voucher no.");
    }
    EXPECT_EQ(count("Payment"), 1);
    EXPECT_EQ(count("AccountLedger"), 2);
}

// The question looks at the balance left after the payment. Wholesale: 1200 - 1000 - 500 = -300,
// so it asks. Retail puts the cash bills in place of the ledger's debits: 700 + 500 - 1000 - 500 =
// -300. Paying 200 out of 200 leaves exactly 0 and asks nothing.
TEST_F(VoucherStoreTest, AsksWhenThePayingAccountGoesBelowNothing)
{
    // 'Cash' was debited 1200 and credited 1000 by earlier documents; a
    // retail company took 1200 into it on cash bills instead.
    exec(QStringLiteral("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType,"
                        " AccName, Debit, Credit) VALUES"
                        " ('2026-03-01', 'Receipt', 'Receipt', '1', 'Cash-in-hand', 'Cash', 1200, 0),"
                        " ('2026-03-02', 'Payment', 'Payment', '2', 'Cash-in-hand', 'Cash', 0, 1000)"));
    const QString question =
        " Cash Balabce is Going Negative ( Rs. -300 ) \n Would You Like to Continue?  ";
    const struct
    {
        const char *mode, *amount;
        QString asked;
        bool retailBills;
    } cases[] = {
        {"WHOLESALE", "500", question, false},
        {"WHOLESALE", "100", "", false},
        {"WHOLESALE", "200", "", false},
        {"RETAIL", "500", question, true},
        {"RETAIL", "100", "", true},
        // Without cash bills a retail company has taken nothing in.
        {"RETAIL", "100", " Cash Balabce is Going Negative ( Rs. -1100 ) \n"
                          " Would You Like to Continue?  ", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.amount);
        // Bills from the case before would be added to this one's, and the last case needs the
        // table empty.
        exec(QStringLiteral("DELETE FROM Sales"));
        // The 900 paid by 'Bank' must not count as cash: with it the first retail case would end
        // at 600 and ask nothing.
        if (c.retailBills)
            exec(QStringLiteral("INSERT INTO Sales (BillNo, Payment, \"Transaction\") VALUES"
                                " ('R1', 700, 'Cash'), ('R2', 500, 'Cash'), ('R3', 900, 'Bank')"));
        // In the last case no bill exists and the ledger's debit of 1200 is not counted for a
        // retail company, which leaves 0 - 1000 - 100 = -1100.
        const Loaded<QString> asked = store(c.mode).balanceQuestion(zenFromCash(c.amount));
        ASSERT_TRUE(asked.ok());
        EXPECT_EQ(*asked, c.asked);
    }
}

// The question comes when the entry's number is stored and is not the number of the voucher
// loaded.
TEST_F(VoucherStoreTest, AsksBeforeReplacingAnotherStoredVoucher)
{
    VoucherStore payments = store();
    ASSERT_TRUE(payments.save(zenFromCash()).done);
    VoucherEntry other = zenFromCash();
    other.number = QStringLiteral("100001");
    ASSERT_TRUE(payments.save(other).done);
    const QString question =
        "A Cheque already exist with this Cheque no. Want to update that one";
    const struct
    {
        const char *number;
        // 0 stands for no voucher loaded. It cannot clash with a stored one, since a save refuses
        // 0 as a number.
        int loaded;
        QString asked;
    } cases[] = {
        {"100000", 0, question},  // a new voucher on a stored number
        {"100000", 100000, ""},                         // the loaded voucher itself
        {"100001", 100000, question}, // another stored one, typed over
        {"100002", 100000, ""},                         // a free number
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        VoucherEntry entry = zenFromCash();
        entry.number = c.number;
        EXPECT_EQ(*payments.overwriteQuestion(entry, c.loaded), c.asked);
    }
}

TEST_F(VoucherStoreTest, AFailedSaveLeavesEveryTableAsItWas)
{
    VoucherStore payments = store();
    ASSERT_TRUE(payments.save(zenFromCash()).done);
    const QStringList before = everything();

    // The second posting (the credit) is refused: the voucher row and the
    // first posting written before it go too.
    exec(QStringLiteral("CREATE TRIGGER refuseCredit BEFORE INSERT ON AccountLedger"
                        " WHEN NEW.Credit > 0 BEGIN SELECT RAISE(ABORT, 'ledger locked'); END"));
    // Both the amount and the paying account differ from the stored voucher, so a part of the
    // update left behind would be seen in everything(): 900 for 1500, or 'Bank' for 'Cash'.
    VoucherEntry changed = zenFromCash(QStringLiteral("900"));
    changed.secondAccount = QStringLiteral("Bank");
    ActionResult result = payments.save(changed);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.kind, MessageKind::Critical);
    EXPECT_TRUE(result.message().startsWith("The voucher could not be saved."));
    EXPECT_TRUE(result.message().contains("ledger locked"));
    EXPECT_EQ(everything(), before);
    // The failed save must end its own transaction, because a BEGIN inside an open one is an error
    // and the next save on this connection would fail.
    EXPECT_FALSE(db().inTransaction());
    expectBooksBalance(db());
    // Without this the next save could fail on the trigger instead of the lock.
    exec(QStringLiteral("DROP TRIGGER refuseCredit"));

    // Another program holds the file when the save begins: nothing is
    // written, and the user is told.
    {
        // The braces end the life of `locked` before the tables are read back.
        LockedAtBegin locked(m_database, db());
        result = payments.save(changed);
    }
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.message().contains("locked"));
    EXPECT_EQ(everything(), before);
    {
        LockedAtBegin locked(m_database, db());
        result = payments.remove(QStringLiteral("100000"));
    }
    EXPECT_FALSE(result.done);
    EXPECT_EQ(everything(), before);
}

TEST_F(VoucherStoreTest, ListsADayAndAnAccount)
{
    account(QStringLiteral("Ved"), QStringLiteral("Supplier"));
    VoucherStore payments = store();
    const struct
    {
        const char *number, *party, *amount;
        QDate date;
    } stored[] = {
        {"100000", "Zen", "1500", march5()},
        {"100001", "Ved", "200", march5()},
        {"100002", "Zen", "300", QDate(2026, 4, 1)},
    };
    for (const auto &s : stored)
        ASSERT_TRUE(payments.save({s.number, s.date, s.party, typed(s.amount), "Cash", copied(s.amount), "n"}).done);

    // Drops the first column of each row. The captions below are still counted with it: 1 is the
    // number, 2 the party or the date.
    auto listed = [this](const VoucherListing &listing) {
        QStringList found;
        for (const QString &row : rows(listing.sql, listing.values))
            found << row.section(QLatin1Char('|'), 1);
        return found;
    };
    EXPECT_EQ(listed(payments.dayListing(march5())),
              QStringList({"100000|Zen|1500|n", "100001|Ved|200|n"}));
    // The name matches in spite of the leading blank and the small letter. The later voucher comes
    // first here, while the day's list above runs by rising number.
    EXPECT_EQ(listed(payments.accountListing(QStringLiteral(" zen"))),
              QStringList({"100002|01-Apr-2026|300|n", "100000|05-Mar-2026|1500|n"}));
    EXPECT_EQ(payments.dayListing(march5()).captions.value(2), "Account Name");
    EXPECT_EQ(payments.accountListing("Zen").captions.value(2), "Date");
}
