#include "MastersFixture.h"

#include "core/widgets/WindowHelpers.h"
#include "core/widgets/WindowRegistry.h"
#include "masters/FrmLocation.h"
#include "masters/FrmTaxes.h"
#include "masters/FrmUnitMaster.h"
#include "masters/MastersWindows.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

TEST(MastersWindowsRegistration, EveryWindowIsKnownByItsFormName)
{
    registerMastersWindows();
    for (const char *name : {"FrmUnitMaster", "FrmTaxes", "FrmLocation"})
        EXPECT_TRUE(WindowRegistry::instance().has(name)) << name;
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
    EXPECT_EQ(gridRows(&window, "Grid"), QStringList{"BOX|BOX|1"});
    EXPECT_TRUE(text(&window, "TxtUnit").isEmpty());

    click(&window, "CmdSave");
    EXPECT_EQ(messages.lastShown(), QStringLiteral("Please Enter Unit Name"));

    clickRow(child<QTableWidget>(&window, "Grid"), 0);
    EXPECT_EQ(text(&window, "TxtUnit"), QStringLiteral("BOX"));
    EXPECT_EQ(text(&window, "TxtFactor"), QStringLiteral("1"));
    click(&window, "cmdDelete");
    EXPECT_TRUE(gridRows(&window, "Grid").isEmpty());
}

TEST_F(MastersWindowsTest, TaxWindowWorksTheValueOutAndClearsAfterAdd)
{
    ScriptedMessages messages;
    FrmTaxes window(m_state);
    click(&window, "CmdADd");
    EXPECT_EQ(messages.lastShown(), QStringLiteral("Please Enter Valid VAT!"));

    type(&window, "TxtDescription", QStringLiteral("GST 5%"));
    type(&window, "txtTaxRate", QStringLiteral("5"));
    type(&window, "txtOfAmount", QStringLiteral("70"));
    EXPECT_EQ(text(&window, "TxtTax"), QStringLiteral("3.5"));
    type(&window, "txtOfAmount", QStringLiteral("101"));
    click(&window, "CmdADd");
    EXPECT_EQ(messages.lastShown(), QStringLiteral("Please Enter Valid % of Total Amount!"));

    type(&window, "txtOfAmount", QStringLiteral("70"));
    click(&window, "CmdADd");
    EXPECT_EQ(gridRows(&window, "Grid1"), QStringList{"GST 5%|3.5"});
    EXPECT_EQ(text(&window, "TxtTax"), QStringLiteral("0"));
    EXPECT_TRUE(text(&window, "txtTaxRate").isEmpty());
    EXPECT_TRUE(text(&window, "txtOfAmount").isEmpty());

    clickRow(child<QTableWidget>(&window, "Grid1"), 0);
    EXPECT_EQ(text(&window, "TxtDescription"), QStringLiteral("GST 5%"));
    EXPECT_EQ(text(&window, "TxtTax"), QStringLiteral("3.5"));
    click(&window, "CmdDelete");
    EXPECT_TRUE(gridRows(&window, "Grid1").isEmpty());
    EXPECT_TRUE(text(&window, "TxtTax").isEmpty());
}

TEST_F(MastersWindowsTest, LocationWindowShowsProductionOnlyOutsideRetail)
{
    for (const char *mode : {"RETAIL", "WHOLESALE"}) {
        m_state.BusinessMode = QLatin1String(mode);
        FrmLocation window(m_state);
        window.show();
        const bool retail = m_state.BusinessMode == QLatin1String("RETAIL");
        EXPECT_EQ(child<QCheckBox>(&window, "ChkProduction")->isVisible(), !retail) << mode;
        EXPECT_EQ(child<QTableWidget>(&window, "Grid")->columnCount(), retail ? 4 : 5) << mode;
    }
}

TEST_F(MastersWindowsTest, LocationPickUpdatesAndAClearedPickAddsAgain)
{
    ScriptedMessages messages;
    m_state.BusinessMode = QStringLiteral("WHOLESALE");
    exec(QStringLiteral("INSERT INTO Location VALUES ('Main', 'Mill Road', '98100', 'Yes', 'No')"));
    exec(QStringLiteral("INSERT INTO PurchaseMaster (PID, SName, Location)"
                        " VALUES (1, 'Acme', 'Main')"));
    FrmLocation window(m_state);
    EXPECT_EQ(gridRows(&window, "Grid"), QStringList{"Main|98100|Mill Road|Yes|No"});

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
    EXPECT_EQ(messages.asked(), QStringList{"Do you really want to delete this entry?"});
    EXPECT_EQ(gridRows(&window, "Grid").size(), 2);
    messages.answer(Answer::Yes);
    click(&window, "CmdDelete");
    EXPECT_EQ(gridRows(&window, "Grid"), QStringList{"Shop|98100|Mill Road|Yes|No"});
    EXPECT_TRUE(window.isAdding());
}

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
