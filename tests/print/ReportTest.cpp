#include "support/PdfText.h"
#include "support/PrintedReports.h"

#include "print/CompanyHeader.h"
#include "print/Report.h"
#include "print/ReportLayout.h"
#include "print/ReportPainter.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Print;

namespace {

class PrintReport : public PrintedReports, public ::testing::Test
{
};

const QStringList Categories{QStringLiteral("SYRUP"), QStringLiteral("TAB"), QStringLiteral("CAPSULE")};

QString itemCode(int n)
{
    return QStringLiteral("IT%1").arg(101 + n);
}

// The item list as the shop prints it: a title, items grouped by category,
// a total and numbered pages.
Report itemList(int perCategory)
{
    Report report(QStringLiteral("Stock List"));
    report.addBand().appendText(QStringLiteral("Item-List"), font(QStringLiteral("Arial"), 14, true),
                                Qt::AlignHCenter);
    Table &table = report.addTable({{QStringLiteral("Item Code"), 1800},
                                    {QStringLiteral("Description")},
                                    {QStringLiteral("Sale Price"), 1600, Qt::AlignRight, 2}});
    int n = 0;
    double sum = 0;
    for (const QString &category : Categories) {
        table.addGroup(QStringLiteral("Item Category : ") + category);
        for (int i = 0; i < perCategory; ++i, ++n) {
            table.addRow({itemCode(n), QStringLiteral("%1 item %2").arg(category).arg(i), 12.5 + n});
            sum += 12.5 + n;
        }
    }
    table.addTotal({QStringLiteral("Total"), QVariant(), sum});
    report.pageFooter().appendText(QStringLiteral("Page ") + PageNumber + QStringLiteral(" Of ") + PageCount,
                                   font(QStringLiteral("Arial"), 8), Qt::AlignHCenter, 60);
    return report;
}

} // namespace

TEST_F(PrintReport, ListRunsOverPagesWithHeadingsGroupsTotalsAndPageNumbers)
{
    const int perCategory = 40;
    const Report report = itemList(perCategory);
    const QStringList pages = PdfText::pages(toPdf(report));
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(pages.size(), pageCount(report));

    QStringList codes;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = PdfText::lines(pages[p]);
        ASSERT_GE(lines.size(), 3);
        // The title once, the column captions at the top of every page, the
        // page number at its foot.
        EXPECT_EQ(pages[p].contains(QStringLiteral("Item-List")), p == 0) << "page " << p + 1;
        EXPECT_EQ(lines[p == 0 ? 1 : 0], QStringLiteral("Item Code Description Sale Price"));
        EXPECT_EQ(lines.last(), QStringLiteral("Page %1 Of %2").arg(p + 1).arg(pages.size()));
        for (const QString &line : lines) {
            if (line.startsWith(QStringLiteral("IT")))
                codes << line.section(QLatin1Char(' '), 0, 0);
        }
    }
    // Every item once, in order, its price with two decimals.
    QStringList expected;
    for (int n = 0; n < 3 * perCategory; ++n)
        expected << itemCode(n);
    EXPECT_EQ(codes, expected);
    const QString all = pages.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("IT101 +SYRUP item 0 +12\\.50\\n"))));
    for (const QString &category : Categories)
        EXPECT_TRUE(all.contains(QStringLiteral("Item Category : ") + category));
    // 120 prices from 12.50 up by 1: 120 * 12.5 + 119 * 120 / 2.
    EXPECT_TRUE(PdfText::lines(pages.last()).contains(QStringLiteral("Total 8640.00")));
}

// The pages chosen in the print dialog are the pages printed: reprinting
// page 2 of a long list gives that one page, its number as in the whole.
TEST_F(PrintReport, PrinterPrintsOnlyThePagesChosen)
{
    const Report report = itemList(40);
    const int count = pageCount(report);
    ASSERT_GE(count, 3);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_pdfs.filePath(QStringLiteral("range.pdf")));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    ASSERT_TRUE(print(report, printer));
    const QStringList pages = PdfText::pages(printer.outputFileName());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(PdfText::lines(pages[0]).last(), QStringLiteral("Page 2 Of %1").arg(count));

    // All pages again when the range is not chosen.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setOutputFileName(m_pdfs.filePath(QStringLiteral("all.pdf")));
    ASSERT_TRUE(print(report, printer));
    EXPECT_EQ(PdfText::pages(printer.outputFileName()).size(), count);
}

