/*
 * Saves and reverses the production of finished goods and compares the rows left in the database.
 * Stock is kept in two tallies, the quantity at a godown and the item's total, which equals the
 * sum of its dated batches; most checks look at both. A save goes through stages that the tests
 * pin down: required fields, then whether the bill of materials can be met at all, then questions
 * about short raw materials, then the writes. A reversal undoes those writes from the record the
 * save kept. Where a call must change nothing, a snapshot from before it is compared with one from
 * after.
 */
#include "ProductionFixture.h"

#include "core/StatementTrace.h"
#include "purchasing/Production.h"
#include "support/BooksCheck.h"
#include "support/IndexedWrites.h"
#include "support/TypedFigures.h"

#include <QRegularExpression>

namespace {

// Fixed, so that the date stored in ProductionDetails can be compared as text. It lies before the
// earliest batch expiry, 2027-01-01, so no batch is past its date.
const QDate kDay(2026, 12, 12);

// Compared word for word with what save asks, so the spelling, the double spaces and the bare line
// feed all count. R2 is short here because 10 jams at 0.5 each need 5 and G holds 4.
const QString kR2Short = QStringLiteral(
    "(B)R2 (Pectin)  is not available according to requirement at Production Point.\n"
    "Want to continue. It will make show negatice quantity");

// The answers a user gives to the shortage questions, and the questions.
struct Answers
{
    // Used up from the front, one for each question asked.
    QList<bool> given;
    QStringList asked;
    // The returned function keeps a pointer to this object, so the Answers must outlive the save
    // it is passed to. The questions can still be read from asked afterwards.
    Production::Confirm confirm()
    {
        return [this](const QString &question) {
            asked << question;
            // A question without a planned answer gets No. An unexpected one therefore stops the
            // save and fails the test instead of letting stock go short unnoticed.
            return given.isEmpty() ? false : given.takeFirst();
        };
    }
};

} // namespace

class ProductionTest : public ProductionFixture, public ::testing::Test
{
protected:
    // A complete entry for F on voucher 7 at G. By the fixture's bill each F takes 2 of R1 and 0.5
    // of R2. Voucher 6 is already stored, so 7 is a new one.
    Production::Entry entry(const char *quantity = "10")
    {
        return {QStringLiteral("G"), QStringLiteral("7"), QStringLiteral("C"),
                QStringLiteral("F"), typed(quantity), kDay};
    }

    // Base classes are built before members, so db() is ready when this initializer runs, and the
    // member is destroyed before the fixture behind it.
    Production m_production{db()};
};

// The yes decides whether a godown is a production point, so Store is left out. The order is that
// of entry and not of the alphabet: Mill comes after Works.
TEST_F(ProductionTest, TheProductionGodownsInAnyCaseTheLastOneLast)
{
    EXPECT_EQ(*m_production.godowns(), QStringList{QStringLiteral("G")});
    godown(QStringLiteral("Works"), QStringLiteral("YES"));
    godown(QStringLiteral("Store"), QStringLiteral("no"));
    godown(QStringLiteral("Mill"), QStringLiteral("yes"));
    EXPECT_EQ(*m_production.godowns(),
              (QStringList{QStringLiteral("G"), QStringLiteral("Works"), QStringLiteral("Mill")}));

    // Works was given as YES and must go with this delete too, or the list would not come out
    // empty.
    exec(QStringLiteral("DELETE FROM Location WHERE production = 'yes'"));
    EXPECT_TRUE(m_production.godowns()->isEmpty());
}

