/*
 * Checks FinishedGoods against a real database: storing a product as an ItemInfo row, refusing
 * incomplete ones, finding a tax by what was stored, and comparing opening stock with the godown
 * rows in LocationItem. Most tests take the valid product from syrup(), change the fields under
 * test, save it and read the row back with plain SQL, so a wrong write can't be hidden by the
 * class's own reading. Product rows are known by category and item code together, which is why
 * several tests put a neighbour beside them and check that it stays as it was.
 */
#include "MastersFixture.h"

#include "core/Numbers.h"
#include "masters/FinishedGoods.h"
#include "support/TypedFigures.h"

namespace {

// A product that save() accepts as it stands. The values go in by position, the quantity 100 just
// before the rate 52.5, and swapping those two would still compile.
FinishedGoods::Product syrup()
{
    return {QStringLiteral("SYP"), QStringLiteral("F1"), QStringLiteral("Cough Syrup"),
            QStringLiteral("BOTTLE"), 100, 52.5, QStringLiteral("GST 5%")};
}

} // namespace

using FinishedGoodsTest = MastersTest;

TEST_F(FinishedGoodsTest, OkStoresTheProductOnceAndUpdatesItAfterwards)
{
    // This item is the neighbour for the first two saves, then becomes the product itself in the
    // third, so ItemInfo holds two rows from the first save to the end.
    addItem(QStringLiteral("TAB"), QStringLiteral("IT101"), QStringLiteral("Aspirin"), 1);
    FinishedGoods goods(db());
    // 40 plus 12.5 is 52.5. All three are exact in binary, so comparing with EXPECT_EQ is sound
    // here.
    const double salePrice = FinishedGoods::salePrice(40, 12.5);
    EXPECT_EQ(salePrice, 52.5);
    // A box that holds no number adds nothing; the save refuses it.
    EXPECT_EQ(FinishedGoods::salePrice(typed("40"), typed("12.5x")), 40);

    FinishedGoods::Product product = syrup();
    // The spaces must be trimmed before storing, or the query below, which asks for exactly 'SYP',
    // would find no row.
    product.category = QStringLiteral(" SYP ");
    product.rate = salePrice;
    EXPECT_TRUE(goods.save(product).done);
    const QString stored = QStringLiteral(
        "SELECT ItemCode, Description, ItemUnit, Quantity, Rate, Discount, ReorderLevel,"
        " PastItem, PurchaseRate, Product, Category, Priority, MinSalePrice, MaxSalePrice,"
        " Service, Tax, Rack FROM ItemInfo WHERE Category = 'SYP'");
    // The one rate of 52.5 fills Rate, MinSalePrice and MaxSalePrice; Product is set to 1, and the
    // rack C is the first letter of the description.
    EXPECT_EQ(rows(stored),
              QStringList{"F1|Cough Syrup|BOTTLE|100|52.5|0|0|0|0|1|SYP|0|52.5|52.5|0|GST 5%|C"});

    // A second OK, as from the godown stage, rewrites the same row.
    product.quantity = 120;
    product.tax = QStringLiteral("GST 12%");
    EXPECT_TRUE(goods.save(product).done);
    EXPECT_EQ(rows(stored),
              QStringList{"F1|Cough Syrup|BOTTLE|120|52.5|0|0|0|0|1|SYP|0|52.5|52.5|0|GST 12%|C"});
    // Aspirin and the syrup: the second save found its row by category and code instead of adding
    // a third.
    EXPECT_EQ(count(QStringLiteral("ItemInfo")), 2);

    // An item of the item window made a product keeps its place in the list
    // and the fields this window does not show.
    product.category = QStringLiteral("TAB");
    // Category and code now match the aspirin row, so this save updates it. Priority 1 and
    // PurchaseRate 8 come from that row; a new product gets 0 in both, as the syrup did.
    product.itemCode = QStringLiteral("IT101");
    product.description = QStringLiteral(" Aspirin Plus");
    EXPECT_TRUE(goods.save(product).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT Description, Rate, Product, Priority, PurchaseRate,"
                                  " MaxSalePrice, Rack FROM ItemInfo WHERE Category = 'TAB'")),
              QStringList{"Aspirin Plus|52.5|1|1|8|52.5|"});
    EXPECT_EQ(count(QStringLiteral("ItemInfo")), 2);
}

