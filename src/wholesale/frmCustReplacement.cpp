/*
 * Ties one entry, the loaded bill and its picked line, to the boxes of a window with two grids. A
 * pick in the patient list loads a bill, a picked row of the bill's grid fills the boxes, a
 * changed quantity or discount reprices them, and the OK button hands the entry to the store. A
 * store is made anew for each call, so what lasts between calls is the entry and the lines and
 * returns last read for the grids.
 */
#include "wholesale/frmCustReplacement.h"

#include "core/Dates.h"
#include "core/Startup.h"
#include "widgets/ReportPreview.h"
#include "wholesale/SaleReturnSlip.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

// CmbCategory shows the batch number; the category has no box. The bill, the tax rate and the way
// the quantity is counted have none either and live only in the entry.
FieldBindings<SaleReturnEntry> returnBindings()
{
    using E = SaleReturnEntry;
    return {{"CmbItemCode", &E::itemCode}, {"LblDescription", &E::description},
            {"CmbUnit", &E::unit}, {"CmbCategory", &E::batchNo}, {"TxtRate", &E::rate},
            {"TxtQuantity", &E::quantity}, {"txtDisVal", &E::discountPercent},
            {"txtTotDisc", &E::discountAmount}, {"TxtTotalCost", &E::amount},
            {"DTPDate", &E::date}};
}

} // namespace

// The bases take the look and the carried fields from the parameter before m_policy moves it away,
// since base classes are initialised first. The body must use m_policy.
frmCustReplacement::frmCustReplacement(AppState &state, QWidget *parent, ReturnPolicy policy)
    : TradeEntryWindow(state, policy.look, parent), BoundEntry(returnBindings(), policy.carried),
      m_policy(std::move(policy))
{
    addFrame(m_policy.frames[0]);
    m_grid = addGrid(m_policy.lines, 3);
    addFrame(m_policy.frames[1]);
    addHeading(m_policy.returnsHeading);
    m_display = addGrid(m_policy.listed(m_policy.returns), 2);
    addRow(m_policy.footer, m_policy.footerStretch);
    // Has to follow both addGrid calls: the list is laid over m_grid, and the row handler is set
    // on it.
    buildPatientList(m_policy.pickList);
    // The amount box is not watched, so an amount the user overwrites stands until the quantity or
    // discount changes again.
    onChange({"TxtQuantity", "txtDisVal"}, [this] {
        rework([this](SaleReturnEntry &entry) {
            // A quantity typed as the unit itself is one whole pack.
            entry.counted = LinePricing::typedAs(box<QLineEdit>("TxtQuantity")->text(), entry.unit);
            SaleReturnStore::calculate(entry);
        });
    });
    onClick(QStringLiteral("CmdOK"), [this] { makeReturn(); });
    onClick(QStringLiteral("cmdPrint"), [this] { printSlip(); });
    chainTabs(m_policy.tabOrder);
    bindBoxes(this);
    // The load keeps the program's open connection: the one the returns
    // write through.
    readOrShow(OpenDatabase(state));
    m_entry.date = QDate::currentDate();
    Clear();
    ShowGrid();
    ShowDisplay();
    box("txtPatient")->setFocus();
}

void frmCustReplacement::buildPatientList(TradeList search)
{
    // The bills under the typed patient or number, floating over the grid.
    search.keyColumn = SaleReturnStore::kSearchKeyColumn;
    m_patientList = addPickList(
        search, QStringLiteral("txtPatient"),
        [](const QString &typed) {
            const SaleReturnStore::Query query = SaleReturnStore::search(typed);
            return TypeAheadList::Query{query.sql, query.values};
        },
        panel(),
        [this](const QVariant &key, const QVariantList &) { loadBill(key.toLongLong()); });

    // The list lies under the name, as wide as the bill's grid, over it.
    floatOver(m_patientList, {m_grid, panel()}, [this] {
        QWidget *patient = box("txtPatient");
        const int top = patient->mapTo(panel(), QPoint(0, patient->height())).y() + 2;
        // Ends at the grid's bottom but at least 120 below the top, unless the panel ends sooner:
        // top 100, grid bottom 180 and panel height 200 give min(max(180, 220), 200) = 200, a list
        // 100 high.
        const int bottom = qMin(qMax(m_grid->geometry().bottom(), top + 120), panel()->height());
        return QRect(m_grid->x(), top, m_grid->width(), bottom - top);
    });
    pickRowsWith(m_grid, [this](int row) { pickLine(row); });
    closeOn(QStringLiteral("CmdExit"));
}

void frmCustReplacement::loadBill(qint64 slip)
{
    const Loaded<std::optional<SaleReturnBill>> bill = store().bill(slip);
    if (!readOrShow(bill))
        return;
    // A line picked from the bill shown before is no line of this one.
    m_entry.clearLine();
    // A slip that no bill has gives an empty bill with slip 0, which pickLine and printSlip take
    // as no bill loaded.
    m_entry.bill = bill->value_or(SaleReturnBill{});
    Controls::quietly(box<QLineEdit>("txtPatient"), m_entry.bill.patient);
    box<QComboBox>("CmbCustomer")->setEditText(m_entry.bill.doctor);
    box<QComboBox>("CmbslipNo")->setEditText(m_entry.bill.billNo);
    box<QLabel>("LblDAte")->setText(Dates::display(m_entry.bill.date));
    box<QPlainTextEdit>("lblMsg")->setPlainText(m_entry.bill.details);
    showEntry();
    ShowGrid();
    ShowDisplay();
    m_patientList->hide();
    m_grid->setFocus();
}

void frmCustReplacement::ShowGrid()
{
    showListed(m_grid, store().listSold(m_entry.bill.slip), m_lines);
}

void frmCustReplacement::ShowDisplay()
{
    showListed(m_display, store().listReturns(m_entry.bill.slip), m_returns);
}

void frmCustReplacement::Clear()
{
    m_entry.clearLine();
    showEntry();
}

// A grid row is used directly as the index into m_lines: with three lines, rows 0 to 2 are picked
// and row 3, the totals, is turned away.
void frmCustReplacement::pickLine(int row)
{
    // The totals row is no line of the bill.
    if (m_entry.bill.slip == 0 || row < 0 || row >= int(m_lines.size()))
        return;
    rework([&](SaleReturnEntry &entry) { entry.pick(m_lines[std::size_t(row)]); });
    enterBox(QStringLiteral("TxtQuantity"));
}

void frmCustReplacement::makeReturn()
{
    readEntry();
    const ActionResult result = store().makeReturn(m_entry, ask);
    showEntry();
    // The store also empties the boxes after a repeated return, so an empty description calls for
    // a fresh list too. A refusal that keeps the picked line leaves the list as it is.
    if (result.done || m_entry.description.isEmpty())
        ShowDisplay();
    showResult(this, result);
}

void frmCustReplacement::printSlip()
{
    // Nothing to print before a bill is loaded.
    if (m_entry.bill.slip == 0)
        return;
    // Prints the returns as ShowDisplay last read them, without a new read.
    const Print::Report report = SaleReturnSlip::report(
        m_entry.bill, m_returns, Print::CompanyProfile::of(state()));
    ReportPreview::reuse(m_preview, report, this);
}