TEST_F(ProductionTest, TheListsOfTheWindow)
{
    // Beside the fixture's Fruit Jam these are one product without stock, one discontinued and one
    // in another category. The stock list must keep Honey Jam at 0 and drop Old Jam, although 5 of
    // it are there.
    item(QStringLiteral("C"), QStringLiteral("H"), QStringLiteral("Honey Jam"), 0, 1);
    item(QStringLiteral("C"), QStringLiteral("OLD"), QStringLiteral("Old Jam"), 5, 1, 1);
    item(QStringLiteral("D"), QStringLiteral("K"), QStringLiteral("Ketchup"), 2.5, 1);

    QStringList goods;
    const auto stocked = m_production.finishedGoods();
    ASSERT_TRUE(stocked.ok());
    for (const Production::Stocked &good : *stocked)
        goods << QStringLiteral("%1|%2|%3|%4")
                     .arg(good.category, good.itemCode, good.description)
                     .arg(good.quantity);
    EXPECT_EQ(goods, (QStringList{"C|F|Fruit Jam|3", "C|H|Honey Jam|0", "D|K|Ketchup|2.5"}));
    // One entry per finished good in stock.
    EXPECT_EQ(Production::categoryList(*stocked), (QStringList{"C", "C", "D"}));
    // The products of a category: discontinued ones too, raw materials not.
    EXPECT_EQ(*m_production.products(QStringLiteral(" c ")), (QStringList{"F", "H", "OLD"}));
    // Category A has raw materials but no product, which gives an empty list and not an error. The
    // quoted text in the next check has to be compared as a value; run as SQL it would match every
    // row.
    EXPECT_TRUE(m_production.products(QStringLiteral("A"))->isEmpty());
    EXPECT_TRUE(m_production.products(QStringLiteral("C' OR '1'='1"))->isEmpty());

    EXPECT_EQ(*m_production.description(QStringLiteral("C"), QStringLiteral("F")),
              QStringLiteral("Fruit Jam"));
    // F exists, but not under A. Category and code are the key together, and a pair that matches
    // nothing gives an empty text in a successful result.
    EXPECT_EQ(*m_production.description(QStringLiteral("A"), QStringLiteral("F")), QString());

    // Voucher 6 is the highest one stored, so 7 follows; once no lines are left the numbering
    // starts again at 1.
    EXPECT_EQ(*m_production.nextVoucher(), 7);
    exec(QStringLiteral("DELETE FROM ProductionDetails"));
    EXPECT_EQ(*m_production.nextVoucher(), 1);
}

TEST_F(ProductionTest, TheBillOfMaterialsWithTheStockOfTheGodownRowsOnly)
{
    // R3 and R4 come back with an empty description and must not drop out of the list for that. R3
    // has no quantity in the bill either, which has to show as none and not as 0.
    bill(QStringLiteral("R3"), QStringLiteral("A"), QStringLiteral("BOX"), QVariant());
    bill(QStringLiteral("R4"), QStringLiteral("A"), QString(), 1);
    // A godown row of another godown and a batch of R1 are no stock at G.
    stock(QStringLiteral("Shop"), QStringLiteral("A"), QStringLiteral("R4"), 9);

    // The godown is passed with blanks around it and still finds G. R1 shows 25, the figure of its
    // godown row, and not the 130 its batches hold together.
    const auto lines = m_production.materials(QStringLiteral("C"), QStringLiteral("F"),
                                              QStringLiteral(" G "));
    ASSERT_TRUE(lines.ok()) << lines.message().toStdString();
    QStringList shown;
    // quantityStored tells a missing quantity from a stored 0, and godownStock is empty where the
    // godown has no row. Printing both as none keeps those cases apart from a real zero.
    for (const ProductComposition::Line &line : *lines)
        shown << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(line.category, line.itemCode, line.description, line.unit)
                     .arg(line.quantityStored ? QString::number(line.quantity) : "none")
                     .arg(line.godownStock ? QString::number(*line.godownStock) : "none");
    EXPECT_EQ(shown, (QStringList{"A|R1|Sugar|KG|2|25", "B|R2|Pectin|GM|0.5|4",
                                  "A|R3||BOX|none|none", "A|R4|||1|none"}));

    // A godown typed that is no godown reads no batch, even one whose
    // expiry date it names.
    const auto typed = m_production.materials(QStringLiteral("C"), QStringLiteral("F"),
                                              QStringLiteral("2027-05-01"));
    // LocationItem holds two kinds of row. A godown row reads like G|C|F|0, a batch like
    // 2027-03-01|B7|R1|40, with the expiry date where the other has the godown's name. A date
    // passed as the godown would therefore hit batch A of R1 if its name alone were matched.
    ASSERT_TRUE(typed.ok());
    EXPECT_FALSE(typed->first().godownStock.has_value());
    EXPECT_TRUE(m_production.materials(QStringLiteral("C'"), QStringLiteral("F"),
                                       QStringLiteral("G"))
                    ->isEmpty());
}

