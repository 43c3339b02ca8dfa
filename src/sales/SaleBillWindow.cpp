/*
 * Puts a sale bill on screen and carries its boxes to and from SaleOnScreen, which holds the bill
 * and the line being edited. A user's action becomes a step handed to run; readFields and readLine
 * take the boxes into m_screen, and showChanged writes back just the parts the step reports as
 * changed. Building the window has an order: the editor's boxes first, then layOutFrames, which
 * finds the other boxes by name, and wireLineEditor last, because it connects boxes that must
 * exist by then. Policy tables decide captions, widths, frames and tab order, so retail and
 * wholesale share this code.
 */
#include "sales/SaleBillWindow.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/OpenValue.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/WindowHelpers.h"
#include "trade/ItemSearch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// One format serves both ways: readFields writes the bill's time with it and showBill parses that
// text back. If the two differed, the parse would fail and the time box would keep what it showed
// before.
const QString kTimeFormat = QStringLiteral("h:mm:ss AP");

// The sale-order grid.
const QStringList kOrderCaptions{"Sr.No.",   "Category", "Item-Code", "Description", "Quantity",
                                 "Rate",     "Discount", "T. Dis",    "Toal Amount", "Unit"};
// Shares of the grid's width: 1/22, 1/7, 1/7, 1/3.7, then 1/14.5 each.
const QList<int> kOrderWidths{785, 2466, 2466, 4666, 1190, 1190, 1190, 1190, 1190, 1190};

using Controls::quietly;

} // namespace

// The two binding tables hold only box names and bill fields at this point; no widget exists yet.
// layOutFrames attaches the widgets, so a derived window has from here until that call to add its
// own rows.
SaleBillWindow::SaleBillWindow(AppState &state, const BillPolicy &policy, QWidget *parent)
    : BillWindow(state, policy.layout.look, QStringLiteral("Want to Exit from Sale?"), 320, parent),
      m_headerBoxes{{"TxtBillNo", &SaleBill::billNo}, {"DTPDate", &SaleBill::billDate},
                    {"CmbCustomer", &SaleBill::doctor}, {"CmbTaxType", &SaleBill::taxType}},
      m_typedTotals{{"TxtDiscount", &BillTotals::discountPercent},
                    {"TxtTotalDiscount", &BillTotals::discountAmount},
                    {"TxtOctroi", &BillTotals::charges}},
      m_state(state), m_policy(policy), m_screen(state.db(), policy)
{
    followDiscountPair(m_screen.bill.discountPercentEdited, m_screen.bill.discountAmountEdited);
}

QGroupBox *SaleBillWindow::frame(const char *name, const QString &caption)
{
    return Controls::frame(name, caption);
}

// Makes the frames from the policy's tables, then looks up by object name the boxes that the rest
// of the class reaches through members. The lookups must follow every makeFrame call, and the
// editor's buttons must already exist from createEditorFields.
SaleBillWindow::Frames SaleBillWindow::layOutFrames()
{
    const BillPolicy::Layout &layout = m_policy.layout;
    m_slipStrip = makeFrame(layout.slipStrip);
    Frames frames;
    frames.party = makeFrame(layout.party);
    makeFrame(layout.editor, m_editor);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_add, m_cancel, m_delete})
        buttons->addWidget(button);
    // The cast is unchecked, so m_editor has to carry a grid layout by now. The three buttons go
    // in as one row layout, taking a single grid row and the policy's span of columns.
    static_cast<QGridLayout *>(m_editor->layout())
        ->addLayout(buttons, layout.editorButtons.row, layout.editorButtons.column, 1,
                    layout.editorButtons.span);
    frames.totals = makeFrame(layout.totals);
    for (const TradeFrame &own : layout.own)
        frames.own << makeFrame(own);

    m_newInvoice = box<QPushButton>(QStringLiteral("CmdNewS"));
    m_issueSlip = box<QLineEdit>(QStringLiteral("TxtIssueSlip"));
    m_billNo = box<QLineEdit>(QStringLiteral("TxtBillNo"));
    m_date = box<QDateEdit>(QStringLiteral("DTPDate"));
    m_user = box<QLabel>(QStringLiteral("lblUser"));
    m_hint = box<QLabel>(QStringLiteral("LblMessage"));
    m_zero = box<QCheckBox>(QStringLiteral("chkZero"));
    m_mrp = box<QLineEdit>(QStringLiteral("TxtMRP"));
    m_discount = box<QLineEdit>(QStringLiteral("TxtDiscount"));
    m_discountAmount = box<QLineEdit>(QStringLiteral("TxtTotalDiscount"));
    m_taxType = box<QComboBox>(QStringLiteral("CmbTaxType"));
    m_taxDescription = box<QLabel>(QStringLiteral("LblTax"));
    const auto byName = [this](const QString &name) { return box(name); };
    // Ties each row of the two tables to its widget by name. Rows added after this point would
    // have no widget to read from or show in.
    m_headerBoxes.attach(byName);
    m_typedTotals.attach(byName);
    return frames;
}

