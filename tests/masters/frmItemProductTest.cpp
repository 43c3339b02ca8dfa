#include "MastersFixture.h"

#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/WindowHelpers.h"
#include "core/widgets/WindowRegistry.h"
#include "masters/MastersWindows.h"
#include "masters/frmItemProduct.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

class frmItemProductTest : public MastersTest
{
protected:
    frmItemProductTest()
    {
        m_state.BusinessMode = QStringLiteral("WHOLESALE");
        exec(QStringLiteral("INSERT INTO Tax VALUES ('GST 5%', 5)"));
        exec(QStringLiteral("INSERT INTO Tax VALUES ('GST 12%', 12)"));
        exec(QStringLiteral("INSERT INTO UnitMaster VALUES ('BOX', 'STRIP', 3)"));
        for (const char *godown : {"Main", "Yard"})
            exec(QStringLiteral("INSERT INTO Location VALUES (?, '', '', 'No', 'Yes')"),
                 {QString::fromLatin1(godown)});
        raw(QStringLiteral("R1"), QStringLiteral("Sugar"), QStringLiteral("BOX"), 10);
        raw(QStringLiteral("R2"), QStringLiteral("Honey"), QStringLiteral("KG"), 12.5);
    }
    ~frmItemProductTest() override { delete m_window.data(); }

    void raw(const QString &code, const QString &description, const QString &unit, double rate)
    {
        exec(QStringLiteral("INSERT INTO ItemInfo (ItemCode, Description, ItemUnit, Rate,"
                            " Category, Product) VALUES (?, ?, ?, ?, 'RAW', 0)"),
             {code, description, unit, rate});
    }

    frmItemProduct &open()
    {
        m_window = new frmItemProduct(m_state);
        return *m_window;
    }

    template <typename T = QWidget>
    T *child(const char *name)
    {
        T *found = m_window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char *button) { child<QPushButton>(button)->click(); }
    void type(const char *field, const QString &text)
    {
        if (auto *combo = m_window->findChild<QComboBox *>(QLatin1String(field))) {
            if (combo->isEditable())
                combo->setEditText(text);
            else
                combo->setCurrentIndex(combo->findText(text));
        } else {
            child<QLineEdit>(field)->setText(text);
        }
    }
    QString text(const char *field)
    {
        if (auto *combo = m_window->findChild<QComboBox *>(QLatin1String(field)))
            return combo->currentText();
        if (auto *label = m_window->findChild<QLabel *>(QLatin1String(field)))
            return label->text();
        return child<QLineEdit>(field)->text();
    }
    bool shown(const char *name) { return child(name)->isVisibleTo(m_window); }
    QStringList gridRows(const char *name)
    {
        auto *grid = child<QTableWidget>(name);
        QStringList result;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << ClassFlexGrid::cellText(grid, r, c);
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }
    void focusIn(const char *name)
    {
        QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(child(name), &event);
    }

    ScriptedMessages m_messages;
    QPointer<frmItemProduct> m_window;
};

TEST(frmItemProductRegistration, TheFinishedGoodsMenuItemFindsItsWindow)
{
    registerMastersWindows();
    EXPECT_TRUE(WindowRegistry::instance().has(QStringLiteral("frmItemProduct")));
    WindowRegistry::instance().clear();
}