TEST_F(PrintReport, GroupHeadingIsNeverLastOnItsPage)
{
    // Whatever the number of rows, a heading moves on with the row after it.
    for (int perCategory = 30; perCategory <= 60; ++perCategory) {
        const LaidOutReport laidOut = layOut(itemList(perCategory));
        for (const LaidOutPage &page : laidOut.pages) {
            ASSERT_FALSE(page.texts.isEmpty());
            EXPECT_FALSE(page.texts.last().text.startsWith(QStringLiteral("Item Category")))
                << perCategory << " items a category";
        }
    }
}

// Laid out as its pages are asked for, a report has the pages it has laid
// out whole: the first is there before the rest are laid out, its count of
// pages reading "\u2026" until the last is, and then every page is the page
// laid out all at once.
TEST_F(PrintReport, PagesLaidOutAsAskedForAreThePagesOfTheWholeReport)
{
    const Report report = itemList(120);
    const LaidOutReport whole = layOut(report);
    ASSERT_GT(whole.pages.size(), 5);
    const auto texts = [](const LaidOutPage &page) {
        QStringList shown;
        for (const PlacedText &text : page.texts)
            shown << text.text;
        return shown;
    };
    PageLayout asked(report);
    asked.layOutTo(0);
    ASSERT_FALSE(asked.finished());
    EXPECT_EQ(asked.pages(), 1) << "only as far as the first page";
    EXPECT_TRUE(texts(asked.page(0)).contains(QStringLiteral("Page 1 Of \u2026")));
    asked.layOutTo(3);
    EXPECT_EQ(asked.pages(), 4);
    while (!asked.finished())
        asked.layOutFor(1);
    ASSERT_EQ(asked.pages(), whole.pages.size());
    for (int i = 0; i < asked.pages(); ++i) {
        const LaidOutPage page = asked.page(i);
        EXPECT_EQ(texts(page), texts(whole.pages[i])) << i;
        EXPECT_EQ(page.rules.size(), whole.pages[i].rules.size()) << i;
    }
    EXPECT_TRUE(texts(asked.page(0)).contains(
        QStringLiteral("Page 1 Of %1").arg(whole.pages.size())));
}

TEST_F(PrintReport, EmptyTablePrintsItsHeadingOnOnePage)
{
    Report report(QStringLiteral("Invoice"));
    report.addTable({{QStringLiteral("Sr."), 500}, {QStringLiteral("Description")}});
    report.addBand().appendText(QStringLiteral("Amount in words :"), font(QStringLiteral("Arial"), 9));
    const QStringList pages = PdfText::pages(toPdf(report));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(PdfText::lines(pages[0]),
              QStringList({QStringLiteral("Sr. Description"), QStringLiteral("Amount in words :")}));
}

TEST_F(PrintReport, TextBoxLandsWherePlaced)
{
    // A cheque leaf: texts at fixed places, the page's margins added.
    Report report(QStringLiteral("-::- Cheque Payment -::-"));
    report.setPage(QPageSize(QSizeF(8, 3.5), QPageSize::Inch, QStringLiteral("Cheque")));
    report.setMargins(QMarginsF(100, 1440, 0, 0));
    struct Case
    {
        QRectF rect;
        Qt::Alignment alignment;
        QString text;
    };
    const Case cases[] = {
        {{8352, 144, 1290, 285}, Qt::AlignLeft, QStringLiteral("05/03/2026")},
        {{1152, 864, 4320, 285}, Qt::AlignLeft, QStringLiteral("Ramesh")},
        {{8064, 1872, 1305, 285}, Qt::AlignRight, QStringLiteral("1500")},
        {{0, 1200, 0, 285}, Qt::AlignHCenter, QStringLiteral("Centred")},
    };
    Band &band = report.addBand();
    for (const Case &c : cases)
        band.addText(c.rect, c.text, font(QStringLiteral("Arial"), 11.25), c.alignment);

    const QList<PdfText::Page> pages = PdfText::words(toPdf(report));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NEAR(pages[0].size.width(), 8 * 72, 0.5);
    EXPECT_NEAR(pages[0].size.height(), 3.5 * 72, 0.5);
    const qreal pageWidth = 8 * TwipsPerInch;
    for (const Case &c : cases) {
        const auto word = std::find_if(pages[0].words.begin(), pages[0].words.end(),
                                       [&](const PdfText::Word &w) { return w.text == c.text; });
        ASSERT_NE(word, pages[0].words.end()) << c.text.toStdString();
        // Points are twentieths of twips; glyphs sit a little inside their box.
        const qreal left = (100 + c.rect.left()) / 20;
        const qreal right = (c.rect.width() > 0 ? 100 + c.rect.right() : pageWidth) / 20;
        const qreal top = (1440 + c.rect.top()) / 20;
        const qreal expectedX = c.alignment & Qt::AlignLeft    ? left
                              : c.alignment & Qt::AlignRight ? right
                                                             : (left + right) / 2;
        const qreal x = c.alignment & Qt::AlignLeft    ? word->box.left()
                      : c.alignment & Qt::AlignRight ? word->box.right()
                                                     : word->box.center().x();
        EXPECT_NEAR(x, expectedX, 1.5) << c.text.toStdString();
        EXPECT_NEAR(word->box.top(), top, 2) << c.text.toStdString();
    }
}