// Turning off records each control it really disabled, and turning on restores exactly those and
// empties the record. Calling it twice with false is harmless to the record: the second call finds
// the controls already off and adds nothing.
void SaleBillWindow::setChanging(bool allowed)
{
    if (allowed) {
        // The record holds QPointers, so a box deleted in the meantime reads as null and is passed
        // over.
        for (const QPointer<QWidget> &off : std::as_const(m_offWhileReading))
            if (off)
                off->setEnabled(true);
        m_offWhileReading.clear();
        return;
    }
    QList<QWidget *> changing{m_add, m_delete, m_save};
    // Only direct children are taken. Labels stay on, as nothing is typed in them, and so does New
    // Invoice, the way out of a bill opened for reading.
    for (QWidget *box : m_slipStrip->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (box != m_newInvoice && !qobject_cast<QLabel *>(box))
            changing << box;
    for (QWidget *control : changing) {
        // isEnabledTo with the parent asks about the control's own state, leaving aside a disabled
        // frame or window around it. A box that was already off is not recorded, so
        // setChanging(true) will not turn it on by mistake.
        if (!control->isEnabledTo(control->parentWidget()))
            continue;
        control->setEnabled(false);
        m_offWhileReading << control;
    }
}

// Each call builds a new service over the window's database and policy; it shares no bill with
// m_screen.
SaleBillStore SaleBillWindow::store() const
{
    return SaleBillStore(m_state.db(), m_policy);
}

void SaleBillWindow::createEditorFields()
{
    using namespace Controls;
    createLineBoxes(QDate::currentDate());
    // A line sells its batch's expiry: the box shows it, and a date typed
    // over it would sell an expired batch under another.
    m_expiry->setReadOnly(true);
    m_unsaved.setLineEditor(m_editor, m_description);
    m_add = button("CmdAdd", QStringLiteral("&Add"));
    m_cancel = button("cmdCancel", QStringLiteral("&Cancel"));
    m_delete = button("CmdDelete", QStringLiteral("Delete"));
    m_message = Controls::namedLabel("LblMsg");
    m_message->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    m_message->hide();
    knowLineBoxes();
    for (QWidget *part : std::initializer_list<QWidget *>{m_add, m_cancel, m_delete, m_message})
        know(part);
}

void SaleBillWindow::createBillGrid()
{
    m_grid = billGrid("MSGrid");
    ClassFlexGrid::AdjustFLEXColumns(m_grid, m_policy.gridCaptions(), m_policy.gridWidths());
    // Columns are aligned one at a time, first and last being the same, because the right-aligned
    // ones need not lie side by side in the policy's table.
    for (int column = 0; column < m_policy.gridColumns.size(); ++column)
        if (m_policy.gridColumns.at(column).rightAligned)
            ClassFlexGrid::setRightAlignFLEXColumns(m_grid, column, column);
    know(m_grid);
}

void SaleBillWindow::createBottomButtons()
{
    m_save = Controls::button("CmdPrint", QStringLiteral("&Save"));
    m_exit = Controls::button("CmdExit", QStringLiteral("E&xit"));
    // A click leaves the focus where it was, so a pick list still shows and
    // the click hides it, as Esc does.
    m_exit->setFocusPolicy(Qt::TabFocus);
    setCancelButton(this, m_exit);
    connect(m_exit, &QPushButton::clicked, this, &SaleBillWindow::exitClicked);
    know(m_save);
    know(m_exit);
}

// Both kinds of bill get the frame and its grid; only a kind that takes lines gets the two
// buttons. The frame starts hidden and showChanged shows it once the bill has a sale order.
void SaleBillWindow::createSaleOrderGrid(bool takesLines)
{
    m_saleOrderFrame = frame("FrameSO", QStringLiteral("Sale &Order "));
    m_saleOrderGrid = billGrid("GridSaleOrder");
    m_saleOrderGrid->setMaximumHeight(m_saleOrderGrid->fontMetrics().lineSpacing() * 7);
    ClassFlexGrid::AdjustFLEXColumns(m_saleOrderGrid, kOrderCaptions, kOrderWidths);
    // Columns count from 0, so 4 to 8 run from "Quantity" to "Toal Amount"; "Unit", column 9,
    // keeps its own alignment.
    ClassFlexGrid::setRightAlignFLEXColumns(m_saleOrderGrid, 4, 8);
    m_saleOrderFrame->hide();
    m_takesOrderLines = takesLines;
    if (!takesLines) {
        (new QVBoxLayout(m_saleOrderFrame))->addWidget(m_saleOrderGrid);
        return;
    }
    // The buttons that take a line of the order over, beside its lines.
    auto *moveUp = Controls::button("CmdUp", QStringLiteral("^"));
    auto *ok = Controls::button("Command3", QStringLiteral("&OK"));
    auto *grid = new QGridLayout(m_saleOrderFrame);
    grid->addWidget(m_saleOrderGrid, 0, 0, 3, 1);
    grid->addWidget(Controls::caption(QStringLiteral("&Move Selected :"), moveUp), 0, 1);
    grid->addWidget(moveUp, 1, 1);
    grid->addWidget(ok, 2, 1);
    grid->setColumnStretch(0, 1);
    connect(moveUp, &QPushButton::clicked, this, &SaleBillWindow::takeOrderLine);
    connect(ok, &QPushButton::clicked, m_saleOrderFrame, &QWidget::hide);
}

void SaleBillWindow::takeOrderLine()
{
    // wireLineEditor connects the grid's row pick for every kind of bill, so a kind that takes no
    // order lines has to be turned away here.
    if (!m_takesOrderLines)
        return;
    showResult(this, run([this] {
                   return m_screen.takeOrderLine(m_saleOrderGrid->currentRow(), &SaleBillWindow::ask);
               }));
}

// Needs the boxes found by layOutFrames and the grid from createSaleOrderGrid, since it connects
// or watches m_zero, m_discount, m_newInvoice and m_saleOrderGrid directly.
void SaleBillWindow::wireLineEditor(QWidget *panel)
{
    // The pick list of the item name lies over the editor while it shows.
    createItemList(
        m_state.db(),
        [this](const QString &typed) {
            // Built afresh for each search, so the check box and today's date are read at that
            // moment. A window left open past midnight searches with the new date.
            return TypeAheadList::Query{ItemSearch::sql(m_zero->isChecked()),
                                        ItemSearch::values(typed, QDate::currentDate())};
        },
        panel, ItemSearch::captions(), ItemSearch::Serial, m_policy.searchWidths,
        [this](const QVariantList &fields) {
            showResult(this, run([&] { return m_screen.itemPicked(fields); }));
        });
    know(m_itemList);
    // The editor and the item name keep the item list under the name; the
    // discount pair says which of its boxes drives the other.
    for (QWidget *watched :
         {static_cast<QWidget *>(m_editor), static_cast<QWidget *>(m_description),
          static_cast<QWidget *>(m_saleOrderGrid), static_cast<QWidget *>(m_discount),
          static_cast<QWidget *>(m_discountAmount)})
        watched->installEventFilter(this);

    reactAll(SaleOnScreen::reactions());
    // The same text lists again, with or without the batches out of stock.
    connect(m_zero, &QCheckBox::clicked, this, [this] { searchAgain(); });
    connect(m_newInvoice, &QPushButton::clicked, this, &SaleBillWindow::newInvoice);
    connect(m_save, &QPushButton::clicked, this, &SaleBillWindow::saveBill);
    wireLineFlows();
    pickRowsWith(m_saleOrderGrid, [this](int) { takeOrderLine(); });
    chainTabs(m_policy.layout.tabOrder);
}

QList<QLatin1String> SaleBillWindow::valuesTaken() const
{
    return {OpenValue::SaleSlip, OpenValue::ReadOnly};
}

void SaleBillWindow::openWith(const QVariantMap &values)
{
    // The slip is looked for first, so opening the window without one never raises the question
    // about an unsaved bill. A missing ReadOnly reads as false, which opens the bill for changing.
    if (!values.contains(OpenValue::SaleSlip) || !m_unsaved.continueOver())
        return;
    hideShownList();
    openSlip(values.value(OpenValue::SaleSlip).toLongLong(),
             values.value(OpenValue::ReadOnly).toBool());
}

void SaleBillWindow::reactAll(const QList<BoxReaction<SaleOnScreen>> &reactions)
{
    // The lambda copies the step out of the table's row, because it runs long after this loop and
    // its reference have ended.
    for (const BoxReaction<SaleOnScreen> &reaction : reactions)
        react(reaction.box, reaction.event,
              [this, step = reaction.step] { run([&] { (m_screen.*step)(); }); });
}

// The order matters. The bill goes first, and showBill also draws the grid and totals. The message
// is cleared before the line is shown, so a step that drops an old message and sets a new one ends
// with the new one on screen.
void SaleBillWindow::showChanged()
{
    using S = SaleOnScreen;
    const ScreenChanges changes = m_screen.take();
    if (changes.parts & S::Bill)
        showBill();
    if (changes.parts & S::Grid)
        ShowGrid();
    if (changes.parts & S::Totals)
        showTotals();
    if (changes.parts & S::TaxLists) {
        Controls::fillCombo(m_taxType, m_screen.taxTypes(),
                            m_screen.keepsBillTax() ? Controls::KeepText::Yes
                                                    : Controls::KeepText::No);
        Controls::fillCombo(m_lineTaxType, m_screen.taxTypes());
    }
    if (changes.parts & S::MessageCleared)
        m_message->clear();
    if (changes.parts & S::Line)
        showLine();
    if (changes.parts & S::Order) {
        const std::optional<SaleBillStore::SaleOrder> &order = m_screen.order();
        m_saleOrderFrame->setVisible(order.has_value());
        // Without an order the grid is given an empty list, so lines of the previous bill's order
        // do not wait in the hidden frame.
        ClassFlexGrid::setGridRows(m_saleOrderGrid, order ? SaleBillStore::orderCells(*order)
                                                          : QList<QStringList>());
    }
    if (changes.parts & S::Parties)
        Controls::fillCombo(box<QComboBox>(QStringLiteral("CmbCustomer")), m_screen.parties());
    // Last, the bill shown: a box turned off with the focus in it is left
    // as the bill it opened stands.
    if (changes.parts & S::Changing)
        setChanging(m_screen.changing());
    showChanges(changes);
}

void SaleBillWindow::readFields()
{
    SaleBill &bill = m_screen.bill;
    bill.issueSlip = Numbers::documentNumber(Numbers::leadingNumber(m_issueSlip->text()));
    m_headerBoxes.read(bill);
    // Only the typed boxes: the bill amount, the tax and the net payable are
    // the bill's own figures, never read back from what shows them.
    m_typedTotals.read(bill.totals);
    if (m_time)
        bill.billTime = m_time->time().toString(kTimeFormat);
    if (m_notes)
        bill.notes = m_notes->toPlainText();
}

void SaleBillWindow::showBill()
{
    const SaleBill &bill = m_screen.bill;
    // A bill whose time is empty or does not parse leaves the time box as it is.
    if (const QTime time = QTime::fromString(bill.billTime, kTimeFormat); m_time && time.isValid())
        m_time->setTime(time);
    if (m_notes) {
        // Filling the notes from the bill would otherwise send textChanged, just as if the user
        // had typed them.
        const QSignalBlocker blocker(m_notes);
        m_notes->setPlainText(bill.notes);
    }
    // Slip 0 stands for no slip and shows as an empty box.
    quietly(m_issueSlip, bill.issueSlip == 0 ? QString() : QString::number(bill.issueSlip));
    m_headerBoxes.show(bill);
    m_user->setText(bill.user);
    m_taxDescription->setText(bill.taxDescription);
    ShowGrid();
    showTotals();
}

void SaleBillWindow::showTotals()
{
    const BillTotals &t = m_screen.bill.totals;
    m_typedTotals.show(t);
    const QList<QPair<const char *, std::optional<double>>> workedOut{
        {"TxtBillAmount", t.billAmount},
        {"TxtTax", t.taxPercent},
        {"TxtTotalTax", t.taxAmount},
        {"TxtNetPayable", t.netPayable}};
    for (const auto &[name, figure] : workedOut)
        Controls::showFigure(box<QLineEdit>(QLatin1String(name)), figure);
}

void SaleBillWindow::ShowGrid()
{
    const std::vector<SaleLine> &lines = m_screen.bill.lines;
    QList<QStringList> rows = m_policy.gridRows(lines);
    // One empty row follows the bill's lines for the totals written below. linesShown counts the
    // bill's lines alone, so this row is not among them.
    rows << QStringList();
    ClassFlexGrid::setGridRows(m_grid, rows);
    ClassFlexGrid::writeTotalsRow(m_grid, m_policy.firstTotalColumn, m_policy.gridTotals(lines));
}

void SaleBillWindow::readLine()
{
    m_screen.searchTyping = m_searchTyping;
    m_screen.unitTyping = m_unit->hasFocus();
    SaleLineEditor &line = m_screen.line;
    readLineBoxes(line);
    // A quantity typed as the unit itself is one whole pack.
    line.counted = LinePricing::typedAs(m_quantity->text(), m_unit->currentText());
    if (m_mrp)
        line.mrp = Numbers::leadingNumber(m_mrp->text());
}

void SaleBillWindow::showLine()
{
    const SaleLineEditor &line = m_screen.line;
    showLineBoxes(line);
    // A zero MRP shows as empty only while no batch is chosen. With a batch number set, 0 is that
    // line's own figure and is shown.
    if (m_mrp)
        quietly(m_mrp, line.mrp == 0 && line.batchNo.isEmpty() ? QString()
                                                               : Numbers::numberText(line.mrp));
    // An empty message changes nothing here; clearing an old one is left to the MessageCleared
    // part in showChanged.
    if (!line.message.isEmpty()) {
        m_message->setText(line.message);
        m_message->show();
    }
    // A picked line changes only its quantities and price: its item and
    // batch are the key it is stored under.
    const bool fixed = line.picked.has_value() || line.itemFixed;
    m_description->setReadOnly(fixed);
    m_batchNo->setReadOnly(fixed);
    m_add->setText(line.picked ? QStringLiteral("U&pdate") : QStringLiteral("&Add"));
}

void SaleBillWindow::openSlip(qint64 slip, bool readOnly)
{
    run([&] { m_screen.openSlip(slip, readOnly); });
}

void SaleBillWindow::newInvoice()
{
    hideShownList();
    const ActionResult result = run([this] { return m_screen.newInvoice(m_state.StatusBarUser); });
    // Success needs no message, as the new bill on screen tells it; only a refusal is shown.
    if (!result.done)
        showResult(this, result);
}

bool SaleBillWindow::ask(const QString &question)
{
    return Messages::askYesNo(question);
}

void SaleBillWindow::saveBill()
{
    hideShownList();
    const ActionResult result = run([this] { return m_screen.save(); });
    // A bill that was not saved is never offered for printing.
    if (!result.done) {
        showResult(this, result);
        return;
    }
    // The bill stays on screen whatever the answer, so it can be changed
    // and saved again.
    if (Messages::askYesNoPlain(QStringLiteral("Want to Print?"))) {
        printBill();
        return;
    }
    m_newInvoice->setFocus();
}

// The screen state is settled and drawn before the result is shown, so any message appears over a
// grid and editor that already match the bill.
void SaleBillWindow::afterLineChange(const ActionResult &result)
{
    m_screen.afterLineChange(result);
    showChanged();
    // Stored with its pair, but the payment and the rest wait for "&Save".
    if (result.done)
        m_unsaved.markLinesChanged();
    showResult(this, result);
}
