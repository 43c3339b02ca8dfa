/*
 * Runs the window helpers on real Qt widgets and checks the state they leave: which buttons are
 * enabled or default, where a window lands in or over an MDI area, how a fixed tool window is
 * sized, framed and closed, and which form texts are rewritten. Each test builds its own widgets,
 * so no state passes between tests. The button test takes its window from MasterButtons, where
 * some names differ in letter case from those looked up.
 */
#include "core/widgets/WindowHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A master window's buttons, named with letter cases of their own.
struct MasterButtons
{
    explicit MasterButtons(bool withFind)
    {
        for (const char *name : {"cmdadd", "CMDEDIT", "CmdDelete", "CMDSAVE", "cmdCancel", "cmdexit"})
            add(name);
        if (withFind)
            add("CmdFind");
    }
    void add(const char *name)
    {
        auto *b = new QPushButton(QString::fromLatin1(name), &window);
        b->setObjectName(QString::fromLatin1(name));
    }
    // The name must belong to a button of the window, since the result of findButton is used
    // without a null test; CmdFind is therefore asked for only when withFind added it.
    bool enabled(const char *name) { return findButton(&window, name)->isEnabled(); }
    QWidget window;
};

} // namespace

TEST(WindowButtons, BrowseAndEditStatesFoundWithoutRegardToCase)
{
    for (bool withFind : {true, false}) {
        MasterButtons master(withFind);
        auto *save = qobject_cast<QPushButton *>(findButton(&master.window, "cmdSave"));
        // Outside a QDialog, Qt does not clear one button's default when another button gets it,
        // so the browse state is checked for both: save must lose it and CmdAdd must have it.
        save->setDefault(true);

        SetEditButtons(&master.window);
        EXPECT_FALSE(master.enabled("CmdAdd"));
        EXPECT_FALSE(master.enabled("CmdEdit"));
        EXPECT_FALSE(master.enabled("CmdDelete"));
        EXPECT_TRUE(master.enabled("cmdCancel"));
        EXPECT_TRUE(master.enabled("cmdSave"));
        EXPECT_FALSE(master.enabled("CmdExit"));
        if (withFind) {
            EXPECT_FALSE(master.enabled("CmdFind"));
        }
        EXPECT_EQ(cancelButtonOf(save), findButton(&master.window, "cmdCancel"));
        EXPECT_TRUE(save->isDefault()) << "the edit state keeps the default button";

        SetBrowseButtons(&master.window);
        EXPECT_TRUE(master.enabled("CmdAdd"));
        EXPECT_TRUE(master.enabled("CmdEdit"));
        EXPECT_TRUE(master.enabled("CmdDelete"));
        EXPECT_FALSE(master.enabled("cmdCancel"));
        EXPECT_FALSE(master.enabled("cmdSave"));
        EXPECT_TRUE(master.enabled("CmdExit"));
        // Find is still disabled from the edit state above, so this expectation depends on
        // SetEditButtons having run first.
        if (withFind) {
            EXPECT_FALSE(master.enabled("CmdFind")) << "browse leaves Find alone";
        }
        EXPECT_EQ(cancelButtonOf(save), findButton(&master.window, "CmdExit"));
        EXPECT_FALSE(save->isDefault());
        EXPECT_TRUE(qobject_cast<QPushButton *>(findButton(&master.window, "CmdAdd"))->isDefault());
    }
}

TEST(CenterInMainWindow, CentresInTheDocumentAreaAndNeverAboveIt)
{
    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1000, 700);
    main.show();
    // The viewport has its final size only once the window is laid out and shown, and the expected
    // positions are worked out from that size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    auto *small = new QWidget;
    QMdiSubWindow *smallSub = area->addSubWindow(small);
    smallSub->resize(400, 300);
    smallSub->show();
    CenterInMainWindow(small);
    const QSize client = area->viewport()->size();
    EXPECT_EQ(smallSub->pos(), QPoint((client.width() - 400) / 2, (client.height() - 300) / 2));

    auto *large = new QWidget;
    QMdiSubWindow *largeSub = area->addSubWindow(large);
    largeSub->resize(client.width() + 200, client.height() + 100);
    largeSub->show();
    // Plain centring would give -100, -50 here, so 0, 0 shows both offsets held at zero; moving
    // the window away first proves that the call put it there.
    largeSub->move(50, 50);
    CenterInMainWindow(large);
    EXPECT_EQ(largeSub->pos(), QPoint(0, 0));

    // A window of its own is centred over the main window's client area.
    QWidget dialog;
    dialog.resize(200, 100);
    CenterInMainWindow(&dialog);
    const QPoint centralTopLeft = area->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(dialog.pos(), centralTopLeft + QPoint((area->width() - 200) / 2,
                                                    (area->height() - 100) / 2));
}

TEST(FixedToolWindow, HasATitleAndACloseBoxOnlyAndClosesWithItsFrame)
{
    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1000, 700);
    main.show();

    auto *tool = new QWidget;
    setFixedToolWindow(tool, 7635, 930);
    EXPECT_EQ(tool->minimumSize(), tool->maximumSize());
    // Sizes are given in twips, 1440 to the inch: at 96 dots per inch, 7635 becomes 509 pixels.
    EXPECT_EQ(tool->width(), qRound(7635 * tool->logicalDpiX() / 1440.0));
    QPointer<QMdiSubWindow> sub = area->addSubWindow(tool);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    const Qt::WindowFlags flags = sub->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(sub->isVisible());

    closeWindow(tool);
    // WA_DeleteOnClose only posts the deletion and no event loop runs here, so it is delivered by
    // hand before the QPointer is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
}

TEST(SanitizeFormInputs, CleansTextBoxesAndComboBoxes)
{
    QWidget form;
    auto *name = new QLineEdit("  O'Brien [x] \"y\"  ", &form);
    auto *party = new QComboBox(&form);
    party->setEditable(true);
    party->setEditText(" [Ram's] ");
    auto *city = new QComboBox(&form);
    city->addItems({"Agra", "D'Souza Nagar"});
    city->setCurrentIndex(1);
    auto *qty = new QSpinBox(&form);
    qty->setSuffix(" 'pcs'");

    SanitizeFormInputs(&form);
    // Outer blanks, the opening bracket and double quotes go, the apostrophe becomes a backquote,
    // and the closing bracket stays.
    EXPECT_EQ(name->text(), "O`Brien x] y");
    EXPECT_EQ(party->currentText(), "Ram`s]");
    EXPECT_EQ(city->currentText(), "D'Souza Nagar") << "a text not in the list is not forced in";
    EXPECT_EQ(qty->suffix(), " 'pcs'");
}
