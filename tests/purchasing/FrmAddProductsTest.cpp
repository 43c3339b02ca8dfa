/*
 * Drives the production window through its widgets, found by object name, and checks the outcome
 * in its grids, its messages and the database. The fixture class opens the window on the inherited
 * state, with message boxes answered from a script. Most tests start from one worked production,
 * 10 of F at G, then save it, reverse it, refuse it or make it fail half way. An answer has to be
 * scripted before the click that raises its question.
 */
#include "ProductionFixture.h"

#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"
#include "purchasing/FrmAddProducts.h"
#include "purchasing/PurchasingWindows.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <stdexcept>

class FrmAddProductsTest : public ProductionFixture, public ::testing::Test
{
protected:
    // The body runs before the members and base classes are destroyed, so the window goes while
    // the state it was given still exists. Where it has closed itself the pointer is null and the
    // delete does nothing. The registry is one instance shared by all tests, and a factory left in
    // it could hold references to a finished test's locals.
    ~FrmAddProductsTest() override
    {
        delete m_window.data();
        WindowRegistry::instance().clear();
    }

    // Makes and shows the window, which closes itself at once where it
    // cannot produce.
    void start()
    {
        m_window = new FrmAddProducts(m_state);
        m_window->show();
        settle();
    }

    // Throws rather than asserts, since a GoogleTest ASSERT can only return from a void function;
    // the exception fails the test before a null window is used.
    FrmAddProducts &open()
    {
        start();
        if (!m_window)
            throw std::runtime_error("the production window closed itself as it opened");
        return *m_window;
    }

    // The worked production: 10 of F at G, after the bill was shown.
    FrmAddProducts &openJam()
    {
        FrmAddProducts &window = open();
        // The category comes first because it fills the product list, and the product then brings
        // up the bill.
        type(&window, "CmbCategory", QStringLiteral("C"));
        type(&window, "CmbProduct", QStringLiteral("F"));
        type(&window, "TxtQuantity", QStringLiteral("10"));
        return window;
    }

    ScriptedMessages m_messages;
    // Goes null by itself when the window is deleted, which is how a test sees that the window
    // closed on opening.
    QPointer<FrmAddProducts> m_window;
};

TEST(FrmAddProductsRegistration, TheProductionMenuItemFindsItsWindow)
{
    registerPurchasingWindows();
    EXPECT_TRUE(WindowRegistry::instance().has(QStringLiteral("FrmAddProducts")));
    WindowRegistry::instance().clear();
}

TEST_F(FrmAddProductsTest, WithoutAProductionGodownTheUserIsSentToTheGodowns)
{
    exec(QStringLiteral("UPDATE Location SET production = 'No'"));
    QStringList opened;
    // A plain widget stands in for the godown window, and the list records that it was asked for.
    WindowRegistry::instance().add(QStringLiteral("FrmLocation"), [&opened] {
        opened << QStringLiteral("FrmLocation");
        return new QWidget;
    });
    start();
    EXPECT_EQ(m_messages.shown(),
              QStringList{QStringLiteral("Prodution Location not specified. Please create a "
                                         "Location as PRODUCTION POINT.")});
    EXPECT_EQ(opened, QStringList{QStringLiteral("FrmLocation")});
    EXPECT_TRUE(m_window.isNull());
    delete WindowRegistry::instance().find(QStringLiteral("FrmLocation"));
}

