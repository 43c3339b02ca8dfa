/*
 * Checks which accounts can be chosen for an envelope, how a typed name is matched and where the
 * address lands on the paper. The fixture stores the same four accounts before each test. The
 * layout test follows the whole path: the account is looked up, made into a report, turned into a
 * PDF and read back as words with their positions.
 */
#include "AccountsFixture.h"

#include "accounts/EnvelopePrint.h"

#include <algorithm>

namespace {

class EnvelopePrintTest : public AccountsFixture
{
protected:
    EnvelopePrintTest()
    {
        // The addresses cover one line, two lines ending in a line break, and none at all. One
        // name is in small letters, so that sorting and matching by case would show.
        const struct
        {
            const char *name, *group, *address, *city;
        } accounts[] = {
            {"Ravi Traders", "Sundry Creditors", "12 MG Road", "Kochi"},
            {"anand medicals", "Sundry Debtors", "Shop 4, Market Lane\nNear Bus Stand\n", "Pune"},
            {"Dr. Mehta", "Doctor", "", ""},
            {"Cash", "Cash-in-hand", "", ""},
        };
        for (const auto &a : accounts) {
            // A constructor cannot use the ASSERT macros, as they return from the function, so a
            // failed insert is only recorded here.
            EXPECT_TRUE(db().exec("INSERT INTO LedgerGroup (Name, GroupName, Address, City) "
                                  "VALUES (?, ?, ?, ?)",
                                  {a.name, a.group, a.address, a.city}));
        }
    }

    // Where each word of the envelope was printed, in twips from the
    // paper's top-left corner (a PDF point is 20 twips).
    QList<PdfText::Word> printedWords(const Print::Report &report)
    {
        const QList<PdfText::Page> pages = PdfText::words(toPdf(report));
        EXPECT_EQ(pages.size(), 1);
        // The check above does not stop the function, so an empty result is handled here before
        // the first page is taken.
        return pages.isEmpty() ? QList<PdfText::Word>() : pages.first().words;
    }
};

} // namespace

TEST_F(EnvelopePrintTest, ListsEveryAccountByName)
{
    const auto names = EnvelopePrint(db()).accountNames();
    ASSERT_TRUE(names.ok());
    // Case is ignored in the order: by character code "anand medicals" would come last, after
    // "Ravi Traders".
    EXPECT_EQ(*names, QStringList({"anand medicals", "Cash", "Dr. Mehta", "Ravi Traders"}));
}

TEST_F(EnvelopePrintTest, FindsTheNameAsTyped)
{
    const struct
    {
        const char *typed;
        const char *found; // nullptr: no account
    } cases[] = {
        {"Ravi Traders", "Ravi Traders"},
        {"RAVI TRADERS", "Ravi Traders"},
        {"Ravi Traders ", nullptr},
        {"Ravi", nullptr},
    };
    EnvelopePrint envelopes(db());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const auto found = envelopes.addresses(c.typed);
        ASSERT_TRUE(found.ok());
        if (!c.found) {
            // An unknown name is a successful read with no rows, not a failure. A trailing blank
            // or only part of the name is already enough to miss.
            EXPECT_TRUE(found->isEmpty());
            continue;
        }
        ASSERT_EQ(found->size(), 1);
        // The name comes back as stored, whatever the case it was typed in.
        EXPECT_EQ(found->first().name, c.found);
        EXPECT_EQ(found->first().address, "12 MG Road");
        EXPECT_EQ(found->first().city, "Kochi");
    }
}

TEST_F(EnvelopePrintTest, AddressBlockSitsWhereTheEnvelopeTakesIt)
{
    // The block's left edge is 6768 twips right of the left margin of 100;
    // its lines are 288 twips apart from one inch below the top. Each line of
    // an address of several lines is printed, the city under the last.
    const struct
    {
        const char *account;
        const char *printed;
        QList<std::pair<const char *, qreal>> tops; // first word of each line
    } cases[] = {
        {"Ravi Traders",
         "Ravi Traders 12 MG Road Kochi",
         {{"Ravi", 1440}, {"12", 1440 + 288}, {"Kochi", 1440 + 576}}},
        {"Anand Medicals",
         "anand medicals Shop 4, Market Lane Near Bus Stand Pune",
         {{"anand", 1440}, {"Shop", 1440 + 288}, {"Near", 1440 + 576}, {"Pune", 1440 + 864}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.account);
        const auto found = EnvelopePrint(db()).addresses(c.account);
        ASSERT_TRUE(found.ok());
        // The line break that ends the second address must not add an empty line: its city is
        // expected on the fourth line, at 1440 + 3 x 288 = 2304 twips.
        const QList<PdfText::Word> words = printedWords(EnvelopePrint::report(*found));
        QStringList texts;
        for (const PdfText::Word &w : words)
            texts << w.text;
        EXPECT_EQ(texts.join(' '), c.printed);
        for (const auto &[text, top] : c.tops) {
            const auto word = std::find_if(words.begin(), words.end(),
                                           [&](const PdfText::Word &w) { return w.text == text; });
            ASSERT_NE(word, words.end()) << text;
            // Positions come in points, so 343.4 points make the expected 6868 twips. The
            // tolerances of 30 and 40 twips are 1.5 and 2 points, far less than the 288 between
            // lines, so a text on the wrong line cannot pass.
            EXPECT_NEAR(word->box.left() * 20, 6768 + 100, 30) << text;
            EXPECT_NEAR(word->box.top() * 20, top, 40) << text;
        }
    }
}
