#include "MastersFixture.h"

#include "masters/OpeningBatches.h"

class OpeningBatchesTest : public MastersTest
{
protected:
    OpeningBatchesTest() { addItem(QStringLiteral("TAB"), QStringLiteral("IT101"), QStringLiteral("Paracip"), 1, 10); }

    void add(const char *batch, const char *quantity, const QDate &expiry = QDate(2028, 3, 13),
             const char *category = "TAB", const char *rate = "80")
    {
        const ActionResult result = OpeningBatches(db()).add(
            {QStringLiteral("IT101"), QLatin1String(category), QLatin1String(rate),
             QLatin1String(batch), expiry, QLatin1String(quantity)});
        EXPECT_TRUE(result.done) << result.message().toStdString();
    }

    OpeningBatches::Check check(const char *quantity)
    {
        const Loaded<OpeningBatches::Check> checked =
            OpeningBatches(db()).check(QStringLiteral("IT101"), QLatin1String(quantity));
        EXPECT_TRUE(checked.ok()) << checked.message().toStdString();
        return checked.valueOr(OpeningBatches::Check::Unmatched);
    }
};

TEST_F(OpeningBatchesTest, BatchesAreKeptTwiceAndMustAddUpToTheQuantity)
{
    add(" B1 ", "4");
    add("B2", "5", QDate(2029, 1, 31));
    EXPECT_EQ(check("10"), OpeningBatches::Check::Unmatched);
    EXPECT_EQ(OpeningBatches::unmatched(), QStringLiteral("Quantity not matched, add more quantity!"));

    // The same batch number again replaces the batch.
    add("B2", "6", QDate(2029, 2, 28), "TAB", "75");
    EXPECT_EQ(check("10"), OpeningBatches::Check::Matched);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM LocationItem ORDER BY BatchNo")),
              QStringList({"2028-03-13|B1|IT101|4", "2029-02-28|B2|IT101|6"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM OpeningStock ORDER BY BatchNo")),
              QStringList({"B1|TAB|IT101|4|80|2028-03-13", "B2|TAB|IT101|6|75|2029-02-28"}));

    const Loaded<Rows> listed = OpeningBatches(db()).batches(QStringLiteral("IT101"));
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(listed->size(), 2);

    // A quantity of 0 takes the batch out of both tables.
    add("B1", "0");
    EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo FROM LocationItem")), QStringList{"B2"});
    EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo FROM OpeningStock")), QStringList{"B2"});
}

TEST_F(OpeningBatchesTest, CheckComparesRoundedFiguresAndAsksWhenThereIsNoBatch)
{
    EXPECT_EQ(check("10"), OpeningBatches::Check::AskForMore);
    EXPECT_EQ(check("0"), OpeningBatches::Check::Matched);

    add("B1", "0.1");
    add("B2", "0.2");
    EXPECT_EQ(check("0.3"), OpeningBatches::Check::Matched);

    // The batches of the same code in another category count too.
    add("S1", "1", QDate(2028, 3, 13), "SYRUP");
    EXPECT_EQ(check("0.3"), OpeningBatches::Check::Unmatched);
    EXPECT_EQ(check("1.3"), OpeningBatches::Check::Matched);
}

TEST_F(OpeningBatchesTest, AFinishedProductsGodownRowsAreNotBatches)
{
    exec(QStringLiteral("INSERT INTO Location VALUES ('Main', '', '', 'Yes', 'No')"));
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('Main', 'TAB', 'IT101', 60)"));
    add("B1", "10");
    EXPECT_EQ(check("10"), OpeningBatches::Check::Matched);
    const Loaded<Rows> listed = OpeningBatches(db()).batches(QStringLiteral("IT101"));
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(listed->size(), 1);

    // A batch numbered like the product's category leaves its godown row alone.
    add("TAB", "3");
    add("TAB", "0");
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM LocationItem ORDER BY Location")),
              QStringList({"2028-03-13|B1|IT101|10", "Main|TAB|IT101|60"}));
}
