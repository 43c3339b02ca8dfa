#include "wholesale/FrmSalesH.h"

#include "core/AppState.h"
#include "core/Numbers.h"
#include "print/CompanyHeader.h"
#include "widgets/MasterLookup.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowHelpers.h"
#include "wholesale/WholesaleInvoice.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

FrmSalesH::FrmSalesH(AppState &state, QWidget *parent)
    : SaleBillWindow(state, BillPolicy::wholesale(), parent)
{
    // The window's own bill type: a new bill is always one.
    m_screen.bill.billType = m_policy.newBillType;
    buildWindow();
    m_newInvoice->setFocus();
    m_unsaved.markSaved();
}

void FrmSalesH::buildWindow()
{
    createEditorFields();
    createBillGrid();
    createBottomButtons();
    const Frames frames = layOutFrames();
    m_customer = box<QComboBox>(QStringLiteral("CmbCustomer"));
    m_taxType->setEditText(m_policy.newBillType);

    // The bill grid: fifteen columns and the totals row; the sale-order
    // frame under it.
    createSaleOrderGrid(false);

    auto *footer = new QVBoxLayout;
    footer->addWidget(m_save);
    footer->addWidget(m_exit);
    footer->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_message, 2);
    bottom->addWidget(frames.totals, 3);
    bottom->addLayout(footer);

    addToPanel(m_slipStrip, 0);
    addToPanel(frames.party, 0);
    addToPanel(m_editor, 0);
    addToPanel(m_grid, 1);
    addToPanel(m_saleOrderFrame, 0);
    addToPanel(bottom);

    wireLineEditor(panel());

    // F5 opens the master a field's values come from.
    markLookup(m_customer, QStringLiteral("FrmLedgerEntry"));
    markLookup(m_unit, QStringLiteral("FrmUnitMaster"));
    markLookup(m_taxType, QStringLiteral("FrmTaxes"));

    reactAll(SaleOnScreen::wholesaleReactions());
}

void FrmSalesH::printBill()
{
    PrintInvoice();
}

void FrmSalesH::PrintInvoice()
{
    // Printed once at once, then shown; the preview offers no second print
    // of its own accord.
    const Loaded<Print::Report> invoice =
        WholesaleInvoice(m_state.db()).report(m_screen.bill, Print::CompanyProfile::of(m_state));
    if (readOrShow(invoice))
        ReportPreview::printAndOpen(*invoice, this);
}

void FrmSalesH::openBySlip(qint64 slip, bool readOnly)
{
    hideShownList();
    openSlip(slip, readOnly);
}

void FrmSalesH::shoOldBill()
{
    openBySlip(Numbers::documentNumber(Numbers::leadingNumber(m_billNo->text())));
}

void FrmSalesH::setSaleOrder(const QString &number)
{
    run([&] { m_screen.takeSaleOrder(number); });
}