TEST_F(ProductionTest, OnlyTheFirstEmptyRequiredFieldIsReported)
{
    struct Case
    {
        const char *godown;
        const char *voucher;
        const char *category;
        const char *product;
        const char *message;
        const char *focus;
    };
    // The checks run in the order location, voucher, category, product, and a row with several
    // gaps must report the first one only. A single blank counts as empty, as in the second and
    // fourth rows.
    const Case cases[] = {
        {"", "", "", "", "Please select production location First", "CmbLocation"},
        {" ", "7", "C", "F", "Please select production location First", "CmbLocation"},
        {"G", "", "", "", "Please Enter Production Voucher No..", "TxtProductionCode"},
        {"G", "7", " ", "", "Please select category first...", "CmbCategory"},
        {"G", "7", "C", "", "Please Select Product Code First...", "CmbProduct"},
        // A godown that is no production point, a product that is no
        // finished good: as if none was chosen.
        {"Shop", "7", "C", "F", "Please select production location First", "CmbLocation"},
        {"2027-03-01", "7", "C", "F", "Please select production location First", "CmbLocation"},
        {"G", "7", "A", "R1", "Please Select Product Code First...", "CmbProduct"},
        {"G", "7", "C'", "F", "Please Select Product Code First...", "CmbProduct"},
    };
    // Taken once for the whole loop, since no case may write; a write by one case would also fail
    // the cases after it.
    const QStringList before = everything();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Answers answers;
        const ActionResult result = m_production.save(
            {c.godown, c.voucher, c.category, c.product, 10, kDay},
            answers.confirm());
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.messages, QStringList{QLatin1String(c.message)});
        EXPECT_EQ(result.focus, QLatin1String(c.focus));
        EXPECT_TRUE(answers.asked.isEmpty());
        EXPECT_EQ(everything(), before);
    }
}

TEST_F(ProductionTest, TheWorkedSaveAsksAboutTheShortRawMaterialOnly)
{
    // R1 raises no question: 10 jams need 20 of it and G holds 25.
    const QStringList before = everything();
    Answers no;
    ActionResult result = m_production.save(entry(), no.confirm());
    EXPECT_EQ(no.asked, QStringList{kR2Short});
    EXPECT_FALSE(result.done);
    // A No ends the save without a message: done is false and there is nothing further to show.
    EXPECT_TRUE(result.messages.isEmpty());
    EXPECT_EQ(everything(), before);

    Answers yes{{true}, {}};
    result = m_production.save(entry(), yes.confirm());
    EXPECT_EQ(yes.asked, QStringList{kR2Short});
    ASSERT_TRUE(result.done) << result.message().toStdString();
    EXPECT_TRUE(result.messages.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Location, PCode, PDate, Category, ItemCode, Quantity FROM ProductionDetails WHERE PCode = 7")),
              QStringList{"G|7|2026-12-12|C|F|10"});
    // stockOf gives the stock at the godown and then the item's total. F had no row at G and 3 in
    // total, so 10 more make 10 and 13. R1 goes from 25 and 130 to 5 and 110. R2 goes from 4 to -1
    // at G, which is what the Yes allowed, and from 50 to 45 in total.
    EXPECT_EQ(stockOf("C", "F"), "10|13");
    EXPECT_EQ(stockOf("A", "R1"), "5|110");
    EXPECT_EQ(stockOf("B", "R2"), "-1|45");
    // The raw materials leave their batches, the one expiring first first;
    // the jam comes in as the voucher's batch, expiring with the earliest
    // batch it was made from.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM LocationItem WHERE Location <> 'G'")),
              (QStringList{"2027-03-01|B7|R1|40", "2027-05-01|A|R1|70", "2027-01-01|P1|R2|45",
                           "2027-02-01|F1|F|3", "2027-01-01|7|F|10"}));
    // The batches above add up to 110 of R1, 45 of R2 and 13 of F, the same as the totals checked
    // through stockOf.
    expectBooksBalance(db());
    EXPECT_EQ(*m_production.nextVoucher(), 8);

    // The same product on the same voucher raises its line.
    Answers again{{true}, {}};
    // One more jam needs 2 of R1, and 5 are left at G, but 0.5 of R2 against -1 is short again, so
    // this save needs its own Yes. The line grows from 10 to 11 and no second line is added.
    ASSERT_TRUE(m_production.save(entry("1"), again.confirm()).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT Location, PCode, PDate, Category, ItemCode, Quantity FROM ProductionDetails WHERE PCode = 7")),
              QStringList{"G|7|2026-12-12|C|F|11"});
    EXPECT_EQ(stockOf("C", "F"), "11|14");
}

