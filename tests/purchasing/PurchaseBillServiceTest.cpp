/*
 * Follows the entry of a purchase bill: its number, the supplier's figures, the search for an
 * item, the pick, and the sums of the line and of the whole bill. Tests that need stored data
 * insert rows by SQL and then ask the service. The line and the totals are also reckoned on their
 * own, with the tax rate passed in; the service looks that rate up by its description first. Line
 * money is rounded to two places and the net payable to a whole rupee, so many of the figures are
 * chosen to fall on a half.
 */
#include "core/Dates.h"
#include "core/NumberRanges.h"
#include "purchasing/PurchaseBillService.h"
#include "vouchers/PartyStatement.h"

#include "support/DatabaseFixture.h"
#include "support/TypedFigures.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Passed to the search and to pick in place of the clock, so expiries counted in days and the
// default expiry come out the same on whatever day the tests run.
const QDate kToday(2026, 12, 12);

class PurchaseBillServiceTest : public DatabaseFixture, public ::testing::Test
{
protected:
    // Each call makes a new service over the same database, so nothing carries over between calls
    // except through the tables or the line passed in.
    PurchaseBillService service() { return PurchaseBillService(db()); }

    // The Rate of 90 differs from the purchase rates used in the tests, so a search reading the
    // wrong column would show it. A purchase rate left out is stored as 0 and not as NULL.
    void item(const QString &category, const QString &code, const QString &description,
              double purchaseRate = 0)
    {
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit, Quantity, Rate,"
             " PurchaseRate, Tax, Rack) VALUES (?, ?, ?, 'STRIP', 40, 90, ?, 'GST 12', 'R1')",
             {category, code, description, purchaseRate});
    }
    // Writes the bill line alone, without a PurchaseMaster row; the grid and the searches below
    // work without one. The quantity is fixed at 10, so the total is ten times the rate.
    void line(qint64 pid, const QString &category, const QString &code, const QString &batch,
              int expiresInDays, double rate = 50)
    {
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Rate, Unit, MRP,"
             " ExpDate, BatchNo, Total) VALUES (?, ?, ?, 10, ?, 'STRIP', 80, ?, ?, ?)",
             {pid, category, code, rate, Dates::toStored(kToday.addDays(expiresInDays)), batch,
              rate * 10});
    }
    // The listed rows as "code batch expiry".
    QStringList listed(const QString &typed, bool showAll)
    {
        // search gives the SQL and its values, and the statement runs only here, so a mistake in
        // the SQL shows at found.ok().
        const PurchaseBillService::Query query = PurchaseBillService::search(typed, showAll, kToday);
        const Rows found = db().select(query.sql, query.values);
        EXPECT_TRUE(found.ok()) << found.error().toStdString();
        QStringList result;
        for (int r = 0; r < found.size(); ++r) {
            const Row row = found.at(r);
            // The purchase rate follows as a fourth figure. An item that was never bought has
            // neither batch nor expiry, which leaves three blanks in a row, as in "G1   7.5";
            // where the rate is empty too, trimming leaves just "G1".
            result << QStringLiteral("%1 %2 %3 %4")
                          .arg(row.text(PurchaseBillService::ItemCode),
                               row.text(PurchaseBillService::BatchNo),
                               row.text(PurchaseBillService::Expiry),
                               row.text(PurchaseBillService::PurchaseRate))
                          .trimmed();
        }
        return result;
    }
    // The expiry as the short list returns it; the full list writes month and year instead.
    QString on(int days) { return Dates::toStored(kToday.addDays(days)); }
};

// --- New Purchase ----------------------------------------------------------

struct NumberingCase
{
    const char *mode;
    const char *prefix;
    int start;
    bool purchases; // ids 101, 102, 103 and 105 stored
    bool manual;
    // The number as it is shown, prefix included. A blank prefix stays in it as a leading space.
    const char *pid;
};

