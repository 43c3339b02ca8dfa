#include "VouchersFixture.h"

#include "core/AmountInWords.h"
#include "vouchers/ChequePrint.h"

TEST(ChequePrintTest, RefusesWhatNoChequeCanCarry)
{
    const struct
    {
        const char *payee, *amount, *message, *focus;
    } cases[] = {
        {"", "1500", "Please Select Customer Name!", "CmbCustomer"},
        {"Zen", "", "Please Enter Valid Amount!", "TxtAmount"},
        {"Zen", "abc", "Please Enter Valid Amount!", "TxtAmount"},
        {"Zen", "0", "Please Enter Valid Amount!", "TxtAmount"},
        // Below a rupee the words would read "Amount Not Greater Than Zero".
        {"Zen", "0.5", "Please Enter Valid Amount!", "TxtAmount"},
        {"Zen", "-100", "Please Enter Valid Amount!", "TxtAmount"},
        // A figure with letters after it was printed as its leading number.
        {"Zen", "12abc", "Please Enter Valid Amount!", "TxtAmount"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.payee) + "/" + c.amount);
        const ActionResult refused = ChequePrint::check({QDate(2026, 3, 5), c.payee, typed(c.amount)});
        EXPECT_FALSE(refused.done);
        EXPECT_EQ(refused.message(), c.message);
        EXPECT_EQ(refused.focus, c.focus);
    }
    EXPECT_EQ(ChequePrint::check({QDate(2026, 3, 5), "Zen", 0.5}).message(),
              "Please Enter Valid Amount!");
    // A payee of blanks only passes, as typed.
    EXPECT_TRUE(ChequePrint::check({QDate(2026, 3, 5), "  ", 1}).done);
}

class ChequePrintPdfTest : public VouchersFixture
{
};

TEST_F(ChequePrintPdfTest, PrintsTheFourTextsOnTheLeaf)
{
    const Print::Report cheque = ChequePrint::report({QDate(2026, 3, 5), " Zen", 1500});
    EXPECT_EQ(cheque.caption(), "-::- Cheque Payment -::-");
    EXPECT_EQ(cheque.pageSize().size(QPageSize::Inch), QSizeF(8, 3.5));
    const QStringList printed = printedLines(cheque);
    EXPECT_EQ(printed, QStringList({"05/03/2026", "Zen", AmountInWords(1500).simplified(), "1500"}));

    // The date at the top right, the figures under it, the payee and the
    // words at the left (a PDF point is 20 twips).
    const QList<PdfText::Page> pages = PdfText::words(toPdf(cheque));
    ASSERT_EQ(pages.size(), 1);
    for (const PdfText::Word &word : pages.first().words) {
        SCOPED_TRACE(word.text.toStdString());
        if (word.text == "05/03/2026") {
            EXPECT_NEAR(word.box.left() * 20, 8352, 150);
        }
        if (word.text == "Zen") {
            EXPECT_NEAR(word.box.left() * 20, 1152, 150);
        }
        if (word.text == "1500") {
            EXPECT_NEAR(word.box.left() * 20, 8064, 150);
        }
    }
}
