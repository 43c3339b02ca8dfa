/*
 * Tests the store of taxes: how a tax's value is worked out, what a save refuses or replaces, the
 * order of the lists, and when a tax may be deleted. Refusals and deletions run from tables of
 * cases, where one test body plants the data, calls the store and compares message, focus and
 * remaining rows. The other tests call the store directly and read the Tax table back with SQL, so
 * that they do not rely on the store to check itself. A last test covers lines that name a tax the
 * table does not hold.
 */
#include "MastersFixture.h"

#include "support/TypedFigures.h"

#include "masters/ItemStore.h"
#include "masters/TaxStore.h"

namespace {

const QString kInvalidTax = QStringLiteral("Please Enter Valid VAT!");
const QString kInvalidShare = QStringLiteral("Please Enter Valid % of Total Amount!");

struct RefusedCase
{
    const char *name;
    TaxStore::Entry entry;
    QString message;
    QString focus;
};

// GoogleTest finds this by its name and argument type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const RefusedCase &c, std::ostream *out)
{
    *out << c.name;
}

// Builds an entry from text and works out its value from the same two figures. The leading :: is
// needed because this function hides the global one of the same name inside the namespace.
TaxStore::Entry typed(const char *description, const char *rate, const char *share)
{
    const std::optional<double> r = ::typed(rate);
    const std::optional<double> s = ::typed(share);
    return {QString::fromLatin1(description), r, s, TaxStore::taxValue(r, s)};
}

const QString kRateOutOfRange = QStringLiteral("The tax rate must be from 0 to 100.");

// Two messages concern the rate: text that is no number gets the general one, a number outside 0
// to 100 gets the range. -0.01 is refused as well, so the rate is not rounded to 0 before the
// check. A description of spaces counts as empty.
const RefusedCase kRefused[] = {
    {"NothingTyped", {}, kInvalidTax, ""},
    {"ShareAboveHundred", typed("GST 18%", "18", "101"), kInvalidShare, "txtOfAmount"},
    {"ShareEmpty", typed("GST 18%", "18", ""), kInvalidShare, "txtOfAmount"},
    {"ShareNegative", typed("GST 18%", "18", "-50"), kInvalidShare, "txtOfAmount"},
    {"ShareNotANumber", typed("GST 18%", "18", "ab"), kInvalidShare, "txtOfAmount"},
    {"RateNegative", typed("GST 18%", "-18", "100"), kRateOutOfRange, "txtTaxRate"},
    {"RateBelowZeroAtAll", typed("GST 0%", "-0.01", "100"), kRateOutOfRange, "txtTaxRate"},
    {"RateAboveHundred", typed("GST 118%", "118", "100"), kRateOutOfRange, "txtTaxRate"},
    {"RateNotANumber", typed("GST 18%", "x", "100"), kInvalidTax, "txtTaxRate"},
    {"RateWithLetters", typed("GST 18%", "18abc", "100"), kInvalidTax, "txtTaxRate"},
    {"RateEmpty", typed("GST 18%", "", "100"), kInvalidTax, "txtTaxRate"},
    {"DescriptionEmpty", typed("  ", "18", "100"), kInvalidTax, "TxtDescription"},
};

// TestWithParam already brings GoogleTest's own test base, so it is joined with the plain fixture
// here.
class TaxRefusedTest : public MastersFixture, public ::testing::TestWithParam<RefusedCase>
{
};

} // namespace

TEST(TaxValue, RateTimesShareUnrounded)
{
    // The share is a percentage: 5 x 70 / 100 = 3.5, and 2.5 x 33 / 100 = 0.825 with no rounding
    // to two places.
    EXPECT_EQ(TaxStore::taxValue(18, 100), 18);
    EXPECT_EQ(TaxStore::taxValue(5, 70), 3.5);
    EXPECT_DOUBLE_EQ(TaxStore::taxValue(2.5, 33), 0.825);
    EXPECT_EQ(TaxStore::taxValue(std::nullopt, std::nullopt), 0);
    // A box that holds no number works out as nothing; the save refuses it.
    EXPECT_EQ(TaxStore::taxValue(typed("18abc"), 100), 0);
}

TEST_P(TaxRefusedTest, NothingIsStored)
{
    const ActionResult result = TaxStore(db()).save(GetParam().entry);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message(), GetParam().message);
    EXPECT_EQ(result.focus, GetParam().focus);
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM Tax")).isEmpty());
}