class PurchaseNumbering : public DatabaseFixture, public ::testing::TestWithParam<NumberingCase>
{
};

// Four purchases from a start of 100 make 105 the first candidate; 105 is
// held, so the id steps on. A prefix that is not a number is left out.
TEST_P(PurchaseNumbering, NumbersPastTheIdsInUse)
{
    const NumberingCase &c = GetParam();
    exec("UPDATE settings SET PurchaseNoMode = ?, PurchasePrefix = ?, PurchaseNoStart = ?",
         {QString::fromLatin1(c.mode), QString::fromLatin1(c.prefix), c.start});
    if (c.purchases)
        for (int id : {101, 102, 103, 105})
            exec("INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location)"
                 " VALUES (?, '2026-12-01', 'Medi Distributors', '', 'MAIN')",
                 {id});
    const Loaded<PurchaseBillService::NewPurchase> next = PurchaseBillService(db()).newPurchase();
    ASSERT_TRUE(next.ok()) << next.message().toStdString();
    EXPECT_EQ(next->manual, c.manual);
    EXPECT_EQ(next->pid.toStdString(), c.pid);
    if (!c.manual) {
        // The offered text is turned back into an id, prefix and all, and no stored purchase may
        // hold that id.
        PurchaseHeader header;
        header.pid = next->pid;
        EXPECT_EQ(count("PurchaseMaster WHERE PID = " + QString::number(header.purchaseId())), 0);
    }
}

// With prefix 7 the whole number 7105 is what counts, and that is free, so it does not step on. P
// is left out, and the bare 105 is held, which gives 106. Without purchases and with a start of 0
// the first number is 1. Manual mode offers an empty number.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseNumbering,
    ::testing::Values(NumberingCase{"AUTO", " ", 100, true, false, " 106"},
                      NumberingCase{"AUTO", "7", 100, true, false, "7105"},
                      NumberingCase{"AUTO", "P", 100, true, false, "106"},
                      NumberingCase{"AUTO", "P/", 100, true, false, "106"},
                      NumberingCase{"MANUAL", " ", 100, true, true, ""},
                      NumberingCase{"AUTO", " ", 0, false, false, " 1"}));

TEST(PurchaseHeaderId, ReadsTheNumberBehindABlankPrefix)
{
    // An empty text reads as 0 and not as an error.
    const std::pair<const char *, qint64> cases[] = {{" 106", 106}, {"7105", 7105}, {"", 0}};
    for (const auto &[text, id] : cases) {
        PurchaseHeader header;
        header.pid = QString::fromLatin1(text);
        EXPECT_EQ(header.purchaseId(), id) << text;
    }
}

// --- The supplier ------------------------------------------------------------

TEST_F(PurchaseBillServiceTest, APickedSupplierShowsHisBalanceAndDiscount)
{
    // The discount is read from MaximumDays, whatever that name suggests: 4 there comes back as a
    // discount of 4, and NULL as no discount.
    exec("INSERT INTO LedgerGroup (Name, GroupName, MaximumDays)"
         " VALUES ('Medi Distributors', 'Sundry Creditors', 4), ('Cash Buyer', 'Supplier', NULL)");
    exec("INSERT INTO Purchase (PID, PDate, SName, NetAmount, InvNo)"
         " VALUES (7, '2026-12-01', 'Medi Distributors', 950, 'M-1')");
    exec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt)"
         " VALUES (100001, '2026-12-02', 'Medi Distributors', 300)");

    const auto medi = service().chooseSupplier(QStringLiteral(" Medi Distributors "));
    ASSERT_TRUE(medi.ok()) << medi.message().toStdString();
    // 950 bought less 300 paid. The name was passed with blanks around it and still matches.
    EXPECT_EQ(medi->balance, 650);
    EXPECT_EQ(medi->discount, 4);

    // No movements and no discount: no figure for either.
    const auto cash = service().chooseSupplier(QStringLiteral("Cash Buyer"));
    ASSERT_TRUE(cash.ok());
    EXPECT_EQ(cash->balance, std::nullopt);
    EXPECT_EQ(cash->discount, std::nullopt);

    // An apostrophe in a name is a name like any other.
    const auto odd = service().chooseSupplier(QStringLiteral("D'Souza & Sons"));
    ASSERT_TRUE(odd.ok()) << odd.message().toStdString();
    // This name has no ledger row at all. That is no error; there are just no figures to show.
    EXPECT_EQ(odd->balance, std::nullopt);
}

