/*
 * Carries what bill entry windows share: the layout of frames, grid and buttons, the adding,
 * deleting and picking of lines, focus handling, and showing the changes a step reports. layOut
 * comes first, since it finds the named boxes and wires the buttons; react and followDiscountPair
 * then tie a window's own actions and flags to those boxes. Add and Delete read the boxes, run
 * their step and pass the result to afterLineChange. Focus changes go through eventFilter, which
 * updates the flags and runs registered actions before calling fieldEntered or fieldLeft.
 */
#include "trade/BillWindow.h"

#include "core/Messages.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/InputFilter.h"
#include "widgets/WindowHelpers.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

BillWindow::BillWindow(AppState &state, const TradeLook &look, const QString &closeQuestion,
                       int listHeight, QWidget *parent)
    : TradeEntryWindow(state, look, parent), m_closeQuestion(closeQuestion),
      m_listHeight(listHeight)
{
}

bool BillWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The pick list lies under the item name, over the grid.
    if (watched == m_editor && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeItemList(m_listHeight);
    followFieldFocus(
        this, watched, event,
        [this](QObject *field) {
            if (field == m_description)
                m_searchTyping = true;
            // Entering one box of the pair sets its flag and clears the other, so the two are not
            // both set. followDiscountPair sets both pointers together, so testing one covers
            // both.
            if (m_percentActive && (field == m_discount || field == m_discountAmount)) {
                *m_percentActive = field == m_discount;
                *m_amountActive = field == m_discountAmount;
            }
            if (const auto entering = m_entering.find(field); entering != m_entering.end())
                entering.value()();
            fieldEntered(field);
        },
        [this](QObject *field) {
            if (field == m_description)
                m_searchTyping = false;
            // Leaving a box clears its own flag. Going from percent to amount, the percent flag
            // falls here first and the amount flag rises when the next box is entered.
            if (m_percentActive && field == m_discount)
                *m_percentActive = false;
            else if (m_amountActive && field == m_discountAmount)
                *m_amountActive = false;
            if (const auto lost = m_focusLost.find(field); lost != m_focusLost.end())
                lost.value()();
            fieldLeft(field);
        });
    // The base filter returns false, so the box still handles the event itself after the reactions
    // above.
    return QWidget::eventFilter(watched, event);
}

void BillWindow::closeEvent(QCloseEvent *event)
{
    // A "no" ignores the event, which keeps the window open with its bill.
    if (Messages::askYesNo(closeQuestion()))
        event->accept();
    else
        event->ignore();
}

void BillWindow::exitClicked()
{
    // While a pick list is open, Exit takes away the list and leaves the window; the next Exit
    // goes on to close it.
    if (hideShownList())
        return;
    closeWindow(this);
}

void BillWindow::knowLineBoxes()
{
    for (QWidget *box : std::initializer_list<QWidget *>{
             m_description, m_unit, m_batchNo, m_expiry, m_quantity, m_freeQty, m_rate,
             m_lineDiscount, m_lineDiscountAmount, m_lineTaxType, m_lineTaxAmount, m_lineTotal})
        know(box);
}

void BillWindow::layOut(const BillLayout &layout, QWidget *beside)
{
    // The order counts: boxes have to be made and known before box() can find them by name further
    // down, and the filters and connections need the pointers found there.
    know(addFrame(layout.header));
    knowLineBoxes();
    makeFrame(layout.editor, m_editor);
    addToPanel(m_editor, 0);
    m_unsaved.setLineEditor(m_editor, m_description);
    addRow(layout.lineButtons, -1);
    m_grid = billGrid(layout.grid.name);
    ClassFlexGrid::AdjustFLEXColumns(m_grid, layout.grid.captions, layout.grid.widths);
    // Aligns from rightFrom through the last column: with 12 captions the range ends at column 11.
    ClassFlexGrid::setRightAlignFLEXColumns(m_grid, layout.grid.rightFrom,
                                            int(layout.grid.captions.size()) - 1);
    addToPanel(m_grid, 1);
    addRow(layout.gridTotals, 0);

    auto *bottom = new QHBoxLayout;
    // The stretch factors share the width as three parts for the caller's widget, one empty and
    // two for the totals; the footer buttons take what they need.
    bottom->addWidget(beside, 3);
    bottom->addStretch(1);
    QGroupBox *totals = makeFrame(layout.totals);
    know(totals);
    bottom->addWidget(totals, 2);
    bottom->addLayout(makeRow(layout.footer, 0, Qt::Vertical));
    addToPanel(bottom);

    m_add = box<QPushButton>(QLatin1String(layout.add));
    m_cancel = box<QPushButton>(QLatin1String(layout.cancel));
    m_delete = box<QPushButton>(QLatin1String(layout.remove));
    m_save = box<QPushButton>(QLatin1String(layout.save));
    m_discount = box<QLineEdit>(QLatin1String(layout.discount));
    m_discountAmount = box<QLineEdit>(QLatin1String(layout.discountAmount));
    m_mrp = box<QLineEdit>(QLatin1String(layout.mrp));
    // The item name drives the search flag, the editor's moves and resizes carry the pick list
    // along, and the discount pair drives the percent and amount flags.
    for (QWidget *watched : {static_cast<QWidget *>(m_description), static_cast<QWidget *>(m_editor),
                             static_cast<QWidget *>(m_discount),
                             static_cast<QWidget *>(m_discountAmount)})
        watched->installEventFilter(this);
    chainTabs(layout.tabOrder);
    auto *exit = box<QPushButton>(QLatin1String(layout.exit));
    setCancelButton(this, exit);
    connect(exit, &QPushButton::clicked, this, &BillWindow::exitClicked);
    // Last, because it connects m_add, m_delete, m_cancel and m_grid, which are set above.
    wireLineFlows();
}

