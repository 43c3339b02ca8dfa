/*
 * Describes a report of GST by tax name over a period and leaves the running, display and
 * totalling to ReportForm. A run hands the two dates to GstReport, whose rows fill a three-column
 * grid with a captioned total. The window keeps no figures itself.
 */
#include "statements/frmVatReport.h"

#include "core/AppState.h"
#include "statements/GstReport.h"

namespace {

ReportForm::Description description(AppState &state)
{
    auto report = ReportForm::Description::named(
        QStringLiteral("frmVatReport"), QStringLiteral("Sale Account Report"), QSize(9555, 4935));
    report.criteria = {
        ReportForm::Criterion::from(QStringLiteral("DTPFrom"), QStringLiteral("From:-")),
        ReportForm::Criterion::to(QStringLiteral("DTPTo"), QStringLiteral("To:-"))};
    report.buttons = {
        {ReportForm::Action::Run, QStringLiteral("cmdOK"), QStringLiteral("&OK"), {}, false, true},
        {ReportForm::Action::Exit, QStringLiteral("cmdExit"), QStringLiteral("E&xit"), {}, false,
         true}};
    report.result.shows = ReportForm::Result::Shows::Grid;
    report.result.name = QStringLiteral("MSGrid");
    report.result.captions = {QStringLiteral("Sr."), QStringLiteral("GST Name"),
                              QStringLiteral("GST Amount")};
    report.result.widthsTwips = {1000, 4000, 2000};
    // The row number takes column 0, which makes the name column 1 and the totalled amount column
    // 2.
    report.result.rowNumberColumn = 0;
    // The amounts are whole rupees, so the grid's total is their plain sum.
    report.result.totalColumns = {2};
    report.result.totalsRow = PagedListModel::TotalsRow::Captioned;
    report.result.totalsCaption = QStringLiteral("Total GST");
    // The state is captured by reference and must outlive the window. Each run makes a new
    // GstReport for the dates then chosen.
    report.rules = [&state](const ReportCriteria &criteria) {
        return GstReport(state.db()).run(criteria.from, criteria.to);
    };
    return report;
}

} // namespace

frmVatReport::frmVatReport(AppState &state, QWidget *parent)
    : ReportForm(state, description(state), nullptr, parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}
