/*
 * Runs the purchase bill window as a thin layer over m_screen, which holds the bill and its rules.
 * Three tables tie box names to fields of the header, the line and the totals; values are read
 * from the boxes into m_screen, a step runs there, and showChanged draws only the parts that step
 * marked as changed. A purchase order shown in its own frame feeds its lines through the same
 * path.
 */
#include "purchasing/FrmPurchase.h"

#include "core/AppState.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/MasterLookup.h"
#include "purchasing/PurchaseBillPolicy.h"

#include <QCheckBox>

using H = PurchaseHeader;
using L = PurchaseLine;
using T = PurchaseTotals;
using S = PurchaseOnScreen;

// The tables hold only names and member pointers here; the boxes do not exist until buildWindow
// creates them and attaches them by name. The day given to m_screen is taken once, when the window
// is made.
FrmPurchase::FrmPurchase(AppState &state, QWidget *parent)
    : BillWindow(state, PurchaseBillPolicy::purchase().look,
                 QStringLiteral("Want to Exit from Purchase?"), 340, parent),
      m_state(state), m_screen(state.db(), QDate::currentDate()),
      m_headerBoxes{{"TxtPID", &H::pid}, {"CmbSupplier", &H::supplier},
                    {"txtInvNo", &H::invoiceNo}, {"DTPDate", &H::date}},
      m_lineBoxes{{"TxtDescription", &L::description}, {"CmbUnit", &L::unit},
                  {"txtBatchNo", &L::batchNo}, {"DTPExp", &L::expiry},
                  {"TxtQuantity", &L::quantity}, {"txtFreeQty", &L::freeQty}, {"TxtMRP", &L::mrp},
                  {"TxtRate", &L::rate}, {"txtDisVal", &L::discountPercent},
                  {"txtTotDisc", &L::discountAmount, &L::discountShown},
                  {"CmbmTaxType", &L::taxType},
                  {"txtMTaxAmount", &L::taxAmount, &L::taxedShown},
                  {"TxtTotalCost", &L::total, &L::taxedShown}},
      // Only the typed boxes: the quantity, the grand total, the tax and the
      // net payable are worked out, never read back from what shows them.
      m_totalsBoxes{{"TxtDiscount", &T::discountPercent}, {"TxtTotalDiscount", &T::discountAmount},
                    {"TxtOctroi", &T::carrying}, {"TxtPnFCharges", &T::transport}}
{
    buildWindow();
    showData();
    ShowGrid();
    box("CmdNewP")->setFocus();
    // Marked as saved last, so that filling the window at opening does not count as unsaved work.
    m_unsaved.markSaved();
}

void FrmPurchase::buildWindow()
{
    const PurchaseBillPolicy &policy = PurchaseBillPolicy::purchase();
    createLineBoxes(m_screen.today(), 7);
    // The purchase-order frame takes the totals' place while an order shows.
    m_orderFrame = new PurchaseOrderFrame(m_state.db());
    layOut(policy, m_orderFrame);
    m_orderFrame->joinBill(box("FramP"), box("FrameTax"));
    // Finds boxes by name, so it can be used only after createLineBoxes and layOut have made them.
    // A renamed box must be renamed in the tables as well.
    const auto byName = [this](const QString &name) { return box(name); };
    m_headerBoxes.attach(byName);
    m_lineBoxes.attach(byName);
    m_totalsBoxes.attach(byName);
    followDiscountPair(m_screen.percentActive, m_screen.amountActive);
    createItemList(
        m_state.db(),
        [this](const QString &typed) {
            // The check box is read at each search, so ticking it takes effect on the next query
            // without rebuilding the list.
            const PurchaseBillService::Query query = PurchaseBillService::search(
                typed, box<QCheckBox>("chkAll")->isChecked(), m_screen.today());
            return TypeAheadList::Query{query.sql, query.values};
        },
        panel(), PurchaseBillService::searchCaptions(), PurchaseBillService::Serial,
        PurchaseBillService::searchWidths(),
        [this](const QVariantList &fields) { run([&] { m_screen.pickItem(fields); }); });
    // The list lies over the grid while it shows.
    m_itemList->hide();
    know(m_itemList);
    markLookup(box("CmbSupplier"), QStringLiteral("FrmLedgerEntry"));
    onClick(QStringLiteral("CmdNewP"), [this] { newPurchase(); });
    onClick(QStringLiteral("cmdSave"), [this] { saveClicked(true); });
    onClick(QStringLiteral("CmdPrint"), [this] { saveClicked(false); });
    // Each entry names a box, an event and the member function of m_screen to run. The step is
    // copied into the callback, as the loop's reference does not last beyond its turn.
    for (const BoxReaction<PurchaseOnScreen> &reaction : PurchaseOnScreen::reactions())
        react(reaction.box, reaction.event,
              [this, step = reaction.step] { run([&] { (m_screen.*step)(); }); });
    for (const char *headerBox : {"CmbSupplier", "DTPDate"})
        react(QLatin1String(headerBox), BoxEvent::Left,
              [this] { showResult(this, run([this] { return m_screen.headerLeft(); })); });
    // The same text lists again in the other mode.
    connect(box<QCheckBox>("chkAll"), &QCheckBox::clicked, this, [this] { searchAgain(); });
    // The frame gets three steps: start an empty line, fill it from the ordered line, and add it
    // as if the user had pressed Add. The second returns its result, so the frame can tell whether
    // the line was taken.
    m_orderFrame->movesInto(
        {[this] { run([this] { m_screen.startOrderLine(); }); },
         [this](const PurchaseOrderLine &ordered) {
             return run([&] { return m_screen.takeOrderLine(ordered); });
         },
         [this] { addClicked(); }});
}