// The balance is what the shop owes him as his statement closes: his
// opening (a credit of 100 in his account), his purchases less payments,
// less what he bought from the shop, with his receipt, the goods he gave
// back and a journal crediting him; a supplier whose documents a reset
// carried into his opening shows that opening.
TEST_F(PurchaseBillServiceTest, ThePickedSuppliersBalanceIsWhereHisStatementCloses)
{
    // A negative OpeningBal is a credit, money the shop owes, so -100 adds 100 to Kay's balance.
    // Zen has nothing but his opening.
    exec("INSERT INTO LedgerGroup (Name, GroupName, OpeningBal) VALUES"
         " ('Kay', 'Sundry Creditors', -100), ('Zen', 'Sundry Creditors', -250),"
         " ('Cash', 'Cash-in-hand', 0)");
    exec("INSERT INTO Purchase (PID, PDate, SName, NetAmount, InvNo)"
         " VALUES (7, '2026-12-01', 'Kay', 950, 'K-1')");
    exec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt)"
         " VALUES (100001, '2026-12-02', 'Kay', 300)");
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, Party, NetAmount)"
         " VALUES (4, 'T/4', '2026-12-03', 'TAX', 'Kay', 90)");
    exec("INSERT INTO Receipt (ChequeNo, PayDate, Customer, PayAmt)"
         " VALUES (100002, '2026-12-04', 'Kay', 40)");
    // The credits of 15 and 20 raise what Kay is owed. The other leg of the journal, 20 debited to
    // Cash, stands under another name and must not count.
    exec("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName, Debit,"
         " Credit) VALUES ('2026-12-05', 'Sale', 'Sale Return', 'TAX T/4', 'Sundry Creditors',"
         " 'Kay', 0, 15), ('2026-12-06', 'Journal', 'Journal', '3', 'Sundry Creditors', 'Kay',"
         " 0, 20), ('2026-12-06', 'Journal', 'Journal', '3', 'Cash-in-hand', 'Cash', 20, 0)");
    const struct
    {
        const char *supplier;
        // The sum written out below comes to 735 for Kay, one term for each document above.
        double owed;
    } cases[] = {{"Kay", 100 + 950 - 300 - 90 + 40 + 15 + 20}, {"Zen", 250}};
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.supplier);
        const auto facts = service().chooseSupplier(name);
        ASSERT_TRUE(facts.ok()) << facts.message().toStdString();
        EXPECT_EQ(facts->balance, c.owed) << c.supplier;
        const Loaded<StatementFigures> statement =
            PartyStatement(db(), PartyStatement::Party::Supplier).rebuild(name);
        ASSERT_TRUE(statement.ok());
        // The statement gives its closing figure and its side apart. Dr marks a sum owed to the
        // supplier here, so a figure on the other side is negated first. Holding both results to
        // one number keeps the purchase window and the statement in agreement.
        EXPECT_EQ(statement->side == "Dr" ? statement->closing : -statement->closing, c.owed)
            << c.supplier;
    }
}

// --- The lists ----------------------------------------------------------------