TEST_F(FinishedGoodsTest, ANewProductsBlankRackAndPriorityLeaveOtherItemsAlone)
{
    addItem(QStringLiteral("TAB"), QStringLiteral("IT101"), QStringLiteral("Aspirin"), 1);
    FinishedGoods::Product product = syrup();
    // The leading space counts when the rack is cut from the description, so the rack comes out
    // blank and not S.
    product.description = QStringLiteral(" Syrup");
    EXPECT_TRUE(FinishedGoods(db()).save(product).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemCode, Priority, Rack FROM ItemInfo"
                                  " ORDER BY ItemCode")),
              (QStringList{"F1|0|", "IT101|1|"}));
}

// The rack is the description cut to one unit; an emoji there is two units and
// goes whole, so the rack is stored blank rather than as half a character.
TEST_F(FinishedGoodsTest, TheRackIsNeverHalfACharacter)
{
    // Outside the basic plane, so QString holds it as two UTF-16 units; cutting to one unit would
    // leave a lone surrogate.
    const QString smile = QStringLiteral("\U0001F600");
    // 500 characters, from an emoji to an emoji.
    const QString emojiName = smile + QStringLiteral("Cough Syrup ").repeated(41) + QString(4, u'x') + smile;
    // 2 units of emoji, 41 times 12 of text, 4 of x and 2 of emoji make 500. With an emoji at the
    // very end, a description cut short by even one unit would fail the comparison below.
    ASSERT_EQ(emojiName.size(), 500);
    const struct
    {
        QString description;
        // In the second case the first unit is the bare consonant; the vowel sign after it is a
        // unit of its own and stays out of the rack.
        QString rack;
    } cases[] = {
        {emojiName, QString()},
        {QStringLiteral("राम सिरप"), QStringLiteral("र")},
    };
    for (const auto &c : cases) {
        FinishedGoods::Product product = syrup();
        product.description = c.description;
        ASSERT_TRUE(FinishedGoods(db()).save(product).done);
        const Row stored = db().select(QStringLiteral("SELECT Description, Rack FROM ItemInfo"
                                                      " WHERE ItemCode = 'F1'")).first();
        EXPECT_EQ(stored.text(QStringLiteral("Description")).toStdString(), c.description.toStdString());
        EXPECT_EQ(stored.text(QStringLiteral("Rack")).toStdString(), c.rack.toStdString());
        // Both cases use code F1, so the row has to go for the next save to insert a new product
        // instead of updating this one.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM ItemInfo WHERE ItemCode = 'F1'")));
    }
}

TEST_F(FinishedGoodsTest, OkRefusesIncompleteProductsAndWritesNothing)
{
    // Each case spoils a single field of a valid product, so the message and the box given the
    // focus can only come from that field.
    const struct
    {
        const char *field;
        const char *value;
        const char *message;
        const char *focus;
    } cases[] = {
        {"category", " ", "Please select category...", "CmbCategory"},
        {"itemCode", "", "Select Item Code...", "CmbItemcode"},
        {"description", "  ", "Invalid Item Code...", "TxtDescription"},
        {"unit", " ", "Please Select Unit", "CmbUnit"},
        {"rate", "0", "Please Enter Valid Sale Price", "TxtRate"},
        {"rate", "", "Please Enter Valid Sale Price", "TxtRate"},
        {"rate", "abc", "Please Enter Valid Sale Price", "TxtRate"},
        {"rate", "12abc", "Please Enter Valid Sale Price", "TxtRate"},
        {"rate", "-5", "Please Enter Valid Sale Price", "TxtRate"},
        {"rate", "1e20", "Please Enter Valid Sale Price", "TxtRate"},
        // The opening stock was stored as typed, letters as 0 and 1e20 as
        // itself.
        {"quantity", "abc", "Please enter a valid Opening Stock.", "TxtQuantity"},
        {"quantity", "1e20", "Please enter a valid Opening Stock.", "TxtQuantity"},
        {"quantity", "-5", "Please enter a valid Opening Stock.", "TxtQuantity"},
        {"quantity", "1.2345", "Please enter a valid Opening Stock.", "TxtQuantity"},
    };
    for (const auto &c : cases) {
        FinishedGoods::Product product = syrup();
        const QString value = QString::fromLatin1(c.value);
        const QString field = QString::fromLatin1(c.field);
        // Text fields take the value as it is, while quantity and rate pass through typed() as
        // figures from a box. The last branch takes any other name as the rate, so a new field in
        // the table needs its own branch here.
        if (field == QLatin1String("category"))
            product.category = value;
        else if (field == QLatin1String("itemCode"))
            product.itemCode = value;
        else if (field == QLatin1String("description"))
            product.description = value;
        else if (field == QLatin1String("unit"))
            product.unit = value;
        else if (field == QLatin1String("quantity"))
            product.quantity = typed(c.value);
        else
            product.rate = typed(c.value);
        const ActionResult result = FinishedGoods(db()).save(product);
        EXPECT_FALSE(result.done) << c.field << " " << c.value;
        EXPECT_EQ(result.message(), QString::fromLatin1(c.message)) << c.field << " " << c.value;
        EXPECT_EQ(result.focus, QString::fromLatin1(c.focus)) << c.field << " " << c.value;
    }
    // Counted once after all the cases, since a row let in by any of them would still be there.
    EXPECT_EQ(count(QStringLiteral("ItemInfo")), 0);
}

