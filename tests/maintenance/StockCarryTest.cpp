#include "maintenance/StockCarry.h"

#include "core/Database.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

namespace {

using StockCarry::Share;

QString text(const std::vector<Share> &shares)
{
    QStringList said;
    for (const Share &share : shares)
        said << share.opening + QLatin1Char('=') + QString::number(share.quantity, 'g', 17);
    return said.join(QLatin1Char('|'));
}

} // namespace

// A record's shares read back as written, whatever an opening row's identity
// holds: a derived one is made of an item's code and batch as typed.
TEST(CarriedShares, ReadBackAsPacked)
{
    const std::vector<std::vector<Share>> cases{
        {},
        {{"0f3a9c2e4b5d6e7f8091a2b3c4d5e6f7", -3}},
        {{"older/1/OpeningStock/C20\x1f" "SYP\x1f" "S1/0", 2.5},
         {"a:b;c 12:x;", 0.1 + 0.2},
         {QString::fromUtf8("पैरासिटामोल/बैच;1"), -1e-7},
         {"", 40}},
    };
    for (const std::vector<Share> &shares : cases) {
        const QString packed = StockCarry::packed(shares);
        SCOPED_TRACE(packed.toStdString());
        const std::optional<std::vector<Share>> read = StockCarry::unpacked(packed);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(text(*read), text(shares));
    }
}

TEST(CarriedShares, AreNotReadFromWhatIsNoPack)
{
    for (const char *text : {"5:ab1;", "x:abc1;", "3:abc;", "3:abc1", "-1:1;", ":1;", "2:ab1;junk"})
        EXPECT_FALSE(StockCarry::unpacked(QString::fromLatin1(text)).has_value()) << text;
}

namespace {

// Bills of item X1's batches: B1 held by two opening rows, sold as "B1" and
// as "b1" (one batch, as the database compares it); B3 with no opening row,
// bought at 4 and kept in a godown to 2027-03; B5 sold and given back on
// two bills, which cancel; and Z9 of an item no longer kept.
class StockCarryOpeningsTest : public DatabaseFixture, public ::testing::Test
{
protected:
    StockCarryOpeningsTest()
    {
        exec("INSERT INTO ItemInfo (ItemCode, Category, PurchaseRate) VALUES ('X1', 'TAB', 9)");
        exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate) VALUES"
             " ('B1', 'TAB', 'X1', 10, 1), ('B1', 'TAB', 'X1', 10, 1)");
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, BatchNo, Quantity, Rate)"
             " VALUES (3, 'TAB', 'X1', 'B3', 5, 4)");
        exec("INSERT INTO LocationItem VALUES ('2027-03-01', 'B3', 'X1', 5)");
        const char *lines[][4] = {{"10", "B1", "X1", "2"}, {"10", "b1", "X1", "1"},
                                  {"11", "B3", "X1", "1"}, {"11", "B5", "X1", "1"},
                                  {"12", "B5", "X1", "-1"}, {"12", "Z9", "Z9", "1"}};
        for (const auto &line : lines) {
            exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, BatchNo, Quantity)"
                 " VALUES (?, 'TAB', ?, ?, ?)",
                 {QString::fromLatin1(line[0]), QString::fromLatin1(line[2]),
                  QString::fromLatin1(line[1]), QString::fromLatin1(line[3]).toDouble()});
        }
        for (const char *slip : {"10", "11", "12"}) {
            exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (?, 'Meena',"
                 " '2026-04-04')",
                 {QString::fromLatin1(slip)});
            exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, FormDate)"
                 " VALUES (?, ?, '2026-04-04', 'RETAIL', '10:30:00')",
                 {QString::fromLatin1(slip), QStringLiteral("R/") + QString::fromLatin1(slip)});
        }
    }
};

} // namespace

// Each batch lands on its first opening row, or on one made at the rate and
// expiry it was bought with; the bills that cancel keep a row of nothing for
// their shares; an item no longer kept takes no row; and each bill's record
// names the rows that took its shares.
TEST_F(StockCarryOpeningsTest, EachBatchLandsOnItsFirstOpeningRowOrOneMadeForIt)
{
    Save save(db(), QStringLiteral("The carry failed."));
    StockCarry::Gone gone;
    gone.slips = StockCarry::Chosen{};
    ASSERT_TRUE(StockCarry::intoOpenings(save, gone)) << save.error().toStdString();
    EXPECT_EQ(rows("SELECT BatchNo, ItemCode, Quantity, Rate, Exp FROM OpeningStock ORDER BY rowid"),
              (QStringList{"B1|X1|7|1|<null>", "B1|X1|10|1|<null>", "B3|X1|-1|4|2027-03-01",
                           "B5|X1|0|9|<null>"}));
    QStringList recorded;
    const Rows records = db().select(QStringLiteral(
        "SELECT i.IssueSlipNo, c.Shares FROM DocumentCarries c JOIN IssueSlips i"
        " ON i.DocumentIdentity = c.DocumentIdentity ORDER BY i.IssueSlipNo"));
    ASSERT_TRUE(records.ok()) << records.error().toStdString();
    for (int r = 0; r < records.size(); ++r) {
        const std::optional<std::vector<Share>> shares =
            StockCarry::unpacked(records.at(r).text(1));
        ASSERT_TRUE(shares);
        QStringList batches;
        for (const Share &share : *shares) {
            batches << rows("SELECT BatchNo FROM OpeningStock WHERE DocumentIdentity = ?",
                            {share.opening})
                           .join(QLatin1Char(','))
                    + QLatin1Char('=') + QString::number(share.quantity);
        }
        recorded << records.at(r).text(0) + QLatin1Char(':') + batches.join(QLatin1Char(' '));
    }
    EXPECT_EQ(recorded, (QStringList{"10:B1=-3", "11:B3=-1 B5=-1", "12:B5=1"}));
}