TEST_F(PurchaseBillServiceTest, ListsSuppliersUnitsTaxesAndTheFirstGodown)
{
    // Both Sundry Creditors and Supplier make a supplier, Customer does not. Zed goes in before
    // Apex, so the order checked below cannot come from the order of entry.
    exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Zed Pharma', 'Sundry Creditors'),"
         " ('Apex Traders', 'Supplier'), ('Walk In', 'Customer')");
    exec("INSERT INTO Tax (description, tax) VALUES ('GST 5', 5), ('GST 12', 12)");
    exec("DELETE FROM Location");
    const auto without = service().showData();
    ASSERT_TRUE(without.ok()) << without.message().toStdString();
    EXPECT_TRUE(without->suppliers.contains("Apex Traders"));
    EXPECT_TRUE(without->suppliers.contains("Zed Pharma"));
    EXPECT_FALSE(without->suppliers.contains("Walk In"));
    EXPECT_LT(without->suppliers.indexOf("Apex Traders"), without->suppliers.indexOf("Zed Pharma"));
    // By rate, not as text.
    EXPECT_EQ(without->taxes.mid(without->taxes.indexOf("GST 5"), 2),
              (QStringList{"GST 5", "GST 12"}));
    EXPECT_EQ(without->godown, "") << "a shop without godowns still opens the window";

    // STORE goes in first, yet MAIN is expected: the first godown is the first by name.
    exec("INSERT INTO Location (Location) VALUES ('STORE'), ('MAIN')");
    const auto with = service().showData();
    ASSERT_TRUE(with.ok());
    EXPECT_EQ(with->godown, "MAIN");
}

// --- The bill grid -------------------------------------------------------------

// The same code in two categories is two items; the line belongs to one.
TEST_F(PurchaseBillServiceTest, AGridLineJoinsItsOwnItemOnly)
{
    item("TAB", "X1", "XYLO TAB");
    item("CAP", "X1", "XYLO CAP");
    // Joined by the code alone, this line would come back twice, the second time as XYLO CAP. The
    // line on bill 10 must not appear at all.
    line(9, "TAB", "X1", "B1", 300, 12.5);
    line(10, "TAB", "X1", "B2", 300);
    const Loaded<Rows> rows = service().gridRows(9);
    ASSERT_TRUE(rows.ok()) << rows.message().toStdString();
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->at(0).text(2), "XYLO TAB");
    // Column 14 is the line's total, 10 at 12.5, and column 5 its expiry cut to month and year.
    EXPECT_EQ(rows->at(0).number(14), 125);
    EXPECT_EQ(rows->at(0).text(5), kToday.addDays(300).toString("MM-yy"));
    EXPECT_EQ(PurchaseBillService::gridCaptions().size(), 16);
    EXPECT_EQ(PurchaseBillService::gridWidths().size(), 16);
}

// --- The item search ------------------------------------------------------------

// ALFA: batches expiring in 30, 60, 90, 200 and 400 days; BETA: 400 and two
// at 200; DELTA only one at 30; GAMMA never bought, as a new shop's items.
TEST_F(PurchaseBillServiceTest, TheSearchOffersTheLatestBatchesOrEveryItem)
{
    item("TAB", "A1", "ALFA 10", 44);
    item("TAB", "B1", "BETA 20");
    item("TAB", "D1", "DELTA 1");
    item("TAB", "G1", "GAMMA 5", 7.5);
    line(4, "TAB", "D1", "D-30", 30);
    line(1, "TAB", "A1", "A-30", 30);
    line(1, "TAB", "A1", "A-60", 60);
    line(1, "TAB", "A1", "A-90", 90);
    line(2, "TAB", "A1", "A-200", 200);
    line(3, "TAB", "A1", "A-400", 400);
    line(1, "TAB", "B1", "B-400", 400);
    line(2, "TAB", "B1", "B-200a", 200);
    line(3, "TAB", "B1", "B-200b", 200, 55);

    // A batch keeps its place while fewer than two lines of its code expire later. A-200 has one
    // later line and stays, A-90 has two and drops out. B-200a and B-200b have only B-400 after
    // them, so both stay and BETA takes three rows. Within an item the latest expiry comes first.
    EXPECT_EQ(listed("", false),
              (QStringList{"A1 A-400 " + on(400) + " 50", "A1 A-200 " + on(200) + " 50",
                           "B1 B-400 " + on(400) + " 50", "B1 B-200a " + on(200) + " 50",
                           "B1 B-200b " + on(200) + " 55", "G1   7.5"}))
        << "DELTA's only batch runs out too soon; GAMMA, never bought, once at its own rate";
    EXPECT_EQ(listed("be", false).size(), 3) << "matched in any letter case";

    const QStringList all = listed("GA", true);
    EXPECT_EQ(all, QStringList{"G1"}) << "once, with empty batch, rate and expiry";
    // Here nothing is held back: 5 lines of ALFA, 3 of BETA, the one of DELTA that the short list
    // drops, and one row for GAMMA.
    EXPECT_EQ(listed("", true).size(), 5 + 3 + 1 + 1);
    // A-30 leads here, where the short list starts with the latest batch.
    EXPECT_EQ(listed("ALFA", true).first(),
              "A1 A-30 " + kToday.addDays(30).toString("MM-yy") + " 50");
}

