/*
 * Drives the sale return window as a user does: load a bill, pick a line, type the quantity and
 * confirm, by calls and clicks or by keys alone. The checks then look at the boxes, the grids, the
 * printed slip and the stored returns. Most tests answer the window's questions through
 * m_messages, which must be given its answer before the click that asks. The last test uses real
 * message boxes instead. Key tests need an active window and settled events before the focus can
 * be relied on.
 */
#include "SaleReturnFixture.h"

#include "widgets/InputFilter.h"
#include "widgets/ReportPreview.h"
#include "widgets/TypeAheadList.h"
#include "support/PrintedReports.h"
#include "support/KeyedBoxes.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "wholesale/frmCustReplacement.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

class frmCustReplacementTest : public SaleReturnFixture,
                               public PrintedReports,
                               public ::testing::Test
{
protected:
    // Replaces the window of an earlier call, so a reference returned before is no longer valid
    // afterwards. The policy is moved into the window; a caller that passes its own policy keeps
    // its copy.
    frmCustReplacement &open(ReturnPolicy policy = ReturnPolicy::sale())
    {
        m_window = std::make_unique<frmCustReplacement>(m_state, nullptr, std::move(policy));
        m_window->resize(1300, 700);
        m_window->show();
        settle();
        return *m_window;
    }

    // Looks through the whole program's top-level widgets, so a preview left open by one test
    // would be counted in the next. Hidden previews are left out.
    static QList<ReportPreview *> previews()
    {
        QList<ReportPreview *> found;
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<ReportPreview *>(shown); preview && preview->isVisible())
                found << preview;
        return found;
    }

    // Declared before the window so that it is destroyed after it.
    ScriptedMessages m_messages;
    std::unique_ptr<frmCustReplacement> m_window;
};

// A whole return by clicks: the bill fills the heading and the grid, the picked line is priced,
// and a confirmed return empties the boxes and appears in the list below.
TEST_F(frmCustReplacementTest, ReturnsAPickedLineAndListsItUnderTheBill)
{
    frmCustReplacement &window = open();
    EXPECT_EQ(gridRows(&window, "MSGrid").size(), 1); // the totals row alone
    // The number that loads a bill is not the one displayed: 42 is shown as R/142.
    window.loadBill(42);
    EXPECT_EQ(text(&window, "CmbslipNo"), "R/142");
    EXPECT_EQ(text(&window, "CmbCustomer"), "DR SHARMA");
    EXPECT_EQ(text(&window, "txtPatient"), "RAM");
    EXPECT_EQ(text(&window, "LblDAte"), "01-Dec-2026");
    // Two bill lines and the totals row.
    EXPECT_EQ(gridRows(&window, "MSGrid").size(), 3);

    window.pickLine(0);
    type(&window, "TxtQuantity", "4");
    EXPECT_EQ(text(&window, "txtTotDisc"), "1.42");
    EXPECT_EQ(text(&window, "TxtTotalCost"), "13");

    // Set before the click, because the click runs the return to its end, question included.
    m_messages.answer(Answer::Yes);
    click(&window, "CmdOK");
    EXPECT_EQ(m_messages.lastShown(), "PARACETAMOL 500 Return Successfully !");
    EXPECT_EQ(text(&window, "TxtTotalCost"), "0");
    EXPECT_EQ(text(&window, "LblDescription"), "");
    const QStringList returned = gridRows(&window, "Display");
    // The returned line and the totals row, which carries the same 13 as there is one return.
    ASSERT_EQ(returned.size(), 2);
    EXPECT_TRUE(returned[0].contains("PARACETAMOL 500")) << returned[0].toStdString();
    EXPECT_TRUE(returned[1].contains("13")) << returned[1].toStdString();
    // Setting this variable to a file name saves a picture of the window; the checks are not
    // affected.
    if (qEnvironmentVariableIsSet("SALE_RETURN_SHOT"))
        window.grab().save(qEnvironmentVariable("SALE_RETURN_SHOT"));
    expectBooksBalance(db());
}

