#include "MastersFixture.h"

#include "support/PdfText.h"
#include "print/ReportPainter.h"
#include "masters/ItemListReport.h"

#include <QTemporaryDir>

using ItemListReportTest = MastersTest;

TEST_F(ItemListReportTest, PrintsTheItemsGroupedByCategoryWithTheirCount)
{
    addItem(QStringLiteral("TAB"), QStringLiteral("IT102"), QStringLiteral("Paracip"), 1);
    addItem(QStringLiteral("SYRUP"), QStringLiteral("IT101"), QStringLiteral("Coughex"), 2);
    addItem(QStringLiteral("TAB"), QStringLiteral("IT103"), QStringLiteral("Aspiro"), 3);
    exec(QStringLiteral("UPDATE ItemInfo SET Rate = 12.5 WHERE ItemCode = 'IT103'"));

    ItemListReport report(db());
    const auto lines = report.lines();
    ASSERT_TRUE(lines.ok());
    const Print::Report printed = ItemListReport::build(*lines);
    EXPECT_EQ(printed.caption(), QStringLiteral("Stock List"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("items.pdf"));
    const Done written = Print::printToPdf(printed, pdf);
    ASSERT_TRUE(written.ok()) << written.message().toStdString();
    const QStringList pages = PdfText::pages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(PdfText::lines(pages.first()),
              QStringList({"Item-List", "Item Code Description Sale Price",
                           "Item Category : SYRUP", "IT101 Coughex 10.00", "Item Category : TAB",
                           "IT103 Aspiro 12.50", "IT102 Paracip 10.00", "Total Item 3",
                           "Page 1 Of 1"}));
}
