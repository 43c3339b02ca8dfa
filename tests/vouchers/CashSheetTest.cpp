/*
 * Tests the daily cash sheet: counting the till's notes, working out the cash expected, and
 * storing, listing and deleting sheets. A CashCount holds what was typed; CashSheet::figures
 * computes from it and a base without touching the database, while takings, newestCount, add, load
 * and removeDay use the fixture's database. The expected cash starts from the newest stored sheet,
 * so adding a sheet changes the base for the next calculation. Rows for bills, payments and older
 * sheets are inserted directly, which lets a test set up a day without the rest of the program.
 */
#include "VouchersFixture.h"

#include "vouchers/CashSheet.h"

namespace {

using Counts = std::array<const char *, CashCount::kNotes>;

// The note boxes as typed.
std::array<CashCount::Figure, CashCount::kNotes> notes(const Counts &typedCounts)
{
    // Index 0 is the note of 2000, followed by 500, 200, 100, 50, 20, 10 and, at index 7, 5.
    std::array<CashCount::Figure, CashCount::kNotes> figures;
    for (int i = 0; i < CashCount::kNotes; ++i)
        figures[i] = typed(typedCounts[i]);
    return figures;
}

// Gives the tests one sheet object on the fixture's database, a valid count to vary, and helpers
// that insert the rows a day is made of.
class CashSheetTest : public VouchersFixture
{
protected:
    CashSheet sheets{db()};

    // A fixed day keeps the tests independent of the clock; removeDay is handed it as today.
    static QDate today() { return QDate(2026, 3, 5); }
    static QDate yesterday() { return today().addDays(-1); }

    // Counts of 3 of 500, 4 of 100 and 7 of 10.
    static CashCount counted(const QDate &day = today())
    {
        // Comes to 3 x 500 + 4 x 100 + 7 x 10 = 1970, the cash the stored sheets are checked
        // against. The blank boxes count as zero.
        CashCount count;
        count.date = day;
        count.notes = notes({"", "3", "", "4", "", "", "7", ""});
        count.expenses = 100;
        count.drExp = 50;
        count.remarks = QStringLiteral("Till at close");
        return count;
    }