TEST_F(PurchaseBillServiceTest, BothSearchesShowAFractionOfAPackAtTwoDecimals)
{
    item("TAB", "A1", "ALFA 10");
    // Two thirds has no exact decimal form, so an unrounded stock would show a long row of digits.
    exec("UPDATE ItemInfo SET Quantity = ?", {2.0 / 3});
    line(1, "TAB", "A1", "A-400", 400);
    for (const bool showAll : {false, true}) {
        const PurchaseBillService::Query query = PurchaseBillService::search("ALFA", showAll, kToday);
        const Rows found = db().select(query.sql, query.values);
        ASSERT_TRUE(found.ok() && found.size() == 1) << found.error().toStdString();
        EXPECT_EQ(found.at(0).text(PurchaseBillService::Stock), "0.67") << showAll;
    }
}

// The latest batch bought twice takes both places: only it is offered.
TEST_F(PurchaseBillServiceTest, ABatchBoughtTwiceTakesBothPlaces)
{
    item("TAB", "A1", "ALFA 10");
    item("CAP", "A1", "ALFA CAP");
    // Both of these lines expire later than C1, so at 300 days C1 finds the two places taken,
    // although it belongs to CAP. L1 is listed once because its two lines are alike.
    line(1, "TAB", "A1", "L1", 400);
    line(2, "TAB", "A1", "L1", 400);
    line(3, "CAP", "A1", "C1", 300);
    EXPECT_EQ(listed("ALFA", false), (QStringList{"A1 L1 " + on(400) + " 50"}))
        << "the places are taken over both categories of the code";
}

TEST_F(PurchaseBillServiceTest, AnApostropheIsSearchedAsTyped)
{
    // The second item differs in the missing apostrophe. If the search dropped the typed one, D2
    // would match as well and the counts below would be 2.
    item("TAB", "D1", "DR. REDDY'S CALPOL");
    item("TAB", "D2", "DR. REDDYS PAN");
    line(1, "TAB", "D1", "R1", 300);
    EXPECT_EQ(listed("dr. reddy's", true).size(), 1);
    EXPECT_EQ(listed("DR. REDDY'S", false).size(), 1);
    EXPECT_TRUE(listed("50%", true).isEmpty()) << "a % is no wildcard";
}

// --- The pick and the look-up ------------------------------------------------------

