#include "maintenance/StockCarry.h"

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
