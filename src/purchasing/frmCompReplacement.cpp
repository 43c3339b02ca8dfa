#include "purchasing/frmCompReplacement.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/PagedList.h"
#include "core/widgets/TypeAheadList.h"
#include "core/widgets/WindowHelpers.h"
#include "trade/ReturnPolicy.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

FieldBindings<PurchaseReturnEntry> bindings()
{
    using E = PurchaseReturnEntry;
    return {{"CmbslipNo", &E::slip}, {"CmbCustomer", &E::supplier}, {"DTPDate", &E::date},
            {"TxtDescription", &E::description}, {"CmbItemCode", &E::itemCode},
            {"CmbUnit", &E::unit}, {"txtBatchNo", &E::batchNo}, {"DTPExp", &E::expiry},
            {"txtInv", &E::invoice}, {"txtInvDate", &E::invoiceDate},
            {"TxtQuantity", &E::quantity}, {"TxtMRP", &E::mrp}, {"TxtRate", &E::rate},
            {"txtSTotal", &E::amount}, {"txtDisVal", &E::discountPercent},
            {"txtTotDisc", &E::discountAmount}, {"CmbmTaxType", &E::taxType},
            {"txtMTaxAmount", &E::taxAmount}, {"TxtTotalCost", &E::total},
            {"cmbRemarks", &E::remarks}};
}

} // namespace

frmCompReplacement::frmCompReplacement(AppState &state, QWidget *parent)
    : TradeEntryWindow(state, ReturnPolicy::purchase().look, parent), BoundEntry(bindings())
{
    for (const TradeFrame &frame : m_policy.frames)
        addFrame(frame);
    m_slipLines = addList(m_policy.lines, PurchaseReturns::totalledColumns(), 2115);
    addHeading(m_policy.returnsHeading);
    m_supplierLines = addList(m_policy.returns, PurchaseReturns::totalledColumns(), 3645);
    buildPickList(m_policy.pickList);
    chainTabs(m_policy.tabOrder);
    bindBoxes(this);
    Controls::fillComboOrShow(box<QComboBox>("CmbCustomer"), returns().suppliers(),
                              Controls::KeepText::Yes);
    LoadSlipNo();
    // The load keeps the program's open connection: the one the lists and
    // the returns use.
    readOrShow(OpenDatabase(state));
    ShowDisplay(0);
    refreshRemarks();
    box<QDateEdit>("DTPDate")->setDate(QDate::currentDate());
    readEntry();
}

PurchaseReturns frmCompReplacement::returns() const
{
    return PurchaseReturns(state().db());
}

void frmCompReplacement::buildPickList(TradeList batches)
{
    // The supplier's batches under the typed description, over the line.
    batches.keyColumn = PurchaseReturns::Key;
    auto *supplier = box<QComboBox>("CmbCustomer");
    m_batches = addPickList(
        batches, QStringLiteral("TxtDescription"),
        [this, supplier](const QString &typed) {
            const PurchaseReturns::Query query = returns().searchFor(supplier->currentText(), typed);
            return TypeAheadList::Query{query.sql, query.values};
        },
        this,
        [this](const QVariant &, const QVariantList &fields) { pickBatch(fields); });

    box("TxtDescription")->installEventFilter(this);
    box("CmbslipNo")->installEventFilter(this);
    closeOn(QStringLiteral("CmdExit"));
    onClick(QStringLiteral("CmdNew"), [this] { newSlip(); });
    onClick(QStringLiteral("CmdOK"), [this] { makeReturn(); });
    onChange({QStringLiteral("CmbslipNo")}, [this] { slipChosen(); });
    connect(box<QComboBox>("CmbslipNo"), &QComboBox::activated, this, [this] { slipChosen(); });
    onChange({QStringLiteral("CmbCustomer")}, [this] { ShowDisplay(0); });
    onChange({"TxtQuantity", "TxtRate", "txtDisVal", "txtMTaxAmount", "CmbmTaxType"},
             [this] { Calculation(); }, true);
}