    void bill(const QString &number, const QDate &day, double paid, const QString &into)
    {
        // The column name is quoted because TRANSACTION is a keyword in SQL.
        exec(QStringLiteral("INSERT INTO Sales (BillNo, BillDate, Payment, \"Transaction\")"
                            " VALUES (?, ?, ?, ?)"),
             {number, Dates::toStored(day), paid, into});
    }
    // Supplier is the same for each row, since takings are asked for by day.
    void payment(int number, const QDate &day, double amount)
    {
        exec(QStringLiteral("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt)"
                            " VALUES (?, ?, 'Zen', ?)"),
             {number, Dates::toStored(day), amount});
    }
    // A stored sheet of `day` with `cash` counted.
    void sheet(const QDate &day, double cash)
    {
        exec(QStringLiteral("INSERT INTO CashInHand (sDate, CashInHand) VALUES (?, ?)"),
             {Dates::toStored(day), cash});
    }
    // What the till is taken to have started with; read afresh on each call, so it follows a sheet
    // just added.
    double base() { return *sheets.newestCount(); }
};

// The base passed is 0, and the counted cash comes from the notes alone.
TEST_F(CashSheetTest, WorksOutTheNotesAndTheCountedCash)
{
    const struct
    {
        Counts notes;
        std::array<double, CashCount::kNotes> values;
        double cash;
    } cases[] = {
        {{"", "3", "", "4", "", "", "7", ""}, {0, 1500, 0, 400, 0, 0, 70, 0}, 1970},
        // A count that is no number counts nothing (and is refused on
        // adding): "12abc" was counted as 12 notes.
        {{"1", "", "", "", "", "", "", "12abc"}, {2000, 0, 0, 0, 0, 0, 0, 0}, 2000},
        {{"abc", "", "", "", "", "", "", ""}, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const auto &c : cases) {
        CashCount count;
        count.notes = notes(c.notes);
        const CashFigures figures = CashSheet::figures(count, 0);
        // Checks the value of each note separately, so two errors that cancel out in the total
        // still show.
        EXPECT_EQ(figures.noteValues, c.values);
        EXPECT_EQ(figures.cashInHand, c.cash);
    }
}

// Follows one day from its takings to a stored sheet, with the expected cash worked out at each
// stage.
TEST_F(CashSheetTest, ExpectsTheNewestCountPlusCashSalesLessPaymentsAndExpenses)
{
    bill(QStringLiteral("R1"), today(), 1500, QStringLiteral("Cash"));
    bill(QStringLiteral("R2"), today(), 1000, QStringLiteral("cash"));
    bill(QStringLiteral("R3"), today(), 700, QStringLiteral("Bank"));
    bill(QStringLiteral("R0"), yesterday(), 400, QStringLiteral("Cash"));
    payment(1, today(), 900);  // from 'Cash'
    payment(2, today(), 300);  // from 'Bank': counted all the same
    payment(3, yesterday(), 80);

    const Loaded<DayTakings> day = sheets.takings(today());
    ASSERT_TRUE(day.ok());
    // 1500 + 1000: "cash" counts as "Cash", while the bank bill and yesterday's 400 stay out.
    EXPECT_EQ(day->receipt, 2500);
    // 900 + 300; yesterday's 80 stays out.
    EXPECT_EQ(day->payment, 1200);
    // A day without bills or payments gives no figure at all, which differs from a figure of 0.
    const Loaded<DayTakings> empty = sheets.takings(QDate(2026, 3, 9));
    EXPECT_EQ(empty->receipt, std::nullopt);
    EXPECT_EQ(empty->payment, std::nullopt);

    CashCount typed = counted();
    typed.receipt = day->receipt;
    typed.payment = day->payment;
    // No stored sheet: the till starts from nothing.
    EXPECT_EQ(base(), 0);
    CashCount salesOnly;
    salesOnly.receipt = day->receipt;
    // 0 + 2500, with the figures left blank counting as nothing.
    EXPECT_EQ(CashSheet::figures(salesOnly, base()).expected, 2500);

    sheet(yesterday(), 5000);
    // 5000 + 2500 - 1200 - 100 - 50 = 6150.
    EXPECT_EQ(CashSheet::figures(typed, base()).expected, 6150);

    // Today's sheet is the newest from now on, and the base.
    ASSERT_TRUE(sheets.add(typed).done);
    EXPECT_EQ(base(), 1970);
    // The same entries on the new base: 1970 + 2500 - 1200 - 100 - 50 = 3120.
    EXPECT_EQ(CashSheet::figures(typed, base()).expected, 3120);
    // Sr is 2 because yesterday's sheet took 1. Note boxes left blank are stored as 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT Sr, sDate, Receipt, Payment, Note2000, Note500, Note200, Note100, Note50, Note20, Note10, Note5, CashInHand, Remarks, Expenses, DR_Exp, OtherExp FROM CashInHand WHERE sDate = ?"),
                   {Dates::toStored(today())}),
              QStringList{"2|2026-03-05|2500|1200|0|3|0|4|0|0|7|0|1970|Till at close|100|50|0"});
    // A cash sheet is a record of the count and posts nothing to the ledger.
    EXPECT_EQ(count(QStringLiteral("AccountLedger")), 0);
}

