#include "GoodsFixture.h"

#include "statements/GoodsReport.h"
#include "print/ReportLayout.h"
#include "support/BooksCheck.h"
#include "support/PrintedReports.h"
#include "support/RefusedReads.h"

#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/Numbers.h"

#include <QHash>
#include <QRegularExpression>

namespace {

class GoodsReportTest : public GoodsFixture, public PrintedReports, public ::testing::Test
{
protected:
    QStringList fill(const QString &party, const QDate &from, const QDate &to)
    {
        const Loaded<QList<QVariantList>> read = GoodsReport(db()).rows(party, from, to);
        EXPECT_TRUE(read.ok()) << read.message().toStdString();
        return read.ok() ? texts(*read) : QStringList();
    }
};

} // namespace

// An item's lines merge into one row (quantities joined, summed, the first
// rate, what they were billed and the discounts added); rows are numbered as
// items first occur; the
// same code under another category is its own row, and a code gone from the
// master has no description. Nothing is written.
TEST_F(GoodsReportTest, MergesEachItemsLinesInTheOrderItemsFirstOccur)
{
    addMay();
    EXPECT_EQ(fill("Ravi", mayFirst(), mayLast()), mayRows());
    EXPECT_EQ(count("SaleReport"), 0);
}

// Which slips count: the party, blanks around it ignored, and the period's
// days, both edges counted.
TEST_F(GoodsReportTest, CountsThePartysSlipsOfThePeriod)
{
    const struct
    {
        const char *what;
        QString party;
        QDate from, to;
        QStringList quantities; // the first row's, or none for no rows
    } cases[] = {
        {"blanks around the party", "  Ravi ", mayFirst(), mayLast(), {"2+5+1"}},
        {"the From day alone", "Ravi", mayFirst(), mayFirst(), {"2"}},
        {"the To day's slip at 19:05", "Ravi", mayLast(), mayLast(), {"5+1"}},
        {"the day before From alone", "Ravi", QDate(2025, 4, 30), QDate(2025, 4, 30), {"100"}},
        {"April to June, slips by date", "Ravi", QDate(2025, 4, 30), QDate(2025, 6, 1),
         {"100+2+5+1+100"}},
        {"another party", "Mohan", mayFirst(), mayLast(), {"9"}},
        {"From later than To", "Ravi", mayLast(), mayFirst(), {}},
        {"no party", "", mayFirst(), mayLast(), {}},
        {"a party without slips", "Sita", mayFirst(), mayLast(), {}},
    };
    addMay();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList written = fill(c.party, c.from, c.to);
        if (c.quantities.isEmpty()) {
            EXPECT_EQ(written, QStringList());
            continue;
        }
        ASSERT_FALSE(written.isEmpty());
        EXPECT_EQ(written.first().section('|', 4, 4), c.quantities.first());
    }
}

// Fractions of a pack, apostrophes in the texts and a line without a rate
// go in as they are; an item's sums keep a quantity's and an amount's places.
TEST_F(GoodsReportTest, WritesTextsAndFractionsAsStored)
{
    addItem("TAB", "O'5", "Dr. Reddy's 5");
    addSlip(1, "D'Souza", "2025-05-02");
    addLine(1, "TAB", "O'5", 0.5, 20, 0.25);
    addLine(1, "TAB", "O'5", 1.25, 0, 0);
    EXPECT_EQ(fill("D'Souza", mayFirst(), mayLast()),
              QStringList{"1|TAB|O'5|Dr. Reddy's 5|0.5+1.25|1.75|20|10|0.25"});

    // Sums of tenths come out as tenths, never as 0.30000000000000004.
    addItem("TAB", "T1", "Tenths");
    addLine(1, "TAB", "T1", 0.1, 10, 0.1);
    addLine(1, "TAB", "T1", 0.2, 10, 0.2);
    EXPECT_EQ(fill("D'Souza", mayFirst(), mayLast()).value(1),
              "2|TAB|T1|Tenths|0.1+0.2|0.3|10|3|0.3");
}

// A pack's loose tablets count at the share of the pack they are: the
// report's amounts are what the lines were billed before their discounts,
// and its totals what the bills' lines come to with them.
TEST_F(GoodsReportTest, AnItemSoldLooseIsWhatItsLinesWereBilled)
{
    // A strip of 10 at 35: 20, 10 and 10 tablets, the second 10% off.
    addItem("TAB", "P500", "PARACETAMOL 500");
    addItem("SYP", "C20", "COUGH SYRUP");
    addSlip(1, "DR SHARMA", "2025-05-02");
    addLine(1, "TAB", "P500", 20, 35, 0, 70);
    addLine(1, "SYP", "C20", 2, 65, 0, 130);
    addSlip(2, "DR SHARMA", "2025-05-03");
    addLine(2, "TAB", "P500", 10, 35, 3.5, 31.5);
    addLine(2, "TAB", "P500", 10, 35, 0, 35);
    const Loaded<QList<QVariantList>> read = GoodsReport(db()).rows("DR SHARMA", mayFirst(), mayLast());
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    EXPECT_EQ(texts(*read), (QStringList{"1|TAB|P500|PARACETAMOL 500|20+10+10|40|35|140|3.5",
                                         "2|SYP|C20|COUGH SYRUP|2|2|65|130|0"}));
    const QVariantList totals = GoodsReport::totals(*read);
    EXPECT_EQ(totals.value(7).toString(), "270");
    EXPECT_EQ(totals.value(8).toString(), "3.5");
    // The total less the discounts is what the lines came to.
    EXPECT_EQ(rows("SELECT total(Total) FROM SaleItems"), QStringList{"266.5"});
}