TEST_F(ProductionTest, ABillThatCannotBeMetIsRefusedBeforeAnyQuestion)
{
    const QString notAtG =
        QStringLiteral("(A)R1 (Sugar) is not available at Production Point.\r\n"
                       "Please transfer this item at production point first.");
    struct Case
    {
        const char *name;
        const char *arrange;
        QString message;
    };
    // The first two cases show that a godown row holding NULL is treated like a row that is not
    // there. The last two keep an unusable figure in the bill from being read as a need of 0,
    // which would make the product without that material.
    const Case cases[] = {
        {"R1 has no godown row at G and R2 is short",
         "DELETE FROM LocationItem WHERE Location = 'G' AND ItemCode = 'R1'", notAtG},
        {"R1's godown row holds no quantity",
         "UPDATE LocationItem SET Quantity = NULL WHERE Location = 'G' AND ItemCode = 'R1'",
         notAtG},
        {"a line of the bill without a quantity",
         "UPDATE ProductComposition SET quantity = NULL WHERE rowmaterialcode = 'R2'",
         QStringLiteral("(B)R2 (Pectin) has no quantity in the bill of materials.")},
        {"a line of the bill with a quantity that is no number",
         "UPDATE ProductComposition SET quantity = 'two' WHERE rowmaterialcode = 'R1'",
         QStringLiteral("(A)R1 (Sugar) has no quantity in the bill of materials.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Outside a transaction a savepoint starts one, so the arrangement and whatever save does
        // can be undone together. ROLLBACK TO leaves the savepoint in place, so the RELEASE has to
        // follow before the next case opens its own.
        exec(QStringLiteral("SAVEPOINT arranged"));
        exec(QLatin1String(c.arrange));
        const QStringList before = everything();
        // Two Yes answers are at hand, so a question asked too early would let the save go on and
        // show up in the checks below.
        Answers answers{{true, true}, {}};
        const ActionResult result = m_production.save(entry(), answers.confirm());
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.messages, QStringList{c.message});
        EXPECT_TRUE(answers.asked.isEmpty());
        EXPECT_EQ(everything(), before);
        exec(QStringLiteral("ROLLBACK TO arranged"));
        exec(QStringLiteral("RELEASE arranged"));
    }
}

TEST_F(ProductionTest, OneQuestionForEachShortRawMaterial)
{
    struct Case
    {
        const char *name;
        double r1AtG; // R1's stock at G; R2 keeps 4
        const char *quantity;
        QList<bool> answers;
        int questions;
        bool saved;
        const char *r1;
        const char *r2;
        const char *refusal = "";
    };
    // Making 8 takes 16 of R1 and 4 of R2, exactly what is there, and asks nothing. Making 10
    // takes 20 and 5, and both are short. A No ends the questions at once, which is why {false}
    // counts one question and {true, false} two.
    const Case cases[] = {
        {"need equal to stock", 16, "8", {}, 0, true, "0|114", "0|46"},
        {"two short, Yes to both", 10, "10", {true, true}, 2, true, "-10|110", "-1|45"},
        {"two short, No to the second", 10, "10", {true, false}, 2, false, "10|130", "4|50"},
        {"two short, No to the first", 10, "10", {false}, 1, false, "10|130", "4|50"},
        {"an empty quantity makes 0", 10, "", {}, 0, true, "10|130", "4|50"},
        // Letters were made as 0, a figure past any stock as itself, and
        // a quantity below 0 undid a production.
        {"a quantity that is no number is refused", 10, "ten", {}, 0, false, "10|130", "4|50",
         "Please enter a valid Quantity."},
        {"a quantity past the range is refused", 10, "1e20", {}, 0, false, "10|130", "4|50",
         "Please enter a valid Quantity."},
        {"a quantity below 0 is refused", 10, "-5", {}, 0, false, "10|130", "4|50",
         "Please enter a valid Quantity."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("SAVEPOINT arranged"));
        // Only the godown row changes, not the total of 130. The second figure of r1 therefore
        // starts from 130 whatever r1AtG is: 8 jams leave 114 and 10 leave 110.
        exec(QStringLiteral("UPDATE LocationItem SET Quantity = ? WHERE Location = 'G'"
                            " AND ItemCode = 'R1'"),
             {c.r1AtG});
        Answers answers{c.answers, {}};
        const ActionResult result =
            m_production.save(entry(c.quantity), answers.confirm());
        EXPECT_EQ(answers.asked.size(), c.questions);
        if (c.questions > 0) {
            // R1 is asked about first, following the order of the bill.
            EXPECT_TRUE(answers.asked.first().startsWith(QStringLiteral("(A)R1 (Sugar)  is not")));
        }
        EXPECT_EQ(result.done, c.saved) << result.message().toStdString();
        // The refusal is an empty string unless a case sets one, so its first character tells
        // whether there is a message to check.
        if (*c.refusal) {
            EXPECT_EQ(result.message(), QLatin1String(c.refusal));
            EXPECT_EQ(result.focus, QStringLiteral("TxtQuantity"));
        }
        // Voucher 6 has the one line already there. A saved entry makes it 2, even when the
        // quantity made is 0.
        EXPECT_EQ(count(QStringLiteral("ProductionDetails")), c.saved ? 2 : 1);
        EXPECT_EQ(stockOf("A", "R1"), QLatin1String(c.r1));
        EXPECT_EQ(stockOf("B", "R2"), QLatin1String(c.r2));
        exec(QStringLiteral("ROLLBACK TO arranged"));
        exec(QStringLiteral("RELEASE arranged"));
    }
}

TEST_F(ProductionTest, ANeedThatEqualsTheStockIsNoShortage)
{
    // In floating point 0.1 * 3 comes out slightly above 0.3, and a plain comparison would ask
    // about a shortage that is only a rounding error. The margin has to stay below 0.001, though,
    // or 20.001 against 20 would pass too.
    EXPECT_FALSE(Production::isShort(0.1 * 3, 0.3));
    EXPECT_FALSE(Production::isShort(20, 20));
    EXPECT_FALSE(Production::isShort(-1, 0));
    EXPECT_TRUE(Production::isShort(20.001, 20));
    // Stock can stand at or below zero after an earlier Yes, and a need against it is short all
    // the same.
    EXPECT_TRUE(Production::isShort(0.5, 0));
    EXPECT_TRUE(Production::isShort(5, -1));
}

TEST_F(ProductionTest, AProductWithoutABillRaisesItsOwnStockOnly)
{
    item(QStringLiteral("C"), QStringLiteral("H"), QStringLiteral("Honey Jam"), 1, 1);
    // Raw materials are counted in both places, so both are read before the save. Afterwards H's
    // own rows are left out of LocationItem, and whatever still differs was changed by mistake.
    const QStringList raw = rows(QStringLiteral("SELECT * FROM LocationItem")) +
                            rows(QStringLiteral("SELECT Quantity FROM ItemInfo"
                                                " WHERE Product = 0"));
    Answers answers;
    const ActionResult result = m_production.save(
        {QStringLiteral("g"), QStringLiteral("7"), QStringLiteral("c"), QStringLiteral("h"),
         4, kDay},
        answers.confirm());
    ASSERT_TRUE(result.done) << result.message().toStdString();
    // Stored under the godown's and the item's own names.
    EXPECT_EQ(rows(QStringLiteral("SELECT Location, PCode, PDate, Category, ItemCode, Quantity FROM ProductionDetails WHERE PCode = 7")),
              QStringList{"G|7|2026-12-12|C|H|4"});
    // H began with 1 in total and no row at G, so 4 more make 4 and 5.
    EXPECT_EQ(stockOf("C", "H"), "4|5");
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM LocationItem WHERE ItemCode <> 'H'"))
                  + rows(QStringLiteral("SELECT Quantity FROM ItemInfo WHERE Product = 0")),
              raw);
}

