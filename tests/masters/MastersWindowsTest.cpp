/*
 * Works the unit, tax and godown windows as a user would: fields are typed into and buttons and
 * grid rows clicked by object name, then the fields, grids, tables and messages are compared.
 * ScriptedMessages records what the windows show and supplies the answers to their questions, so
 * it is created before the window that will speak. The windows are built on the fixture's m_state,
 * whose BusinessMode decides whether the godown window offers production.
 */
#include "MastersFixture.h"

#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"
#include "masters/FrmLocation.h"
#include "masters/FrmTaxes.h"
#include "masters/FrmUnitMaster.h"
#include "masters/MastersWindows.h"
#include "masters/TaxStore.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <memory>

TEST(MastersWindowsRegistration, EveryWindowIsKnownByItsFormName)
{
    registerMastersWindows();
    for (const char *name : {"FrmUnitMaster", "FrmTaxes", "FrmLocation"})
        EXPECT_TRUE(WindowRegistry::instance().has(name)) << name;
    // The registry is one instance shared by the whole test program, so it is emptied for the
    // tests that follow.
    WindowRegistry::instance().clear();
}

using MastersWindowsTest = MastersTest;

TEST_F(MastersWindowsTest, UnitMasterSavesAndPicksFromTheGrid)
{
    ScriptedMessages messages;
    FrmUnitMaster window(m_state);
    type(&window, "TxtUnit", QStringLiteral("BOX"));
    type(&window, "TxtFactor", QStringLiteral("abc"));
    click(&window, "CmdSave");
    EXPECT_EQ(messages.lastShown(), QStringLiteral("Please enter a valid Unit Factor."));
    EXPECT_TRUE(gridRows(&window, "Grid").isEmpty());
    // An empty factor is one sub-unit.
    type(&window, "TxtFactor", QString());
    click(&window, "CmdSave");
    // The sub-unit was left empty too and took the unit's own name, so one BOX is one BOX.
    EXPECT_EQ(gridRows(&window, "Grid"), QStringList{"BOX|BOX|1"});
    EXPECT_TRUE(text(&window, "TxtUnit").isEmpty());

    // The save has emptied the unit name, so a second click finds nothing to store and asks for
    // it.
    click(&window, "CmdSave");
    EXPECT_EQ(messages.lastShown(), QStringLiteral("Please Enter Unit Name"));

    clickRow(child<QTableWidget>(&window, "Grid"), 0);
    EXPECT_EQ(text(&window, "TxtUnit"), QStringLiteral("BOX"));
    EXPECT_EQ(text(&window, "TxtFactor"), QStringLiteral("1"));
    // No answer is scripted, yet the row goes: deleting a unit does not wait for a Yes as deleting
    // a godown does.
    click(&window, "cmdDelete");
    EXPECT_TRUE(gridRows(&window, "Grid").isEmpty());
}

