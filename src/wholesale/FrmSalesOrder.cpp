#include "wholesale/FrmSalesOrder.h"

#include "print/CompanyHeader.h"
#include "widgets/PagedCombo.h"
#include "widgets/ReportPreview.h"
#include "wholesale/SaleOrderReport.h"

#include <QDateEdit>

using Controls::quietly;

namespace {

// The boxes of the window and the fields of the entry they are kept in.
FieldBindings<SaleOrderEntry> bindings()
{
    using E = SaleOrderEntry;
    return {{"CmbPurchaseOrder", &E::orderNo}, {"DTPDate", &E::date}, {"CmbSupplier", &E::customer},
            {"cmbSubGoudown", &E::subLocation}, {"CmbCategory", &E::category},
            {"CmbItemCode", &E::itemCode}, {"LblDetail", &E::description}, {"CmbUnit", &E::unit},
            {"TxtRate", &E::rate}, {"TxtQty", &E::quantity}, {"TxtDiscount", &E::discount},
            {"TxtTotalDiscount", &E::totalDiscount}, {"TxtTotal", &E::total}};
}

} // namespace

FrmSalesOrder::FrmSalesOrder(AppState &state, QWidget *parent, OrderPolicy policy)
    : OrderWindow(state, bindings(), parent, std::move(policy))
{
    // Years of orders: the list reads a page at a time, a number past it
    // is typed.
    PagedCombo::attach(box<QComboBox>("CmbPurchaseOrder"), state.db());
    onClick(QStringLiteral("CmdNewPurchaseOrder"), [this] { newOrder(); });
    onChange({QStringLiteral("CmbPurchaseOrder")}, [this] { loadOrder(); });
    onChange({QStringLiteral("CmbUnit")}, [this] { UnitChange(); });
    onClick(QStringLiteral("CmdPrintR"), [this] { printOrder(); });
    opening();
    box("CmbPurchaseOrder")->setFocus();
}

void FrmSalesOrder::opening()
{
    box<QDateEdit>("DTPDate")->setDate(QDate::currentDate());
    PagedCombo::relist(box<QComboBox>("CmbPurchaseOrder"), store().orderNumbersQuery());
    box<QLabel>("LblGrandTotal")->clear();
}

void FrmSalesOrder::entered(QWidget *field)
{
    // Each list is read afresh as it is entered, so what a master window
    // added meanwhile is offered; the box starts empty.
    if (field == box("CmbSupplier"))
        Controls::fillComboOrShow(box<QComboBox>("CmbSupplier"), store().customers());
    else if (field == box("cmbSubGoudown"))
        Controls::fillComboOrShow(box<QComboBox>("cmbSubGoudown"), store().subLocations());
    else if (field == box("CmbCategory"))
        Controls::fillComboOrShow(box<QComboBox>("CmbCategory"), store().categories());
}

void FrmSalesOrder::newOrder()
{
    opening();
    const Loaded<SaleOrderStore::NewNumber> number = store().newOrderNumber();
    if (!readOrShow(number))
        return;
    auto *orderList = box<QComboBox>("CmbPurchaseOrder");
    // Only the number given last can be worked on while the window is open.
    if (number->automatic)
        orderList->setEnabled(false);
    quietly(orderList, number->number);
    loadOrder();
    Controls::fillComboOrShow(box<QComboBox>("CmbSupplier"), store().customers());
    Controls::fillComboOrShow(box<QComboBox>("CmbUnit"), store().units());
    readEntry();
    box("DTPDate")->setFocus();
}

void FrmSalesOrder::loadOrder()
{
    readEntry();
    const Loaded<std::optional<SaleOrderHeader>> header = store().header(m_entry.orderNo);
    if (!readOrShow(header))
        return;
    if (!header->has_value()) {
        // A number not stored: the grid keeps its rows, emptied; the totals
        // stay.
        for (int r = 0; r < m_grid->rowCount(); ++r)
            for (int c = 0; c < m_grid->columnCount(); ++c)
                ClassFlexGrid::setCellText(m_grid, r, c, QString());
        m_shown = {};
        return;
    }
    m_entry.customer = (*header)->customer;
    m_entry.date = (*header)->date;
    m_entry.subLocation = (*header)->subLocation;
    showEntry();
    ShowGrid();
}

void FrmSalesOrder::UnitChange()
{
    readEntry();
    if (readOrShow(store().unitChanged(m_entry)))
        showEntry();
}

void FrmSalesOrder::printOrder()
{
    readEntry();
    SaleOrderReport reports(state().db());
    const Loaded<std::optional<SaleOrderReport::Order>> order = reports.read(m_entry.orderNo);
    if (!readOrShow(order))
        return;
    if (!order->has_value()) {
        Messages::info(QStringLiteral("Sale Order Not Found..."));
        return;
    }
    const Answer answer =
        Messages::askYesNoCancel(QStringLiteral("Press Yes for full report. No for Packing List?"));
    if (answer == Answer::Cancel)
        return;
    const Print::CompanyProfile company = Print::CompanyProfile::of(state());
    const Print::Report report = answer == Answer::Yes
                                     ? SaleOrderReport::full(**order, company)
                                     : SaleOrderReport::packingList(**order, company);
    ReportPreview::reuse(m_preview, report, this);
}