TEST_F(ProductionTest, AReversalPutsEveryStockBackOnce)
{
    const QStringList fixture = everything();
    Answers yes{{true}, {}};
    ASSERT_TRUE(m_production.save(entry(), yes.confirm()).done);

    const Production::LineKey line{7, QStringLiteral("C"), QStringLiteral("F")};
    const ActionResult result = m_production.reverse(line);
    ASSERT_TRUE(result.done) << result.message().toStdString();
    EXPECT_TRUE(result.messages.isEmpty());
    // F's godown row, which the save made, stays at 0.
    QStringList expected = fixture;
    // The new row goes right behind F's batch, where the snapshot's order puts it. Comparing the
    // whole list also catches a row changed elsewhere in it.
    expected.insert(expected.indexOf(QStringLiteral("2027-02-01|F1|F|3")) + 1,
                    QStringLiteral("G|C|F|0"));
    EXPECT_EQ(everything(), expected);

    // The line is gone by now, so a second reversal does nothing and says nothing. If it gave the
    // stock back again, G would gain another 20 of R1.
    const ActionResult again = m_production.reverse(line);
    EXPECT_FALSE(again.done);
    EXPECT_TRUE(again.messages.isEmpty());
    EXPECT_EQ(everything(), expected);
}

// A voucher line gives back what it took, from the batches it took it
// from, whatever its product's bill of materials says by the time it is
// reversed; a line saved before the file kept that record goes back by the
// bill as it stands, as it always has (AReversalMakesTheGodownRowsItNeeds).
TEST_F(ProductionTest, AReversalGivesBackWhatTheLineTookWhateverTheBillSaysSince)
{
    // A reversal worked out from the changed bill would go wrong in each case. With 3 to a jam, R1
    // would get 30 back instead of 20; with R2 off the bill, its 5 would be lost.
    const struct
    {
        const char *name;
        const char *change;
    } cases[] = {
        {"a raw material needs more", "UPDATE ProductComposition SET quantity = 3"
                                      " WHERE rowmaterialcode = 'R1'"},
        {"a raw material left the bill", "DELETE FROM ProductComposition"
                                         " WHERE rowmaterialcode = 'R2'"},
        {"the bill names another raw material",
         "UPDATE ProductComposition SET rowmaterialcategory = 'C', rowmaterialcode = 'F'"
         " WHERE rowmaterialcode = 'R2'"},
        {"the bill emptied", "DELETE FROM ProductComposition"},
    };
    const QStringList fixture = everything();
    QStringList expected = fixture;
    expected.insert(expected.indexOf(QStringLiteral("2027-02-01|F1|F|3")) + 1,
                    QStringLiteral("G|C|F|0"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Save and reverse run inside this open transaction, so neither can depend on a plain
        // BEGIN, which SQLite refuses while one is open. The ROLLBACK brings the bill back for the
        // next case.
        ASSERT_TRUE(db().exec("BEGIN"));
        Answers yes{{true}, {}};
        ASSERT_TRUE(m_production.save(entry(), yes.confirm()).done);
        // 20 of R1 from B7, 5 of R2 from P1, each as the bill then said.
        EXPECT_EQ(rows(QStringLiteral("SELECT Location, MaterialCategory, MaterialCode, BatchNo,"
                                      " Quantity FROM ProductionMaterials ORDER BY rowid")),
                  (QStringList{"G|A|R1|B7|20", "G|B|R2|P1|5"}));
        exec(QLatin1String(c.change));
        const ActionResult result =
            m_production.reverse({7, QStringLiteral("C"), QStringLiteral("F")});
        ASSERT_TRUE(result.done) << result.message().toStdString();
        // The bill is still changed at this point and the snapshot matches all the same, so
        // everything() does not cover the bill.
        EXPECT_EQ(everything(), expected);
        EXPECT_EQ(count(QStringLiteral("ProductionMaterials")), 0);
        expectBooksBalance(db());
        ASSERT_TRUE(db().exec("ROLLBACK"));
    }

    // A batch drawn on and gone since takes its share back into the batch of
    // the earliest expiry.
    Answers yes{{true}, {}};
    ASSERT_TRUE(m_production.save(entry(), yes.confirm()).done);
    // B7 held 60 and gave 20 to the save, so 40 are left in it. Taking 40 off the total along with
    // the batch keeps the books even: 110 - 40 = 70, all of it in A. The 20 given back then bring
    // A to 90.
    exec(QStringLiteral("UPDATE ItemInfo SET Quantity = Quantity - 40 WHERE ItemCode = 'R1'"));
    exec(QStringLiteral("DELETE FROM LocationItem WHERE BatchNo = 'B7'"));
    ASSERT_TRUE(m_production.reverse({7, QStringLiteral("C"), QStringLiteral("F")}).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT Quantity FROM LocationItem WHERE ItemCode = 'R1'"
                                  " AND BatchNo = 'A' AND Location <> 'G'")),
              QStringList{"90"});
    expectBooksBalance(db());
}