// The boxes hold what is typed: a quantity typed as the pack's own figure is
// one whole pack, any other its loose units, and letters no quantity at all.
TEST_F(frmCustReplacementTest, TheQuantityIsPricedAsTypedAndLettersAreRefused)
{
    // A strip of "10" at 36.54: the whole strip 36.54, a loose unit 3.65.
    exec("UPDATE SaleItems SET Rate = 36.54, Discount = 0 WHERE IssueSlipNo = 42"
         " AND ItemCode = 'P500'");
    frmCustReplacement &window = open();
    window.loadBill(42);
    window.pickLine(0);
    // A pick proposes the whole pack, and its 36.54 is charged as 37.
    EXPECT_EQ(text(&window, "TxtQuantity"), "10");
    EXPECT_EQ(text(&window, "TxtTotalCost"), "37");
    // The text decides, not its value. "4" is 4 x 3.65 = 14.6, charged as 15. "10" equals the
    // pack's figure and costs 36.54, charged as 37. "10." does not equal it, so it is ten loose
    // units at 3.65, and 36.5 is charged as 36. "4 tabs" is no number and costs 0.
    const struct
    {
        const char *quantity, *amount;
    } cases[] = {{"4", "15"}, {"10.", "36"}, {"10", "37"}, {"4 tabs", "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity);
        type(&window, "TxtQuantity", c.quantity);
        EXPECT_EQ(text(&window, "TxtQuantity"), c.quantity);
        EXPECT_EQ(text(&window, "TxtTotalCost"), c.amount);
    }
    // The stored data before the click; comparing it afterwards shows that the refusal wrote
    // nothing.
    const QStringList before = everything();
    // With a Yes ready, it is the quantity that stops the return and not a No.
    m_messages.answer(Answer::Yes);
    click(&window, "CmdOK");
    EXPECT_EQ(m_messages.lastShown(), "Please Enter Valid Quantity!");
    // The picked line stays, so the quantity can be corrected without picking again.
    EXPECT_EQ(text(&window, "LblDescription"), "PARACETAMOL 500");
    EXPECT_EQ(everything(), before);
}

// A field the policy alone adds to a return line, with its column: a reason
// as text and a count of cartons as a figure.
TEST_F(frmCustReplacementTest, AFieldThePolicyAddsIsTypedCheckedStoredAndEmptied)
{
    // The columns must exist before a return is stored, as the policy only names them.
    exec("ALTER TABLE Cust_Replacement ADD COLUMN Reason TEXT");
    exec("ALTER TABLE Cust_Replacement ADD COLUMN Cartons REAL");
    ReturnPolicy policy = ReturnPolicy::sale();
    // The boxes are placed in one of the window's frames here; the list of carried fields below
    // ties each box name to its column. Both are needed for a field to be typed and stored.
    policy.frames[1].boxes << TradeBox{"TxtReason", BoxKind::Text, " Re&ason :", 2, 2, 3, 50}
                           << TradeBox{"TxtCartons", BoxKind::Number, " Car&tons :", 2, 6};
    // The kind on the second entry makes it a checked figure. The first has none and is taken as
    // text.
    policy.carried = {{"TxtReason", "Reason"},
                      {"TxtCartons", "Cartons", NumberRanges::Kind::Quantity}};
    frmCustReplacement &window = open(policy);
    window.loadBill(42);
    window.pickLine(0);
    type(&window, "TxtQuantity", "4");
    type(&window, "TxtReason", " damaged ");
    type(&window, "TxtCartons", "two");
    const QStringList before = everything();
    m_messages.answer(Answer::Yes);
    click(&window, "CmdOK");
    EXPECT_EQ(m_messages.lastShown(), "Please enter a valid Cartons.");
    // The window is asked for its own focus widget, which also works when it is not the active
    // window.
    EXPECT_EQ(window.focusWidget(), child(&window, "TxtCartons"));
    EXPECT_EQ(everything(), before);

    // Only the cartons are typed again: the quantity and the reason must have survived the
    // refusal.
    type(&window, "TxtCartons", "2");
    m_messages.answer(Answer::Yes);
    click(&window, "CmdOK");
    // The reason is stored without the blanks typed around it.
    EXPECT_EQ(rows("SELECT ItemCode, Reason, Cartons FROM Cust_Replacement"),
              QStringList{"P500|damaged|2"});
    EXPECT_EQ(text(&window, "TxtReason"), "");
    EXPECT_EQ(text(&window, "TxtCartons"), "");

    // An empty figure is stored as none, not as 0; the returns come back
    // with their fields.
    window.pickLine(1);
    type(&window, "TxtReason", "expired");
    m_messages.answer(Answer::Yes);
    click(&window, "CmdOK");
    EXPECT_EQ(rows("SELECT Reason, Cartons IS NULL FROM Cust_Replacement WHERE ItemCode = 'AMX1'"),
              QStringList{"expired|1"});
    // Read with the same policy that stored them, since the policy tells which extra columns
    // belong to a return.
    const auto returned = SaleReturnStore(db(), policy).returns(42);
    ASSERT_TRUE(returned.ok());
    ASSERT_EQ(returned->size(), 2u);
    // The types count as well as the values: a text comes back as a string and a figure as an
    // optional number, so that an empty figure differs from 0.
    EXPECT_EQ(returned->at(0).carried,
              (NamedFields{{"Reason", QStringLiteral("damaged")},
                           {"Cartons", std::optional<double>(2)}}));
    EXPECT_EQ(returned->at(1).carried,
              (NamedFields{{"Reason", QStringLiteral("expired")},
                           {"Cartons", std::optional<double>()}}));
    // The list of returns shows them after the return's own cells.
    EXPECT_EQ(captions(&window, "Display").mid(11),
              (QStringList{"Toal Amount", "Reason", "Cartons"}));
    const QStringList listed = gridRows(&window, "Display");
    ASSERT_EQ(listed.size(), 3); // and the totals row
    EXPECT_TRUE(listed[0].endsWith("|damaged|2")) << listed[0].toStdString();
    // The row ends in an empty cell, because a figure that was not given is shown as blank and not
    // as 0.
    EXPECT_TRUE(listed[1].endsWith("|expired|")) << listed[1].toStdString();
    expectBooksBalance(db());
}

// The slip prints the bill shown with the returns made against it, in one
// preview that the next print reuses.
TEST_F(frmCustReplacementTest, TheSlipPrintsTheShownBillWithItsReturns)
{
    frmCustReplacement &window = open();
    click(&window, "cmdPrint");
    EXPECT_TRUE(previews().isEmpty()) << "no bill, no slip";

    window.loadBill(42);
    window.pickLine(0);
    type(&window, "TxtQuantity", "4");
    m_messages.answer(Answer::Yes);
    click(&window, "CmdOK");
    click(&window, "cmdPrint");
    ASSERT_EQ(previews().size(), 1);
    // The printed lines are joined into one text, so the checks do not depend on which line a
    // value stands in.
    const QString slip = printedLines(previews().first()->report()).join('/');
    for (const char *expected : {"Sale Return", "Inv. No. : R/142", "Doctor : DR SHARMA",
                                 "Patient : RAM", "PARACETAMOL 500", "Total"})
        EXPECT_TRUE(slip.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << slip.toStdString();
    // The word boundaries ask for 13 or 13.00 and keep the check from being met by a number such
    // as 130 or 213.
    EXPECT_TRUE(slip.contains(QRegularExpression("\\b13(\\.00)?\\b"))) << slip.toStdString();

    // Another bill, without returns: its own heading and none of the other's.
    window.loadBill(43);
    click(&window, "cmdPrint");
    // Still one: the second print took over the preview of the first.
    ASSERT_EQ(previews().size(), 1);
    const QString other = printedLines(previews().first()->report()).join('/');
    EXPECT_TRUE(other.contains("Inv. No. : R/143")) << other.toStdString();
    EXPECT_TRUE(other.contains("Patient : SITA")) << other.toStdString();
    EXPECT_FALSE(other.contains("PARACETAMOL")) << other.toStdString();
    // previews() gives a list of its own, so deleting while going through it does not disturb the
    // loop. None may remain for a later test to count.
    for (ReportPreview *preview : previews())
        delete preview;
    expectBooksBalance(db());
}

// On a laptop's screen the bills found list under the name, whole and as
// wide as the bill's grid; the bill and then a line are picked by keys alone.
TEST_F(frmCustReplacementTest, ABillAndALineArePickedByKeys)
{
    // The keys go through the same filter as in the running program.
    InputFilter::install();
    const struct
    {
        // Both Enter and Space must pick a line; each case starts with a new window and takes
        // another row.
        Qt::Key key;
        int row;
        const char *description;
    } cases[] = {{Qt::Key_Return, 0, "PARACETAMOL 500"}, {Qt::Key_Space, 1, "AMOXY"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description);
        frmCustReplacement &window = open();
        window.resize(1366, 768);
        // Key presses reach the focused box only in an active window, so the test stops here if
        // that fails.
        ASSERT_TRUE(activate(&window));
        auto *patient = child<QLineEdit>(&window, "txtPatient");
        patient->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(patient, "RAM");
        // The list appears only after a pause in typing; the extra 100 ms gives the search time to
        // show.
        QTest::qWait(TypeAheadList::kPauseMs + 100);
        auto *list = child<TypeAheadList>(&window, "patientListView");
        ASSERT_TRUE(list->isVisible());
        auto *grid = child<QTableWidget>(&window, "MSGrid");
        // Both places are turned into window coordinates, so they can be compared whatever widget
        // the list and the grid lie in.
        const QRect placed(list->mapTo(&window, QPoint(0, 0)), list->size());
        const QRect gridPlace(grid->mapTo(&window, QPoint(0, 0)), grid->size());
        // The list must begin at the box's lower edge or below it. One pixel is taken off because
        // the comparison is strict.
        EXPECT_GT(placed.top(), patient->mapTo(&window, QPoint(0, patient->height())).y() - 1);
        EXPECT_EQ(placed.left(), gridPlace.left());
        EXPECT_EQ(placed.width(), gridPlace.width());
        EXPECT_GE(placed.height(), 120);
        EXPECT_TRUE(window.rect().contains(placed));

        QTest::keyClick(patient, Qt::Key_Return); // into the list
        // Sent to whatever has the focus, because the first Enter has moved it away from the box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // picks the bill
        settle();
        EXPECT_EQ(text(&window, "CmbslipNo"), "R/142");
        EXPECT_FALSE(list->isVisible());
        // Picking the bill must leave the focus in the grid, or the keys that follow would go
        // elsewhere.
        ASSERT_EQ(QApplication::focusWidget(), grid);
        grid->setCurrentCell(c.row, 2);
        QTest::keyClick(grid, c.key);
        settle();
        EXPECT_EQ(text(&window, "LblDescription"), c.description);
        // After the pick the quantity can be typed at once.
        EXPECT_EQ(QApplication::focusWidget(), child(&window, "TxtQuantity"));
    }
}

// A line picked from one bill must not stay when another bill is loaded, or it could be returned
// against the wrong one.
TEST_F(frmCustReplacementTest, AnotherBillEmptiesThePickedLine)
{
    frmCustReplacement &window = open();
    window.loadBill(42);
    window.pickLine(1);
    EXPECT_EQ(text(&window, "LblDescription"), "AMOXY");
    window.loadBill(51);
    EXPECT_EQ(text(&window, "LblDescription"), "");
    EXPECT_EQ(text(&window, "CmbslipNo"), "17");
    EXPECT_EQ(text(&window, "CmbCustomer"), "DR MEHTA");
    EXPECT_EQ(text(&window, "TxtQuantity"), "");
}

TEST_F(frmCustReplacementTest, EscapeClosesWithoutAsking)
{
    open();
    // The window deletes itself on closing.
    QPointer<frmCustReplacement> window = m_window.release();
    window->loadBill(42);
    InputFilter::install(); // as the program runs
    QTest::keyClick(child<QLineEdit>(window, "TxtQuantity"), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    // Esc closes the window even with a bill loaded, and no question is asked.
    EXPECT_TRUE(m_messages.asked().isEmpty());
    // Deletes the window if closing has not done so yet. The QPointer is null once the window is
    // gone, and deleting null does nothing.
    delete window.data();
}

// A return made by the keyboard alone: the bill's line picked by Enter in
// its grid, the quantity typed, Enter on to the Return button, its question
// and message answered by keys in real boxes; then one Esc closes the window.
TEST_F(frmCustReplacementTest, TheFirstEscAfterAReturnCloses)
{
    InputFilter::install();
    QMdiArea area;
    // Guarded pointers, since closing may delete both objects before the last check.
    QPointer<frmCustReplacement> window =
        new frmCustReplacement(m_state, nullptr, ReturnPolicy::sale());
    QPointer<QMdiSubWindow> sub = hostInArea(area, window);
    window->loadBill(42);
    settle();
    // Loading the bill must have put the focus in its grid; nothing in the test sets it there.
    QWidget *grid = QApplication::focusWidget();
    ASSERT_NE(grid, nullptr);
    QTest::keyClick(grid, Qt::Key_Return);
    settle();
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "TxtQuantity");
    QTest::keyClicks(QApplication::focusWidget(), "4");
    {
        // Real boxes are answered by keys here, and what they say is collected. The block ends
        // this before the Esc, which must act on the window alone.
        KeyedBoxes boxes;
        // Enter is pressed until both the question and the message have been seen. The limit of 12
        // ends the loop if the focus never gets to the Return button.
        for (int enter = 0; enter < 12 && boxes.said.size() < 2; ++enter) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // The next Enter must wait until no box is open, or it would go to the widget behind
            // it.
            settleUntil([&] { return QApplication::activeModalWidget() == nullptr; });
        }
        ASSERT_EQ(boxes.said.size(), 2) << boxes.said.join(" | ").toStdString();
        EXPECT_EQ(boxes.said.last(), "PARACETAMOL 500 Return Successfully !");
    }
    // After the boxes close, the main area must be active again before the focus is read, or the
    // Esc would be sent to the wrong place.
    ASSERT_TRUE(settleUntil([&] { return QApplication::activeWindow() == &area; }));
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // Names the widget that had the focus, so a failure shows where the Esc went.
    SCOPED_TRACE(focus->objectName().toStdString());
    QTest::keyClick(focus, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(sub.isNull() || !sub->isVisible());
}

} // namespace