// The case's name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, TaxRefusedTest, ::testing::ValuesIn(kRefused),
                         [](const auto &info) { return std::string(info.param.name); });

using TaxStoreTest = MastersTest;

TEST_F(TaxStoreTest, SaveStoresTheValueAndReplacesADescription)
{
    TaxStore taxes(db());
    EXPECT_TRUE(taxes.save(typed(" GST 18% ", "18", "100")).done);
    EXPECT_TRUE(taxes.save(typed("GST 5% (70)", "5", "70")).done);
    EXPECT_TRUE(taxes.save(typed("GST 12%", "12", "100")).done);
    EXPECT_TRUE(taxes.save(typed("Cess", "100", "100")).done);
    // A row picked from the list is stored again with the value it showed.
    TaxStore::Entry picked = typed("gst 12%", "18", "100");
    // Rate and share would give 18. Setting 13 shows that the save stores the value it is handed
    // and does not work it out again.
    picked.value = 13;
    EXPECT_TRUE(taxes.save(picked).done);
    // "gst 12%" has taken the place of "GST 12%", so descriptions match whatever their case, and
    // the new spelling is kept. It also sorts among the capitals, where a plain byte order would
    // put it last.
    EXPECT_EQ(rows(QStringLiteral("SELECT description, tax FROM Tax ORDER BY description")),
              (QStringList{"Cess|100", "gst 12%|13", "GST 18%|18", "GST 5% (70)|3.5"}));

    // Deleting a description that no row holds still counts as done.
    EXPECT_TRUE(taxes.remove(QStringLiteral("None such")).done);
    EXPECT_TRUE(taxes.remove(QStringLiteral(" GST 18% ")).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT description FROM Tax ORDER BY description")),
              (QStringList{"Cess", "gst 12%", "GST 5% (70)"}));
}

namespace {

// Every list of taxes runs by rate, never as text ("GST 12%" before "GST 5%").
TEST_F(TaxStoreTest, ListsRunByRate)
{
    // Planted out of rate order, so a list that merely followed insertion would fail.
    exec("INSERT INTO Tax (description, tax) VALUES ('GST 12%', 12), ('GST 5%', 5),"
         " ('GST 18%', 18), ('Nil', 0)");
    const QStringList byRate{"Nil", "GST 5%", "GST 12%", "GST 18%"};
    const Loaded<Rows> listed = TaxStore(db()).list();
    ASSERT_TRUE(listed.ok());
    QStringList master;
    for (int r = 0; r < listed->size(); ++r)
        master << listed->at(r).text(0);
    EXPECT_EQ(master, byRate);
    // The item store offers the same taxes through its own call, so its order is checked
    // separately.
    const auto offered = ItemStore(db()).taxes();
    ASSERT_TRUE(offered.ok());
    QStringList item;
    for (const ItemStore::TaxRate &tax : *offered)
        item << tax.description;
    EXPECT_EQ(item, byRate);
}

} // namespace