TEST_F(FrmAddProductsTest, TheWindowOpensAtTheLastProductionGodown)
{
    // Added after the fixture's own godown G, so it is the one the window should open at.
    godown(QStringLiteral("Works"), QStringLiteral("YES"));
    // Stock may hold a fraction of a pack: it shows at two decimals.
    item(QStringLiteral("D"), QStringLiteral("K"), QStringLiteral("Ketchup"), 8.0 / 3, 1);
    // 8 / 3 shows as 2.67 in the stock grid, and 4 + 1/3 as 4.33 in the bill once G is chosen.
    exec("UPDATE LocationItem SET Quantity = ? WHERE ItemCode = 'R2'", {4 + 1.0 / 3});
    FrmAddProducts &window = open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("-::- Generate New Products -::-"));
    auto *godowns = child<QComboBox>(&window, "CmbLocation");
    EXPECT_EQ(godowns->count(), 2);
    EXPECT_EQ(godowns->currentText(), QStringLiteral("Works"));
    EXPECT_EQ(text(&window, "TxtProductionCode"), QStringLiteral("7"));
    EXPECT_TRUE(child<QLineEdit>(&window, "TxtProductionCode")->isReadOnly());
    EXPECT_EQ(child<QDateEdit>(&window, "DTPDate")->date(), QDate::currentDate());
    EXPECT_EQ(gridRows(&window, "GridProductsInStock"),
              (QStringList{"C|F|Fruit Jam|3", "D|K|Ketchup|2.67"}));
    EXPECT_EQ(child<QComboBox>(&window, "CmbCategory")->count(), 2);

    // The bill at the godown chosen; what it lacks reads "Not Available".
    type(&window, "CmbCategory", QStringLiteral("C"));
    EXPECT_EQ(child<QComboBox>(&window, "CmbProduct")->count(), 1);
    type(&window, "CmbProduct", QStringLiteral("F"));
    EXPECT_EQ(text(&window, "LblDescription"), QStringLiteral("Fruit Jam"));
    EXPECT_EQ(gridRows(&window, "GridMaterial"),
              (QStringList{"A|R1|Sugar|KG|2|Not Available", "B|R2|Pectin|GM|0.5|Not Available"}));
    // Changing the godown alone reloads the bill's stock column; the product is not picked again.
    type(&window, "CmbLocation", QStringLiteral("G"));
    EXPECT_EQ(gridRows(&window, "GridMaterial"),
              (QStringList{"A|R1|Sugar|KG|2|25", "B|R2|Pectin|GM|0.5|4.33"}));
}

TEST_F(FrmAddProductsTest, TheWorkedSaveKeepsTheVoucherInView)
{
    FrmAddProducts &window = openJam();
    auto *save = child<QPushButton>(&window, "CmdAdd");
    focusIn(&window, "TxtQuantity");
    EXPECT_EQ(defaultButtonOf(save), save);

    // Ten of F need 10 * 2 = 20 of R1, where G has 25, and 10 * 0.5 = 5 of R2, where G has 4. Only
    // R2 is short, so one question is asked, and Yes lets its stock fall to -1.
    m_messages.answer(Answer::Yes);
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.asked().size(), 1);
    EXPECT_TRUE(m_messages.shown().isEmpty());
    // The first figure is the stock at G, the second the item's total: 0 and 3 before, each 10
    // more now.
    EXPECT_EQ(stockOf("C", "F"), "10|13");
    EXPECT_EQ(text(&window, "TxtProductionCode"), QStringLiteral("8"));
    EXPECT_EQ(gridRows(&window, "GridProducts"), QStringList{"C|F|Fruit Jam|10"});
    EXPECT_EQ(gridRows(&window, "GridMaterial"),
              (QStringList{"A|R1|Sugar|KG|2|5", "B|R2|Pectin|GM|0.5|-1"}));
    EXPECT_EQ(gridRows(&window, "GridProductsInStock"), QStringList{"C|F|Fruit Jam|13"});
    EXPECT_EQ(text(&window, "CmbCategory"), QStringLiteral("C"));
    EXPECT_EQ(text(&window, "TxtQuantity"), QStringLiteral("10"));
    EXPECT_EQ(text(&window, "CmbLocation"), QStringLiteral("G"));
    EXPECT_EQ(defaultButtonOf(save), nullptr);

    // No to the question writes nothing.
    const QStringList before = everything();
    // The scripted Yes is used up, so this question gets No. R1 has 5 left of the 20 needed, and
    // R2 is short too, yet only one more question is asked because No ends the save at R1.
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.asked().size(), 2) << "R1 is short now, and No stops there";
    EXPECT_EQ(everything(), before);
}

