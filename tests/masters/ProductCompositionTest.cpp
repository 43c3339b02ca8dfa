/*
 * Tests the store that keeps the raw materials a finished product is made from, running against
 * the fixture's database. The constructor plants three raw materials, one helper sends a line to
 * the store from plain text, and another reads the product's lines back as text together with
 * their summed price. The cases follow that price through adding, replacing and deleting, then
 * check what identifies a line and which entries are refused. Both helpers build a fresh store
 * object per call, so a case sees what reached the tables.
 */
#include "MastersFixture.h"

#include "core/Numbers.h"
#include "masters/ProductComposition.h"
#include "support/TypedFigures.h"

namespace {

// The default product for add, and the one lines() reads back. A line added for another product
// therefore never shows in lines() and has to be counted in the table.
const FinishedGoods::Product kSyrup{QStringLiteral("SYP"), QStringLiteral("F1"),
                                    QStringLiteral("Cough Syrup"), {}, {}, {}, {}};

} // namespace

class ProductCompositionTest : public MastersTest
{
protected:
    ProductCompositionTest()
    {
        addItem(QStringLiteral("RAW"), QStringLiteral("R1"), QStringLiteral("Sugar"), 1);
        addItem(QStringLiteral("RAW"), QStringLiteral("R2"), QStringLiteral("Honey"), 2);
        // R2 exists under two categories on purpose: a lookup by code alone could not tell Honey
        // from Clove Oil.
        addItem(QStringLiteral("OIL"), QStringLiteral("R2"), QStringLiteral("Clove Oil"), 3);
    }

    // Rate and quantity come in as text, so that a case can also hand over something that is not a
    // number. The unit is fixed at KG.
    ActionResult add(const char *category, const char *code, const char *rate,
                     const char *quantity, const FinishedGoods::Product &product = kSyrup)
    {
        return ProductComposition(db()).add(
            product, {QString::fromLatin1(category), QString::fromLatin1(code),
                      QStringLiteral("KG"), typed(rate), typed(quantity)});
    }

    // The product's lines as "category|code|description|rate|quantity", and
    // its raw price.
    QStringList lines(QString *rawPrice = nullptr)
    {
        const auto stored = ProductComposition(db()).lines(kSyrup.category, kSyrup.itemCode);
        EXPECT_TRUE(stored.ok()) << stored.message().toStdString();
        QStringList result;
        for (const ProductComposition::Line &line : *stored)
            result << QStringList{line.category, line.itemCode, line.description,
                                  Numbers::numberText(line.rate),
                                  Numbers::numberText(line.quantity)}
                          .join(QLatin1Char('|'));
        // The price is worked out from the lines just loaded, not by a second query, so both
        // results describe the same reading.
        if (rawPrice)
            *rawPrice = Numbers::numberText(ProductComposition::rawPrice(*stored));
        return result;
    }
};

TEST_F(ProductCompositionTest, RawPriceIsTheSumOfTheStoredLinesAfterAddAndDelete)
{
    QString rawPrice;
    EXPECT_TRUE(add("RAW", "R1", "10", "4").done);
    lines(&rawPrice);
    EXPECT_EQ(rawPrice, QStringLiteral("40"));

    EXPECT_EQ(ProductComposition::lineTotal(2, 12.5), 25);
    // Text with letters after the figure counts as no number, so the total is 0 and not 2 x 12.5 =
    // 25.
    EXPECT_EQ(ProductComposition::lineTotal(typed("2 kg"), 12.5), 0);
    EXPECT_TRUE(add(" RAW ", "R2", "12.5", "2").done);
    // The category typed as " RAW " comes back without its spaces. The price is now 10 x 4 + 12.5
    // x 2 = 65.
    EXPECT_EQ(lines(&rawPrice), (QStringList{"RAW|R1|Sugar|10|4", "RAW|R2|Honey|12.5|2"}));
    EXPECT_EQ(rawPrice, QStringLiteral("65"));

    // Adding the same raw material again replaces its line: counted once.
    EXPECT_TRUE(add("RAW", "R2", "12.5", "2").done);
    // Were the line stored twice, the price would be 90.
    lines(&rawPrice);
    EXPECT_EQ(rawPrice, QStringLiteral("65"));

    EXPECT_TRUE(ProductComposition(db())
                    .remove(QStringLiteral("SYP"), QStringLiteral("F1"), QStringLiteral("RAW"),
                            QStringLiteral("R2"))
                    .done);
    EXPECT_EQ(lines(&rawPrice), QStringList{"RAW|R1|Sugar|10|4"});
    EXPECT_EQ(rawPrice, QStringLiteral("40"));
}

