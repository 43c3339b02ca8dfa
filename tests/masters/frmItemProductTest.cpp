/*
 * Drives the Finished Goods window through its controls and checks both what it shows and what it
 * stores. The window has two stages: in the first a product is put together from raw materials,
 * and CmdOk stores it and moves on to the second, where its quantity is spread over godowns. The
 * fixture stores taxes, units, godowns and raw materials first, then a test opens the window and
 * finds its fields by object name. Questions are answered by ScriptedMessages, so an answer must
 * be set before the click that asks. Later tests make reads fail or change stored rows behind the
 * window's back.
 */
#include "MastersFixture.h"

#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"
#include "masters/MastersWindows.h"
#include "masters/frmItemProduct.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

class frmItemProductTest : public MastersTest
{
protected:
    frmItemProductTest()
    {
        m_state.BusinessMode = QStringLiteral("WHOLESALE");
        // Name and rate differ, so a test can tell whether the window shows or stores the name or
        // the number.
        exec(QStringLiteral("INSERT INTO Tax VALUES ('GST 5%', 5)"));
        exec(QStringLiteral("INSERT INTO Tax VALUES ('GST 12%', 12)"));
        // Three STRIP to a BOX: Sugar at 10 per BOX becomes 3.33333333333333 per STRIP.
        exec(QStringLiteral("INSERT INTO UnitMaster VALUES ('BOX', 'STRIP', 3)"));
        for (const char *godown : {"Main", "Yard"})
            exec(QStringLiteral("INSERT INTO Location VALUES (?, '', '', 'No', 'Yes')"),
                 {QString::fromLatin1(godown)});
        // Sugar's unit has a pair in UnitMaster and Honey's has none.
        raw(QStringLiteral("R1"), QStringLiteral("Sugar"), QStringLiteral("BOX"), 10);
        raw(QStringLiteral("R2"), QStringLiteral("Honey"), QStringLiteral("KG"), 12.5);
    }
    // The pointer is null if the window has already deleted itself, and deleting null does
    // nothing. Otherwise the window goes here, while the messages and the base class's state still
    // exist.
    ~frmItemProductTest() override { delete m_window.data(); }

    // Raw materials are stored with Product 0, while the window saves a finished product with 1.
    void raw(const QString &code, const QString &description, const QString &unit, double rate)
    {
        exec(QStringLiteral("INSERT INTO ItemInfo (ItemCode, Description, ItemUnit, Rate,"
                            " Category, Product) VALUES (?, ?, ?, ?, 'RAW', 0)"),
             {code, description, unit, rate});
    }

    // Rows that should appear in the window's lists are inserted before this call. Call it once
    // per test: a second call would lose the pointer that the destructor deletes.
    frmItemProduct &open()
    {
        m_window = new frmItemProduct(m_state);
        return *m_window;
    }

    // The window showing a stored product made of one raw material.
    frmItemProduct &openStoredSyrup()
    {
        // The values are given by position, so they must follow the column order of ItemInfo; a
        // new column there breaks this statement.
        exec(QStringLiteral("INSERT INTO ItemInfo VALUES ('F1', 'Cough Syrup', 'BOTTLE', 100, 52.5,"
                            " 0, 0, 0, 0, 1, 'SYP', 0, 52.5, 52.5, 0, 'GST 5%', 'C')"));
        // The last two values are quantity 4 and rate 10, which the grid shows the other way
        // round, as 10|4.
        exec(QStringLiteral("INSERT INTO ProductComposition VALUES ('SYP', 'F1', 'RAW', 'R1', 'BOX',"
                            " 4, 10)"));
        frmItemProduct &window = open();
        // The category comes first, because changing it clears the item code.
        type(&window, "CmbCategory", QStringLiteral("SYP"));
        type(&window, "CmbItemcode", QStringLiteral("F1"));
        return window;
    }

    ScriptedMessages m_messages;
    // Becomes null when the window is destroyed, which is how a test sees that it has closed.
    QPointer<frmItemProduct> m_window;
};

TEST(frmItemProductRegistration, TheFinishedGoodsMenuItemFindsItsWindow)
{
    registerMastersWindows();
    EXPECT_TRUE(WindowRegistry::instance().has(QStringLiteral("frmItemProduct")));
    // The registry is one instance shared by the whole test program, so it is emptied again for
    // the tests that follow.
    WindowRegistry::instance().clear();
}