// The report as the slips' lines read straight give it, in the report's
// order (slips by date, then number, each slip's lines as stored), folded
// into one row an item: what the kept lines by party and item must give.
static QStringList foldedFromTheSlips(Database &db, const QString &party, const QDate &from,
                               const QDate &to)
{
    const Rows lines = db.select(
        "SELECT i.Category, i.ItemCode, (SELECT t.Description FROM ItemInfo t"
        " WHERE t.ItemCode = i.ItemCode AND t.Category = i.Category LIMIT 1),"
        " i.Quantity, i.Rate, i.TotalDis, i.Total FROM IssueSlips s"
        " JOIN SaleItems i ON i.IssueSlipNo = s.IssueSlipNo"
        " WHERE s.CName = ? AND s.CName <> '' AND s.IDate >= ? AND s.IDate < ?"
        " ORDER BY s.IDate, s.IssueSlipNo, i.rowid",
        QVariantList{party.trimmed()} + Dates::dayRange(from, to).values());
    EXPECT_TRUE(lines.ok()) << lines.error().toStdString();
    struct Item
    {
        QStringList fields;
        QStringList quantities;
        double quantity = 0;
        double rate = 0;
        double billed = 0;
        double discount = 0;
    };
    QList<Item> items;
    QHash<QString, qsizetype> byKey;
    for (int r = 0; r < lines.size(); ++r) {
        const Row line = lines.at(r);
        const QString key = (line.text(0) + '|' + line.text(1)).toLower();
        if (!byKey.contains(key)) {
            byKey.insert(key, items.size());
            items.append({{line.text(0), line.text(1), line.text(2)}, {}, 0, line.number(4), 0, 0});
        }
        Item &item = items[byKey.value(key)];
        item.quantities << Numbers::numberText(line.number(3));
        item.quantity += line.number(3);
        item.billed += line.number(6) + line.number(5);
        item.discount += line.number(5);
    }
    QStringList rows;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item &item = items.at(i);
        const auto text = [](double figure) { return QVariant(figure).toString(); };
        rows << (QStringList{QString::number(i + 1)} + item.fields
                 + QStringList{item.quantities.join('+'), text(item.quantity), text(item.rate),
                               text(AmountRules::round(item.billed, 2, AmountRules::Rounding::HalfEven)),
                               text(item.discount)})
                    .join('|');
    }
    return rows;
}

// Whatever the slips and lines go through (a slip given to another party or
// moved to another day, a line's item changed or removed, a slip removed,
// a line written before its slip), the report reads what the slips' lines
// give, and the kept lines by party and item agree with the lines.
TEST_F(GoodsReportTest, ReadsWhatTheSlipsGiveAfterEveryChange)
{
    addMay();
    addItem("INJ", "I1", "Injection");
    // An item the master no longer holds, still with its batch.
    exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
         " VALUES ('2027-01-01', 'B1', 'X9', 0)");
    addSlip(7, "ravi", "2025-05-10");
    addLine(7, "SYP", "C100", 4, 50, 1);
    addLine(7, "INJ", "I1", 1, 90, 0);
    addLine(7, "SYP", "C100", 2, 56, 0);
    const struct
    {
        const char *what;
        const char *sql;
    } changes[] = {
        {"as written", ""},
        {"a line billed again", "UPDATE SaleItems SET Total = 7.5 WHERE IssueSlipNo = 7"
                                " AND ItemCode = 'I1'"},
        {"a slip given to Mohan", "UPDATE IssueSlips SET CName = 'Mohan' WHERE IssueSlipNo = 2"},
        {"and given back", "UPDATE IssueSlips SET CName = 'Ravi' WHERE IssueSlipNo = 2"},
        {"a slip moved before the others", "UPDATE IssueSlips SET IDate = '2025-05-01' WHERE IssueSlipNo = 7"},
        {"a line's item changed", "UPDATE SaleItems SET ItemCode = 'I1', Category = 'INJ'"
                                  " WHERE IssueSlipNo = 1 AND ItemCode = 'P500'"},
        {"a line moved to another slip", "UPDATE SaleItems SET IssueSlipNo = 5"
                                         " WHERE IssueSlipNo = 7 AND ItemCode = 'I1'"},
        {"a line removed", "DELETE FROM SaleItems WHERE IssueSlipNo = 7 AND Quantity = 4"},
        {"a line without a category", "INSERT INTO SaleItems (IssueSlipNo, ItemCode, BatchNo,"
                                      " Quantity, Rate, TotalDis) VALUES (1, 'X9', 'B1', 3, 5, 0)"},
        {"a slip removed", "DELETE FROM IssueSlips WHERE IssueSlipNo = 1"},
        {"lines written before their slip", "INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode,"
                                            " BatchNo, Quantity, Rate, TotalDis)"
                                            " VALUES (9, 'TAB', 'P500', 'B1', 6, 11, 0)"},
        {"and the slip", "INSERT INTO IssueSlips (IssueSlipNo, CName, IDate)"
                         " VALUES (9, 'Ravi', '2025-05-02')"},
        {"a slip renumbered", "UPDATE IssueSlips SET IssueSlipNo = 10 WHERE IssueSlipNo = 9"},
    };
    const QDate from = mayFirst(), to = mayLast();
    for (const auto &change : changes) {
        SCOPED_TRACE(change.what);
        if (*change.sql)
            exec(change.sql);
        for (const QString party : {"Ravi", "Mohan"}) {
            const QStringList expected = foldedFromTheSlips(db(), party, from, to);
            EXPECT_EQ(fill(party, from, to), expected);
        }
        const QStringList faults = booksFaults(db());
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}