void BillWindow::wireLineFlows()
{
    connect(m_add, &QPushButton::clicked, this, &BillWindow::addClicked);
    connect(m_delete, &QPushButton::clicked, this, &BillWindow::deleteClicked);
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelLine(); });
    // A line is picked by a double click or Space; Enter is no pick.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) { pickRow(row); });
    onEvent(m_grid, {QEvent::KeyPress}, [this](QEvent *event) {
        if (!isPlainSpace(event))
            return false;
        // currentRow is -1 when no cell is current, which pickRow turns away. Returning true
        // reports the key as handled, so the table does not act on Space as well.
        pickRow(m_grid->currentRow());
        return true;
    });
}

void BillWindow::addClicked()
{
    // The boxes are read before the step, so that it works on what is on the screen; deleteClicked
    // keeps the same order.
    readFields();
    readLine();
    afterLineChange(addStep());
}

void BillWindow::deleteClicked()
{
    readFields();
    readLine();
    afterLineChange(deleteStep());
}

void BillWindow::pickRow(int row)
{
    // The header or the totals row: nothing is stored there.
    if (row < 0 || std::size_t(row) >= linesShown())
        return;
    // With three lines shown, rows 0 to 2 get here; -1 and the totals row 3 were turned away
    // above.
    pickStep(row);
}

void BillWindow::followDiscountPair(bool &percentActive, bool &amountActive)
{
    // Keeps the addresses of the caller's flags and not copies, so both must live as long as focus
    // events can reach this window.
    m_percentActive = &percentActive;
    m_amountActive = &amountActive;
}

namespace {

// `act` after what a box already runs on that event.
void chainStep(std::function<void()> &steps, std::function<void()> act)
{
    // Calling an empty std::function throws, so the first action is stored alone and not wrapped.
    if (!steps) {
        steps = std::move(act);
        return;
    }
    // The earlier steps are moved into the new function, which then takes their place. Three
    // registrations nest this way and still run first, second, third.
    steps = [before = std::move(steps), act = std::move(act)] {
        before();
        act();
    };
}

} // namespace

void BillWindow::react(const QString &name, BoxEvent event, std::function<void()> act)
{
    QWidget *watched = box(name);
    // Null for a box that is no combo box. Changed then treats the box as a line edit without
    // testing it, so the name must belong to one of the two kinds.
    auto *combo = qobject_cast<QComboBox *>(watched);
    switch (event) {
    case BoxEvent::Changed:
        if (combo)
            connect(combo, &QComboBox::currentTextChanged, this, std::move(act));
        else
            connect(static_cast<QLineEdit *>(watched), &QLineEdit::textChanged, this,
                    std::move(act));
        break;
    case BoxEvent::Left:
        InputFilter::onLeave(watched, std::move(act));
        break;
    case BoxEvent::FocusLost:
        // Qt keeps one entry per filter object, so installing this filter again on a box does not
        // run the actions twice.
        watched->installEventFilter(this);
        chainStep(m_focusLost[watched], std::move(act));
        break;
    case BoxEvent::Picked:
        // Sent when the user chooses an entry, even the same one again, and not when code sets the
        // text. It needs a combo box under that name.
        connect(combo, &QComboBox::activated, this, std::move(act));
        break;
    case BoxEvent::Entered:
        watched->installEventFilter(this);
        chainStep(m_entering[watched], std::move(act));
        break;
    }
}

void BillWindow::showChanges(const ScreenChanges &changes)
{
    // A part the window placed itself may hold the box among its children.
    const auto find = [this](const QString &name) {
        // The known boxes are tried first, and the search through the child widgets is the
        // fallback.
        QWidget *found = box(name);
        return found ? found : findChild<QWidget *>(name);
    };
    for (const auto &[name, text] : changes.texts) {
        // The widget's type picks the way its text is set. A name that is not found, or a widget
        // of another type, is passed over.
        QWidget *target = find(name);
        if (auto *edit = qobject_cast<QLineEdit *>(target))
            Controls::quietly(edit, text);
        else if (auto *combo = qobject_cast<QComboBox *>(target))
            Controls::quietly(combo, text);
        else if (auto *label = qobject_cast<QLabel *>(target))
            label->setText(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(target))
            button->setText(text);
    }
    for (const auto &[name, figure] : changes.figures)
        Controls::showFigure(qobject_cast<QLineEdit *>(find(name)), figure);
    // Here and for enabling and focus the widget is used as found, so these names must exist in
    // the window.
    for (const auto &[name, visible] : changes.shown)
        find(name)->setVisible(visible);
    for (const auto &[name, on] : changes.enabled)
        find(name)->setEnabled(on);
    if (changes.stored)
        m_unsaved.markSaved();
    // After the enabling, because a disabled box takes no focus: a step can enable a box and send
    // the user to it in one set of changes.
    if (!changes.focus.isEmpty())
        find(changes.focus)->setFocus(Qt::OtherFocusReason);
    // Failures come last, when the boxes already show the outcome of the step.
    for (const QString &failure : changes.failures)
        showReadFailure(failure);
}
