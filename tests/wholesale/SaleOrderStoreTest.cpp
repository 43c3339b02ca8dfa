/*
 * Checks SaleOrderStore on the fixture's database, from proposing an order number to the lists
 * offered for choice. A SaleOrderEntry plays the line editor: a test takes entry(), which is valid
 * as it stands, changes some fields, hands it to the store and reads the SO and SODetails rows
 * back. State passes between the calls through the entry and the tables. The case tables feed one
 * test body with inputs and the expected texts, so a further rule usually means one more row.
 */
#include "SaleOrderFixture.h"

#include "core/Numbers.h"

#include <functional>

namespace {

class SaleOrderTest : public SaleOrderFixture, public ::testing::Test
{
public:
    // Makes a new store on the same database for each call, so what a later call sees must have
    // come from the tables and not from something a store object remembers.
    SaleOrderStore store() { return SaleOrderStore(db()); }

    // Adds a line the test expects to be accepted. EXPECT does not stop the test, so after a
    // refusal the row checks still run and show what was written. With updateHeader false, the
    // header of an order already stored stays as it is.
    void add(const SaleOrderEntry &e, bool updateHeader = false)
    {
        const ActionResult result = store().add(e, updateHeader);
        EXPECT_TRUE(result.done) << result.message().toStdString();
    }
};

// --- Numbering -------------------------------------------------------------

struct NumberingCase
{
    // Becomes the end of the test's name through the lambda that closes the table, so it must be
    // unique there and hold no blanks or punctuation, which googletest rejects.
    const char *name;
    std::function<void(SaleOrderTest &)> setUp;
    const char *number;
    bool automatic;
};

class NumberingTable : public SaleOrderTest, public ::testing::WithParamInterface<NumberingCase>
{
};

TEST_P(NumberingTable, NewOrder)
{
    GetParam().setUp(*this);
    const auto number = store().newOrderNumber();
    ASSERT_TRUE(number.ok()) << number.message().toStdString();
    EXPECT_EQ(number->number.toStdString(), GetParam().number);
    EXPECT_EQ(number->automatic, GetParam().automatic);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberingTable,
    ::testing::Values(
        NumberingCase{"NoOrderYet", [](SaleOrderTest &t) { t.autoNumbering(); }, "SO1", true},
        NumberingCase{"TheLowestFreeNumber",
                      [](SaleOrderTest &t) {
                          t.autoNumbering();
                          // With 1 and 3 taken the search stops at the gap: 2 is proposed, and not
                          // 4, one past the highest.
                          t.addOrder("SO1");
                          t.addOrder("SO3");
                      },
                      "SO2", true},
        NumberingCase{"PastTheNumbersInUse",
                      [](SaleOrderTest &t) {
                          t.autoNumbering();
                          t.addOrder("SO1");
                          t.addOrder("SO2");
                      },
                      "SO3", true},
        NumberingCase{"FromTheStart",
                      [](SaleOrderTest &t) {
                          // The start is the number before the series: 100 makes 101 the first
                          // candidate, and as SO/101 is stored the result is SO/102.
                          t.autoNumbering("SO/", 100);
                          t.addOrder("SO/101");
                      },
                      "SO/102", true},
        NumberingCase{"NoStartReadsZero",
                      [](SaleOrderTest &t) {
                          t.autoNumbering();
                          t.exec("UPDATE settings SET soStartno = NULL");
                      },
                      "SO1", true},
        // The number shows the blank prefix; the order stores it trimmed, and
        // the stored "1" holds " 1".
        NumberingCase{"BlankPrefix", [](SaleOrderTest &t) { t.autoNumbering(" "); }, " 1", true},
        NumberingCase{"BlankPrefixComparedTrimmed",
                      [](SaleOrderTest &t) {
                          t.autoNumbering(" ");
                          // The candidate " 1" is trimmed before it is compared, so it meets the
                          // stored "1" and gives way to " 2". Compared untrimmed, it would be
                          // proposed and then stored under a number already in use.
                          t.addOrder("1");
                      },
                      " 2", true},
        NumberingCase{"LowerCaseAutoIsTyped",
                      [](SaleOrderTest &t) {
                          t.autoNumbering();
                          // The mode is matched by its exact case, so lower-case 'auto' counts as
                          // typed numbering and no number is proposed.
                          t.exec("UPDATE settings SET soNoMode = 'auto'");
                      },
                      "", false},
        NumberingCase{"Manual",
                      [](SaleOrderTest &t) {
                          t.exec("UPDATE settings SET soNoMode = 'MANUAL', soPrefix = ' ',"
                                 " soStartno = 0");
                      },
                      "", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SaleOrderTest, ABlankPrefixNumberIsStoredTrimmed)
{
    autoNumbering(" ");
    SaleOrderEntry e = entry();
    e.orderNo = store().newOrderNumber()->number;
    EXPECT_EQ(e.orderNo, " 1");
    add(e);
    EXPECT_EQ(rows("SELECT SONo FROM SO"), QStringList{"1"});
    EXPECT_EQ(rows("SELECT SONo FROM SODetails"), QStringList{"1"});
    EXPECT_EQ(*store().orderNumbers(), QStringList{"1"});
    // Looked up by " 1" although "1" is stored: header() trims the number it is given, as add()
    // does.
    EXPECT_TRUE(store().header(e.orderNo)->has_value());
    EXPECT_EQ(store().newOrderNumber()->number, " 2");
}

// --- The line editor -------------------------------------------------------

struct AmountCase
{
    const char *quantity;
    const char *rate;
    const char *discount;
    const char *totalDiscount;
    const char *total;
};

// Needs no database, since computeAmounts() is static. The discount amount is the percentage of
// quantity times rate, and the total is what remains: 7 at 1.1 is 7.7, 3 % of it is 0.231, and
// 7.469 is left, without rounding to two decimals.
TEST(SaleOrderAmounts, FollowEveryChangeOfQuantityRateAndDiscount)
{
    const AmountCase cases[] = {
        {"3", "10", "5", "1.5", "28.5"},
        // The rate changed afterwards: the discount amount follows too.
        {"3", "20", "5", "3", "57"},
        {"3", "20", "0", "0", "60"},
        {"2x", "10.5abc", "", "0", "0"}, // no number counts as nothing
        {"", "10", "5", "0", "0"},
        {"7", "1.1", "3", "0.231", "7.469"},
    };
    for (const AmountCase &c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " x " + c.rate + " - " + c.discount + "%");
        SaleOrderEntry e;
        e.quantity = typed(c.quantity);
        e.rate = typed(c.rate);
        e.discount = typed(c.discount);
        SaleOrderStore::computeAmounts(e);
        EXPECT_EQ(shown(e.totalDiscount), c.totalDiscount);
        EXPECT_EQ(shown(e.total), c.total);
    }
}

struct UnitCase
{
    const char *unit;
    const char *rate;
};

// unitChanged() works from the stored item and not from the rate in the entry: entry() holds a
// rate of 10, and BOX and STRIP still give 100. For TAB the stored 100 is divided by the 12 of the
// unit pair.
TEST_F(SaleOrderTest, TheRateOfTheChosenUnit)
{
    const UnitCase cases[] = {
        {"TAB", "8.33"},   // 100 / 12, two decimals
        {"BOX", "100"},    // STRIP has no pair with BOX: the rate as stored
        {"STRIP", "100"},  // the item's own unit
        {" TAB ", "8.33"}, // taken trimmed
    };
    for (const UnitCase &c : cases) {
        SCOPED_TRACE(c.unit);
        SaleOrderEntry e = entry();
        e.unit = c.unit;
        ASSERT_TRUE(store().unitChanged(e).ok());
        EXPECT_EQ(shown(e.rate), c.rate);
    }
    SaleOrderEntry unknown = entry();
    unknown.itemCode = "NOPE";
    // An item that is not stored is no error: the call succeeds and leaves the rate empty, not 0.
    ASSERT_TRUE(store().unitChanged(unknown).ok());
    EXPECT_EQ(shown(unknown.rate), "");
}

// lookItem() prefers the last price stored for this customer and item to the item's own, then
// works out the amounts with the entry's quantity: 3 at 9 is 27, less 2 %, 0.54, leaves 26.46.
TEST_F(SaleOrderTest, TheItemLookUpTakesTheCustomersLastPrice)
{
    exec("INSERT INTO PriceHistory (CName, Category, ItemCode, Rate, Discount)"
         " VALUES ('RAM TRADERS', 'TAB', 'P500', 9, 2)");
    SaleOrderEntry e = entry();
    e.description.clear();
    e.unit.clear();
    ASSERT_TRUE(store().lookItem(e).ok());
    EXPECT_EQ(e.description, "PARACIP 500");
    EXPECT_EQ(e.unit, "STRIP");
    EXPECT_EQ(shown(e.rate), "9");
    EXPECT_EQ(shown(e.discount), "2");
    EXPECT_EQ(shown(e.totalDiscount), "0.54");
    EXPECT_EQ(shown(e.total), "26.46");

    // Another customer has no last price: the item's own rate and discount.
    e.customer = "SHYAM STORES";
    ASSERT_TRUE(store().lookItem(e).ok());
    EXPECT_EQ(shown(e.rate), "100");
    EXPECT_EQ(shown(e.discount), "1");

    // An unknown item empties what the look-up fills.
    e.itemCode = "P5000";
    // P5000 begins with the known P500, so the code must match as a whole. The call still
    // succeeds, and the total becomes 0 as no rate is left.
    ASSERT_TRUE(store().lookItem(e).ok());
    EXPECT_EQ(e.description, "");
    EXPECT_EQ(shown(e.rate), "");
    EXPECT_EQ(shown(e.discount), "");
    EXPECT_EQ(e.unit, "");
    EXPECT_EQ(shown(e.total), "0");
}

// --- Adding and deleting lines ---------------------------------------------

TEST_F(SaleOrderTest, AddingAnItemTwiceKeepsTheSecondLine)
{
    // A line is known by its order and item. The second add names the same ones, so it replaces
    // the first line and leaves a single row, under a single header.
    add(entry());
    SaleOrderEntry second = entry();
    second.quantity = typed("4");
    second.rate = typed("8.33");
    second.unit = "TAB";
    second.discount = typed("2");
    add(second);
    EXPECT_EQ(rows("SELECT SONo, SDate, CName, Location FROM SO"), QStringList{"SO1|2026-12-12|RAM TRADERS|BACK STORE"});
    // The stored discount is add()'s own work, as computeAmounts() was not called: 4 at 8.33 is
    // 33.32, and 2 % of it is 0.6664, unrounded.
    EXPECT_EQ(rows("SELECT * FROM SODetails"), QStringList{"SO1|TAB|P500|4|8.33|TAB|2|0.6664"});
}

// pick() copies a stored line back into the editor. Unit and rate must come from the line: a fresh
// look at the item would give STRIP and 100, and saving the line again would then change its
// price.
TEST_F(SaleOrderTest, APickedLineKeepsItsStoredUnitAndRate)
{
    SaleOrderEntry stored = entry();
    stored.unit = "TAB";
    stored.rate = typed("8.33");
    stored.discount = typed("0");
    add(stored);
    const auto lines = store().lines("SO1");
    ASSERT_TRUE(lines.ok());
    ASSERT_EQ(lines->lines.size(), 1u);

    SaleOrderEntry picked = entry();
    picked.category.clear();
    picked.itemCode.clear();
    ASSERT_TRUE(store().pick(picked, lines->lines[0]).ok());
    EXPECT_EQ(picked.category, "TAB");
    EXPECT_EQ(picked.itemCode, "P500");
    EXPECT_EQ(picked.description, "PARACIP 500");
    EXPECT_EQ(picked.unit, "TAB");
    EXPECT_EQ(shown(picked.rate), "8.33");
    EXPECT_EQ(shown(picked.quantity), "3");
    EXPECT_EQ(shown(picked.total), "24.99");

    picked.quantity = typed("4");
    SaleOrderStore::computeAmounts(picked);
    add(picked);
    EXPECT_EQ(rows("SELECT Quantity, Rate, Unit FROM SODetails"), QStringList{"4|8.33|TAB"});
}

struct HeaderCase
{
    const char *name;
    const char *date;
    const char *customer;
    bool asked;
    bool answerYes;
    const char *header; // the SO row afterwards
};

class StoredHeaderTable : public SaleOrderTest, public ::testing::WithParamInterface<HeaderCase>
{
};

// An order stored on 1 December gets a line from an editor with other header fields. The date
// alone raises the question: the same day with another customer asks nothing, and the stored
// customer stays.
TEST_P(StoredHeaderTable, TheLineIsWrittenAndTheHeaderOnlyOnYes)
{
    const HeaderCase &c = GetParam();
    addOrder("SO1", "2026-12-01", "RAM TRADERS");
    SaleOrderEntry e = entry();
    e.date = QDate::fromString(c.date, Qt::ISODate);
    e.customer = c.customer;
    // Differs from the stored BACK STORE, which the expected header keeps even after a yes: the
    // answer lets date and customer be replaced, but not the sub location.
    e.subLocation = "D'SOUZA GODOWN";
    const auto asked = store().storedOnAnotherDay(e);
    ASSERT_TRUE(asked.ok());
    EXPECT_EQ(*asked, c.asked);
    add(e, c.asked && c.answerYes);
    EXPECT_EQ(rows("SELECT SONo, SDate, CName, Location FROM SO"), QStringList{c.header});
    EXPECT_EQ(rows("SELECT Quantity FROM SODetails"), QStringList{"3"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredHeaderTable,
    ::testing::Values(
        HeaderCase{"SameDayOtherCustomer", "2026-12-01", "SHYAM STORES", false, false,
                   "SO1|2026-12-01|RAM TRADERS|BACK STORE"},
        HeaderCase{"AnotherDayNo", "2026-12-12", "SHYAM STORES", true, false,
                   "SO1|2026-12-01|RAM TRADERS|BACK STORE"},
        HeaderCase{"AnotherDayYes", "2026-12-12", "SHYAM STORES", true, true,
                   "SO1|2026-12-12|SHYAM STORES|BACK STORE"}),
    [](const auto &info) { return std::string(info.param.name); });

// An apostrophe would end a text written straight into SQL. Here it must reach the tables as an
// ordinary character, while the blanks around number and sub location are dropped.
TEST_F(SaleOrderTest, ANewOrderTakesTheTypedSubLocationWithItsApostrophe)
{
    SaleOrderEntry e = entry();
    e.orderNo = " SO'7 ";
    e.subLocation = " D'SOUZA GODOWN ";
    add(e);
    EXPECT_EQ(rows("SELECT SONo, SDate, CName, Location FROM SO"), QStringList{"SO'7|2026-12-12|RAM TRADERS|D'SOUZA GODOWN"});
    EXPECT_EQ(rows("SELECT SONo, Category, ItemCode FROM SODetails"), QStringList{"SO'7|TAB|P500"});
}

struct RefusalCase
{
    const char *name;
    std::function<void(SaleOrderEntry &)> change;
    const char *message;
    const char *focus;
};

class RefusalTable : public SaleOrderTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(RefusalTable, NothingIsWritten)
{
    SaleOrderEntry e = entry();
    GetParam().change(e);
    // updateHeader is true, so a refusal that came only after the header was written would show in
    // the count of SO.
    const ActionResult result = store().add(e, true);
    EXPECT_FALSE(result.done);
    // Refused means that a rule turned the entry down; an error from the database gives Failed, as
    // in AFailedLineLeavesNoHeader.
    EXPECT_EQ(result.outcome, ActionResult::Outcome::Refused);
    EXPECT_EQ(result.message().toStdString(), GetParam().message);
    EXPECT_EQ(result.focus.toStdString(), GetParam().focus);
    EXPECT_EQ(count("SO"), 0);
    EXPECT_EQ(count("SODetails"), 0);
}

const char *kCustomer = "Please Select Customer Name...";
const char *kQuantity = "Please Enter Valid Quantity...";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTable,
    ::testing::Values(
        RefusalCase{"NoCustomer", [](SaleOrderEntry &e) { e.customer = "  "; }, kCustomer,
                    "CmbSupplier"},
        // The checks run in order: the first that fails is shown.
        RefusalCase{"NothingChosen",
                    [](SaleOrderEntry &e) {
                        e.customer.clear();
                        e.orderNo.clear();
                        e.category.clear();
                        e.quantity.reset();
                    },
                    kCustomer, "CmbSupplier"},
        RefusalCase{"NoOrderNumber", [](SaleOrderEntry &e) { e.orderNo = " "; },
                    "Please Enter Sale Order No....", "CmbPurchaseOrder"},
        RefusalCase{"NoCategory",
                    [](SaleOrderEntry &e) {
                        e.category.clear();
                        e.quantity.reset();
                    },
                    "Please choose valid category...", "CmbCategory"},
        RefusalCase{"NoItem",
                    [](SaleOrderEntry &e) {
                        // The item code is still there: the empty description is what counts as no
                        // item chosen. The zero quantity beside it shows that the item is checked
                        // before the quantity.
                        e.description.clear();
                        e.quantity = typed("0");
                    },
                    "Please Choose Valid Item Code...", "CmbItemCode"},
        RefusalCase{"ZeroQuantity", [](SaleOrderEntry &e) { e.quantity = typed("0"); }, kQuantity,
                    "TxtQty"},
        RefusalCase{"LettersOnly", [](SaleOrderEntry &e) { e.quantity = typed("abc"); }, kQuantity,
                    "TxtQty"},
        RefusalCase{"EmptyQuantity", [](SaleOrderEntry &e) { e.quantity.reset(); }, kQuantity,
                    "TxtQty"},
        // It would be stored as 0.
        RefusalCase{"QuantityBelowThreeDecimals", [](SaleOrderEntry &e) { e.quantity = typed("0.0004"); },
                    kQuantity, "TxtQty"},
        RefusalCase{"NegativeQuantity", [](SaleOrderEntry &e) { e.quantity = typed("-2"); }, kQuantity,
                    "TxtQty"},
        RefusalCase{"QuantityWithLetters", [](SaleOrderEntry &e) { e.quantity = typed("2x"); }, kQuantity,
                    "TxtQty"},
        RefusalCase{"FourthDecimal", [](SaleOrderEntry &e) { e.quantity = typed("1.0625"); }, kQuantity,
                    "TxtQty"},
        RefusalCase{"HugeQuantity", [](SaleOrderEntry &e) { e.quantity = typed("1e20"); }, kQuantity,
                    "TxtQty"},
        RefusalCase{"HugeRate", [](SaleOrderEntry &e) { e.rate = typed("1e20"); },
                    "Please enter a valid Sale Rate.", "TxtRate"},
        RefusalCase{"RateNotANumber", [](SaleOrderEntry &e) { e.rate = typed("10.5abc"); },
                    "Please enter a valid Sale Rate.", "TxtRate"},
        RefusalCase{"DiscountPastTheWhole", [](SaleOrderEntry &e) { e.discount = typed("101"); },
                    "Please enter a valid Discount.", "TxtDiscount"}),
    [](const auto &info) { return std::string(info.param.name); });

// The quantity is stored as typed, three decimals at most (more are refused
// with the other refusals), and the discount stored beside it is worked out
// on that quantity.
TEST_F(SaleOrderTest, AQuantityIsStoredAsTypedToThreeDecimals)
{
    const struct
    {
        const char *typed;
        const char *stored; // Quantity|TotalDis at 10 less 5 %
    } cases[] = {
        {"2", "2|1"},
        {"1.125", "1.125|0.5625"},
        {"1.062", "1.062|0.531"},
        {"3.000", "3|1.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        SaleOrderEntry e = entry();
        e.quantity = typed(c.typed);
        // The rounds add the same item to the same order, so each replaces the line before and the
        // queries below find a single row.
        add(e);
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_EQ(rows("SELECT Quantity FROM SODetails"), QStringList{stored.section('|', 0, 0)});
        // The discount as worked out, unrounded, to the figure it shows.
        EXPECT_EQ(Numbers::numberText(
                      db().scalar(QStringLiteral("SELECT TotalDis FROM SODetails")).toDouble()),
                  stored.section('|', 1, 1));
        const auto lines = store().lines("SO1");
        ASSERT_TRUE(lines.ok());
        EXPECT_EQ(Numbers::numberText(lines->lines.at(0).quantity),
                  QString::fromLatin1(c.stored).section('|', 0, 0));
    }
}

TEST_F(SaleOrderTest, DeletingRemovesOnlyTheLineOfTheEditorsItem)
{
    add(entry());
    SaleOrderEntry second = entry();
    second.itemCode = "A75";
    second.description = "ASPIRO 75";
    add(second);

    // An empty item code names no line.
    SaleOrderEntry none = entry();
    none.itemCode.clear();
    EXPECT_TRUE(store().removeLine(none).done);
    EXPECT_EQ(count("SODetails"), 2);

    SaleOrderEntry noCustomer = entry();
    noCustomer.customer.clear();
    const ActionResult refused = store().removeLine(noCustomer);
    EXPECT_EQ(refused.message(), kCustomer);
    EXPECT_EQ(count("SODetails"), 2);

    EXPECT_TRUE(store().removeLine(entry()).done);
    EXPECT_EQ(rows("SELECT ItemCode FROM SODetails"), QStringList{"A75"});
    EXPECT_TRUE(store().removeLine(second).done);

    // The order stays, without lines.
    EXPECT_EQ(count("SODetails"), 0);
    // Removing the last line leaves the header, so the number stays listed, and lines() gives an
    // empty list rather than an error.
    EXPECT_EQ(*store().orderNumbers(), QStringList{"SO1"});
    EXPECT_TRUE(store().header("SO1")->has_value());
    EXPECT_TRUE(store().lines("SO1")->lines.empty());
}

// A header written and then the line refused by the database: neither stays.
TEST_F(SaleOrderTest, AFailedLineLeavesNoHeader)
{
    addOrder("SO2");
    addLine("SO2", "P500", 5, 100);
    // Lets the header through and stops the line, so the failure comes after part of the work is
    // done. RAISE(ABORT) undoes its own statement and no earlier one; to take the header back,
    // both writes must share a transaction.
    exec("CREATE TRIGGER refuseLines BEFORE INSERT ON SODetails"
         " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
    const ActionResult result = store().add(entry(), false);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
    EXPECT_TRUE(result.message().startsWith("The order line could not be saved."));
    EXPECT_TRUE(result.message().contains("the disk is full"));
    EXPECT_EQ(rows("SELECT SONo FROM SO"), QStringList{"SO2"});

    // A stored order keeps its header and its old line.
    SaleOrderEntry e = entry();
    e.orderNo = "SO2";
    // With updateHeader true the entry's 12 December would replace the stored date, and its line
    // the old line. Both changes have to be undone, so 1 December and the quantity 5 remain.
    EXPECT_FALSE(store().add(e, true).done);
    EXPECT_EQ(rows("SELECT SONo, SDate, CName, Location FROM SO"), QStringList{"SO2|2026-12-01|RAM TRADERS|BACK STORE"});
    EXPECT_EQ(rows("SELECT Quantity FROM SODetails"), QStringList{"5"});
}

// --- The grid and the lists ------------------------------------------------

struct TotalsCase
{
    // One line for each, at a rate of 1, so that total quantity and grand total come to the same
    // figure.
    std::vector<double> quantities;
    double total;
};

// A half goes to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and 0.5 becomes 0, while 2.75 is
// no half and becomes 3. The sum is rounded and not its parts: 1.5 and 1 rounded one by one would
// make 3.
TEST_F(SaleOrderTest, TheTotalsAreRoundedHalfToEven)
{
    const TotalsCase cases[] = {{{1.5, 1}, 2}, {{1.5, 2}, 4}, {{0.5}, 0}, {{2.5, 0.25}, 3}};
    for (const TotalsCase &c : cases) {
        exec("DELETE FROM SODetails");
        // Two codes, so a case may hold at most two quantities; the loop below takes one code for
        // each.
        const char *codes[] = {"P500", "A75"};
        for (size_t i = 0; i < c.quantities.size(); ++i)
            addLine("SO1", codes[i], c.quantities[i], 1);
        const auto lines = store().lines("SO1");
        ASSERT_TRUE(lines.ok());
        EXPECT_EQ(lines->totalQuantity, c.total) << c.quantities[0];
        EXPECT_EQ(lines->grandTotal, c.total) << c.quantities[0];
    }
}

TEST_F(SaleOrderTest, TheGridShowsEachLineWithItsDescriptionAndAmount)
{
    add(entry());
    SaleOrderEntry second = entry();
    second.itemCode = "A75";
    second.description = "ASPIRO 75";
    second.quantity = typed("2");
    second.rate = typed("20");
    second.discount = typed("0");
    add(second);
    // lines() trims the number it is given. The lines come back as they were added, P500 before
    // A75, and not sorted by code.
    const auto lines = store().lines(" SO1 ");
    ASSERT_TRUE(lines.ok());
    ASSERT_EQ(lines->lines.size(), 2u);
    const SaleOrderLine &first = lines->lines[0];
    EXPECT_EQ(first.description, "PARACIP 500");
    EXPECT_EQ(first.unit, "STRIP");
    EXPECT_EQ(first.totalDiscount, 1.5);
    EXPECT_EQ(first.amount, 28.5);
    EXPECT_EQ(lines->lines[1].amount, 40);
    EXPECT_EQ(lines->totalQuantity, 5);
    EXPECT_EQ(lines->totalDiscount, 2); // 1.5 half to even
    EXPECT_EQ(lines->grandTotal, 68);   // 68.5 half to even
}

TEST_F(SaleOrderTest, TheListsOffered)
{
    const auto customers = store().customers();
    ASSERT_TRUE(customers.ok());
    for (const char *offered : {"RAM TRADERS", "SHYAM STORES", "MEHTA AGENCIES", "SBI OD", "SBI"})
        EXPECT_TRUE(customers->contains(offered)) << offered;
    EXPECT_FALSE(customers->contains("DR SHARMA"));
    EXPECT_EQ(*store().subLocations(), QStringList({"BACK STORE", "D'SOUZA GODOWN"}));
    EXPECT_EQ(*store().categories(), QStringList({"SYRUP", "TAB"}));
    EXPECT_EQ(*store().itemCodes(" TAB "), QStringList({"A75", "P500"}));
    EXPECT_EQ(*store().units(), QStringList({"BOX", "STRIP"}));
}

} // namespace