// The focus names the box to correct: the note's index plus 2, so "abc" at index 2 gives text1_4.
// With no notes at all it is the first box.
TEST_F(CashSheetTest, RefusesACountThatCannotBe)
{
    const struct
    {
        Counts notes;
        const char *focus;
    } cases[] = {
        {{"", "", "", "", "", "", "", ""}, "text1_2"},
        // A count that is no number is refused in its own box.
        {{"", "3", "abc", "", "", "", "", ""}, "text1_4"},
        {{"", "3", "", "", "", "", "", "1e20"}, "text1_9"},
        {{"", "3", "", "-1", "", "", "", ""}, "text1_5"},
        {{"", "3", "", "", "", "", "", "2.5"}, "text1_9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.focus);
        CashCount count = counted();
        // The rest of the count stays valid, so the refusal can come from the notes alone.
        count.notes = notes(c.notes);
        const ActionResult refused = sheets.add(count);
        EXPECT_FALSE(refused.done);
        EXPECT_EQ(refused.message(), "Please Enter Valid Bill Amount");
        EXPECT_EQ(refused.focus, c.focus);
    }
    EXPECT_EQ(count(QStringLiteral("CashInHand")), 0);
}

TEST_F(CashSheetTest, AFigureTooLargeIsRefusedBeforeAnythingIsWorkedOutFromIt)
{
    // The window shows these refusals in place of the figures ("-1e+20" was
    // shown as the expected cash); the add gives the same.
    const struct
    {
        const char *label;
        // A plain function pointer is enough, as the lambdas capture nothing. Each changes one
        // figure of a valid count.
        void (*set)(CashCount &);
        const char *message; // nullptr: the figures may be shown
        const char *focus;
    } cases[] = {
        {"expenses", [](CashCount &c) { c.expenses = 1e20; }, "Please enter a valid Expenses.",
         "text1_10"},
        {"receipt below", [](CashCount &c) { c.receipt = -1e20; },
         "Please enter a valid Receipt.", "text1_0"},
        {"other expenses", [](CashCount &c) { c.otherExp = 1000000000; },
         "Please enter a valid Other Exp.", "text1_13"},
        {"a count", [](CashCount &c) { c.notes[7] = 1e20; }, "Please Enter Valid Bill Amount",
         "text1_9"},
        {"a count below", [](CashCount &c) { c.notes[3] = -1e8; },
         "Please Enter Valid Bill Amount", "text1_5"},
        // Each count in range, the cash they come to past an amount.
        {"the cash counted", [](CashCount &c) { c.notes[0] = 9999999; },
         "Please Enter Valid Bill Amount", "text1_2"},
        {"the largest amount", [](CashCount &c) { c.drExp = 999999999.99; }, nullptr, nullptr},
        {"below 0", [](CashCount &c) { c.payment = -5; }, nullptr, nullptr},
        {"no number", [](CashCount &c) { c.expenses = typed("12abc"); }, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        CashCount count = counted();
        c.set(count);
        // The largest amount accepted is 999999999.99, while 1000000000 is refused. A count can be
        // in range itself and still fail: 9999999 notes of 2000 come to 19999998000. Negative
        // amounts within range and text that is no number pass this check.
        const std::optional<ActionResult> refused = CashSheet::outOfRange(count);
        if (!c.message) {
            EXPECT_FALSE(refused.has_value());
            // Accepted cases skip the add, so the table must still be empty at the end.
            continue;
        }
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->message(), c.message);
        EXPECT_EQ(refused->focus, c.focus);
        const ActionResult added = sheets.add(count);
        EXPECT_EQ(added.message(), c.message);
        EXPECT_EQ(added.focus, c.focus);
    }
    EXPECT_EQ(count(QStringLiteral("CashInHand")), 0);
}

// Sheets are numbered 1 to 3 as added, two of them for the same day.
TEST_F(CashSheetTest, ListsEverySheetNewestFirstAndDeletesOnlyTodaysOrLater)
{
    sheet(yesterday(), 5000);
    ASSERT_TRUE(sheets.add(counted()).done);
    CashCount later = counted();
    // One more note of 2000 raises the cash from 1970 to 3970, which tells today's two sheets
    // apart.
    later.notes[0] = 1;
    ASSERT_TRUE(sheets.add(later).done);

    const SheetListing listing = CashSheet::listing();
    EXPECT_EQ(listing.captions.size(), 17);
    EXPECT_EQ(listing.widthsTwips.size(), 17);
    QStringList dates;
    // Keeps the number, the date and the thirteenth column, the counted cash, of each row.
    for (const QString &row : rows(listing.sql))
        dates << row.section(QLatin1Char('|'), 0, 1) + "|" + row.section(QLatin1Char('|'), 12, 12);
    EXPECT_EQ(dates, QStringList({"3|05-Mar-2026|3970", "2|05-Mar-2026|1970", "1|04-Mar-2026|5000"}));

    // A stored sheet comes back as typed, the counts and the expenses.
    const Loaded<std::optional<StoredSheet>> shown = sheets.load(3);
    ASSERT_TRUE(shown.ok() && shown->has_value());
    EXPECT_EQ((*shown)->date, today());
    // Boxes left blank when typed come back as "0", since that is what was stored.
    EXPECT_EQ((*shown)->count.notes, notes({"1", "3", "0", "4", "0", "0", "7", "0"}));
    EXPECT_EQ((*shown)->count.expenses, 100);
    EXPECT_EQ((*shown)->count.remarks, "Till at close");

    // The first date is the day to delete, the second the current day; an earlier day is refused
    // and all three sheets stay.
    const ActionResult old = sheets.removeDay(yesterday(), today());
    EXPECT_FALSE(old.done);
    EXPECT_EQ(old.message(), "You can't delete Old Record!");
    EXPECT_EQ(count(QStringLiteral("CashInHand")), 3);

    // Deletes by day and not by number, so both of today's sheets go in one call.
    ASSERT_TRUE(sheets.removeDay(today(), today()).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT Sr, sDate FROM CashInHand")),
              QStringList{"1|2026-03-04"});
    EXPECT_EQ(count(QStringLiteral("AccountLedger")), 0);
}

// A trigger stands in for a database that refuses the insert. The message must carry both the
// plain sentence and the database's own reason.
TEST_F(CashSheetTest, AFailedAddWritesNothing)
{
    exec(QStringLiteral("CREATE TRIGGER refuseSheet BEFORE INSERT ON CashInHand"
                        " BEGIN SELECT RAISE(ABORT, 'till locked'); END"));
    const ActionResult result = sheets.add(counted());
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.message().startsWith("The cash sheet could not be saved."));
    EXPECT_TRUE(result.message().contains("till locked"));
    EXPECT_EQ(count(QStringLiteral("CashInHand")), 0);
}

} // namespace
