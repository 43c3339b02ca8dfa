/*
 * Checks the report preview window: saving a report as a PDF when no printer is installed, and
 * laying out pages little by little. The first test points the shared application folder at a
 * temporary one, reads the saved paths from the messages and opens the files. The second feeds a
 * long table from a counting row source, which shows how far the preview has read. The layout goes
 * on only while events are processed, unless a jump to the last page forces it to finish.
 */
#include "support/PdfText.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include "core/AppState.h"
#include "print/ReportPainter.h"
#include "widgets/ReportPreview.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ReportPreview, ShowsTheReportAndSavesItWhereThereIsNoPrinter)
{
    // With a printer the report would go to paper and no file would be written, so the checks
    // below could not hold.
    if (Print::hasPrinter())
        GTEST_SKIP() << "a printer is installed; printing would go to it";
    QTemporaryDir dataFolder;
    // The application state is shared by all tests in the program, so the folder is put back at
    // the end.
    const QString previousFolder = appState().AppFolder;
    appState().AppFolder = dataFolder.path();
    ScriptedMessages messages;

    Print::Report report(QStringLiteral("Stock List"));
    report.addBand().appendText(QStringLiteral("Item-List"), Print::font(QStringLiteral("Arial"), 14, true));
    ReportPreview preview(report);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Stock List"));

    auto *print = preview.findChild<QAction *>(QStringLiteral("CmdPrint"));
    ASSERT_NE(print, nullptr);
    print->trigger();
    // Printing without the window takes the same path and reports success when the file is saved.
    EXPECT_TRUE(ReportPreview::printNow(report));

    ASSERT_EQ(messages.shown().size(), 2);
    const QDir reports(QDir(dataFolder.path()).filePath(QStringLiteral("Reports")));
    const QStringList saved = reports.entryList({QStringLiteral("Stock List *.pdf")}, QDir::Files);
    // Two saves right after each other must give two files, so the second must not overwrite the
    // first.
    ASSERT_EQ(saved.size(), 2);
    for (const QString &text : messages.shown()) {
        // The message holds the path after its first line break.
        const QString path = text.section(QLatin1Char('\n'), 1);
        EXPECT_TRUE(text.startsWith(QStringLiteral("No printer is installed."))) << text.toStdString();
        EXPECT_EQ(QFileInfo(path).absolutePath(), reports.absolutePath());
        // value(0) gives an empty text if the PDF has no pages, so the check fails instead of
        // reading past the end.
        EXPECT_TRUE(PdfText::pages(path).value(0).contains(QStringLiteral("Item-List")));
    }

    preview.setReport(Print::Report(QStringLiteral("-::- Cheque Payment -::-")));
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("-::- Cheque Payment -::-"));
    appState().AppFolder = previousFolder;
}

namespace {

// Numbered rows made as they are asked for, counted.
class NumberedRows : public Print::RowSource
{
public:
    explicit NumberedRows(int rows) : m_rows(rows) {}

    // Hands over at most the wanted number of rows and reports End together with the last ones.
    // With 5 rows and 3 wanted, the first call gives 3 and More, the second 2 and End.
    Status read(QList<Print::Table::Row> &rows, int wanted) override
    {
        for (int n = 0; n < wanted && handed < m_rows; ++n, ++handed)
            rows.append({Print::Table::RowKind::Detail, {handed + 1, QStringLiteral("Row %1").arg(handed + 1)}});
        return handed < m_rows ? Status::More : Status::End;
    }
    QString failure() const override { return {}; }

    // Counts across calls and does not go back, so a source serves one layout only.
    int handed = 0;

private:
    int m_rows;
};

QString pageOfPages(const ReportPreview &preview)
{
    auto *label = preview.findChild<QLabel *>(QStringLiteral("PageOfPages"));
    // A missing label gives an empty text, which fails the comparison without a crash.
    return label ? label->text() : QString();
}

} // namespace

// The preview shows page 1 having read and laid out only its rows, and
// names the number of pages once the rest is laid out while the program is
// idle; End goes to the last page, laying every page out first, and Home
// back to the first.
TEST(ReportPreview, ShowsPageOneFirstAndTheRestWhileIdleAndEndReachesTheLast)
{
    const auto numbered = [](std::shared_ptr<NumberedRows> rows) {
        Print::Report report(QStringLiteral("Ledger Preview"));
        report.addTable({{QStringLiteral("Sr."), 900}, {QStringLiteral("Particulars")}})
            .readFrom(std::move(rows));
        Print::addPageOfPages(report);
        return report;
    };
    // Counting the pages reads all the rows, so it gets a source of its own.
    const int pages = Print::pageCount(numbered(std::make_shared<NumberedRows>(3000)));
    ASSERT_GT(pages, 20);

    const auto counted = std::make_shared<NumberedRows>(3000);
    // The test keeps a share in the source to watch its count while the report reads from it.
    const Print::Report shown = numbered(counted);
    {
        ReportPreview preview(shown);
        EXPECT_EQ(preview.pagesLaidOut(), 1);
        EXPECT_FALSE(preview.laidOut());
        // Allows up to three pages' worth of rows, as some are read ahead; with 60 pages that
        // would be 150 of 3000.
        EXPECT_LT(counted->handed, 3000 / pages * 3);
        EXPECT_EQ(pageOfPages(preview), QStringLiteral("Page 1 of \u2026"));
        // Lets events run until the layout is done, which is when the idle work gets its turn.
        ASSERT_TRUE(settleUntil([&preview] { return preview.laidOut(); }));
        EXPECT_EQ(counted->handed, 3000);
        EXPECT_EQ(preview.pagesLaidOut(), pages);
        EXPECT_EQ(pageOfPages(preview), QStringLiteral("Page 1 of %1").arg(pages));
    }

    // Needs new rows, because the counted source has reached its end.
    ReportPreview preview(numbered(std::make_shared<NumberedRows>(3000)));
    ASSERT_TRUE(activate(&preview));
    QTest::keyClick(&preview, Qt::Key_End);
    // Checked straight after the key press, so End must finish the layout itself and not leave it
    // to idle time.
    EXPECT_TRUE(preview.laidOut());
    EXPECT_EQ(pageOfPages(preview), QStringLiteral("Page %1 of %1").arg(pages));
    QTest::keyClick(&preview, Qt::Key_Home);
    EXPECT_EQ(pageOfPages(preview), QStringLiteral("Page 1 of %1").arg(pages));
}