TEST_F(MastersWindowsTest, TaxWindowWorksTheValueOutAndClearsAfterAdd)
{
    ScriptedMessages messages;
    FrmTaxes window(m_state);
    EXPECT_EQ(text(&window, "txtOfAmount"), QStringLiteral("100"));
    // Nothing has been typed yet, so the tax value is what the window objects to first.
    click(&window, "CmdADd");
    EXPECT_EQ(messages.lastShown(), QStringLiteral("Please Enter Valid VAT!"));

    // A rate on the whole amount needs only the rate typed.
    type(&window, "TxtDescription", QStringLiteral("GST 18"));
    type(&window, "txtTaxRate", QStringLiteral("18"));
    // The value is rate times share of the amount over 100: 18 * 100 / 100 = 18.
    EXPECT_EQ(text(&window, "TxtTax"), QStringLiteral("18"));
    click(&window, "CmdADd");
    EXPECT_EQ(gridRows(&window, "Grid1"), QStringList{"GST 18|18"});
    EXPECT_EQ(text(&window, "txtOfAmount"), QStringLiteral("100"));
    // Takes GST 18 out again so that the grid comparisons further down see a single row.
    clickRow(child<QTableWidget>(&window, "Grid1"), 0);
    click(&window, "CmdDelete");

    type(&window, "TxtDescription", QStringLiteral("GST 5%"));
    type(&window, "txtTaxRate", QStringLiteral("5"));
    type(&window, "txtOfAmount", QStringLiteral("70"));
    // 5% on 70% of the amount: 5 * 70 / 100 = 3.5.
    EXPECT_EQ(text(&window, "TxtTax"), QStringLiteral("3.5"));
    // One above the upper limit of 100. The refused add leaves the description and rate in place,
    // so typing 70 again is enough for the next click to succeed.
    type(&window, "txtOfAmount", QStringLiteral("101"));
    click(&window, "CmdADd");
    EXPECT_EQ(messages.lastShown(), QStringLiteral("Please Enter Valid % of Total Amount!"));

    type(&window, "txtOfAmount", QStringLiteral("70"));
    click(&window, "CmdADd");
    // The worked-out 3.5 is what gets stored, not the rate of 5 that was typed.
    EXPECT_EQ(gridRows(&window, "Grid1"), QStringList{"GST 5%|3.5"});
    // An add resets the value to 0 and the share to 100 and empties the rate, while a delete
    // leaves the value empty, as the last check shows.
    EXPECT_EQ(text(&window, "TxtTax"), QStringLiteral("0"));
    EXPECT_TRUE(text(&window, "txtTaxRate").isEmpty());
    EXPECT_EQ(text(&window, "txtOfAmount"), QStringLiteral("100"));

    clickRow(child<QTableWidget>(&window, "Grid1"), 0);
    EXPECT_EQ(text(&window, "TxtDescription"), QStringLiteral("GST 5%"));
    EXPECT_EQ(text(&window, "TxtTax"), QStringLiteral("3.5"));
    click(&window, "CmdDelete");
    EXPECT_TRUE(gridRows(&window, "Grid1").isEmpty());
    EXPECT_TRUE(text(&window, "TxtTax").isEmpty());
}

// A tax an item and a stored bill name stays: Delete says what names it and
// changes nothing; once nothing names it, it goes.
TEST_F(MastersWindowsTest, TaxWindowKeepsATaxInUse)
{
    exec(QStringLiteral("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12)"));
    exec(QStringLiteral("INSERT INTO ItemInfo (ItemCode, Category, Tax) VALUES ('P1', 'TAB', 'GST 12')"));
    // The bill line carries the tax by name in TaxType, just as the item does in Tax. One row of
    // either kind gives the two counts of 1 in the expected message.
    exec(QStringLiteral("INSERT INTO SaleItems (IssueSlipNo, ItemCode, Category, TaxType, TotalTax)"
                        " VALUES (7, 'P1', 'TAB', 'GST 12', 3.6)"));
    ScriptedMessages messages;
    FrmTaxes window(m_state);
    clickRow(child<QTableWidget>(&window, "Grid1"), 0);
    click(&window, "CmdDelete");
    EXPECT_EQ(messages.shown(), QStringList{TaxStore::inUseMessage("GST 12", 1, 1)});
    EXPECT_EQ(gridRows(&window, "Grid1"), QStringList{"GST 12|12"});
    EXPECT_EQ(rows(QStringLiteral("SELECT description, tax FROM Tax")), QStringList{"GST 12|12"});

    exec(QStringLiteral("DELETE FROM ItemInfo"));
    exec(QStringLiteral("DELETE FROM SaleItems"));
    clickRow(child<QTableWidget>(&window, "Grid1"), 0);
    click(&window, "CmdDelete");
    // Still the one message from the refused delete: the second delete went through without a
    // word.
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(gridRows(&window, "Grid1").isEmpty());
}

TEST_F(MastersWindowsTest, LocationWindowShowsProductionOnlyOutsideRetail)
{
    for (const char *mode : {"RETAIL", "WHOLESALE"}) {
        // Set before the window is built, and a new window is built for each mode, so the layout
        // is checked as it is at opening.
        m_state.BusinessMode = QLatin1String(mode);
        FrmLocation window(m_state);
        // Qt reports a child as visible only when its window is shown, so without this the check
        // box would read as hidden in both modes.
        window.show();
        const bool retail = m_state.BusinessMode == QLatin1String("RETAIL");
        EXPECT_EQ(child<QCheckBox>(&window, "ChkProduction")->isVisible(), !retail) << mode;
        // Name, contact number, address and sale point make four columns; production is the fifth.
        EXPECT_EQ(child<QTableWidget>(&window, "Grid")->columnCount(), retail ? 4 : 5) << mode;
    }
}

