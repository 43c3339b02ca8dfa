/*
 * Drives printSaleInvoice() from a small bill to what the user gets: a preview window, messages
 * and a PDF in the reports folder. The fixture fills the shop name and the bill, the call does the
 * printing, and the tests then read the folder and the recorded messages. One test follows a print
 * that works, the other a print stopped by terms that cannot be loaded.
 */
#include "sales/InvoicePrinting.h"

#include "SalesFixture.h"
#include "print/ReportPainter.h"
#include "widgets/ReportPreview.h"
#include "sales/SaleBill.h"
#include "support/PdfText.h"
#include "support/ScriptedMessages.h"
#include "support/TypedFigures.h"

#include <QDir>
#include <QPointer>

#include <memory>

namespace {

class InvoicePrintingTest : public SalesFixture, public ::testing::Test
{
protected:
    InvoicePrintingTest()
    {
        m_state.CompName = "JAIN MEDICOS";
        m_bill.billNo = "R/142";
        m_bill.billDate = QDate(2026, 12, 5);
        m_bill.doctor = "DR SHARMA";
        m_bill.totals.netPayable = 52;
        m_bill.totals.payment = typed("52");
    }

    QStringList savedPdfs()
    {
        // The counts of one and none hold only while this folder starts without PDFs.
        return QDir(ReportPreview::pdfFolder()).entryList({"*.pdf"}, QDir::Files);
    }

    SaleBill m_bill;
};

// Where there is no printer the one print is a PDF in the reports folder; the
// preview shows the same invoice afterwards and prints only when asked.
TEST_F(InvoicePrintingTest, PrintsOnceThenShowsThePreview)
{
    if (Print::hasPrinter())
        GTEST_SKIP() << "a printer is installed; printing would go to it";
    ScriptedMessages messages;
    const QPointer<ReportPreview> preview = printSaleInvoice(m_state, m_bill, nullptr);
    // The call got no parent, so the test owns the window; taking it before the asserts frees it
    // on an early return too.
    const std::unique_ptr<ReportPreview> owner(preview.data());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), "Invoice");

    const QStringList pdfs = savedPdfs();
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(messages.shown().size(), 1);
    const QString text = PdfText::pages(QDir(ReportPreview::pdfFolder()).filePath(pdfs.first()))
                             .join('\n');
    for (const char *expected : {"Inv. No.:R/142", "Doctor: DR SHARMA", "Fifty Two", "For JAIN MEDICOS"})
        EXPECT_TRUE(text.contains(expected)) << expected;
}

TEST_F(InvoicePrintingTest, TermsThatCannotBeReadPrintNothing)
{
    // Without the table the query itself fails, unlike a table with no rows.
    exec("DROP TABLE TC");
    ScriptedMessages messages;
    EXPECT_EQ(printSaleInvoice(m_state, m_bill, nullptr), nullptr);
    EXPECT_EQ(messages.kinds(), QList<MessageKind>{MessageKind::Critical});
    EXPECT_TRUE(messages.lastShown().startsWith("The terms for bills could not be read."));
    EXPECT_EQ(savedPdfs(), QStringList());
}

} // namespace