// Covers the header and the four typed totals only. Worked-out totals are not in the table, so the
// rounded text on screen never replaces the computed value.
void FrmPurchase::readFields()
{
    m_headerBoxes.read(m_screen.header);
    m_totalsBoxes.read(m_screen.totals);
}

// The parts are bit flags and are tested one by one, since a single step can change several, such
// as the grid and the totals.
void FrmPurchase::showChanged()
{
    // Taken once and kept, because every test below and showChanges at the end must work on the
    // same set of changes.
    const ScreenChanges changes = m_screen.take();
    if (changes.parts & S::Header) {
        m_headerBoxes.show(m_screen.header);
        m_orderFrame->setOrderNumber(m_screen.header.orderNo);
    }
    if (changes.parts & S::Line)
        showLine();
    if (changes.parts & S::Order)
        m_orderFrame->showOrder(m_screen.order());
    if (changes.parts & S::Grid) {
        // The columns are set up before the rows are written into them.
        ClassFlexGrid::AdjustFLEXColumns(m_grid, PurchaseBillService::gridCaptions(),
                                         PurchaseBillService::gridWidths());
        showListed(m_grid, m_screen.listed().cells, m_screen.listed().totals);
    }
    // A purchase reopened shows its typed totals, or none when never saved.
    if ((changes.parts & S::Totals) && m_screen.typedTotalsShown())
        m_totalsBoxes.show(m_screen.totals);
    else if (changes.parts & S::Totals)
        m_totalsBoxes.clear();
    showChanges(changes);
}

// When the lists could not be read, the boxes keep their old entries, and showChanged still runs
// to display whatever m_screen has marked.
void FrmPurchase::showData()
{
    if (const std::optional<PurchaseBillService::Lists> lists = m_screen.showData()) {
        Controls::fillCombo(box<QComboBox>("CmbSupplier"), lists->suppliers);
        Controls::fillCombo(m_unit, lists->units);
        // A refill empties the tax lists first; the bill's tax type is kept apart.
        Controls::fillCombo(m_lineTaxType, lists->taxes);
        // The order numbers, newest order first; the purchase's own number stays.
        m_orderFrame->fillNumbers();
    }
    showChanged();
}

// m_screen is told first so that it can mark what changed before the boxes are redrawn. Only a
// line change that went through counts as unsaved work; the result is shown in either case.
void FrmPurchase::afterLineChange(const ActionResult &result)
{
    m_screen.afterLineChange(result);
    showChanged();
    if (result.done)
        m_unsaved.markLinesChanged();
    showResult(this, result);
}

// Save and Print share this path and differ only in `tell`, which also goes to m_screen.save.
void FrmPurchase::saveClicked(bool tell)
{
    // Print saves without the message; a refusal or a failure is still shown.
    const ActionResult result = run([&] { return m_screen.save(m_state.CurrentUser, tell); });
    if (tell || !result.done)
        showResult(this, result);
}

void FrmPurchase::openWith(const QVariantMap &values)
{
    // The question about unsaved work is asked only when the values would open a purchase. If the
    // user declines, the window keeps the bill it has and the values are dropped.
    if (PurchaseOnScreen::opensPurchase(values) && !m_unsaved.continueOver())
        return;
    run([&] { m_screen.openWith(values); });
}