TEST_F(MastersWindowsTest, LocationPickUpdatesAndAClearedPickAddsAgain)
{
    ScriptedMessages messages;
    m_state.BusinessMode = QStringLiteral("WHOLESALE");
    exec(QStringLiteral("INSERT INTO Location VALUES ('Main', 'Mill Road', '98100', 'Yes', 'No')"));
    // A purchase naming Main shows whether an update made through the window is carried beyond the
    // Location table.
    exec(QStringLiteral("INSERT INTO PurchaseMaster (PID, SName, Location)"
                        " VALUES (1, 'Acme', 'Main')"));
    FrmLocation window(m_state);
    EXPECT_EQ(gridRows(&window, "Grid"), QStringList{"Main|98100|Mill Road|Yes|No"});

    // A pick switches the window from adding to updating. The same button, CmdAdd, then saves over
    // the picked godown, and its caption is the user's only sign of that checked here.
    clickRow(child<QTableWidget>(&window, "Grid"), 0);
    EXPECT_FALSE(window.isAdding());
    EXPECT_EQ(child<QPushButton>(&window, "CmdAdd")->text(), QStringLiteral("&Update"));
    EXPECT_TRUE(child<QCheckBox>(&window, "ChkSalePoint")->isChecked());
    EXPECT_EQ(child<QPlainTextEdit>(&window, "TxtAddress")->toPlainText(),
              QStringLiteral("Mill Road"));
    type(&window, "TxtLocation", QStringLiteral("Shop"));
    click(&window, "CmdAdd");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(gridRows(&window, "Grid"), QStringList{"Shop|98100|Mill Road|Yes|No"});
    EXPECT_EQ(rows(QStringLiteral("SELECT Location FROM PurchaseMaster")), QStringList{"Shop"});
    // Once the update is saved the window is adding again, so a further click would not rename
    // Shop a second time.
    EXPECT_TRUE(window.isAdding());

    // A pick cleared with the fields leaves the window adding: the next Add
    // stores a new godown and renames nothing.
    clickRow(child<QTableWidget>(&window, "Grid"), 0);
    window.ShowBlank();
    EXPECT_EQ(child<QPushButton>(&window, "CmdAdd")->text(), QStringLiteral("&Add"));
    type(&window, "TxtLocation", QStringLiteral("Yard"));
    type(&window, "TxtContactNo", QStringLiteral("1"));
    child<QPlainTextEdit>(&window, "TxtAddress")->setPlainText(QStringLiteral("Back lane"));
    click(&window, "CmdAdd");
    EXPECT_EQ(messages.lastShown(), QStringLiteral("Inserted..."));
    EXPECT_EQ(gridRows(&window, "Grid"),
              (QStringList{"Shop|98100|Mill Road|Yes|No", "Yard|1|Back lane|No|No"}));

    // Delete asks first; No keeps the godown.
    clickRow(child<QTableWidget>(&window, "Grid"), 1);
    click(&window, "CmdDelete");
    // With no answer scripted the question counts as answered No, so both rows are still there.
    EXPECT_EQ(messages.asked(), QStringList{"Do you really want to delete this entry?"});
    EXPECT_EQ(gridRows(&window, "Grid").size(), 2);
    // The pick outlives the No: the second click deletes Yard without its row being picked again.
    messages.answer(Answer::Yes);
    click(&window, "CmdDelete");
    EXPECT_EQ(gridRows(&window, "Grid"), QStringList{"Shop|98100|Mill Road|Yes|No"});
    EXPECT_TRUE(window.isAdding());
}