TEST_F(PrintReport, TextThatDoesNotFitIsCutShortOrGrows)
{
    const QFont arial = font(QStringLiteral("Arial"), 9);
    const QString longText = QStringLiteral("Paracetamol tablets five hundred milligram in strips of ten "
                                            "from the cool dry store room shelf");
    Report report(QStringLiteral("Fit"));
    Table &table = report.addTable({{QStringLiteral("Cut"), 2000},
                                    {QStringLiteral("Wrapped"), 2000, Qt::AlignLeft, -1, true}});
    table.addRow({longText, longText});

    Band &band = report.addBand();
    const QString terms = QStringLiteral("First term\nSecond term\nThird term\nFourth term");
    const qreal twoLines = 2 * QFontMetricsF(twipsFont(arial)).lineSpacing();
    band.addText(QRectF(0, 100, 4000, twoLines), terms, arial);
    band.addText(QRectF(5000, 100, 1500, 240), longText, arial).grows = true;
    report.addBand().addText(QRectF(5000, 0, 1500, 240), QStringLiteral("Below"), arial);

    const QList<PdfText::Page> pages = PdfText::words(toPdf(report));
    ASSERT_EQ(pages.size(), 1);
    // The words whose left edge lies in a stretch of the page, in twips
    // from the left margin (720) and from the top of the page.
    auto wordsIn = [&](qreal fromX, qreal toX, qreal fromY, qreal toY) {
        QStringList words;
        for (const PdfText::Word &word : pages[0].words) {
            const QPointF at = word.box.topLeft() * 20 - QPointF(720, 0);
            if (at.x() >= fromX && at.x() < toX && at.y() >= fromY && at.y() < toY)
                words << word.text;
        }
        return words.join(QLatin1Char(' ')).toStdString();
    };
    const qreal bandTop = [&] {
        for (const PdfText::Word &word : pages[0].words) {
            if (word.text == QStringLiteral("First"))
                return word.box.top() * 20 - 100;
        }
        return qreal(0);
    }();
    ASSERT_GT(bandTop, 720);

    // In the table the cut cell ends in an ellipsis, the wrapped one holds
    // every word.
    const QString cut = QString::fromStdString(wordsIn(0, 2000, 0, bandTop));
    EXPECT_TRUE(cut.startsWith(QStringLiteral("Cut Paracetamol")) && cut.endsWith(QChar(0x2026))
                && !cut.contains(QStringLiteral("shelf")))
        << cut.toStdString();
    EXPECT_EQ(wordsIn(2000, 4000, 0, bandTop), "Wrapped " + longText.toStdString());
    // The fixed box shows what its two lines hold.
    EXPECT_EQ(wordsIn(0, 4000, bandTop, 1e6), "First term Second term \u2026");
    // The growing box holds every word and pushes the next band down.
    EXPECT_EQ(wordsIn(5000, 6500, bandTop, 1e6), longText.toStdString() + " Below");
    auto lastBox = [&](const QString &text) {
        QRectF box;
        for (const PdfText::Word &word : pages[0].words) {
            if (word.text == text)
                box = word.box;
        }
        return box;
    };
    EXPECT_GT(lastBox(QStringLiteral("Below")).top(), lastBox(QStringLiteral("shelf")).bottom());
}