TEST_F(FrmAddProductsTest, AClickedLineIsReversedOnce)
{
    FrmAddProducts &window = openJam();
    const QStringList fixture = everything();
    click(&window, "CmdDelete"); // no line picked: nothing
    EXPECT_EQ(everything(), fixture);

    m_messages.answer(Answer::Yes);
    click(&window, "CmdAdd");
    ASSERT_EQ(gridRows(&window, "GridProducts"), QStringList{"C|F|Fruit Jam|10"});
    // The fields are changed first, so that finding C, F and 10 in them afterwards proves the
    // clicked line filled them.
    type(&window, "CmbCategory", QString());
    type(&window, "TxtQuantity", QStringLiteral("99"));
    clickRow(child<QTableWidget>(&window, "GridProducts"), 0);
    EXPECT_EQ(text(&window, "CmbCategory"), QStringLiteral("C"));
    EXPECT_EQ(text(&window, "CmbProduct"), QStringLiteral("F"));
    EXPECT_EQ(text(&window, "TxtQuantity"), QStringLiteral("10"));

    click(&window, "CmdDelete");
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
    EXPECT_EQ(stockOf("C", "F"), "0|3");
    // The 20 taken come back: 5 + 20 at G and 110 + 20 in all.
    EXPECT_EQ(stockOf("A", "R1"), "25|130");
    EXPECT_EQ(stockOf("B", "R2"), "4|50");
    EXPECT_EQ(count(QStringLiteral("ProductionDetails")), 1);
    EXPECT_TRUE(gridRows(&window, "GridProducts").isEmpty());
    EXPECT_EQ(gridRows(&window, "GridMaterial"),
              (QStringList{"A|R1|Sugar|KG|2|25", "B|R2|Pectin|GM|0.5|4"}));

    const QStringList reversed = everything();
    // The reversed line is no longer picked. Reversing it again would take F at G from 0 to -10.
    click(&window, "CmdDelete");
    EXPECT_EQ(everything(), reversed);
}

// The line gives back what it took, though the product's bill of materials
// asks for more by the time it is reversed.
TEST_F(FrmAddProductsTest, AReversalGivesBackWhatTheLineTookAfterTheBillChanged)
{
    FrmAddProducts &window = openJam();
    m_messages.answer(Answer::Yes);
    click(&window, "CmdAdd");
    ASSERT_EQ(gridRows(&window, "GridProducts"), QStringList{"C|F|Fruit Jam|10"});
    EXPECT_EQ(stockOf("A", "R1"), "5|110");

    // Worked out from the changed bill, the reversal would return 10 * 3 = 30 of R1 and leave 35
    // at G instead of 25.
    exec(QStringLiteral("UPDATE ProductComposition SET quantity = 3 WHERE rowmaterialcode = 'R1'"));
    clickRow(child<QTableWidget>(&window, "GridProducts"), 0);
    click(&window, "CmdDelete");
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
    EXPECT_EQ(stockOf("A", "R1"), "25|130");
    EXPECT_EQ(stockOf("B", "R2"), "4|50");
    EXPECT_EQ(stockOf("C", "F"), "0|3");
    EXPECT_EQ(count(QStringLiteral("ProductionMaterials")), 0);
}

TEST_F(FrmAddProductsTest, ARefusalAndAFailureAreShown)
{
    FrmAddProducts &window = openJam();
    type(&window, "CmbCategory", QString());
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.lastShown(), QStringLiteral("Please select category first..."));

    type(&window, "CmbCategory", QStringLiteral("C"));
    type(&window, "CmbProduct", QStringLiteral("F"));
    // SQLite's ABORT undoes only the statement that raised it and leaves the transaction open, so
    // the unchanged database below shows that the save itself rolled back whatever it had written
    // before.
    exec(QStringLiteral("CREATE TRIGGER refuseR2 BEFORE UPDATE ON ItemInfo"
                        " WHEN NEW.ItemCode = 'R2'"
                        " BEGIN SELECT RAISE(ABORT, 'pectin locked'); END"));
    const QStringList before = everything();
    // R2 is short here as well; without a Yes the save would stop at the question and never reach
    // the trigger.
    m_messages.answer(Answer::Yes);
    click(&window, "CmdAdd");
    EXPECT_TRUE(m_messages.lastShown().contains(QStringLiteral("pectin locked")));
    EXPECT_EQ(m_messages.kinds().last(), MessageKind::Critical);
    EXPECT_EQ(everything(), before);
    // A failed save does not use up its number.
    EXPECT_EQ(text(&window, "TxtProductionCode"), QStringLiteral("7"));
}