// A read that fails says the report could not be worked out, and why.
TEST_F(GoodsReportTest, AFailedReadSaysWhy)
{
    addMay();
    const RefusedReads refused(db(), "SaleItems");
    const Loaded<QList<QVariantList>> read = GoodsReport(db()).rows("Ravi", mayFirst(), mayLast());
    ASSERT_FALSE(read.ok());
    EXPECT_TRUE(read.message().startsWith("The goods report could not be worked out."))
        << read.message().toStdString();
}

// The preview reads the items' rows only as its pages are laid out, each
// row whole as it is read; it prints what the report read whole prints, its
// totals over every item.
TEST_F(GoodsReportTest, ThePreviewMakesItsRowsAsItsPagesAreLaidOutAndPrintsTheWholeReport)
{
    addMay();
    for (int n = 0; n < 120; ++n) {
        addItem("TAB", QString("T%1").arg(n), QString("Tablet %1").arg(n));
        addSlip(100 + n, "Ravi", QDate(2025, 5, 2 + n % 28).toString(Qt::ISODate));
        addLine(100 + n, "TAB", QString("T%1").arg(n), 1 + n % 4, 3.5 + n, n % 5 == 0 ? 0.5 : 0);
        addLine(100 + n, "TAB", "P500", 1, 10, 0);
    }
    const QString heading = GoodsReport::heading("Ravi", mayFirst(), mayLast());
    const Loaded<QList<QVariantList>> lines = GoodsReport(db()).run("Ravi", mayFirst(), mayLast())
                                                  .readRows(db(), "lines");
    ASSERT_TRUE(lines.ok());
    const Print::Report whole =
        Print::listingReport({}, GoodsReport::listing(heading, *lines));
    const Print::Report preview = Print::listingReport(
        {}, GoodsReport::preview(db(), heading, "Ravi", mayFirst(), mayLast()));
    const auto &table = std::get<Print::Table>(preview.body().back());
    const qsizetype items = GoodsReport::items(*lines).size();

    Print::PageLayout shown(preview, Print::PageLayout::Reading::MayWait);
    shown.layOutTo(0);
    ASSERT_EQ(shown.pages(), 1);
    EXPECT_FALSE(shown.finished());
    EXPECT_LT(table.rowsRead(), items) << "of " << items;

    const QStringList printed = printedLines(preview);
    EXPECT_EQ(printed, printedLines(whole));
    EXPECT_EQ(table.rowsRead(), items + 1) << "every item and the totals";
    EXPECT_EQ(printed.filter(QRegularExpression("^Total\\s")).size(), 1);
}

// The caption the opener gives chooses the mode, matched exactly.
TEST(GoodsReportModes, TheCaptionChoosesTheMode)
{
    using M = GoodsReport::Mode;
    EXPECT_EQ(GoodsReport::modeOf("Ledger Preview"), M::LedgerPreview);
    EXPECT_EQ(GoodsReport::modeOf("Manual Ledger"), M::ManualLedger);
    EXPECT_EQ(GoodsReport::modeOf("-::- Sale Report Customer Cum Item Wise -::-"), M::Goods);
    EXPECT_EQ(GoodsReport::modeOf("Ledger"), M::Goods);
    EXPECT_EQ(GoodsReport::modeOf("manual ledger"), M::Goods);
}

// The heading keeps the party as typed; the manual ledger wants a party.
TEST(GoodsReportTexts, HeadingAndTheManualLedgersCheck)
{
    EXPECT_EQ(GoodsReport::heading(" Ravi ", QDate(2025, 5, 1), QDate(2025, 5, 31)),
              "Item Wise Report For  Ravi  For the Period 01-May-2025 to 31-May-2025");
    const ActionResult blank = GoodsReport::manualLedger("   ");
    EXPECT_FALSE(blank.done);
    EXPECT_EQ(blank.message(), "Please Select Valid Party Name...");
    EXPECT_EQ(blank.focus, "CmbParty");
    EXPECT_TRUE(GoodsReport::manualLedger("Ravi").done);
}