TEST_F(frmItemProductTest, AProductWithItsRawMaterialsAndItsStockInTwoGodowns)
{
    frmItemProduct &window = open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Finished Goods"));
    EXPECT_EQ(text("txtRawPrice"), QStringLiteral("0"));
    EXPECT_FALSE(shown("FrmLocation"));

    type("CmbCategory", QStringLiteral("SYP"));
    type("CmbItemcode", QStringLiteral("F1"));
    type("TxtDescription", QStringLiteral("Cough Syrup"));
    type("CmbUnit", QStringLiteral("BOTTLE"));
    type("TxtQuantity", QStringLiteral("100"));
    type("cmbTaxType", QStringLiteral("GST 12%"));
    EXPECT_EQ(text("txtTax"), QStringLiteral("12"));

    // A raw material brings its rate, converted to the chosen unit.
    type("CmbDCategory", QStringLiteral("RAW"));
    type("CmbDItemCode", QStringLiteral("R1"));
    EXPECT_EQ(text("LblDDescription"), QStringLiteral("Sugar"));
    EXPECT_EQ(text("CmbSubUnit"), QStringLiteral("BOX"));
    EXPECT_EQ(text("TxtSubRate"), QStringLiteral("10"));
    type("CmbSubUnit", QStringLiteral("STRIP"));
    EXPECT_EQ(text("TxtSubRate"), QStringLiteral("3.33333333333333"));
    type("CmbSubUnit", QStringLiteral("BOX"));
    type("TxtSubQty", QStringLiteral("4"));
    EXPECT_EQ(text("txtRawTotal"), QStringLiteral("40"));
    click("CmdAddD");
    EXPECT_EQ(gridRows("GridDetails"), QStringList{"RAW|R1|Sugar|10|4"});
    EXPECT_EQ(text("txtRawPrice"), QStringLiteral("40"));
    EXPECT_TRUE(text("CmbDItemCode").isEmpty());
    type("txtMisc", QStringLiteral("12.5"));
    EXPECT_EQ(text("TxtRate"), QStringLiteral("52.5"));

    // The line total follows the rate as well as the quantity.
    type("CmbDCategory", QStringLiteral("RAW"));
    type("CmbDItemCode", QStringLiteral("R2"));
    type("TxtSubQty", QStringLiteral("2"));
    type("TxtSubRate", QStringLiteral("15"));
    EXPECT_EQ(text("txtRawTotal"), QStringLiteral("30"));
    type("TxtSubRate", QStringLiteral("12.5"));
    EXPECT_EQ(text("txtRawTotal"), QStringLiteral("25"));
    click("CmdAddD");
    EXPECT_EQ(text("txtRawPrice"), QStringLiteral("65"));
    EXPECT_EQ(text("TxtRate"), QStringLiteral("77.5"));

    // A clicked line is deleted after the question; the prices follow.
    emit child<QTableWidget>("GridDetails")->cellClicked(1, 0);
    EXPECT_EQ(text("CmbDItemCode"), QStringLiteral("R2"));
    EXPECT_EQ(text("TxtSubQty"), QStringLiteral("2"));
    m_messages.answer(Answer::Yes);
    click("CmdDeleteD");
    EXPECT_EQ(m_messages.asked(), QStringList{"WANT TO DELETE..."});
    EXPECT_EQ(gridRows("GridDetails"), QStringList{"RAW|R1|Sugar|10|4"});
    EXPECT_EQ(text("txtRawPrice"), QStringLiteral("40"));
    EXPECT_EQ(text("TxtRate"), QStringLiteral("52.5"));

    click("CmdOk");
    EXPECT_EQ(window.stage(), frmItemProduct::Stage::Godowns);
    EXPECT_EQ(rows(QStringLiteral("SELECT Rate, MinSalePrice, MaxSalePrice, Product, Priority, Tax"
                                  " FROM ItemInfo WHERE Category = 'SYP'")),
              QStringList{"52.5|52.5|52.5|1|0|GST 12%"});
    for (const char *hidden : {"CmdAddD", "CmdDeleteD", "GridDetails", "CmbCategory"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    for (const char *visible : {"FrmLocation", "TxtQuantity", "CmdOk", "Command3"})
        EXPECT_TRUE(shown(visible)) << visible;

    type("CmbLocation", QStringLiteral("Main"));
    type("TxtLocQty", QStringLiteral("60"));
    click("CmdAddL");
    type("CmbLocation", QStringLiteral("Yard"));
    type("TxtLocQty", QStringLiteral("40"));
    click("CmdAddL");
    EXPECT_EQ(gridRows("GridLocation"), (QStringList{"Main|60", "Yard|40"}));
    EXPECT_TRUE(text("TxtLocQty").isEmpty());
    click("CmdOk");
    EXPECT_EQ(count(QStringLiteral("ItemInfo")), 3);

    // The stock is spread in full: no question before "Want More??".
    m_messages.answer(Answer::Yes);
    click("Command1");
    EXPECT_EQ(m_messages.asked(), (QStringList{"WANT TO DELETE...", "Want More??"}));
    EXPECT_EQ(window.stage(), frmItemProduct::Stage::Product);
    EXPECT_FALSE(shown("FrmLocation"));
    EXPECT_TRUE(shown("GridDetails"));
    EXPECT_TRUE(gridRows("GridDetails").isEmpty());
    for (const char *field : {"CmbCategory", "CmbItemcode", "TxtDescription", "TxtQuantity",
                              "txtRawPrice", "TxtRate", "cmbTaxType"})
        EXPECT_TRUE(text(field).isEmpty()) << field;
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

TEST_F(frmItemProductTest, PickingAStoredProductShowsItsTaxDescriptionAndLines)
{
    // Written by an older version of this window: the rate in Tax.
    exec(QStringLiteral("INSERT INTO ItemInfo VALUES ('F1', 'Cough Syrup', 'BOTTLE', 100, 52.5,"
                        " 0, 0, 0, 0, 1, 'SYP', 0, 52.5, 52.5, 0, '5', 'C')"));
    exec(QStringLiteral("INSERT INTO ProductComposition VALUES ('SYP', 'F1', 'RAW', 'R1', 'BOX',"
                        " 4, 10)"));
    open();
    const auto items = [this](const char *name) {
        auto *combo = child<QComboBox>(name);
        QStringList result;
        for (int i = 0; i < combo->count(); ++i)
            result << combo->itemText(i);
        return result;
    };
    EXPECT_EQ(items("CmbCategory"), QStringList{"SYP"});
    EXPECT_EQ(items("CmbDCategory"), QStringList{"RAW"});
    EXPECT_EQ(items("CmbLocation"), (QStringList{"Main", "Yard"}));

    type("CmbCategory", QStringLiteral("SYP"));
    EXPECT_EQ(items("CmbItemcode"), QStringList{"F1"});
    type("CmbItemcode", QStringLiteral("F1"));
    EXPECT_EQ(text("TxtDescription"), QStringLiteral("Cough Syrup"));
    EXPECT_EQ(text("TxtQuantity"), QStringLiteral("100"));
    EXPECT_EQ(text("TxtRate"), QStringLiteral("52.5"));
    EXPECT_EQ(text("cmbTaxType"), QStringLiteral("GST 5%"));
    EXPECT_EQ(gridRows("GridDetails"), QStringList{"RAW|R1|Sugar|10|4"});
    EXPECT_EQ(text("txtRawPrice"), QStringLiteral("40"));

    // A code no item has keeps the fields for a new product, with its own
    // (no) lines.
    type("CmbItemcode", QStringLiteral("F2"));
    EXPECT_EQ(text("TxtDescription"), QStringLiteral("Cough Syrup"));
    EXPECT_TRUE(gridRows("GridDetails").isEmpty());

    type("CmbCategory", QStringLiteral("TAB"));
    for (const char *field : {"CmbItemcode", "TxtDescription", "TxtRate", "txtRawPrice",
                              "cmbTaxType"})
        EXPECT_TRUE(text(field).isEmpty()) << field;
}

TEST_F(frmItemProductTest, GodownQuestionsAndExit)
{
    frmItemProduct &window = open();
    type("CmbCategory", QStringLiteral("SYP"));
    type("CmbItemcode", QStringLiteral("F1"));
    type("TxtDescription", QStringLiteral("Cough Syrup"));
    type("CmbUnit", QStringLiteral("BOTTLE"));
    type("TxtQuantity", QStringLiteral("100"));
    type("TxtRate", QStringLiteral("0"));
    click("CmdOk");
    EXPECT_EQ(m_messages.lastShown(), QStringLiteral("Please Enter Valid Sale Price"));
    EXPECT_EQ(window.stage(), frmItemProduct::Stage::Product);
    type("TxtRate", QStringLiteral("50"));
    click("CmdOk");
    ASSERT_EQ(window.stage(), frmItemProduct::Stage::Godowns);

    // Enter in the quantity adds the godown's stock; in the godown list it
    // moves on.
    focusIn("TxtLocQty");
    EXPECT_EQ(defaultButtonOf(child("TxtLocQty")), child<QPushButton>("CmdAddL"));
    focusIn("CmbLocation");
    EXPECT_EQ(defaultButtonOf(child("TxtLocQty")), nullptr);

    type("TxtLocQty", QStringLiteral("60"));
    click("CmdAddL");
    EXPECT_EQ(m_messages.lastShown(), QStringLiteral("Please Select Valid Location..."));
    type("CmbLocation", QStringLiteral("Main"));
    click("CmdAddL");

    // 60 of 100: Yes goes back to the godowns.
    m_messages.answer(Answer::Yes);
    click("Command1");
    EXPECT_EQ(m_messages.asked(),
              QStringList{"Quantity not matched!!! Do you want to add more quantity??"});
    EXPECT_TRUE(shown("FrmLocation"));

    m_messages.answer(Answer::No);
    click("Command3");
    EXPECT_TRUE(m_window);

    // No to both questions closes the window.
    click("Command1");
    EXPECT_EQ(m_messages.asked().mid(2),
              (QStringList{"Quantity not matched!!! Do you want to add more quantity??",
                           "Want More??"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_window);
    EXPECT_EQ(rows(QStringLiteral("SELECT Location, BatchNo, ItemCode, Quantity"
                                  " FROM LocationItem")),
              QStringList{"Main|SYP|F1|60"});
}