bool frmCompReplacement::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *description = box("TxtDescription");
    auto *slip = box<QComboBox>("CmbslipNo");
    if (watched == description && event->type() == QEvent::FocusIn) {
        // The list floats over the line editor, as wide as its frame.
        const QWidget *frame = description->parentWidget();
        m_batches->setGeometry(frame->x(), ClassFlexGrid::twipsToPixels(this, 1380, Qt::Vertical),
                               frame->width(),
                               ClassFlexGrid::twipsToPixels(this, 3900, Qt::Vertical));
        m_batches->raise();
    } else if (watched == slip && event->type() == QEvent::FocusOut) {
        // A listed slip shows its supplier and lines again; the date stays.
        if (slip->findText(slip->currentText()) >= 0)
            slipChosen(false);
    }
    return QWidget::eventFilter(watched, event);
}

void frmCompReplacement::refreshSlipList()
{
    Controls::fillComboOrShow(box<QComboBox>("CmbslipNo"), returns().slips(),
                              Controls::KeepText::Yes);
}

void frmCompReplacement::LoadSlipNo()
{
    refreshSlipList();
    const Loaded<qint64> next = returns().nextSlip();
    if (!readOrShow(next))
        return;
    const QString text = QString::number(*next);
    auto *slip = box<QComboBox>("CmbslipNo");
    if (slip->currentText() == text)
        slipChosen();
    else
        slip->setEditText(text); // chooses the slip through its change
}

void frmCompReplacement::slipChosen(bool withDate)
{
    const QString text = box<QComboBox>("CmbslipNo")->currentText();
    const Loaded<std::optional<PurchaseReturns::SlipHeader>> header = returns().slipHeader(text);
    if (!readOrShow(header))
        return;
    const QString supplier = header->has_value() ? (*header)->supplier : QString();
    if (box<QComboBox>("CmbCustomer")->currentText() != supplier)
        box<QComboBox>("CmbCustomer")->setEditText(supplier);
    if (withDate && header->has_value() && (*header)->date.isValid())
        box<QDateEdit>("DTPDate")->setDate((*header)->date);
    ShowDisplay(PurchaseReturns::slipNumber(text));
}

void frmCompReplacement::ShowDisplay(qint64 slip)
{
    const PurchaseReturns::Query lines = PurchaseReturns::slipLines(slip);
    showList(m_slipLines, m_policy.lines, lines.sql, lines.values);
    const PurchaseReturns::Query all =
        PurchaseReturns::supplierLines(box<QComboBox>("CmbCustomer")->currentText());
    showList(m_supplierLines, m_policy.returns, all.sql, all.values);
}

void frmCompReplacement::refreshRemarks()
{
    // Remarks change only with a return: the list is read at the load and
    // after each return, not at every change of the supplier.
    Controls::fillComboOrShow(box<QComboBox>("cmbRemarks"), returns().remarks(),
                              Controls::KeepText::Yes);
}

void frmCompReplacement::newSlip()
{
    LoadSlipNo();
    box<QComboBox>("CmbCustomer")->setEditText(QString());
    readOrShow(OpenDatabase(state()));
    ShowDisplay(0);
    box<QDateEdit>("DTPDate")->setDate(QDate::currentDate());
    box("CmbCustomer")->setFocus();
}

void frmCompReplacement::pickBatch(const QVariantList &fields)
{
    readEntry();
    m_entry.take(PurchaseReturns::pickOf(fields));
    showEntry();
    m_batches->hide();
    box("TxtQuantity")->setFocus();
    box<QLineEdit>("TxtQuantity")->selectAll();
    Calculation();
}

void frmCompReplacement::Calculation()
{
    readEntry();
    readOrShow(returns().calculate(m_entry));
    showEntry();
}

void frmCompReplacement::Clear()
{
    readEntry();
    m_entry.clear();
    showEntry();
}

void frmCompReplacement::makeReturn()
{
    readEntry();
    const bool picked = m_entry.pick.has_value();
    const ActionResult result = returns().makeReturn(
        m_entry, [](const QString &question) { return Messages::askYesNo(question); });
    // A return written, a No and a repeated line empty the line; the slip
    // stays for the next line.
    if (picked && !m_entry.pick.has_value()) {
        showEntry();
        refreshSlipList();
        refreshRemarks();
        ShowDisplay(PurchaseReturns::slipNumber(m_entry.slip));
    }
    showResult(this, result);
}