// Walks one product through both stages in a single window, so each step relies on the values left
// by the steps before it.
TEST_F(frmItemProductTest, AProductWithItsRawMaterialsAndItsStockInTwoGodowns)
{
    frmItemProduct &window = open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Finished Goods"));
    EXPECT_EQ(text(&window, "txtRawPrice"), QStringLiteral("0"));
    EXPECT_FALSE(shown(&window, "FrmLocation"));

    type(&window, "CmbCategory", QStringLiteral("SYP"));
    type(&window, "CmbItemcode", QStringLiteral("F1"));
    type(&window, "TxtDescription", QStringLiteral("Cough Syrup"));
    type(&window, "CmbUnit", QStringLiteral("BOTTLE"));
    type(&window, "TxtQuantity", QStringLiteral("100"));
    type(&window, "cmbTaxType", QStringLiteral("GST 12%"));
    // The list holds the tax's name and this field its rate, taken from the Tax row.
    EXPECT_EQ(text(&window, "txtTax"), QStringLiteral("12"));

    // A raw material brings its rate, converted to the chosen unit.
    type(&window, "CmbDCategory", QStringLiteral("RAW"));
    type(&window, "CmbDItemCode", QStringLiteral("R1"));
    EXPECT_EQ(text(&window, "LblDDescription"), QStringLiteral("Sugar"));
    // Picking the code fills in the material's own unit and its stored rate, unconverted.
    EXPECT_EQ(text(&window, "CmbSubUnit"), QStringLiteral("BOX"));
    EXPECT_EQ(text(&window, "TxtSubRate"), QStringLiteral("10"));
    type(&window, "CmbSubUnit", QStringLiteral("STRIP"));
    EXPECT_EQ(text(&window, "TxtSubRate"), QStringLiteral("3.33333333333333"));
    // Going back to BOX must give 10 again, not a value worked out from the 3.33 shown before; the
    // total of 40 below depends on it.
    type(&window, "CmbSubUnit", QStringLiteral("BOX"));
    type(&window, "TxtSubQty", QStringLiteral("4"));
    // Rate 10 times quantity 4.
    EXPECT_EQ(text(&window, "txtRawTotal"), QStringLiteral("40"));
    click(&window, "CmdAddD");
    // The columns are category, code, description, rate and quantity; the line's unit is not among
    // them.
    EXPECT_EQ(gridRows(&window, "GridDetails"), QStringList{"RAW|R1|Sugar|10|4"});
    EXPECT_EQ(text(&window, "txtRawPrice"), QStringLiteral("40"));
    // Adding a line clears the entry fields for the next one.
    EXPECT_TRUE(text(&window, "CmbDItemCode").isEmpty());
    type(&window, "txtMisc", QStringLiteral("12.5"));
    // The sale rate is the raw price plus the miscellaneous cost: 40 + 12.5.
    EXPECT_EQ(text(&window, "TxtRate"), QStringLiteral("52.5"));

    // The line total follows the rate as well as the quantity.
    type(&window, "CmbDCategory", QStringLiteral("RAW"));
    type(&window, "CmbDItemCode", QStringLiteral("R2"));
    type(&window, "TxtSubQty", QStringLiteral("2"));
    type(&window, "TxtSubRate", QStringLiteral("15"));
    // The typed rate of 15 replaces Honey's stored 12.5, so the total is 2 * 15.
    EXPECT_EQ(text(&window, "txtRawTotal"), QStringLiteral("30"));
    type(&window, "TxtSubRate", QStringLiteral("12.5"));
    EXPECT_EQ(text(&window, "txtRawTotal"), QStringLiteral("25"));
    click(&window, "CmdAddD");
    // The lines give 40 + 25 = 65, and the 12.5 still in txtMisc brings the sale rate to 77.5.
    EXPECT_EQ(text(&window, "txtRawPrice"), QStringLiteral("65"));
    EXPECT_EQ(text(&window, "TxtRate"), QStringLiteral("77.5"));

    // A clicked line is deleted after the question; the prices follow.
    emit child<QTableWidget>(&window, "GridDetails")->cellClicked(1, 0);
    // The click loads the line into the entry fields, and CmdDeleteD then works on that line.
    EXPECT_EQ(text(&window, "CmbDItemCode"), QStringLiteral("R2"));
    EXPECT_EQ(text(&window, "TxtSubQty"), QStringLiteral("2"));
    m_messages.answer(Answer::Yes);
    click(&window, "CmdDeleteD");
    EXPECT_EQ(m_messages.asked(), QStringList{"WANT TO DELETE..."});
    EXPECT_EQ(gridRows(&window, "GridDetails"), QStringList{"RAW|R1|Sugar|10|4"});
    // Without Honey's 25 the raw price falls back to 40 and the sale rate to 40 + 12.5.
    EXPECT_EQ(text(&window, "txtRawPrice"), QStringLiteral("40"));
    EXPECT_EQ(text(&window, "TxtRate"), QStringLiteral("52.5"));

    click(&window, "CmdOk");
    EXPECT_EQ(window.stage(), frmItemProduct::Stage::Godowns);
    // The sale rate is stored as the lowest and highest price too, and Tax takes the name, not the
    // rate 12.
    EXPECT_EQ(rows(QStringLiteral("SELECT Rate, MinSalePrice, MaxSalePrice, Product, Priority, Tax"
                                  " FROM ItemInfo WHERE Category = 'SYP'")),
              QStringList{"52.5|52.5|52.5|1|0|GST 12%"});
    // The controls of the first stage are hidden, but CmdOk and TxtQuantity stay in use, so the
    // same button is pressed again below.
    for (const char *hidden : {"CmdAddD", "CmdDeleteD", "GridDetails", "CmbCategory"})
        EXPECT_FALSE(shown(&window, hidden)) << hidden;
    for (const char *visible : {"FrmLocation", "TxtQuantity", "CmdOk", "Command3"})
        EXPECT_TRUE(shown(&window, visible)) << visible;

    type(&window, "CmbLocation", QStringLiteral("Main"));
    type(&window, "TxtLocQty", QStringLiteral("60"));
    click(&window, "CmdAddL");
    type(&window, "CmbLocation", QStringLiteral("Yard"));
    type(&window, "TxtLocQty", QStringLiteral("40"));
    click(&window, "CmdAddL");
    EXPECT_EQ(gridRows(&window, "GridLocation"), (QStringList{"Main|60", "Yard|40"}));
    // The quantity is emptied after each godown so that it is not added twice by mistake.
    EXPECT_TRUE(text(&window, "TxtLocQty").isEmpty());
    click(&window, "CmdOk");
    // The two raw materials and the product: pressing CmdOk in the second stage adds no further
    // item.
    EXPECT_EQ(count(QStringLiteral("ItemInfo")), 3);

    // The stock is spread in full: no question before "Want More??".
    m_messages.answer(Answer::Yes);
    click(&window, "Command1");
    // asked() keeps the questions of the whole test, so the earlier delete question is still
    // first. The godowns hold 60 + 40 of 100, so no question about the quantity comes between.
    EXPECT_EQ(m_messages.asked(), (QStringList{"WANT TO DELETE...", "Want More??"}));
    EXPECT_EQ(window.stage(), frmItemProduct::Stage::Product);
    EXPECT_FALSE(shown(&window, "FrmLocation"));
    EXPECT_TRUE(shown(&window, "GridDetails"));
    EXPECT_TRUE(gridRows(&window, "GridDetails").isEmpty());
    for (const char *field : {"CmbCategory", "CmbItemcode", "TxtDescription", "TxtQuantity",
                              "txtRawPrice", "TxtRate", "cmbTaxType"})
        EXPECT_TRUE(text(&window, field).isEmpty()) << field;
    // Questions are kept apart from messages, so this proves that no step above was refused or
    // failed.
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

TEST_F(frmItemProductTest, PickingAStoredProductShowsItsTaxDescriptionAndLines)
{
    // Written by an older version of this window: the rate in Tax.
    exec(QStringLiteral("INSERT INTO ItemInfo VALUES ('F1', 'Cough Syrup', 'BOTTLE', 100, 52.5,"
                        " 0, 0, 0, 0, 1, 'SYP', 0, 52.5, 52.5, 0, '5', 'C')"));
    // The line holds no description; Sugar in the grid has to come from the raw material's own
    // item.
    exec(QStringLiteral("INSERT INTO ProductComposition VALUES ('SYP', 'F1', 'RAW', 'R1', 'BOX',"
                        " 4, 10)"));
    frmItemProduct &window = open();
    // Reads a combo box's entries in order, so both missing and extra ones fail the comparison.
    const auto items = [&window](const char *name) {
        auto *combo = child<QComboBox>(&window, name);
        QStringList result;
        for (int i = 0; i < combo->count(); ++i)
            result << combo->itemText(i);
        return result;
    };
    // Finished goods and raw materials share ItemInfo, yet each list offers only its own
    // categories.
    EXPECT_EQ(items("CmbCategory"), QStringList{"SYP"});
    EXPECT_EQ(items("CmbDCategory"), QStringList{"RAW"});
    EXPECT_EQ(items("CmbLocation"), (QStringList{"Main", "Yard"}));

    type(&window, "CmbCategory", QStringLiteral("SYP"));
    // The codes depend on the chosen category, so R1 and R2 are not offered here.
    EXPECT_EQ(items("CmbItemcode"), QStringList{"F1"});
    type(&window, "CmbItemcode", QStringLiteral("F1"));
    EXPECT_EQ(text(&window, "TxtDescription"), QStringLiteral("Cough Syrup"));
    EXPECT_EQ(text(&window, "TxtQuantity"), QStringLiteral("100"));
    EXPECT_EQ(text(&window, "TxtRate"), QStringLiteral("52.5"));
    // The row holds '5', which is matched with the rate in Tax and shown as the name of that tax.
    EXPECT_EQ(text(&window, "cmbTaxType"), QStringLiteral("GST 5%"));
    EXPECT_EQ(gridRows(&window, "GridDetails"), QStringList{"RAW|R1|Sugar|10|4"});
    // Worked out from the stored line, 4 * 10.
    EXPECT_EQ(text(&window, "txtRawPrice"), QStringLiteral("40"));

    // A code no item has keeps the fields for a new product, with its own
    // (no) lines.
    type(&window, "CmbItemcode", QStringLiteral("F2"));
    EXPECT_EQ(text(&window, "TxtDescription"), QStringLiteral("Cough Syrup"));
    EXPECT_TRUE(gridRows(&window, "GridDetails").isEmpty());

    // Another category starts afresh, unlike an unknown code, which kept the description.
    type(&window, "CmbCategory", QStringLiteral("TAB"));
    for (const char *field : {"CmbItemcode", "TxtDescription", "TxtRate", "txtRawPrice",
                              "cmbTaxType"})
        EXPECT_TRUE(text(&window, field).isEmpty()) << field;
}

// Takes the refusals and the answers that the full run above does not meet.
TEST_F(frmItemProductTest, GodownQuestionsAndExit)
{
    frmItemProduct &window = open();
    type(&window, "CmbCategory", QStringLiteral("SYP"));
    type(&window, "CmbItemcode", QStringLiteral("F1"));
    type(&window, "TxtDescription", QStringLiteral("Cough Syrup"));
    type(&window, "CmbUnit", QStringLiteral("BOTTLE"));
    type(&window, "TxtQuantity", QStringLiteral("100"));
    type(&window, "TxtRate", QStringLiteral("0"));
    click(&window, "CmdOk");
    EXPECT_EQ(m_messages.lastShown(), QStringLiteral("Please Enter Valid Sale Price"));
    // A sale price of 0 is refused before the stage changes; 50 is then accepted although the
    // product has no raw materials.
    EXPECT_EQ(window.stage(), frmItemProduct::Stage::Product);
    type(&window, "TxtRate", QStringLiteral("50"));
    click(&window, "CmdOk");
    // The rest works on fields of the second stage, so going on without it would make no sense.
    ASSERT_EQ(window.stage(), frmItemProduct::Stage::Godowns);

    // Enter in the quantity adds the godown's stock; in the godown list it
    // moves on.
    focusIn(&window, "TxtLocQty");
    // The default button is the one that Enter presses, and it follows the focus.
    EXPECT_EQ(defaultButtonOf(child(&window, "TxtLocQty")), child<QPushButton>(&window, "CmdAddL"));
    focusIn(&window, "CmbLocation");
    // With no default button, Enter in the list cannot add stock before a quantity is typed.
    EXPECT_EQ(defaultButtonOf(child(&window, "TxtLocQty")), nullptr);

    type(&window, "TxtLocQty", QStringLiteral("60"));
    click(&window, "CmdAddL");
    EXPECT_EQ(m_messages.lastShown(), QStringLiteral("Please Select Valid Location..."));
    type(&window, "CmbLocation", QStringLiteral("Main"));
    // The refusal left the typed 60 in place, so choosing a godown is enough to add it now.
    click(&window, "CmdAddL");

    // 60 of 100: Yes goes back to the godowns.
    m_messages.answer(Answer::Yes);
    click(&window, "Command1");
    EXPECT_EQ(m_messages.asked(),
              QStringList{"Quantity not matched!!! Do you want to add more quantity??"});
    // The question comes because 40 of the 100 are not yet in a godown.
    EXPECT_TRUE(shown(&window, "FrmLocation"));

    m_messages.answer(Answer::No);
    click(&window, "Command3");
    // Command3 asks a question of its own, and No keeps the window open.
    EXPECT_TRUE(m_window);

    // No to both questions closes the window.
    click(&window, "Command1");
    // The first two questions were asked by the earlier clicks on Command1 and Command3, so they
    // are skipped here.
    EXPECT_EQ(m_messages.asked().mid(2),
              (QStringList{"Quantity not matched!!! Do you want to add more quantity??",
                           "Want More??"}));
    // The window is deleted later, not at once. No event loop is running to do that, so the
    // pending deletion is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_window);
    // Closing with only 60 of 100 placed still keeps that stock; the product's category is stored
    // as its batch number.
    EXPECT_EQ(rows(QStringLiteral("SELECT Location, BatchNo, ItemCode, Quantity"
                                  " FROM LocationItem")),
              QStringList{"Main|SYP|F1|60"});
}

// A read that fails shows the failure and leaves the fields and lines as
// they were: a rate is never taken from a look-up that failed.
TEST_F(frmItemProductTest, AReadThatFailsShowsTheFailureAndKeepsWhatTheWindowShowed)
{
    // The window is filled while all tables can still be read, so there is something to keep when
    // a read fails.
    frmItemProduct &window = openStoredSyrup();
    type(&window, "CmbDCategory", QStringLiteral("RAW"));
    type(&window, "CmbDItemCode", QStringLiteral("R1"));
    // The loop expects exactly these values after each failure, so the test stops here if they are
    // not there to begin with.
    ASSERT_EQ(text(&window, "TxtSubRate"), QStringLiteral("10"));
    ASSERT_EQ(gridRows(&window, "GridDetails"), QStringList{"RAW|R1|Sugar|10|4"});
    ASSERT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();

    const struct
    {
        // The table that is taken away, and the field and text whose change makes the window read
        // it.
        const char *table;
        const char *field;
        const char *value;
    } cases[] = {
        {"UnitMaster", "CmbSubUnit", "STRIP"},
        // The same product again (the code typed with a blank) reads its lines.
        {"ProductComposition", "CmbItemcode", "F1 "},
    };
    for (const auto &c : cases) {
        // A table name cannot be bound as a value, so it is put into the statement's text.
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(QLatin1String(c.table)));
        // Messages pile up over the cases, so the count shows that this case added one of its own.
        const qsizetype from = m_messages.shown().size();
        type(&window, c.field, QLatin1String(c.value));
        ASSERT_GT(m_messages.shown().size(), from) << c.table;
        EXPECT_EQ(m_messages.kinds().last(), MessageKind::Critical) << c.table;
        EXPECT_TRUE(m_messages.lastShown().contains(QLatin1String(c.table))) << c.table;
        // Had the unit look-up worked, STRIP would have changed this to 3.33333333333333.
        EXPECT_EQ(text(&window, "TxtSubRate"), QStringLiteral("10")) << c.table;
        EXPECT_EQ(gridRows(&window, "GridDetails"), QStringList{"RAW|R1|Sugar|10|4"}) << c.table;
        // The table comes back before the next case, so that case fails on its own table and not
        // on this one.
        exec(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(QLatin1String(c.table)));
    }
}

// A clicked line is read from the product's lines by the raw material's
// category and code, not from the grid's other cells.
TEST_F(frmItemProductTest, AClickedLineIsLoadedAsStored)
{
    frmItemProduct &window = openStoredSyrup();
    ASSERT_EQ(gridRows(&window, "GridDetails"), QStringList{"RAW|R1|Sugar|10|4"});

    // Changes the stored line while the grid still shows 10 and 4, so 9.5 and 7 can only come from
    // the table.
    exec(QStringLiteral("UPDATE ProductComposition SET quantity = 7, rate = 9.5"));
    // The signal is sent directly, for the rate column: a click on any cell has to load the whole
    // line, not just column 0.
    emit child<QTableWidget>(&window, "GridDetails")->cellClicked(0, 3);
    EXPECT_EQ(text(&window, "CmbDCategory"), QStringLiteral("RAW"));
    EXPECT_EQ(text(&window, "CmbDItemCode"), QStringLiteral("R1"));
    EXPECT_EQ(text(&window, "LblDDescription"), QStringLiteral("Sugar"));
    EXPECT_EQ(text(&window, "TxtSubRate"), QStringLiteral("9.5"));
    EXPECT_EQ(text(&window, "TxtSubQty"), QStringLiteral("7"));
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}