TEST_F(ProductionTest, AReversalMakesTheGodownRowsItNeeds)
{
    // Voucher 6 made one F at G; since then R1 left G altogether. The jam it
    // made has gone out of its own batch: the reversal, which would take it
    // back below zero, is refused with nothing written.
    exec(QStringLiteral("DELETE FROM LocationItem WHERE Location = 'G' AND ItemCode = 'R1'"));
    const QStringList before = everything();
    // The key is given in lower case and still finds the line. F has only batch F1 with 3 here;
    // the reversal may not take the jam from that one, although the total would cover it.
    const ActionResult refused = m_production.reverse({6, QStringLiteral("c"), QStringLiteral("f")});
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message(),
              QStringLiteral("Batch 6 has gone out since it was bought: without this line its"
                             " stock would fall below zero. The line is kept."));
    EXPECT_EQ(everything(), before);

    // With its jam still in its batch the voucher goes.
    exec(QStringLiteral("INSERT INTO LocationItem VALUES (NULL, '6', 'F', 1)"));
    // The total has to rise with the batch just added, or the books would disagree before the
    // reversal starts. F now has 3 in F1 and 1 in batch 6.
    exec(QStringLiteral("UPDATE ItemInfo SET Quantity = Quantity + 1 WHERE ItemCode = 'F'"));
    ASSERT_TRUE(m_production.reverse({6, QStringLiteral("c"), QStringLiteral("f")}).done);
    // By the bill, one jam gives back 2 of R1 and 0.5 of R2. R1 gets a new row at G holding 2, and
    // F, which had none there either, gets one at -1.
    EXPECT_EQ(stockOf("A", "R1"), "2|132");
    EXPECT_EQ(stockOf("B", "R2"), "4.5|50.5");
    EXPECT_EQ(stockOf("C", "F"), "-1|3");
    // The next query says IS NOT because batch 6 was stored with a NULL Location. With <> such a
    // row would be left out, and a batch 6 that stayed behind would go unseen.
    EXPECT_EQ(count(QStringLiteral("ProductionDetails")), 0);
    // Back into the batches expiring first; the voucher's own batch, emptied,
    // goes with it.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM LocationItem WHERE Location IS NOT 'G'")),
              (QStringList{"2027-03-01|B7|R1|62", "2027-05-01|A|R1|70", "2027-01-01|P1|R2|50.5",
                           "2027-02-01|F1|F|3"}));
    expectBooksBalance(db());
}