namespace {

// A tax named by the rows a case plants: refused with how many items and
// documents name it, or deleted when nothing does.
struct InUseCase
{
    const char *name;
    std::vector<const char *> planted;
    QString refusal; // empty: the tax is deleted
};

void PrintTo(const InUseCase &c, std::ostream *out)
{
    *out << c.name;
}

// The tax under test is GST 12. An item naming it in small letters still counts. A bill counts
// once however many rows name it: the header and two lines of slip 5 make one document. In the
// last case slips 3 and 6 and purchase 3 make three, beside two items.
const InUseCase kInUse[] = {
    {"NamedByNothing", {}, {}},
    {"NamedByAnotherTaxOnly",
     {"INSERT INTO SaleItems (IssueSlipNo, ItemCode, TaxType, TotalTax) VALUES (5, 'P1', 'GST 5', 1)"},
     {}},
    {"AnItem",
     {"INSERT INTO ItemInfo (ItemCode, Category, Tax) VALUES ('P1', 'TAB', 'gst 12')"},
     TaxStore::inUseMessage("GST 12", 1, 0)},
    {"ABillByItsHeaderAndTwoLines",
     {"INSERT INTO Sales (IssueSlipNo, BillNo, TaxType, TotalTax) VALUES (5, '1', 'GST 12', 2)",
      "INSERT INTO SaleItems (IssueSlipNo, ItemCode, TaxType, TotalTax) VALUES (5, 'P1', 'GST 12', 1)",
      "INSERT INTO SaleItems (IssueSlipNo, ItemCode, TaxType, TotalTax) VALUES (5, 'P2', 'GST 12', 1)"},
     TaxStore::inUseMessage("GST 12", 0, 1)},
    {"APurchaseLine",
     {"INSERT INTO PurchaseItems (PID, ItemCode, TaxVal, TotTax) VALUES (3, 'P1', 'GST 12', 4)"},
     TaxStore::inUseMessage("GST 12", 0, 1)},
    {"AReturnToTheSupplier",
     {"INSERT INTO Comp_Replacement (SR, ItemCode, TaxType, TaxAmt) VALUES (2, 'P1', 'GST 12', 1)"},
     TaxStore::inUseMessage("GST 12", 0, 1)},
    // A purchase and a bill of one number are two documents.
    {"ItemsBillsAndAPurchase",
     {"INSERT INTO ItemInfo (ItemCode, Category, Tax) VALUES ('P1', 'TAB', 'GST 12')",
      "INSERT INTO ItemInfo (ItemCode, Category, Tax) VALUES ('P2', 'TAB', 'GST 12')",
      "INSERT INTO SaleItems (IssueSlipNo, ItemCode, TaxType, TotalTax) VALUES (3, 'P1', 'GST 12', 1)",
      "INSERT INTO SaleItems (IssueSlipNo, ItemCode, TaxType, TotalTax) VALUES (6, 'P1', 'GST 12', 1)",
      "INSERT INTO PurchaseItems (PID, ItemCode, TaxVal, TotTax) VALUES (3, 'P1', 'GST 12', 4)"},
     TaxStore::inUseMessage("GST 12", 2, 3)},
};

class TaxInUseTest : public MastersFixture, public ::testing::TestWithParam<InUseCase>
{
};

} // namespace

TEST_P(TaxInUseTest, StaysWhileNamed)
{
    // GST 5 is there to show that a deletion takes the named tax alone.
    exec("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12), ('GST 5', 5)");
    for (const char *sql : GetParam().planted)
        exec(QLatin1String(sql));
    // The spaces around the name must not keep it from matching.
    const ActionResult result = TaxStore(db()).remove(QStringLiteral(" GST 12 "));
    const QStringList left = rows(QStringLiteral("SELECT description FROM Tax ORDER BY tax"));
    if (GetParam().refusal.isEmpty()) {
        EXPECT_TRUE(result.done) << result.message().toStdString();
        EXPECT_EQ(left, QStringList{"GST 5"});
    } else {
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), GetParam().refusal);
        EXPECT_EQ(result.focus, QStringLiteral("TxtDescription"));
        // Sorted by tax, so 5 comes before 12; both rows are still there after the refusal.
        EXPECT_EQ(left, (QStringList{"GST 5", "GST 12"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TaxInUseTest, ::testing::ValuesIn(kInUse),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TaxInUseMessage, SaysHowManyItemsAndBills)
{
    // The wording is spelled out here because the cases above build their expected text with the
    // same function. One of a kind takes the singular, and so does the list of documents.
    EXPECT_EQ(TaxStore::inUseMessage("GST 12", 1, 1),
              QStringLiteral("The tax \"GST 12\" cannot be deleted: 1 item and"
                             " 1 bill, purchase or return name it."));
    EXPECT_EQ(TaxStore::inUseMessage("GST 12", 2, 3),
              QStringLiteral("The tax \"GST 12\" cannot be deleted: 2 items and"
                             " 3 bills, purchases or returns name it."));
}

TEST_F(TaxStoreTest, ALineOfATaxTheMasterDoesNotHoldIsRefusedNamingIt)
{
    exec("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12)");
    // An empty result means no objection: the name is held, whatever its case or outer spaces, or
    // the line names no tax.
    EXPECT_FALSE(TaxStore::unheldRefusal(db(), QStringLiteral(" gst 12 "), "CmbmTaxType"));
    EXPECT_FALSE(TaxStore::unheldRefusal(db(), QString(), "CmbmTaxType"));
    const std::optional<ActionResult> refused =
        TaxStore::unheldRefusal(db(), QStringLiteral("GST 18 "), "CmbmTaxType");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->done);
    EXPECT_EQ(refused->message(), TaxStore::unheldMessage("GST 18"));
    // The comparison above uses the store's own message function, so this checks separately that
    // the name appears, in quotes and without its trailing space.
    EXPECT_TRUE(refused->message().contains(QStringLiteral("\"GST 18\"")));
    // The focus is the field name the caller passed in.
    EXPECT_EQ(refused->focus, QStringLiteral("CmbmTaxType"));
}
