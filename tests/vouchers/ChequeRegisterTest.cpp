/*
 * Tests the register of cheques from numbering and saving to listing and printing. A caller asks
 * overwriteQuestion first and then calls save, which replaces a cheque of the same number without
 * asking. Results of reading come wrapped in Loaded, and a looked-up cheque is optional inside it,
 * so a failed read and an absent cheque are told apart. Saving and deleting touch PaymentMade and
 * leave the ledger empty, which sets these cheques apart from posted payments.
 */
#include "VouchersFixture.h"

#include "core/AmountInWords.h"
#include "vouchers/ChequePrint.h"
#include "vouchers/ChequeRegister.h"

namespace {

// Adds to the fixture one register on its database, an entry that is valid unless a test changes
// it, and a view of the stored rows.
class ChequeRegisterTest : public VouchersFixture
{
protected:
    ChequeRegister cheques{db()};

    // The amount is passed as text and goes through typed(), so a case can hold what a user might
    // enter, such as "100 Rs".
    static ChequeEntry entry(const QString &number, const QString &supplier = QStringLiteral("Zen"),
                             const QString &amount = QStringLiteral("1500"),
                             const QDate &date = march5())
    {
        return {number, date, supplier, typed(amount), QStringLiteral("March bill")};
    }

    // Ordered by number, so the result does not depend on the order of saving.
    QStringList stored() { return rows(QStringLiteral("SELECT ChequeNo, PayDate, Supplier, PayAmt, Description FROM PaymentMade ORDER BY ChequeNo")); }
};

const QString kOverwrite =
    QStringLiteral("A Cheque already exist with this Cheque no. Want to update that one");

// Takes one cheque through its whole life, checking the stored rows after each change.
TEST_F(ChequeRegisterTest, NumbersSavesReplacesAndDeletesWithoutPosting)
{
    // An empty register starts at 100000; after that the next number follows the stored one.
    EXPECT_EQ(*cheques.nextNumber(), "100000");
    // An empty text means there is nothing to ask and the save can go ahead.
    EXPECT_EQ(*cheques.overwriteQuestion(entry("100000")), "");
    ASSERT_TRUE(cheques.save(entry("100000")).done);
    EXPECT_EQ(*cheques.nextNumber(), "100001");
    EXPECT_EQ(stored(), QStringList{"100000|2026-03-05|Zen|1500|March bill"});

    // The number is stored: the question comes every time, also for the
    // cheque just loaded; the save leaves one row of the number.
    EXPECT_EQ(*cheques.overwriteQuestion(entry("100000")), kOverwrite);
    const Loaded<std::optional<StoredCheque>> loaded = cheques.load(100000);
    // ok() is tested before the optional is looked into, as there is no cheque to look at when the
    // read fails.
    ASSERT_TRUE(loaded.ok() && loaded->has_value());
    EXPECT_EQ((*loaded)->supplier, "Zen");
    EXPECT_EQ((*loaded)->date, march5());
    ChequeEntry again = entry("100000", "Zen", "1750");
    EXPECT_EQ(*cheques.overwriteQuestion(again), kOverwrite);
    // Save carries out the replacement whatever was answered; asking is left to the caller. The
    // amount changes from 1500 to 1750 in a single row.
    ASSERT_TRUE(cheques.save(again).done);
    EXPECT_EQ(stored(), QStringList{"100000|2026-03-05|Zen|1750|March bill"});

    // Typed as they come: the number's leading figures, a supplier outside
    // the list trimmed, an apostrophe kept.
    ASSERT_TRUE(cheques.save(entry(" 12abc", "  O'Neil & Sons ", "12")).done);
    // 12 comes before 100000, so the numbers are ordered as numbers; as text "100000" would be
    // first.
    EXPECT_EQ(stored().first(), "12|2026-03-05|O'Neil & Sons|12|March bill");

    ASSERT_TRUE(cheques.remove(QStringLiteral("12")).done);
    EXPECT_EQ(stored(), QStringList{"100000|2026-03-05|Zen|1750|March bill"});
    // A deleted box holds no number: nothing is deleted or saved.
    EXPECT_EQ(cheques.remove(QString()).message(), "Please enter Cheque no.");
    EXPECT_EQ(cheques.save(entry(QString())).message(), "Please enter Cheque no.");
    EXPECT_EQ(count(QStringLiteral("PaymentMade")), 1);
    EXPECT_EQ(count(QStringLiteral("AccountLedger")), 0);
    // Run at the end, after saves, a replacement and a deletion.
    expectBooksBalance(db());
}

// Each case has one bad field and valid others, so the message and focus can be traced to it. Text
// after the figures is refused in the amount, "100 Rs", though the number box takes the leading
// figures of " 12abc".
TEST_F(ChequeRegisterTest, RefusesWhatCannotBeSaved)
{
    const struct
    {
        const char *number, *supplier, *amount, *message, *focus;
    } cases[] = {
        {"", "Zen", "100", "Please enter Cheque no.", "TxtRecieptNo"},
        {"   ", "Zen", "100", "Please enter Cheque no.", "TxtRecieptNo"},
        {"abc", "Zen", "100", "Please enter Cheque no.", "TxtRecieptNo"},
        {"0", "Zen", "100", "Please enter Cheque no.", "TxtRecieptNo"},
        {"-4", "Zen", "100", "Please enter Cheque no.", "TxtRecieptNo"},
        {"7", "  ", "100", "Please Select Customer from the list...", "CmbCustomer"},
        {"7", "Zen", "", "Please Enter Amount...", "TxtAmount"},
        {"7", "Zen", "abc", "Please Enter Amount...", "TxtAmount"},
        {"7", "Zen", "0", "Please Enter Amount...", "TxtAmount"},
        {"7", "Zen", "-50", "Please Enter Amount...", "TxtAmount"},
        {"7", "Zen", "1e20", "Please Enter Amount...", "TxtAmount"},
        {"7", "Zen", "100 Rs", "Please Enter Amount...", "TxtAmount"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.number) + "/" + c.supplier + "/" + c.amount);
        const ActionResult result = cheques.save(entry(c.number, c.supplier, c.amount));
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(result.focus, c.focus);
    }
    // One check after the loop covers all the cases, as a single row saved by any of them would
    // show.
    EXPECT_EQ(count(QStringLiteral("PaymentMade")), 0);
}

