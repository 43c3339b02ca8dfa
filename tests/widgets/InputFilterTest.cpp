#include "widgets/InputFilter.h"
#include "widgets/RowOpening.h"
#include "widgets/WindowHelpers.h"
#include "support/WindowProbe.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QColor base(const QWidget *w)
{
    return w->palette().color(QPalette::Base);
}

// A form whose tab order is the order of its fields: two line edits (the
// second keeps apostrophes), a spin box, an editable combo box, a combo box
// that only takes its list's texts, and a button.
class InputForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InputFilter::install();
        form = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(form.get());
        name = add<QLineEdit>(layout, "TxtName");
        remarks = add<QLineEdit>(layout, "TxtRemarks");
        InputFilter::keepApostrophe(remarks);
        qty = add<QSpinBox>(layout, "TxtQty");
        party = add<QComboBox>(layout, "CmbParty");
        party->setEditable(true);
        party->addItems({"Ram Traders", "Shyam & Co"});
        party->setCurrentIndex(-1);
        city = add<QComboBox>(layout, "CmbCity");
        city->addItems({"Agra", "Delhi", "Pune"});
        save = add<QPushButton>(layout, "cmdSave");
        QObject::connect(save, &QPushButton::clicked, [this] { ++saved; });
        normal = base(name);
        ASSERT_TRUE(activate(form.get()));
    }

    void TearDown() override
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        form.reset();
    }

    template<typename T>
    T *add(QVBoxLayout *layout, const char *objectName)
    {
        auto *w = new T;
        w->setObjectName(objectName);
        layout->addWidget(w);
        return w;
    }

    std::unique_ptr<QWidget> form;
    QLineEdit *name = nullptr;
    QLineEdit *remarks = nullptr;
    QSpinBox *qty = nullptr;
    QComboBox *party = nullptr;
    QComboBox *city = nullptr;
    QPushButton *save = nullptr;
    QColor normal;
    int saved = 0;
};

} // namespace

