/*
 * Checks the printed sale order and packing list by storing an order through the order store,
 * reading it back through the report class and comparing the printed text line by line. The full
 * order, the packing list and the look-up of an order by its number are covered in turn. The texts
 * are whole printed lines, so a change of column order or number format shows up here.
 */
#include "SaleOrderFixture.h"

#include "support/PrintedReports.h"
#include "wholesale/SaleOrderReport.h"

namespace {

class SaleOrderReportTest : public SaleOrderFixture,
                            public PrintedReports,
                            public ::testing::Test
{
public:
    // SO1 of RAM TRADERS with two lines: 3 STRIP of PARACIP 500 at 10 less
    // 5 %, and 2.5 TAB of ASPIRO 75 at 1.67.
    SaleOrderReport::Order order()
    {
        // Goes through the store and not the row helpers, so the report reads what the program
        // itself would have written. The first add also creates the order, the second joins it.
        SaleOrderStore store(db());
        SaleOrderEntry e = entry();
        // The ampersand checks that a name holding a markup character is printed unchanged.
        e.customer = "RAM TRADERS & SONS";
        EXPECT_TRUE(store.add(e, false).done);
        // Only these fields change; the description and amounts in the entry are still those of
        // P500. The report nevertheless prints ASPIRO 75 and 4.18, so neither is taken from the
        // stale entry.
        e.itemCode = "A75";
        e.unit = "TAB";
        e.quantity = typed("2.5");
        e.rate = typed("1.67");
        e.discount = typed("0");
        EXPECT_TRUE(store.add(e, false).done);
        const auto read = SaleOrderReport(db()).read("SO1");
        EXPECT_TRUE(read.ok() && read->has_value());
        return **read;
    }

    static Print::CompanyProfile company()
    {
        Print::CompanyProfile c;
        c.name = "QUORRY MEDICOS";
        c.address = "12 MALL ROAD, AGRA";
        c.contactNo = "0562-222222";
        return c;
    }
};

TEST_F(SaleOrderReportTest, TheFullOrderWithRatesAmountsAndGrandTotal)
{
    const Print::Report report = SaleOrderReport::full(order(), company());
    EXPECT_EQ(report.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(report.orientation(), QPageLayout::Portrait);
    const QStringList lines = printedLines(report);
    EXPECT_EQ(lines.mid(0, 4), QStringList({"QUORRY MEDICOS", "12 MALL ROAD, AGRA",
                                            "Tel.: 0562-222222", "Sale Order"}));
    // contains() on a string list compares whole lines, so each expected text must match a printed
    // line exactly.
    EXPECT_TRUE(lines.contains("Order No. : SO1 Date : 12-Dec-2026")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Party's Name : RAM TRADERS & SONS Sub Location : BACK STORE"));
    EXPECT_TRUE(lines.contains("1 TAB P500 PARACIP 500 STRIP 3 10.00 5 1.50 28.50"));
    // 2.5 x 1.67 = 4.175, printed as 4.18. The total row adds the unrounded amounts, 28.50 +
    // 4.175, and shows the discount of 1.50 as 2.00.
    EXPECT_TRUE(lines.contains("2 TAB A75 ASPIRO 75 TAB 2.5 1.67 0 0.00 4.18"));
    // 32.675 rounded to whole rupees, as the window totals it.
    EXPECT_TRUE(lines.contains("Grand Total 5.5 2.00 33.00"));
}

TEST_F(SaleOrderReportTest, ThePackingListHasNoPrice)
{
    const QStringList lines = printedLines(SaleOrderReport::packingList(order(), company()));
    EXPECT_TRUE(lines.contains("Packing List"));
    EXPECT_TRUE(lines.contains("Order No. : SO1 Date : 12-Dec-2026")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Party's Name : RAM TRADERS & SONS Sub Location : BACK STORE"));
    EXPECT_TRUE(lines.contains("Sr. Category Item Code Description Unit Quantity"));
    EXPECT_TRUE(lines.contains("1 TAB P500 PARACIP 500 STRIP 3"));
    EXPECT_TRUE(lines.contains("2 TAB A75 ASPIRO 75 TAB 2.5"));
    EXPECT_TRUE(lines.contains("Total Quantity 5.5"));
    // Here contains() searches within each line, so a price is found wherever it stands: the first
    // line's rate, its amount or the column heading.
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains("10.00") || line.contains("Rate") || line.contains("28.5"))
            << line.toStdString();
}

TEST_F(SaleOrderReportTest, AnOrderWithoutLinesIsStillAnOrder)
{
    addOrder("SO9");
    // The number is given with blanks around it and is still found.
    const auto empty = SaleOrderReport(db()).read(" SO9 ");
    ASSERT_TRUE(empty.ok());
    ASSERT_TRUE(empty->has_value());
    EXPECT_TRUE((*empty)->lines.lines.empty());
    const auto unknown = SaleOrderReport(db()).read("SO10");
    // An unknown number is a successful read without a value, which keeps it apart from a read
    // that failed.
    ASSERT_TRUE(unknown.ok());
    EXPECT_FALSE(unknown->has_value());
}

} // namespace