TEST_F(PurchaseBillServiceTest, APickFillsTheEditorFromTheRow)
{
    exec("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12)");
    // An expiry is brought to the first of its month, so 2027-05-20 becomes 2027-05-01, and the
    // month and year form of the full list is read as well. Without one the line gets the month
    // one year after kToday.
    struct Case
    {
        QVariant expiry;
        QDate expected;
    } cases[] = {
        {QStringLiteral("2027-05-20"), QDate(2027, 5, 1)},
        {QStringLiteral("05-27"), QDate(2027, 5, 1)},
        {QVariant(), QDate(2027, 12, 1)},
    };
    for (const Case &c : cases) {
        // These are set beforehand to show what a pick leaves alone: the free quantity and the
        // discount stay, while the quantity of 9 becomes 1.
        PurchaseLine line;
        line.freeQty = ::typed("2");
        line.discountPercent = ::typed("10");
        line.quantity = ::typed("9");
        // The values carry no names and are taken by position, so their order has to follow the
        // row that the search returns.
        const QVariantList fields{1, "TAB", "X1", "XYLO TAB", "10 TAB", 40, 80, 25,
                                  "BX-1", c.expiry, "GST 12", "R1"};
        ASSERT_TRUE(service().pick(line, fields, kToday).ok());
        EXPECT_EQ(line.expiry, c.expected) << c.expiry.toString().toStdString();
        EXPECT_EQ(line.category, "TAB");
        EXPECT_EQ(line.itemCode, "X1");
        EXPECT_FALSE(line.picked.has_value()) << "a search pick is no grid pick";
        EXPECT_EQ(line.description, "XYLO TAB");
        EXPECT_EQ(line.unit, "10 TAB");
        EXPECT_EQ(shown(line.mrp), "80");
        EXPECT_EQ(shown(line.rate), "25");
        EXPECT_EQ(line.batchNo, "BX-1");
        EXPECT_EQ(line.taxType, "GST 12");
        EXPECT_EQ(shown(line.quantity), "1");
        EXPECT_EQ(shown(line.freeQty), "2");
        EXPECT_EQ(shown(line.discountPercent), "10");
        // 1 at 25 less 10% is 22.5, and 12% on that adds 2.7. The 2 free packs are not charged.
        EXPECT_EQ(shown(line.total), "25.2") << "reckoned at once";
    }
}

TEST_F(PurchaseBillServiceTest, TheLookUpTakesTheItemOfTheCategoryAndCode)
{
    item("TAB", "X1", "XYLO TAB", 21.5);
    item("CAP", "X1", "XYLO CAP", 30);
    PurchaseLine line;
    line.category = "CAP";
    line.itemCode = "X1";
    ASSERT_TRUE(service().lookUpItem(line).ok());
    EXPECT_EQ(line.description, "XYLO CAP");
    EXPECT_EQ(line.unit, "STRIP");
    EXPECT_EQ(shown(line.rate), "30");

    // There is no X1 under SYR yet. The call still succeeds and empties the description, but the
    // rate typed by hand stays.
    line.category = "SYR";
    line.rate = ::typed("12");
    ASSERT_TRUE(service().lookUpItem(line).ok());
    EXPECT_EQ(line.description, "");
    EXPECT_EQ(shown(line.rate), "12") << "without an item nothing else changes";

    // An item the master holds no purchase rate for empties the rate, never 0.
    exec("INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit) VALUES"
         " ('SYR', 'X1', 'XYLO SYRUP', 'BTL')");
    // The row just added leaves PurchaseRate NULL, so this time the 12 is cleared: an item that is
    // found replaces the rate even when it has none to give.
    ASSERT_TRUE(service().lookUpItem(line).ok());
    EXPECT_EQ(line.description, "XYLO SYRUP");
    EXPECT_EQ(shown(line.rate), "");
}

// --- The line's arithmetic ----------------------------------------------------------

struct LineCase
{
    const char *quantity;
    const char *rate;
    const char *discount;
    std::optional<double> taxRate;
    const char *totalDiscount;
    const char *totalTax;
    const char *total;
};

class PurchaseLineCalculation : public ::testing::TestWithParam<LineCase>
{
};