// A raw material with no batch to take from is refused, with nothing
// written: its running stock would leave the sum of its batches.
TEST_F(ProductionTest, ARawMaterialWithoutABatchIsRefused)
{
    // G still shows 4 of R2, so the save gets as far as the shortage question and is stopped only
    // after the Yes.
    exec(QStringLiteral("DELETE FROM LocationItem WHERE ItemCode = 'R2' AND Location <> 'G'"));
    const QStringList before = everything();
    Answers yes{{true}, {}};
    const ActionResult result = m_production.save(entry(), yes.confirm());
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.messages, QStringList{"(B)R2 has no batch to take its stock from."});
    EXPECT_EQ(everything(), before);
}

TEST_F(ProductionTest, AFailingLastWriteLeavesEverythingAsItWas)
{
    Answers yes{{true}, {}};
    // RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so whatever
    // save wrote before it has to be rolled back by save itself.
    exec(QStringLiteral("CREATE TRIGGER refuseR2 BEFORE UPDATE ON ItemInfo"
                        " WHEN NEW.ItemCode = 'R2'"
                        " BEGIN SELECT RAISE(ABORT, 'pectin locked'); END"));
    QStringList before = everything();
    ActionResult result = m_production.save(entry(), yes.confirm());
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.kind, MessageKind::Critical);
    EXPECT_TRUE(result.message().contains(QStringLiteral("pectin locked")));
    EXPECT_EQ(everything(), before);
    // A transaction left open by the failed call would take in the writes that follow it.
    EXPECT_FALSE(db().inTransaction());

    exec(QStringLiteral("DROP TRIGGER refuseR2"));
    // The jam voucher 6 made is still in its batch.
    exec(QStringLiteral("INSERT INTO LocationItem VALUES (NULL, '6', 'F', 1)"));
    // Without batch 6 and its share of the total the reversal would be refused early and never
    // reach the delete that the next trigger blocks.
    exec(QStringLiteral("UPDATE ItemInfo SET Quantity = Quantity + 1 WHERE ItemCode = 'F'"));
    exec(QStringLiteral("CREATE TRIGGER keepLines BEFORE DELETE ON ProductionDetails"
                        " BEGIN SELECT RAISE(ABORT, 'lines locked'); END"));
    // Taken anew, since the batch and the total have been changed after the first snapshot.
    before = everything();
    result = m_production.reverse({6, QStringLiteral("C"), QStringLiteral("F")});
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.kind, MessageKind::Critical);
    EXPECT_TRUE(result.message().contains(QStringLiteral("lines locked")));
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(ProductionTest, EveryStatementFindsItsRowsByIndex)
{
    // The trace has to exist before the calls whose statements are examined. What the reads return
    // is not looked at here, only the SQL they run.
    StatementTrace trace(db());
    Answers yes{{true}, {}};
    ASSERT_TRUE(m_production.save(entry(), yes.confirm()).done);
    ASSERT_TRUE(m_production.reverse({7, QStringLiteral("C"), QStringLiteral("F")}).done);
    m_production.materials(QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("G"));
    m_production.voucher(6);
    m_production.products(QStringLiteral("C"));
    m_production.finishedGoods();
    m_production.nextVoucher();
    EXPECT_EQ(writesWithoutIndex(db(), trace.statements()), QStringList());

    // The reads too: no table of items, stock, bills or vouchers is read
    // through.
    const QRegularExpression scan(
        QStringLiteral("^SCAN TABLE (ItemInfo|LocationItem|ProductComposition|ProductionDetails)"
                       "\\b(?! USING)"));
    // A godown row is found by its item, never by the godown (which holds
    // many rows).
    const QRegularExpression byGodown(
        QStringLiteral("LocationItem.*USING (COVERING )?INDEX ixLocationItemLocation\\b"));
    // The SCAN pattern is tried on SELECTs only, as the writes were checked just above, and it
    // lets through a scan that goes USING an index. The godown index is barred in reads and writes
    // alike.
    QStringList found;
    for (const QString &sql : trace.statements()) {
        for (const QString &step : StatementTrace::planOf(db(), sql)) {
            if ((sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)
                 && scan.match(step).hasMatch())
                || byGodown.match(step).hasMatch())
                found << sql + QStringLiteral(" -> ") + step;
        }
    }
    // Comparing lists makes a failure print the statement together with the offending step of its
    // plan.
    EXPECT_EQ(found, QStringList());
}
