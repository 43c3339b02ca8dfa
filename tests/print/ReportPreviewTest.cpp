#include "support/PdfText.h"
#include "support/ScriptedMessages.h"

#include "core/AppState.h"
#include "print/ReportPainter.h"
#include "widgets/ReportPreview.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ReportPreview, ShowsTheReportAndSavesItWhereThereIsNoPrinter)
{
    if (Print::hasPrinter())
        GTEST_SKIP() << "a printer is installed; printing would go to it";
    QTemporaryDir dataFolder;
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
    EXPECT_TRUE(ReportPreview::printNow(report));

    ASSERT_EQ(messages.shown().size(), 2);
    const QDir reports(QDir(dataFolder.path()).filePath(QStringLiteral("Reports")));
    const QStringList saved = reports.entryList({QStringLiteral("Stock List *.pdf")}, QDir::Files);
    ASSERT_EQ(saved.size(), 2);
    for (const QString &text : messages.shown()) {
        const QString path = text.section(QLatin1Char('\n'), 1);
        EXPECT_TRUE(text.startsWith(QStringLiteral("No printer is installed."))) << text.toStdString();
        EXPECT_EQ(QFileInfo(path).absolutePath(), reports.absolutePath());
        EXPECT_TRUE(PdfText::pages(path).value(0).contains(QStringLiteral("Item-List")));
    }

    preview.setReport(Print::Report(QStringLiteral("-::- Cheque Payment -::-")));
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("-::- Cheque Payment -::-"));
    appState().AppFolder = previousFolder;
}