TEST_F(FinishedGoodsTest, TaxColumnShowsItsDescriptionFromADescriptionOrAnOldRate)
{
    // The order matters: GST 5% stands before IGST 5 at the same rate, so a stored "5" must give
    // the former. Exempt has rate 0, so text wrongly read as 0 would show up as Exempt instead of
    // as nothing found.
    const QList<ItemStore::TaxRate> taxes{{QStringLiteral("Exempt"), 0},
                                          {QStringLiteral("GST 5%"), 5},
                                          {QStringLiteral("IGST 5"), 5},
                                          {QStringLiteral("GST 18%"), 18}};
    const struct
    {
        // Descriptions match without regard to case or outer spaces, as " gst 5% " shows; a number
        // matches by value, so "18.00" finds the rate 18. "12" is a number too, but no tax has
        // that rate.
        const char *stored;
        const char *description; // nullptr: none found
    } cases[] = {
        {"GST 18%", "GST 18%"},
        {" gst 5% ", "GST 5%"},
        {"5", "GST 5%"}, // the first description of the rate
        {"18.00", "GST 18%"},
        {"12", nullptr},
        {"GST 28%", nullptr}, // reads as no number: never the 0 rate
        {"", nullptr},
    };
    for (const auto &c : cases) {
        const auto found = FinishedGoods::taxOf(QString::fromLatin1(c.stored), taxes);
        if (!c.description) {
            EXPECT_FALSE(found.has_value()) << c.stored;
            continue;
        }
        // Stops the test before an empty result is dereferenced on the next line.
        ASSERT_TRUE(found.has_value()) << c.stored;
        EXPECT_EQ(found->description, QString::fromLatin1(c.description)) << c.stored;
    }
}