// The amount to the paisa with halves to even; discount, tax and a taxed
// total with two places and halves away from zero.
TEST_P(PurchaseLineCalculation, ReckonsTheLine)
{
    const LineCase &c = GetParam();
    PurchaseLine line;
    line.quantity = ::typed(c.quantity);
    line.rate = ::typed(c.rate);
    line.discountPercent = ::typed(c.discount);
    line.calculate(c.taxRate);
    EXPECT_EQ(shown(line.discountAmount), c.totalDiscount);
    EXPECT_EQ(shown(line.taxAmount), c.totalTax);
    EXPECT_EQ(shown(line.total), c.total);
}

// In the first row 6 at 45.5 is 273, and 7.5% of it, 20.475, becomes 20.48. That leaves 252.52;
// 18% on it is 45.45 and the total 297.97. Unrounded figures would end at 297.98, so the discount
// has to be rounded before it is taken off. In the fourth row 0.225 goes up to 0.23, while the
// amount 0.125 goes to the even 0.12. Text that is no number counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseLineCalculation,
    ::testing::Values(LineCase{"6", "45.5", "7.5", 18.0, "20.48", "45.45", "297.97"},
                      LineCase{"10", "25", "10", 12.0, "25", "27", "252"},
                      LineCase{"3", "2.5", "", std::nullopt, "0", "0", "7.5"},
                      LineCase{"1", "4.5", "5", std::nullopt, "0.23", "0", "4.27"},
                      LineCase{"1", "0.125", "", std::nullopt, "0", "0", "0.12"},
                      LineCase{"abc", "-", "x", 5.0, "0", "0", "0"}));

TEST_F(PurchaseBillServiceTest, TheLineTaxComesFromItsDescription)
{
    exec("INSERT INTO Tax (description, tax) VALUES ('GST 18', 18)");
    PurchaseLine line;
    line.quantity = ::typed("6");
    line.rate = ::typed("45.5");
    line.discountPercent = ::typed("7.5");
    line.taxType = "GST 18";
    ASSERT_TRUE(service().Calculation(line).ok());
    EXPECT_EQ(shown(line.total), "297.97");
    // A description the Tax table does not hold is no error. The tax falls back to 0, so the 45.45
    // of the first reckoning does not linger in the total.
    line.taxType = "GST 99";
    ASSERT_TRUE(service().Calculation(line).ok());
    EXPECT_EQ(shown(line.taxAmount), "0");
    EXPECT_EQ(shown(line.total), "252.52");
}

TEST(PurchaseLineBlank, KeepsTheDiscountAndTheExpiryMonth)
{
    PurchaseLine line;
    line.category = "TAB";
    line.itemCode = "X1";
    line.description = "XYLO";
    line.quantity = ::typed("4");
    line.rate = ::typed("10");
    line.discountPercent = ::typed("4");
    line.expiry = QDate(2027, 5, 1);
    line.taxType = "GST 12";
    // Boxes the user types in become empty, while the reckoned total, discount and tax become 0.
    line.blank();
    EXPECT_EQ(line.itemCode, "");
    EXPECT_EQ(line.description, "");
    EXPECT_EQ(shown(line.quantity), "");
    EXPECT_EQ(line.taxType, "");
    EXPECT_EQ(shown(line.discountPercent), "4");
    EXPECT_EQ(line.expiry, QDate(2027, 5, 1));
    EXPECT_EQ(shown(line.total), "0");
    EXPECT_EQ(shown(line.discountAmount), "0");
    EXPECT_EQ(shown(line.taxAmount), "0");
}

// --- The bill's totals -------------------------------------------------------------

struct TotalsCase
{
    double grand;
    double percent;
    double amount;
    // The active discount box is the one kept, and the other is derived from it; with neither
    // active both stay as they are.
    bool percentActive;
    bool amountActive;
    double carrying;
    double transport;
    // No value leaves the bill's tax amount as it was, which is not the same as a rate of 0.
    std::optional<double> taxRate;
    double expectedPercent;
    double expectedAmount;
    double net;
};