// The default button follows the focus. The lookup is made through TxtContactNo each time, yet its
// answer changes as the focus moves to ChkSalePoint and back to TxtLocation, so Enter in the
// earlier fields does not save a half-filled godown.
TEST_F(MastersWindowsTest, EnterAddsAGodownOnlyFromTheSalePointBoxOn)
{
    FrmLocation window(m_state);
    window.show();
    auto *add = child<QPushButton>(&window, "CmdAdd");
    EXPECT_EQ(defaultButtonOf(child<QWidget>(&window, "TxtContactNo")), nullptr);
    focusIn(&window, "ChkSalePoint");
    EXPECT_EQ(defaultButtonOf(child<QWidget>(&window, "TxtContactNo")), add);
    focusIn(&window, "TxtLocation");
    EXPECT_EQ(defaultButtonOf(child<QWidget>(&window, "TxtContactNo")), nullptr);
    EXPECT_EQ(cancelButtonOf(child<QWidget>(&window, "Grid")),
              child<QPushButton>(&window, "CmdExit"));
}

// A pick reads the record from its table by the key in the grid's first
// column, not from the grid's other cells: a row changed since the grid was
// filled shows as stored. A pick whose read fails shows the failure and
// leaves the fields as they were.
TEST_F(MastersWindowsTest, APickLoadsTheStoredRecordByItsKey)
{
    m_state.BusinessMode = QStringLiteral("WHOLESALE");
    exec(QStringLiteral("INSERT INTO UnitMaster VALUES ('BOX', 'STRIP', 3)"));
    exec(QStringLiteral("INSERT INTO Tax VALUES ('GST 5%', 5)"));
    exec(QStringLiteral("INSERT INTO Location VALUES ('Main', 'Mill Road', '98100', 'Yes', 'No')"));
    // Each case opens a window, changes the stored row behind its back and names the text its
    // fields must show after a pick. The changed values differ from those in the grid: the unit's
    // grid row was filled with STRIP and 3, so "BOX|TAB|10" can only come from the table.
    const struct
    {
        const char *table;
        std::function<QWidget *()> open;
        const char *grid;
        const char *change;
        std::function<QString(QWidget *)> shown;
        const char *stored;
    } cases[] = {
        {"UnitMaster", [this] { return new FrmUnitMaster(m_state); }, "Grid",
         "UPDATE UnitMaster SET subunit = 'TAB', Factor = 10",
         [](QWidget *w) { return text(w, "TxtUnit") + '|' + text(w, "txtSubUnit") + '|' + text(w, "TxtFactor"); },
         "BOX|TAB|10"},
        {"Tax", [this] { return new FrmTaxes(m_state); }, "Grid1", "UPDATE Tax SET tax = 12",
         [](QWidget *w) { return text(w, "TxtDescription") + '|' + text(w, "TxtTax"); },
         "GST 5%|12"},
        {"Location", [this] { return new FrmLocation(m_state); }, "Grid",
         "UPDATE Location SET Address = 'Back lane', salepoint = 'No', production = 'Yes'",
         [](QWidget *w) {
             // The two flags are joined without a separator, so "01" reads as not the sale point,
             // but a production godown.
             return text(w, "TxtLocation") + '|'
                    + child<QPlainTextEdit>(w, "TxtAddress")->toPlainText() + '|'
                    + QString::number(child<QCheckBox>(w, "ChkSalePoint")->isChecked())
                    + QString::number(child<QCheckBox>(w, "ChkProduction")->isChecked());
         },
         "Main|Back lane|01"},
    };
    for (const auto &c : cases) {
        // New for each case, so the list of message kinds holds only what this window showed.
        ScriptedMessages messages;
        std::unique_ptr<QWidget> window(c.open());
        const QString before = c.shown(window.get());
        exec(QLatin1String(c.change));
        // With the table gone by that name the pick's read fails, while the grid keeps the rows it
        // was filled with and can still be clicked.
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(QLatin1String(c.table)));
        clickRow(child<QTableWidget>(window.get(), c.grid), 0);
        EXPECT_EQ(messages.kinds(), QList<MessageKind>{MessageKind::Critical}) << c.table;
        EXPECT_EQ(c.shown(window.get()), before) << c.table;

        // With the name restored, the same click in the same window now reads the changed row, so
        // one failed read does not spoil later picks.
        exec(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(QLatin1String(c.table)));
        clickRow(child<QTableWidget>(window.get(), c.grid), 0);
        EXPECT_EQ(c.shown(window.get()), QLatin1String(c.stored)) << c.table;
    }
}