// Replacing a cheque is a delete and an insert in one transaction, so a refused insert must not
// cost the old row.
TEST_F(ChequeRegisterTest, AFailedSaveLeavesTheCheque)
{
    ASSERT_TRUE(cheques.save(entry("100000")).done);
    // The insert after the delete is refused: the delete goes back too.
    exec(QStringLiteral("CREATE TRIGGER refuseCheque BEFORE INSERT ON PaymentMade"
                        " BEGIN SELECT RAISE(ABORT, 'register locked'); END"));
    const ActionResult result = cheques.save(entry("100000", "Zen", "900"));
    EXPECT_FALSE(result.done);
    // A refusal by the database is reported as critical, with the database's reason in the
    // message.
    EXPECT_EQ(result.kind, MessageKind::Critical);
    EXPECT_TRUE(result.message().startsWith("The cheque could not be saved."));
    EXPECT_TRUE(result.message().contains("register locked"));
    // Still the old amount of 1500, not the 900 of the failed save.
    EXPECT_EQ(stored(), QStringList{"100000|2026-03-05|Zen|1500|March bill"});
    // A transaction left open here would take in whatever is written next.
    EXPECT_FALSE(db().inTransaction());
}

// The numbers are saved as 300, 100, 200, 400, so an order by number or by date would differ from
// the one expected.
TEST_F(ChequeRegisterTest, ListsADayOrASupplierInTheOrderWritten)
{
    const QDate april1(2026, 4, 1);
    ASSERT_TRUE(cheques.save(entry("300", "Zen", "1500")).done);
    ASSERT_TRUE(cheques.save(entry("100", "Ved", "200")).done);
    ASSERT_TRUE(cheques.save(entry("200", "Zen", "300", april1)).done);
    // Built in full because entry() has a fixed description; the apostrophe must come through
    // storing and listing unharmed.
    ASSERT_TRUE(cheques.save({"400", march5(), "Zen", 50, "it's paid"}).done);

    const struct
    {
        const char *criterion, *supplier;
        QDate day;
        // The column the choice makes the same for each row is left out: the date in a day's list,
        // the supplier in a supplier's list.
        QStringList captions, listed;
    } cases[] = {
        {"Date Wise", "Ved", march5(),
         {"Cheque No", "Supplier", "Amount", "Remarks"},
         {"300|Zen|1500|March bill", "100|Ved|200|March bill", "400|Zen|50|it's paid"}},
        {"Supplier Wise", " zen ", march5(),
         {"Cheque No", "Date", "Amount", "Remarks"},
         {"300|05-Mar-2026|1500|March bill", "200|01-Apr-2026|300|March bill",
          "400|05-Mar-2026|50|it's paid"}},
        // No criterion chosen lists the supplier's cheques too.
        {"", "Ved", april1, {"Cheque No", "Date", "Amount", "Remarks"},
         {"100|05-Mar-2026|200|March bill"}},
        {"Date Wise", "Zen", QDate(2026, 3, 6), {"Cheque No", "Supplier", "Amount", "Remarks"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.criterion) + "/" + c.supplier);
        // Both the supplier and the day are passed, but one is ignored: "Date Wise" with "Ved"
        // lists Zen's cheques too, and " zen " finds Zen on both days. Blanks around the name and
        // its case do not matter.
        const ChequeListing listing = ChequeRegister::listing(c.criterion, c.supplier, c.day);
        EXPECT_EQ(listing.captions, c.captions);
        // The listing is SQL with its values apart, so they are bound when the rows are read.
        EXPECT_EQ(rows(listing.sql, listing.values), c.listed);
    }
}

// The names are inserted out of order, so the sorted result cannot come from the order of
// insertion.
TEST_F(ChequeRegisterTest, OffersTheSuppliersByName)
{
    exec(QStringLiteral("INSERT INTO SupplierInfo (sname) VALUES ('zed'), ('Abe'), ('Mid')"));
    EXPECT_EQ(*cheques.suppliers(), QStringList({"Abe", "Mid", "zed"}));
}

// Joins the register to the printing: what is stored from typed text must reach the leaf
// unchanged.
TEST_F(ChequeRegisterTest, ALoadedChequePrintsItsDateSupplierAndAmount)
{
    ASSERT_TRUE(cheques.save(entry("100000", "Zen", "1500", march5())).done);
    const Loaded<std::optional<StoredCheque>> loaded = cheques.load(100000);
    ASSERT_TRUE(loaded.ok() && loaded->has_value());
    // The first star opens Loaded, the second the optional. The reference points into `loaded`,
    // which must outlive it.
    const StoredCheque &c = **loaded;
    // Date, payee, amount, in the order ChequePrint expects; the description stays in the register
    // and is not printed.
    const Print::Report cheque =
        ChequePrint::report({c.date, c.supplier, c.amount});
    EXPECT_EQ(printedLines(cheque),
              QStringList({"05/03/2026", "Zen", AmountInWords(1500).simplified(), "1500"}));
}

} // namespace