TEST_F(PrintReport, PdfFilesAreWholeOrNone)
{
    Report report(QStringLiteral("-::- Cheque Payment -::-"));
    report.addBand().appendText(QStringLiteral("1500"), font(QStringLiteral("Arial"), 12, true));

    const QString nowhere = m_pdfs.filePath(QStringLiteral("missing/folder/cheque.pdf"));
    const Done written = printToPdf(report, nowhere);
    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(written.message().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(nowhere));

    // Without a printer: into a folder made for it, named by the caption,
    // never over an earlier one.
    const QString folder = m_pdfs.filePath(QStringLiteral("Reports"));
    const Loaded<QString> savedFirst = saveInFolder(report, folder);
    const Loaded<QString> savedSecond = saveInFolder(report, folder);
    ASSERT_TRUE(savedFirst.ok()) << savedFirst.message().toStdString();
    ASSERT_TRUE(savedSecond.ok()) << savedSecond.message().toStdString();
    const QString first = *savedFirst;
    const QString second = *savedSecond;
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("Cheque Payment ")));
    EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(folder).absolutePath());
    EXPECT_TRUE(PdfText::pages(second).value(0).contains(QStringLiteral("1500")));
}

// Devanagari is drawn in glyphs that stand for several characters or stand
// before the consonant they follow; the PDF still reads back as typed, in the
// embedded Devanagari font, on every page and beside Latin text.
TEST_F(PrintReport, HindiNamesPrintAsText)
{
    const QString shop = QStringLiteral("राम मेडिकल स्टोर");
    Report report(QStringLiteral("Party List"));
    CompanyProfile profile;
    profile.name = shop;
    profile.address = QStringLiteral("14 स्टेशन रोड, पुणे");
    profile.contactNo = QStringLiteral("020 2345678");
    companyHeader(report.addBand(), profile);
    Table &table = report.addTable({{QStringLiteral("Code"), 1200},
                                    {QStringLiteral("Name")},
                                    {QStringLiteral("Balance"), 1600, Qt::AlignRight, 2}});
    const QStringList names{QStringLiteral("श्री कृष्ण ट्रेडर्स"), QStringLiteral("Mehta Brothers"),
                            QStringLiteral("Sharma हिन्दी Agencies")};
    QStringList expected{shop, QStringLiteral("14 स्टेशन रोड, पुणे"), QStringLiteral("Tel.: 020 2345678")};
    for (int i = 1; i <= 90; ++i) {
        const QString name = names[i % names.size()] + QStringLiteral(" %1").arg(i);
        table.addRow({QStringLiteral("P%1").arg(i), name, 1000.5 + i});
        expected << QStringLiteral("P%1 %2 %3.50").arg(i).arg(name).arg(1000 + i);
    }
    const QString path = toPdf(report);

    QStringList lines;
    const QStringList pages = PdfText::pages(path);
    ASSERT_GE(pages.size(), 2);
    for (const QString &page : pages) {
        for (const QString &line : PdfText::lines(page)) {
            if (line != QLatin1String("Code Name Balance"))
                lines << line;
        }
    }
    EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());

    // Where it was drawn: the shop's name centred, a party's name in its column.
    const QList<PdfText::Page> words = PdfText::words(path);
    auto boxOf = [&](const QString &text) {
        for (const PdfText::Word &word : words.value(0).words) {
            if (word.text.startsWith(text))
                return word.box;
        }
        return QRectF();
    };
    const QRectF name = boxOf(shop);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_NEAR(name.center().x(), words[0].size.width() / 2, 2);
    EXPECT_NEAR(boxOf(QStringLiteral("श्री")).left(), boxOf(QStringLiteral("Mehta")).left(), 1);

    // Real text in an embedded font, not a picture of it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.contains("/BaseFont /Lohit-Devanagari"));
    EXPECT_TRUE(pdf.contains("/FontFile2"));
    EXPECT_TRUE(pdf.contains("/ToUnicode"));
    EXPECT_FALSE(pdf.contains("/Subtype /Image"));
}

namespace {

// Rows handed out a few at a time, counted; busy for the first reads asked
// of it, or failing once `failAt` rows are handed out.
class CountedRows : public RowSource
{
public:
    explicit CountedRows(QList<Table::Row> rows) : m_rows(std::move(rows)) {}

    Status read(QList<Table::Row> &rows, int wanted) override
    {
        m_busy = busyReads > 0;
        if (m_busy) {
            --busyReads;
            return Status::Busy;
        }
        for (int n = 0; n < wanted && handed < m_rows.size(); ++n) {
            if (handed == failAt)
                return Status::Failed;
            rows << m_rows[handed++];
        }
        return handed < m_rows.size() ? Status::More : Status::End;
    }
    QString failure() const override
    {
        return m_busy ? QStringLiteral("busy") : QStringLiteral("The rows could not be read.\n\ndisk I/O error");
    }