TEST_F(FinishedGoodsTest, OpeningStockSpreadOverGodownRows)
{
    for (const char *godown : {"Main", "Yard", "Shop"})
        exec(QStringLiteral("INSERT INTO Location VALUES (?, '', '', 'No', 'Yes')"),
             {QString::fromLatin1(godown)});
    // Rows that are not this product's godown rows: a batch of the same code
    // (its Location an expiry date), the same code in another category.
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('2027-03-31', 'SYP', 'F1', 7)"));
    // The columns are Location, BatchNo, ItemCode and Quantity, and a product's godown row keeps
    // its category in BatchNo. This row therefore differs from the product's own Main row by TAB
    // alone.
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('Main', 'TAB', 'F1', 9)"));

    FinishedGoods goods(db());
    // With no godown rows the sum is 0 and matches 0. Counting either row above would make it 7 or
    // 9.
    EXPECT_EQ(*goods.spread(QStringLiteral("SYP"), QStringLiteral("F1"), 0),
              FinishedGoods::Spread::Matched);
    // A second quantity for a godown replaces the first, so Yard ends at 40 and not 65, and a
    // quantity of 0 removes the row, so Shop disappears.
    for (const auto &[godown, quantity] :
         {std::pair{"Main", "60"}, std::pair{"Yard", "25"}, std::pair{"Yard", "40"},
          std::pair{"Shop", "5"}, std::pair{"Shop", "0"}})
        EXPECT_TRUE(goods.setGodownStock(QStringLiteral("SYP"), QStringLiteral("F1"),
                                         QString::fromLatin1(godown), typed(quantity))
                        .done);

    const auto listed = goods.godownRows(QStringLiteral(" SYP "), QStringLiteral("F1"));
    ASSERT_TRUE(listed.ok());
    QStringList shown;
    for (const FinishedGoods::GodownRow &row : *listed)
        shown << row.godown + QLatin1Char('|') + Numbers::numberText(row.quantity);
    EXPECT_EQ(shown, (QStringList{"Main|60", "Yard|40"}));
    // 60 and 40 make 100. The batch row's 7 or the other category's 9 would spoil the match if
    // they were added.
    EXPECT_EQ(*goods.spread(QStringLiteral("SYP"), QStringLiteral("F1"), 100),
              FinishedGoods::Spread::Matched);
    EXPECT_EQ(*goods.spread(QStringLiteral("SYP"), QStringLiteral("F1"), 90),
              FinishedGoods::Spread::Unmatched);
    // Reads the whole table, to show that the two foreign rows came through the changes unaltered.
    EXPECT_EQ(rows(QStringLiteral("SELECT Location, BatchNo, ItemCode, Quantity FROM LocationItem"
                                  " ORDER BY Location, BatchNo")),
              (QStringList{"2027-03-31|SYP|F1|7", "Main|SYP|F1|60", "Main|TAB|F1|9",
                           "Yard|SYP|F1|40"}));

    const ActionResult refused =
        goods.setGodownStock(QStringLiteral("SYP"), QStringLiteral("F1"), QStringLiteral(" "), 5);
    EXPECT_EQ(refused.message(), QStringLiteral("Please Select Valid Location..."));
    // Letters took the godown's row away as 0 did, and 1e20 was stored.
    for (const char *typedQuantity : {"abc", "12 kg", "1e20", "-5"}) {
        const ActionResult bad = goods.setGodownStock(QStringLiteral("SYP"), QStringLiteral("F1"),
                                                      QStringLiteral("Main"), typed(typedQuantity));
        EXPECT_EQ(bad.message(), QStringLiteral("Please enter a valid Quantity.")) << typedQuantity;
        EXPECT_EQ(bad.focus, QStringLiteral("TxtLocQty")) << typedQuantity;
    }
    EXPECT_EQ(count(QStringLiteral("LocationItem")), 4);
    // The row count can't tell whether a refused quantity overwrote the old one, so Main's 60 is
    // checked as well.
    EXPECT_EQ(rows(QStringLiteral("SELECT Quantity FROM LocationItem WHERE Location = 'Main'"
                                  " AND BatchNo = 'SYP'")),
              QStringList{"60"});
}

// In doubles 0.1 + 0.2 gives 0.30000000000000004, which is not equal to 0.3; rounded to two
// decimals, both sides are 0.3.
TEST_F(FinishedGoodsTest, SpreadComparesToTwoDecimals)
{
    exec(QStringLiteral("INSERT INTO Location VALUES ('Main', '', '', 'No', 'Yes')"));
    exec(QStringLiteral("INSERT INTO Location VALUES ('Yard', '', '', 'No', 'Yes')"));
    FinishedGoods goods(db());
    // The results of these two calls go unchecked, but a row that failed to store would leave the
    // sum short of 0.3 and fail the check below.
    goods.setGodownStock(QStringLiteral("SYP"), QStringLiteral("F1"), QStringLiteral("Main"), 0.1);
    goods.setGodownStock(QStringLiteral("SYP"), QStringLiteral("F1"), QStringLiteral("Yard"), 0.2);
    EXPECT_EQ(*goods.spread(QStringLiteral("SYP"), QStringLiteral("F1"), 0.3),
              FinishedGoods::Spread::Matched);
}

TEST_F(FinishedGoodsTest, AnOpeningStockLeftAsShownKeepsTheStoredFraction)
{
    // The window shows the stored 2/3 of a bottle as 0.67.
    const double twoThirds = 2.0 / 3;
    // "0.67" is what 2/3 shows as, so it counts as unchanged and the full fraction stays. "0.6"
    // differs from what is shown and is stored, and an empty box stores 0.
    const struct
    {
        const char *typed;
        double stored;
    } cases[] = {{"0.67", twoThirds}, {"0.6", 0.6}, {"", 0}};
    for (const auto &c : cases) {
        FinishedGoods::Product product = syrup();
        EXPECT_TRUE(FinishedGoods(db()).save(product).done);
        // Puts the fraction back before each case, since the save above has just written 100. It
        // needs no WHERE because the syrup is the only item.
        exec(QStringLiteral("UPDATE ItemInfo SET Quantity = ?"), {twoThirds});
        product.quantity = typed(c.typed);
        EXPECT_TRUE(FinishedGoods(db()).save(product).done) << c.typed;
        // Compared exactly, so a stored 0.67 in place of 2/3 would fail.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Quantity FROM ItemInfo")).toDouble(), c.stored)
            << c.typed;
    }
}