class PurchaseTotalsCalculation : public ::testing::TestWithParam<TotalsCase>
{
};

TEST_P(PurchaseTotalsCalculation, DerivesTheDiscountAndTheNetPayable)
{
    const TotalsCase &c = GetParam();
    PurchaseTotals totals;
    totals.grandTotal = c.grand;
    totals.discountPercent = c.percent;
    totals.discountAmount = c.amount;
    totals.carrying = c.carrying;
    totals.transport = c.transport;
    totals.grCalculation(c.percentActive, c.amountActive, c.taxRate);
    EXPECT_EQ(totals.discountPercent, c.expectedPercent);
    EXPECT_EQ(totals.discountAmount, c.expectedAmount);
    EXPECT_EQ(totals.netPayable, c.net);
}

// Made by typedNumber itself, so the case below uses the very value that unreadable text turns
// into.
const double kNoNumber = NumberRanges::typedNumber(QStringLiteral("abc"));

// 124 of 2480 gives 5%, and 12.5% of 333.33 gives 41.67, leaving 291.66 to be paid as 292. In the
// taxed row 5% is taken on the 950 left after the discount, and the charges of 32.5 are added
// untaxed: 950 + 47.5 + 32.5 = 1030. Halves go to the even rupee, 982.5 to 982 and 983.5 to 984.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseTotalsCalculation,
    ::testing::Values(
        TotalsCase{2480, 0, 124, false, true, 0, 0, std::nullopt, 5, 124, 2356},
        TotalsCase{333.33, 12.5, 0, true, false, 0, 0, std::nullopt, 12.5, 41.67, 292},
        TotalsCase{300, 0, 10, false, true, 0, 0, std::nullopt, 3.33, 10, 290},
        TotalsCase{1000, 5, 0, true, false, 20, 12.5, std::nullopt, 5, 50, 982},
        TotalsCase{1000, 5, 0, true, false, 20, 12.5, 5.0, 5, 50, 1030},
        TotalsCase{971, 0, 0, false, false, 12.5, 0, std::nullopt, 0, 0, 984},
        // A grand total of nothing leaves the percent as it was.
        TotalsCase{0, 7, 15, false, true, 0, 0, std::nullopt, 7, 15, -15},
        // The charges change neither discount box.
        TotalsCase{500, 10, 99, false, false, 3, 0, std::nullopt, 10, 99, 404},
        // A charge typed as no number counts as nothing until the save
        // refuses it.
        TotalsCase{500, 0, 0, false, false, kNoNumber, 4, std::nullopt, 0, 0, 504}));

TEST(PurchaseTotalsTax, ABillTaxTypeWithoutARateKeepsTheTaxAmount)
{
    PurchaseTotals totals;
    totals.grandTotal = 1000;
    // A line without a rate loses its tax, but the bill keeps the amount already standing here and
    // adds it to the net payable.
    totals.taxAmount = 47.5;
    totals.grCalculation(false, false, std::nullopt);
    EXPECT_EQ(totals.taxAmount, 47.5);
    EXPECT_EQ(totals.netPayable, 1048) << "1047.5 to the even rupee";
}

TEST_F(PurchaseBillServiceTest, TheBillTaxComesFromTheBillTaxType)
{
    exec("INSERT INTO Tax (description, tax) VALUES ('TAX', 5)");
    PurchaseTotals totals;
    totals.grandTotal = 1000;
    totals.discountPercent = 5;
    // The percent box is the active one: 5% off 1000 leaves 950, and the looked-up 5% on that is
    // 47.5.
    ASSERT_TRUE(service().GrCalculation(totals, "TAX", true, false).ok());
    EXPECT_EQ(totals.taxAmount, 47.5);
    EXPECT_EQ(totals.netPayable, 998) << "997.5 to the even rupee";
}

} // namespace