    qsizetype handed = 0;
    int busyReads = 0;
    qsizetype failAt = -1;

private:
    QList<Table::Row> m_rows;
    bool m_busy = false;
};

// The item list with its table's rows, its group headings and total
// included, read from a source.
Report fromSource(const Report &whole, std::shared_ptr<CountedRows> *source)
{
    Report report(whole.caption());
    report.pageFooter() = whole.pageFooter();
    for (const Block &block : whole.body()) {
        if (const Band *band = std::get_if<Band>(&block)) {
            report.addBand() = *band;
            continue;
        }
        const Table &fixed = std::get<Table>(block);
        Table &table = report.addTable(fixed.columns());
        *source = std::make_shared<CountedRows>(fixed.rows());
        table.readFrom(*source);
    }
    return report;
}

} // namespace

// A table whose rows come from a source reads them only as far as its pages
// are laid out, and prints exactly what the same rows added to it print.
TEST_F(PrintReport, ATableReadsItsSourceOnlyAsFarAsItsPagesAreLaidOut)
{
    const Report whole = itemList(400);
    std::shared_ptr<CountedRows> source;
    const Report pulled = fromSource(whole, &source);
    const qsizetype rows = std::get<Table>(whole.body().back()).rows().size();

    PageLayout first(pulled, PageLayout::Reading::MayWait);
    first.layOutTo(0);
    ASSERT_EQ(first.pages(), 1);
    const int perPage = int(layOut(whole).pages.value(1).texts.size()) / 3;
    EXPECT_LT(source->handed, rows / 4) << "page 1 read " << source->handed << " of " << rows;
    EXPECT_GE(source->handed, perPage);

    // The print reads on from where the preview stopped, the rows read
    // kept, and prints every row.
    EXPECT_EQ(printedLines(pulled), printedLines(whole));
    EXPECT_EQ(source->handed, rows);
    // The preview's layout goes on over the same rows, read once.
    while (!first.finished())
        first.layOutFor(5);
    EXPECT_EQ(first.pages(), layOut(whole).pages.size());
    EXPECT_EQ(source->handed, rows);
}

// A source that cannot be read now stops a preview's layout until it can,
// and fails a print; a source that fails ends its table in a row saying why,
// and no PDF is written of the report.
TEST_F(PrintReport, ASourceBusyOrFailingIsWaitedForInAPreviewAndNeverPrintedAsWhole)
{
    const Report whole = itemList(60);
    {
        std::shared_ptr<CountedRows> source;
        const Report pulled = fromSource(whole, &source);
        source->busyReads = 2;
        PageLayout preview(pulled, PageLayout::Reading::MayWait);
        preview.layOutTo(0);
        EXPECT_TRUE(preview.waiting());
        EXPECT_EQ(preview.pages(), 0);
        preview.layOutTo(0);
        EXPECT_TRUE(preview.waiting());
        preview.layOutTo(0);
        EXPECT_FALSE(preview.waiting());
        EXPECT_EQ(preview.pages(), 1);
        EXPECT_TRUE(pulled.failure().isEmpty());
    }
    {
        std::shared_ptr<CountedRows> source;
        const Report pulled = fromSource(whole, &source);
        source->busyReads = 1;
        EXPECT_FALSE(printToPdf(pulled, m_pdfs.filePath(QStringLiteral("busy.pdf"))).ok());
        EXPECT_EQ(pulled.failure(), QStringLiteral("busy"));
    }
    {
        std::shared_ptr<CountedRows> source;
        const Report pulled = fromSource(whole, &source);
        source->failAt = 100;
        const QString path = m_pdfs.filePath(QStringLiteral("failed.pdf"));
        const Done written = printToPdf(pulled, path);
        EXPECT_FALSE(written.ok());
        EXPECT_TRUE(written.message().contains(QStringLiteral("disk I/O error")));
        EXPECT_FALSE(QFileInfo::exists(path));
        const LaidOutReport laidOut = layOut(pulled);
        QStringList last;
        for (const PlacedText &text : laidOut.pages.last().texts)
            last << text.text;
        EXPECT_TRUE(last.contains(QStringLiteral("The rows could not be read. disk I/O error")))
            << last.join(QLatin1Char('|')).toStdString();
    }
}
