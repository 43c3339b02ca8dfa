/*
 * Checks what is proposed for a new item: its purchase price, its code and its priority. The price
 * tests call plain functions on typed texts and need no database. The numbering tests first set
 * the stored items and the settings row, then ask newItem() for a proposal, which depends on
 * nothing but those rows.
 */
#include "MastersFixture.h"

#include "masters/ItemNumbering.h"
#include "masters/ItemPricing.h"
#include "support/TypedFigures.h"

TEST(ItemPricing, PurchasePriceIsTheSalePriceLessTwentyPercentAndStockIsValuedAtIt)
{
    // A text that is no number proposes nothing ("7.5x" proposed 6).
    const struct
    {
        // 12.345 less twenty percent is 9.876, which is rounded to 9.88.
        const char *sale;
        double purchase;
    } prices[] = {{"100", 80}, {"12.345", 9.88}, {"abc", 0}, {"7.5x", 0}, {"", 0}};
    for (const auto &c : prices)
        EXPECT_DOUBLE_EQ(ItemPricing::purchasePrice(typed(c.sale)), c.purchase) << c.sale;

    const struct
    {
        // 0.1 times 3 is slightly more than 0.3 in doubles, so the amount is compared as the text
        // the user sees.
        const char *purchase;
        const char *quantity;
        const char *amount;
    } amounts[] = {{"2.5", "4", "10"}, {"2.5", "x4", "0"}, {"0.1", "3", "0.3"}, {"", "", "0"}};
    for (const auto &c : amounts)
        EXPECT_EQ(Numbers::numberText(ItemPricing::stockAmount(typed(c.purchase), typed(c.quantity))),
                  QLatin1String(c.amount))
            << c.purchase << " x " << c.quantity;
}

class ItemNumberingTest : public MastersTest
{
protected:
    // A new item as Add New proposes it; the numbering is read without a failure.
    ItemNumbering::NewItem newItem()
    {
        // There are two levels of success: this one says that the database could be read, while
        // the item's own `ok` says whether a code could be proposed.
        const Loaded<ItemNumbering::NewItem> item = ItemNumbering(db()).newItem();
        EXPECT_TRUE(item.ok()) << item.message().toStdString();
        return item.valueOr({});
    }
};

TEST_F(ItemNumberingTest, AutomaticCodeIsTheFirstFreeNumberAfterTheStoredItems)
{
    // The search begins at the start number plus the count of stored items. With three items it
    // begins at 101 + 3 = 104; where it104 is taken, the next number gives IT105.
    const struct
    {
        QStringList stored; // "category/code"
        const char *mode;
        const char *prefix;
        const char *code;
    } cases[] = {
        {{}, "AUTO", "IT", "IT101"},
        {{"TAB/IT101", "TAB/IT102", "TAB/IT103"}, "AUTO", "IT", "IT104"},
        // IT102 was deleted: 101 + 2 lands on IT103, which is taken.
        {{"TAB/IT101", "TAB/IT103"}, "AUTO", "IT", "IT104"},
        // A code in another category, in other letters, is taken too.
        {{"TAB/IT101", "TAB/IT102", "SYRUP/it104"}, "AUTO", "IT", "IT105"},
        // Only "MANUAL" as written means manual numbering.
        {{}, "manual", "IT", "IT101"},
        // A blank prefix is shown as stored; a stored code without it is taken.
        {{"TAB/101"}, "AUTO", " ", " 102"},
    };
    for (const auto &c : cases) {
        exec(QStringLiteral("DELETE FROM ItemInfo"));
        int priority = 0;
        for (const QString &item : c.stored)
            addItem(item.section('/', 0, 0), item.section('/', 1), QStringLiteral("x"), ++priority);
        setNumbering(QLatin1String(c.mode), QLatin1String(c.prefix), 101);

        const ItemNumbering::NewItem item = newItem();
        ASSERT_TRUE(item.ok) << item.message.toStdString();
        EXPECT_FALSE(item.manual);
        EXPECT_EQ(item.itemCode, QLatin1String(c.code)) << c.stored.join(',').toStdString();
        // The stored items got the priorities 1, 2, 3 and so on, so the next one is one more than
        // their count.
        EXPECT_EQ(item.priority, priority + 1);
    }
}

TEST_F(ItemNumberingTest, ManualModeLeavesTheCodeToTheUserAndPriorityFollowsTheHighest)
{
    setNumbering(QStringLiteral("MANUAL"), QStringLiteral(" "), 0);
    addItem(QStringLiteral("TAB"), QStringLiteral("A"), QStringLiteral("a"), 7);
    addItem(QStringLiteral("TAB"), QStringLiteral("B"), QStringLiteral("b"), 2);

    // The highest priority is 7, so 8 is proposed; neither the count of items nor the last one
    // stored, with 2, decides it.
    const ItemNumbering::NewItem item = newItem();
    ASSERT_TRUE(item.ok);
    EXPECT_TRUE(item.manual);
    EXPECT_TRUE(item.itemCode.isEmpty());
    EXPECT_EQ(item.priority, 8);
}

TEST_F(ItemNumberingTest, MissingSettingsOrStartAreReportedInsteadOfSearchedFor)
{
    exec(QStringLiteral("UPDATE settings SET ItemNoStart = NULL"));
    ItemNumbering::NewItem item = newItem();
    // A missing start number is no read failure: the helper's own check passes, and the reason
    // comes in the item's message. The settings row is deleted only afterwards, as the update
    // above needs it.
    EXPECT_FALSE(item.ok);
    EXPECT_TRUE(item.message.contains(QLatin1String("no start number")));

    exec(QStringLiteral("DELETE FROM settings"));
    item = newItem();
    EXPECT_FALSE(item.ok);
    EXPECT_TRUE(item.message.contains(QLatin1String("company information")));
}
