/*
 * Builds the invoice of a sale bill and hands it to the preview to print and open, stopping with
 * nullptr when it could not be loaded.
 */
#include "sales/InvoicePrinting.h"

#include "core/AppState.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowHelpers.h"
#include "sales/PrintInvoice.h"

ReportPreview *printSaleInvoice(AppState &state, const SaleBill &bill, QWidget *parent)
{
    const Loaded<Print::Report> invoice =
        PrintInvoice(state.db()).report(bill, Print::CompanyProfile::of(state));
    if (!readOrShow(invoice))
        return nullptr;
    return ReportPreview::printAndOpen(*invoice, parent);
}
