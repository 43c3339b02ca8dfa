/*
 * Prints the item list to a PDF in a temporary directory, reads its text back and compares it line
 * by line, so query, grouping and page layout are checked together. The report is built in two
 * ways: from lines loaded beforehand, or from the database, whose rows are then fetched as pages
 * are laid out. A small list fixes the exact text, and a longer one holds both ways to the same
 * output.
 */
#include "MastersFixture.h"

#include "support/PdfText.h"
#include "print/ReportPainter.h"
#include "masters/ItemListReport.h"
#include "print/ReportLayout.h"

#include <QTemporaryDir>

using ItemListReportTest = MastersTest;

TEST_F(ItemListReportTest, PrintsTheItemsGroupedByCategoryWithTheirCount)
{
    // The printed order is not the stored one: SYRUP comes before TAB, and within TAB Aspiro
    // (IT103) comes before Paracip (IT102), so a group is ordered by description and not by code.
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

// Read as its pages are laid out, the list prints what the items read whole
// print: each category's heading, and the number of every item.
TEST_F(ItemListReportTest, ReadAsItsPagesAreLaidOutItPrintsEveryItem)
{
    for (int n = 0; n < 300; ++n)
        addItem(n % 3 ? QStringLiteral("TAB") : QStringLiteral("SYRUP"),
                QStringLiteral("IT%1").arg(500 + n), QStringLiteral("Item %1").arg(n, 3, 10, QLatin1Char('0')),
                1 + n % 7);
    const auto lines = ItemListReport(db()).lines();
    ASSERT_TRUE(lines.ok());
    const Print::Report whole = ItemListReport::build(*lines);
    const Print::Report read = ItemListReport::build(db());
    const auto &table = std::get<Print::Table>(read.body().back());

    Print::PageLayout shown(read, Print::PageLayout::Reading::MayWait);
    shown.layOutTo(0);
    ASSERT_EQ(shown.pages(), 1);
    // With one page laid out, fewer than 150 of the 300 rows may have been fetched; reading them
    // all at the start would fail here.
    EXPECT_LT(table.rowsRead(), lines->size() / 2);

    QTemporaryDir dir;
    const auto printed = [&dir](const Print::Report &report, const QString &name) {
        const QString pdf = dir.filePath(name);
        const Done written = Print::printToPdf(report, pdf);
        // ASSERT_TRUE does not compile here, since it returns without a value and the lambda
        // returns a list.
        EXPECT_TRUE(written.ok()) << written.message().toStdString();
        QStringList lines;
        for (const QString &page : PdfText::pages(pdf))
            lines << PdfText::lines(page);
        return lines;
    };
    // The layout above has already fetched part of this report, so printing it also shows that no
    // row is lost after a partial read.
    const QStringList all = printed(read, QStringLiteral("read.pdf"));
    EXPECT_EQ(all, printed(whole, QStringLiteral("whole.pdf")));
    EXPECT_TRUE(all.contains(QStringLiteral("Total Item 300")));
}