TEST_F(InputForm, EnterWalksTheFieldsSelectingAndColouringEach)
{
    name->setText("Ram");
    remarks->setText("Paid by cheque");
    qty->setValue(12);
    party->setCurrentIndex(0);
    name->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(base(name), InputFilter::focusColour());

    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(remarks->hasFocus());
    EXPECT_EQ(base(name), normal) << "the colour goes with the focus";
    EXPECT_EQ(base(remarks), InputFilter::focusColour());
    EXPECT_EQ(remarks->selectedText(), "Paid by cheque");

    QTest::keyClick(remarks, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(qty->hasFocus());
    EXPECT_EQ(qty->findChild<QLineEdit *>()->selectedText(), "12");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(party->currentText(), "Ram Traders");
    EXPECT_TRUE(party->hasFocus() || party->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(base(party), InputFilter::focusColour());
    EXPECT_EQ(party->lineEdit()->selectedText(), "Ram Traders");
    EXPECT_FALSE(party->view()->isVisible()) << "typing stays in an editable combo box";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(base(party), normal);
    QCoreApplication::processEvents();
    ASSERT_TRUE(city->view()->isVisible()) << "the list opens when the field is reached";

    // Picking from the open list with Enter picks and moves on.
    QTest::keyClick(city->view(), Qt::Key_Down);
    QTest::keyClick(city->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(city->view()->isVisible());
    EXPECT_EQ(city->currentText(), "Delhi");
    EXPECT_TRUE(save->hasFocus());

    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(saved, 1);

    // A click that gives the focus still selects the whole text.
    QTest::mouseClick(remarks, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(remarks->hasFocus());
    EXPECT_EQ(remarks->selectedText(), "Paid by cheque");
}

TEST_F(InputForm, TypedApostropheIsDroppedUnlessTheFieldKeepsIt)
{
    QTest::keyClicks(name, "D'Souza");
    EXPECT_EQ(name->text(), "DSouza");
    QTest::keyClicks(party->lineEdit(), "O'Neil");
    EXPECT_EQ(party->currentText(), "ONeil");
    QTest::keyClicks(remarks, "Ram's");
    EXPECT_EQ(remarks->text(), "Ram's");
}

TEST_F(InputForm, FieldsMarkedAsTheirOwnKeepEnterAndTheirLooks)
{
    name->setProperty(InputFilter::OwnEnterKey, true);
    remarks->setProperty(InputFilter::PlainFocus, true);
    int returns = 0;
    QObject::connect(name, &QLineEdit::returnPressed, [&] { ++returns; });
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
    EXPECT_TRUE(name->hasFocus());

    remarks->setText("text");
    remarks->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(base(remarks), normal);
    EXPECT_EQ(base(name), normal);
}

TEST_F(InputForm, DefaultAndCancelButtonsFollowTheBrowseAndEditStates)
{
    auto *layout = static_cast<QVBoxLayout *>(form->layout());
    int added = 0, exited = 0, cancelled = 0;
    auto *add = new QPushButton("&Add");
    add->setObjectName("CmdAdd");
    auto *exit = new QPushButton("E&xit");
    exit->setObjectName("CmdExit");
    auto *cancel = new QPushButton("&Cancel");
    cancel->setObjectName("cmdCancel");
    for (QPushButton *b : {add, exit, cancel})
        layout->addWidget(b);
    QObject::connect(add, &QPushButton::clicked, [&] { ++added; });
    QObject::connect(exit, &QPushButton::clicked, [&] { ++exited; });
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancelled; });
    QCoreApplication::processEvents(); // the new buttons show

    SetBrowseButtons(form.get());
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(added, 1) << "Enter presses the default button";
    EXPECT_TRUE(name->hasFocus());
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(exited, 1);

    SetEditButtons(form.get());
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(added, 1) << "a disabled default button leaves Enter to move on";
    EXPECT_TRUE(remarks->hasFocus());
    QTest::keyClick(remarks, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(exited, 1);
}

// Esc goes to the nearest of what the focus sits in: a part's own action
// before the window's cancel button, the cancel button before the window's
// own action, which takes Esc only once the button is off or hidden.
TEST_F(InputForm, EscGoesToTheNearestActionOrTheCancelButton)
{
    auto *exit = new QPushButton("E&xit");
    form->layout()->addWidget(exit);
    QCoreApplication::processEvents();
    QStringList ran;
    QObject::connect(exit, &QPushButton::clicked, [&] { ran << "exit"; });
    setCancelButton(form.get(), exit);
    InputFilter::onEscape(form.get(), [&] { ran << "window"; });
    InputFilter::onEscape(party, [&] { ran << "party"; });

    const auto escIn = [&](QWidget *field) {
        field->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    escIn(party); // its edit part has the focus
    escIn(name);
    exit->setEnabled(false);
    escIn(name);
    exit->setEnabled(true);
    exit->hide();
    escIn(remarks);
    EXPECT_EQ(ran, QStringList({"party", "exit", "window", "window"}));
}

TEST(InputDialog, EnterMovesOnUnlessTheWindowNamedADefaultButton)
{
    InputFilter::install();
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *user = new QLineEdit;
    auto *password = new QLineEdit;
    auto *ok = new QPushButton("&OK");
    for (QWidget *w : {static_cast<QWidget *>(user), static_cast<QWidget *>(password),
                       static_cast<QWidget *>(ok)})
        layout->addWidget(w);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    ASSERT_TRUE(activate(&dialog));

    user->setFocus();
    QTest::keyClick(user, Qt::Key_Return);
    EXPECT_EQ(pressed, 0) << "the button a dialog picks for itself does not take Enter";
    EXPECT_TRUE(password->hasFocus());

    setDefaultButton(&dialog, ok);
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(dialog.isVisible());
}

// The program's handling of Enter stays out of Qt's own dialogs: there Enter
// accepts the dialog, as the user expects when typing a file name.
TEST(InputDialog, EnterAcceptsQtsOwnDialogs)
{
    InputFilter::install();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    QFileDialog files(nullptr, "Save as PDF", folder.path(), "PDF files (*.pdf)");
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    QString chosen;
    QObject::connect(&files, &QFileDialog::fileSelected, [&](const QString &f) { chosen = f; });
    ASSERT_TRUE(activate(&files));
    auto *name = files.findChild<QLineEdit *>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->setText("Stock List.pdf");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(files.isVisible());
    EXPECT_EQ(QFileInfo(chosen).fileName(), "Stock List.pdf");

    QInputDialog input;
    input.setLabelText("Copies");
    ASSERT_TRUE(activate(&input));
    auto *edit = input.findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, "2");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(input.result(), QDialog::Accepted);
    EXPECT_EQ(input.textValue(), "2");
}

// A grid only read is one stop of Tab, whatever its cells: Tab leaves it for
// the button, Shift+Tab for the field before it. A grid typed into keeps Tab
// for its cells. Enter or a double click on a row opens it, and Enter meant
// for a row never reaches the window's default button.
TEST_F(InputForm, TabLeavesAReadOnlyGridAndEnterOpensItsRow)
{
    auto *layout = static_cast<QVBoxLayout *>(form->layout());
    auto *grid = new QTableWidget(3, 4);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *typed = new QTableWidget(3, 4);
    auto *after = new QPushButton("&Print");
    layout->insertWidget(2, grid);
    layout->insertWidget(3, typed);
    layout->insertWidget(4, after);
    setDefaultButton(form.get(), save);
    QList<QPair<int, RowOpening::By>> opened;
    QObject::connect(RowOpening::of(grid), &RowOpening::opened,
                     [&](const QModelIndex &index, RowOpening::By by) {
                         opened.append({index.row(), by});
                     });
    EXPECT_EQ(RowOpening::of(grid), RowOpening::of(grid)) << "one per view";
    form->resize(600, 900);
    QCoreApplication::processEvents();

    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(1, 0);
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_TRUE(typed->hasFocus()) << "Tab leaves the grid at once";
        grid->setFocus(Qt::TabFocusReason);
    }
    // The grids and the last button were made after the form's own fields.
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(save->hasFocus()) << "Shift+Tab goes back";

    typed->setFocus(Qt::TabFocusReason);
    typed->setCurrentCell(0, 0);
    QTest::keyClick(typed, Qt::Key_Tab);
    EXPECT_TRUE(typed->hasFocus());
    EXPECT_EQ(typed->currentColumn(), 1) << "a grid typed into walks its cells";

    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(2, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    const QPoint cell = grid->visualRect(grid->model()->index(0, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0).first, 2);
    EXPECT_EQ(opened.at(0).second, RowOpening::By::Enter);
    EXPECT_EQ(opened.at(1).first, 0);
    EXPECT_EQ(opened.at(1).second, RowOpening::By::DoubleClick);
    EXPECT_EQ(saved, 0) << "Enter on a row pressed no button";

    grid->clearContents();
    grid->setRowCount(0);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(opened.size(), 2) << "an empty grid opens nothing";
    EXPECT_EQ(saved, 0);
}

// A master's list that shows a record as it is clicked takes a click and
// Space; Enter there is not the row's.
TEST_F(InputForm, AListOpensItsRowOnlyByTheWaysItIsGiven)
{
    auto *layout = static_cast<QVBoxLayout *>(form->layout());
    auto *grid = new QTableWidget(3, 2);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->insertWidget(2, grid);
    QList<QPair<int, RowOpening::By>> opened;
    QObject::connect(RowOpening::of(grid, {RowOpening::By::Click, RowOpening::By::Space}),
                     &RowOpening::opened, [&](const QModelIndex &index, RowOpening::By by) {
                         opened.append({index.row(), by});
                     });
    EXPECT_EQ(RowOpening::of(grid), RowOpening::of(grid, {RowOpening::By::Enter}))
        << "the first call's ways hold";
    form->resize(600, 900);
    QCoreApplication::processEvents();

    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(2, 0);
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::keyClick(grid, Qt::Key_Return);
    const QPoint cell = grid->visualRect(grid->model()->index(1, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    const QList<QPair<int, RowOpening::By>> expected{{2, RowOpening::By::Space},
                                                     {1, RowOpening::By::Click}};
    EXPECT_EQ(opened, expected) << "Enter is not one of the list's ways";
}

// A date box is one stop of Tab: Tab and Shift+Tab leave it from whichever of
// its day, month and year the caret is in; the arrow keys step between them.
// A date box opened in a grid's cell leaves Tab to the grid.
TEST_F(InputForm, TabLeavesADateBoxFromAnyOfItsParts)
{
    auto *layout = static_cast<QVBoxLayout *>(form->layout());
    auto *day = new QDateEdit(QDate(2026, 4, 15));
    day->setDisplayFormat("dd-MM-yyyy");
    layout->insertWidget(2, day); // after the remarks, before the quantity
    QWidget::setTabOrder(remarks, day);
    QWidget::setTabOrder(day, qty);
    QCoreApplication::processEvents();

    for (QDateTimeEdit::Section part :
         {QDateTimeEdit::DaySection, QDateTimeEdit::MonthSection, QDateTimeEdit::YearSection}) {
        day->setFocus(Qt::TabFocusReason);
        day->setCurrentSection(part);
        QTest::keyClick(day, Qt::Key_Tab);
        EXPECT_TRUE(qty->hasFocus()) << "Tab from section " << int(part);
        day->setFocus(Qt::TabFocusReason);
        day->setCurrentSection(part);
        QTest::keyClick(day, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(remarks->hasFocus()) << "Shift+Tab from section " << int(part);
    }

    day->setFocus(Qt::TabFocusReason);
    day->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(day, Qt::Key_Right);
    QTest::keyClick(day, Qt::Key_Right);
    QTest::keyClick(day, Qt::Key_Right);
    EXPECT_EQ(day->currentSection(), QDateTimeEdit::MonthSection) << "the arrows step";
    QTest::keyClick(day, Qt::Key_Up);
    EXPECT_EQ(day->date(), QDate(2026, 5, 15));
    EXPECT_TRUE(day->hasFocus());
}

// A combo box whose list opened as Tab reached it is one stop too: the next
// Tab closes the list and leaves the box, Shift+Tab goes back.
TEST_F(InputForm, TabLeavesAComboBoxWhoseListOpened)
{
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        party->setFocus(Qt::TabFocusReason);
        QTest::keyClick(party, Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([this] { return city->view()->isVisible(); }));
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QTest::qWait(50);
        EXPECT_FALSE(city->view()->isVisible());
        EXPECT_TRUE((key == Qt::Key_Tab ? static_cast<QWidget *>(save) : party)->hasFocus())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none");
    }
}

// A box's leave-action runs as the user leaves it, and never as code moves
// the focus: a pick list folding away or a window refilled (the box hidden
// or disabled under the focus, which Qt passes on as by Tab), setFocus, or
// another window taking the keyboard.
TEST_F(InputForm, ALeaveActionRunsOnlyWhenTheUserLeavesTheBox)
{
    save->setText("&Save");
    int left = 0;
    InputFilter::onLeave(name, [&] { ++left; });
    QWidget other;
    const struct
    {
        const char *how;
        std::function<void()> move;
        bool runs;
    } cases[] = {
        {"Tab", [&] { QTest::keyClick(name, Qt::Key_Tab); }, true},
        {"Shift+Tab", [&] { QTest::keyClick(name, Qt::Key_Backtab, Qt::ShiftModifier); }, true},
        {"Enter moving on", [&] { QTest::keyClick(name, Qt::Key_Return); }, true},
        {"a click on another box", [&] { QTest::mouseClick(remarks, Qt::LeftButton); }, true},
        {"a button's access key", [&] { QTest::keyClick(name, Qt::Key_S, Qt::AltModifier); }, true},
        {"setFocus from code", [&] { remarks->setFocus(); }, false},
        {"the box hidden under the focus", [&] { name->hide(); }, false},
        {"the box disabled under the focus", [&] { name->setEnabled(false); }, false},
        {"another window taking the keyboard",
         [&] {
             other.show();
             QApplication::setActiveWindow(&other);
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        other.hide();
        name->show();
        name->setEnabled(true);
        QApplication::setActiveWindow(form.get());
        name->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(name->hasFocus());
        left = 0;
        c.move();
        QCoreApplication::processEvents();
        EXPECT_EQ(left, c.runs ? 1 : 0);
    }
}

// Alt and a letter that no button or caption of the window answers (its
// button disabled, or no such letter) does nothing: the box keeps its text.
TEST_F(InputForm, AnAltKeyThatReachesNothingTypesNothing)
{
    save->setText("&Save");
    const struct
    {
        Qt::Key key;
        bool saveOn;
        int presses;
    } cases[] = {{Qt::Key_S, false, 0}, {Qt::Key_Q, true, 0}, {Qt::Key_S, true, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        save->setEnabled(c.saveOn);
        saved = 0;
        name->setText("Test");
        name->setFocus(Qt::TabFocusReason);
        name->end(false);
        QTest::keyClick(name, c.key, Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(name->text(), "Test");
        EXPECT_EQ(saved, c.presses);
    }
}

// A multi-line box marked to move on takes Enter's line break and moves on;
// one unmarked keeps Enter for its lines.
TEST_F(InputForm, EnterInANotesBoxMarkedToMoveOnBreaksTheLineAndMovesOn)
{
    for (const bool movesOn : {true, false}) {
        SCOPED_TRACE(movesOn);
        auto *notes = add<QPlainTextEdit>(static_cast<QVBoxLayout *>(form->layout()), "txtNotes");
        notes->setProperty(InputFilter::EnterMovesOn, movesOn);
        notes->show();
        notes->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(notes, "Paid");
        QTest::keyClick(notes, Qt::Key_Return);
        EXPECT_EQ(notes->toPlainText(), "Paid\n");
        EXPECT_EQ(notes->hasFocus(), !movesOn);
        delete notes;
    }
}

// The access keys are given again as a part of the window shows or hides:
// a caption shown from the start gives up its letter to a button made
// before it while the button's frame shows, and takes it back as it hides.
TEST_F(InputForm, AccessKeysAreGivenAgainAsAPartShowsAndHides)
{
    auto *layout = static_cast<QVBoxLayout *>(form->layout());
    auto *frame = add<QWidget>(layout, "FrameSO");
    auto *move = new QPushButton("&Move Selected", frame);
    frame->hide();
    auto *mrp = add<QLabel>(layout, "LblMRP");
    mrp->setText(" &MRP :");
    mrp->setBuddy(add<QLineEdit>(layout, "TxtMRP"));
    assignAccessKeys(form.get());
    EXPECT_EQ(mrp->text(), " &MRP :");

    frame->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(move->text(), "&Move Selected");
    EXPECT_NE(QKeySequence::mnemonic(mrp->text()), QKeySequence::mnemonic(move->text()));
    EXPECT_FALSE(QKeySequence::mnemonic(mrp->text()).isEmpty()) << mrp->text().toStdString();

    frame->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(mrp->text(), " &MRP :");
}

// The windows of the main window's area: going over to another of them, as
// the menu brings it forward or by a click into it, leaves no box of the
// window gone from; the box is come back to as it was.
TEST(InputFilterArea, GoingOverToAnotherWindowOfTheAreaLeavesNoBox)
{
    InputFilter::install();
    QMdiArea area;
    area.resize(800, 600);
    const auto window = [&](const char *name) {
        auto *form = new QWidget;
        auto *layout = new QVBoxLayout(form);
        for (const char *box : {"TxtFirst", "TxtSecond"}) {
            auto *edit = new QLineEdit;
            edit->setObjectName(QLatin1String(box));
            layout->addWidget(edit);
        }
        form->setObjectName(QLatin1String(name));
        QMdiSubWindow *sub = area.addSubWindow(form);
        sub->show();
        return sub;
    };
    QMdiSubWindow *purchase = window("FrmPurchase");
    QMdiSubWindow *returns = window("frmReturns");
    ASSERT_TRUE(activate(&area));
    auto *carrying = purchase->widget()->findChild<QLineEdit *>("TxtFirst");
    int left = 0;
    InputFilter::onLeave(carrying, [&] { ++left; });
    const struct
    {
        const char *how;
        std::function<void()> move;
    } cases[] = {
        {"the other window brought forward", [&] { area.setActiveSubWindow(returns); }},
        {"a click into the other window",
         [&] { QTest::mouseClick(returns->widget()->findChild<QLineEdit *>("TxtSecond"),
                                 Qt::LeftButton); }},
        {"a new window opened", [&] { window("FrmSalesOrder"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        area.setActiveSubWindow(purchase);
        carrying->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_TRUE(carrying->hasFocus());
        left = 0;
        c.move();
        settle();
        EXPECT_NE(area.activeSubWindow(), purchase);
        EXPECT_EQ(left, 0);
        // Coming back is no leaving either; Tab from the box is.
        area.setActiveSubWindow(purchase);
        settle();
        EXPECT_EQ(left, 0);
        if (carrying->hasFocus()) {
            QTest::keyClick(carrying, Qt::Key_Tab);
            EXPECT_EQ(left, 1);
        }
    }
}