TEST_F(ProductCompositionTest, ALineIsKeyedByProductAndRawMaterialEachByCategoryAndCode)
{
    // Differs from the syrup in category alone; both carry the code F1.
    FinishedGoods::Product tablet = kSyrup;
    tablet.category = QStringLiteral("TAB");
    ASSERT_TRUE(add("RAW", "R2", "10", "1").done);
    ASSERT_TRUE(add("RAW", "R2", "10", "3", tablet).done);
    ASSERT_TRUE(add("OIL", "R2", "5", "2").done);
    EXPECT_EQ(lines(), (QStringList{"RAW|R2|Honey|10|1", "OIL|R2|Clove Oil|5|2"}));

    // Deleting a line names all four; a name of no line deletes nothing.
    EXPECT_TRUE(ProductComposition(db())
                    .remove(QStringLiteral("SYP"), QStringLiteral("F1"), QStringLiteral("OIL"),
                            QStringLiteral("R1"))
                    .done);
    // OIL and R1 each occur among the raw materials, but no line pairs them. The three rows left
    // are the syrup's two and the tablet's one.
    EXPECT_EQ(count(QStringLiteral("ProductComposition")), 3);
}

TEST_F(ProductCompositionTest, AddRefusesBeforeWritingAnything)
{
    FinishedGoods::Product noDescription = kSyrup;
    noDescription.description.clear();
    // Each row spoils one thing and keeps the rest valid, so the message and the focus show which
    // check refused it.
    const struct
    {
        const char *category;
        const char *code;
        const char *rate;
        const char *quantity;
        FinishedGoods::Product product;
        const char *message;
        const char *focus;
    } cases[] = {
        {"RAW", "R1", "10", "1", noDescription, "Invalid Item Code...", "TxtDescription"},
        {" ", "R1", "10", "1", kSyrup, "Please select category...", "CmbDCategory"},
        {"RAW", "", "10", "1", kSyrup, "Select Item Code...", "CmbDItemCode"},
        // The raw material is found by category and code together.
        {"OIL", "R1", "10", "1", kSyrup, "Invalid Item Code...", "CmbDItemCode"},
        {"RAW", "R1", "10", "0", kSyrup, "Please Enter Quantity...", "TxtSubQty"},
        {"RAW", "R1", "abc", "1", kSyrup, "Please Enter Valid Rate...", "TxtSubRate"},
        {"RAW", "R1", "", "1", kSyrup, "Please Enter Valid Rate...", "TxtSubRate"},
        {"RAW", "R1", "-2", "1", kSyrup, "Please Enter Valid Rate...", "TxtSubRate"},
        // Letters after a figure were stored as that figure, and figures
        // past any stock or price as themselves.
        {"RAW", "R1", "10", "2 kg", kSyrup, "Please Enter Quantity...", "TxtSubQty"},
        {"RAW", "R1", "10", "1e20", kSyrup, "Please Enter Quantity...", "TxtSubQty"},
        {"RAW", "R1", "12abc", "1", kSyrup, "Please Enter Valid Rate...", "TxtSubRate"},
        {"RAW", "R1", "1e20", "1", kSyrup, "Please Enter Valid Rate...", "TxtSubRate"},
    };
    for (const auto &c : cases) {
        const ActionResult result = add(c.category, c.code, c.rate, c.quantity, c.product);
        EXPECT_FALSE(result.done) << c.message;
        EXPECT_EQ(result.message(), QString::fromLatin1(c.message));
        EXPECT_EQ(result.focus, QString::fromLatin1(c.focus)) << c.message;
    }
    // The cases share one database, so a single count after the loop catches a row left by any of
    // them.
    EXPECT_EQ(count(QStringLiteral("ProductComposition")), 0);
}
