#pragma once

struct AppState;
struct SaleBill;
class QWidget;
class ReportPreview;

// "Want to Print?" answered Yes: the invoice of the bill just saved goes to
// the printer once (a PDF in the reports folder where there is no printer)
// and is then shown in its preview, with the company as loaded when the
// database was opened. Terms that cannot be read are shown as the failure
// they are and nothing is printed (nullptr).
ReportPreview *printSaleInvoice(AppState &state, const SaleBill &bill, QWidget *parent);
